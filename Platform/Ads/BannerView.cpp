/*
 * Drives a banner's loading, drawing and events. Each load() takes a higher number, and only the
 * answer carrying the current number counts. A good answer marks the banner as having an ad,
 * repaints it and tells the delegate. From then on one impression is owed; it is sent as soon as
 * the banner is visible, either right away or at the next showEvent. Painting and clicks act only
 * while an ad is shown.
 */
#include "Platform/Ads/BannerView.h"

#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/BannerViewDelegate.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/UI/Font.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::ads {

BannerView::BannerView(QWidget* parent, AdsService* service)
    : QWidget(parent), m_service(service ? service : &AdsService::shared()) {
    setObjectName(QStringLiteral("bannerView"));
}

void BannerView::setAdSize(const AdSize& size) {
    m_adSize = size;
    // resize applies the ad size at once even outside a layout, and updateGeometry lets an
    // enclosing layout pick up the new hint.
    resize(sizeHint());
    updateGeometry();
}

QSize BannerView::sizeHint() const {
    return m_adSize.size.toSize();
}

void BannerView::load() {
    // If loads 1 and 2 start back to back, the answer to load 1 finds m_loadNumber at 2 and is
    // dropped, even when it carries an error.
    const int number = ++m_loadNumber;
    auto answer = [self = QPointer<BannerView>(this), number](std::optional<AdError> error) {
        if (!self || number != self->m_loadNumber)
            return; // a newer load took over
        if (error) {
            if (self->m_delegate)
                self->m_delegate->bannerViewDidFailToReceiveAd(*self, *error);
            return;
        }
        // A failed load never reaches here, so an ad drawn before stays drawn.
        self->m_hasAd = true;
        self->m_impressionPending = true;
        self->update();
        if (self->m_delegate)
            self->m_delegate->bannerViewDidReceiveAd(*self);
        // The delegate may have deleted the banner, in which case the QPointer is null and the
        // impression step is skipped.
        if (self)
            self->recordImpressionWhenShown();
    };
    // The size error goes through the same numbered answer, so a newer load can still supersede
    // it.
    if (!m_adSize.isValid()) {
        platform::mainqueue::async([answer] {
            answer(
                AdError(AdError::Code::InvalidRequest, QStringLiteral("Invalid request: invalid ad size.")));
        });
        return;
    }
    m_service->requestAd(m_adUnitID, answer);
}

void BannerView::recordImpressionWhenShown() {
    // The pending flag makes the impression fire once per received ad; a hidden banner waits for
    // its showEvent.
    if (!m_impressionPending || !isVisible())
        return;
    m_impressionPending = false;
    // Posted, so the impression reaches the delegate after "did receive" has returned, and only if
    // the banner still exists.
    platform::mainqueue::async([self = QPointer<BannerView>(this)] {
        if (self && self->m_delegate)
            self->m_delegate->bannerViewDidRecordImpression(*self);
    });
}

void BannerView::showEvent(QShowEvent*) {
    recordImpressionWhenShown();
}

void BannerView::paintEvent(QPaintEvent*) {
    if (!m_hasAd)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel antialiased outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(box, QColor(232, 240, 254));
    painter.setPen(QColor(26, 115, 232));
    painter.drawRect(box);
    painter.setFont(platform::ui::Font::system(11, platform::ui::Font::Weight::Semibold));
    painter.drawText(box.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Quảng cáo"));
    painter.setFont(platform::ui::Font::system(15, platform::ui::Font::Weight::Semibold));
    painter.drawText(box, Qt::AlignCenter,
                     QStringLiteral("Quảng cáo thử nghiệm %1 x %2")
                         .arg(qRound(m_adSize.size.width()))
                         .arg(qRound(m_adSize.size.height())));
}

void BannerView::mousePressEvent(QMouseEvent* event) {
    // Accepting the press is what makes Qt deliver the matching release here; without an ad, the
    // press passes on to the parent.
    if (m_hasAd)
        event->accept();
    else
        event->ignore();
}

void BannerView::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the banner, after a drag off it, counts no click.
    if (!m_hasAd || !rect().contains(event->position().toPoint()))
        return;
    event->accept();
    if (m_delegate)
        m_delegate->bannerViewDidRecordClick(*this);
}

} // namespace platform::ads
