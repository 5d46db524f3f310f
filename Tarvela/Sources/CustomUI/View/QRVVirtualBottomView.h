#pragma once

#include "CustomUI/View/QRVGradientBackgroundView.h"

// A drawn bottom bar, as high as a tool bar plus the room a notched phone keeps at the bottom.
class QRVVirtualBottomView : public QRVGradientBackgroundView {
    Q_OBJECT
public:
    explicit QRVVirtualBottomView(QWidget* parent = nullptr);
    ~QRVVirtualBottomView() override;
};
