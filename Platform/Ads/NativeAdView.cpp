/*
 * Keeps one native ad, hands its media content to the registered media view, and shows the
 * ad-choices label only while an ad is held. The label is created hidden. It is placed again on
 * every ad change and every resize, because its offset from the corner depends on the view's size.
 */
#include "Platform/Ads/NativeAdView.h"

#include "Platform/Ads/MediaView.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"

#include <QLabel>

namespace platform::ads {

namespace {
constexpr int kAdChoicesMargin = 2;
} // namespace

NativeAdView::NativeAdView(QWidget* parent)
    : QWidget(parent), m_adChoices(new platform::ui::PlainLabel(this)) {
    setObjectName(QStringLiteral("nativeAdView"));
    m_adChoices->setObjectName(QStringLiteral("adChoicesView"));
    m_adChoices->setText(QStringLiteral("AdChoices ▷"));
    m_adChoices->setFont(platform::ui::Font::system(9));
    m_adChoices->setStyleSheet(QStringLiteral("QLabel { color: #1A73E8; background: rgba(255,255,255,200);"
                                              " padding: 1px 3px; }"));
    m_adChoices->adjustSize();
    m_adChoices->hide();
}

void NativeAdView::setMediaView(MediaView* view) {
    m_mediaView = view;
    // Registering the media view after the ad fills it at once; a null view, or no ad yet, leaves
    // it untouched.
    if (m_mediaView && m_nativeAd)
        m_mediaView->setMediaContent(m_nativeAd->mediaContent());
}

void NativeAdView::setNativeAd(std::shared_ptr<NativeAd> ad) {
    m_nativeAd = std::move(ad);
    // Clearing the ad also empties the media view, so it stops painting the old picture.
    if (m_mediaView)
        m_mediaView->setMediaContent(m_nativeAd ? m_nativeAd->mediaContent() : MediaContent{});
    m_adChoices->setVisible(m_nativeAd != nullptr);
    placeAdChoices();
}

void NativeAdView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAdChoices();
}

void NativeAdView::placeAdChoices() {
    if (!m_nativeAd)
        return;
    using Position = NativeAdViewOptions::AdChoicesPosition;
    const Position position = m_nativeAd->adChoicesPosition();
    const QSize mark = m_adChoices->size();
    const bool left = position == Position::TopLeft || position == Position::BottomLeft;
    const bool top = position == Position::TopLeft || position == Position::TopRight;
    // With a 300-wide view and a 70-wide mark, a right-hand corner gives x = 300 − 70 − 2 = 228.
    const int x = left ? kAdChoicesMargin : width() - mark.width() - kAdChoicesMargin;
    const int y = top ? kAdChoicesMargin : height() - mark.height() - kAdChoicesMargin;
    m_adChoices->move(x, y);
    m_adChoices->raise();
}

} // namespace platform::ads
