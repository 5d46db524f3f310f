#pragma once

#include "QKKit/Base/QKView.h"

// The program's view base: the layer between the kit's view and the program's views.
class QRVView : public QKView {
    Q_OBJECT
public:
    explicit QRVView(QWidget* parent = nullptr);
    ~QRVView() override;
};
