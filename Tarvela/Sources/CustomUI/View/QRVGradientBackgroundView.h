#pragma once

#include "QKKit/Extensions/QKGradientView.h"

// The program's gradient view: the base of the drawn bars that stand in for a navigation bar and a bottom
// bar.
class QRVGradientBackgroundView : public QKGradientView {
    Q_OBJECT
public:
    explicit QRVGradientBackgroundView(QWidget* parent = nullptr);
    ~QRVGradientBackgroundView() override;

protected:
    // The first of the view's own constraints that fixes its own height gets the constant; a view without
    // one keeps the height its layout gives it.
    void setOwnHeightConstant(qreal constant);
};
