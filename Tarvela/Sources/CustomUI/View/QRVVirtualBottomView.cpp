#include "CustomUI/View/QRVVirtualBottomView.h"

#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {
constexpr qreal kBarHeight = 44;
}

QRVVirtualBottomView::QRVVirtualBottomView(QWidget* parent) : QRVGradientBackgroundView(parent) {
    // The layout's own height rule, then its adjustment for the device.
    QKLayoutConstraint::height(this, kBarHeight);
    setOwnHeightConstant(QKGUIManager::safeAreaAdditionalInset().bottom() + kBarHeight);
}

QRVVirtualBottomView::~QRVVirtualBottomView() = default;
