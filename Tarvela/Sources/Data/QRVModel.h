#pragma once

#include "QKKit/QKModel.h"

// The common base of the program's plain data records (user, comment, feedback, offer, promotion, ...).
class QRVModel : public QKModel {
public:
    QRVModel() = default;
    ~QRVModel() override;
};
