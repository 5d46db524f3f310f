#pragma once

#include "QKKit/Base/QKModelableProtocol.h"

#include <memory>

// The common base of the plain (not stored) data models. A model may be handed to screens, cells and views.
class QKModel : public std::enable_shared_from_this<QKModel>, public QKModelableProtocol {
public:
    QKModel() = default;
    ~QKModel() override = default;
};
