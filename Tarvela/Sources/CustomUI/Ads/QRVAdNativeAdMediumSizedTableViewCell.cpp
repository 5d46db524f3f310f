/*
 * Builds the cell's layout in code. A padded vertical layout in the content view holds a rounded,
 * bordered container, and the container's margin-free layout holds one native ad view, created
 * with the cell.
 */
#include "CustomUI/Ads/QRVAdNativeAdMediumSizedTableViewCell.h"

#include "Platform/UI/Color.h"
#include "QKAdKit/QKAdNativeMediumSizedView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QVBoxLayout>

QRVAdNativeAdMediumSizedTableViewCell::QRVAdNativeAdMediumSizedTableViewCell() {
    // Tapping the ad row does not highlight it.
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QVBoxLayout(contentView());
    row->setContentsMargins(16, 8, 16, 8);
    viewAdContainer = new QWidget(contentView());
    viewAdContainer->setObjectName(QStringLiteral("viewAdContainer"));
    platform::ui::setBackgroundColor(viewAdContainer, QKColorExtensions::qk_backgroundSecondary());
    row->addWidget(viewAdContainer);

    QKViewExtensions::makeRoundCorner(viewAdContainer, 10);
    // Black at alpha 26 of 255 gives a faint one-point border.
    QKViewExtensions::makeBorder(viewAdContainer, platform::ui::Color(QColor(0, 0, 0, 26)), 1);
    auto* pinned = new QVBoxLayout(viewAdContainer);
    pinned->setContentsMargins(0, 0, 0, 0);
    std::unique_ptr<QKAdNativeMediumSizedView> adView = QKAdNativeMediumSizedView::instance();
    _nativeAdCustomView = adView.get();
    // Releasing hands the view to the layout, which reparents it into the container. The QPointer
    // only watches the view and reads null once the view is destroyed.
    pinned->addWidget(adView.release());
}

QRVAdNativeAdMediumSizedTableViewCell::~QRVAdNativeAdMediumSizedTableViewCell() = default;
