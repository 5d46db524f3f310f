/*
 * Shows a full-screen ad once on an AdOverlay and reports its life to the delegate. present()
 * checks that the ad is unused and has a window, then builds the overlay; the close connection
 * holds a shared_ptr to the ad, which keeps the ad alive while it is shown. close() dismisses the
 * overlay and posts "did dismiss". Both use shared_from_this, so the ad must be owned by a
 * shared_ptr.
 */
#include "Platform/Ads/FullScreenAd.h"

#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/FullScreenContentDelegate.h"
#include "Platform/Foundation/MainQueue.h"

namespace platform::ads {

FullScreenAd::FullScreenAd(AdsService::Format format, QString adUnitID)
    : m_format(format), m_adUnitID(std::move(adUnitID)) {}

FullScreenAd::~FullScreenAd() {
    // Deleting a null QPointer does nothing, so this only removes an overlay that is still up.
    delete m_overlay;
}

bool FullScreenAd::isShowing() const {
    return m_overlay != nullptr;
}

void FullScreenAd::failToPresent(AdError error) {
    // Posted, so a failure is never reported inside present(), and dropped if the ad is destroyed
    // before it runs.
    platform::mainqueue::async([weak = weak_from_this(), error] {
        if (auto self = weak.lock(); self && self->m_delegate)
            self->m_delegate->adDidFailToPresentFullScreenContent(*self, error);
    });
}

void FullScreenAd::present(QWidget* root) {
    if (m_used)
        return failToPresent({AdError::Code::AdAlreadyUsed, QStringLiteral("Ad has already been used.")});
    QWidget* window = cloud::ServiceOverlay::hostWindow(root);
    if (!window)
        return failToPresent(
            {AdError::Code::InvalidArgument, QStringLiteral("There is no window to present the ad in.")});
    // Set before "will present" is sent, so a present() made from that callback fails as already
    // used.
    m_used = true;
    if (m_delegate)
        m_delegate->adWillPresentFullScreenContent(*this);
    m_overlay = new AdOverlay(window, m_format, m_adUnitID);
    // The connection holds the ad, so it lives as long as it is on screen.
    QObject::connect(m_overlay, &AdOverlay::closeRequested, m_overlay,
                     [self = shared_from_this()] { self->close(); });
    QObject::connect(m_overlay, &AdOverlay::clicked, m_overlay, [weak = weak_from_this()] {
        if (auto self = weak.lock(); self && self->m_delegate)
            self->m_delegate->adDidRecordClick(*self);
    });
    // The impression is sent only if the ad is still showing when this runs, so an ad closed
    // before then records none.
    platform::mainqueue::async([weak = weak_from_this()] {
        if (auto self = weak.lock(); self && self->isShowing() && self->m_delegate)
            self->m_delegate->adDidRecordImpression(*self);
    });
    didCover(*m_overlay);
}

void FullScreenAd::close() {
    if (!m_overlay)
        return;
    if (m_delegate)
        m_delegate->adWillDismissFullScreenContent(*this);
    m_overlay->dismiss();
    // Cleared before "did dismiss" is posted, so isShowing() is false by then and a second close()
    // returns early.
    m_overlay = nullptr;
    platform::mainqueue::async([self = shared_from_this()] {
        if (self->m_delegate)
            self->m_delegate->adDidDismissFullScreenContent(*self);
    });
}

} // namespace platform::ads
