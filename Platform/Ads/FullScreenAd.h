#pragma once

#include "Platform/Ads/AdError.h"
#include "Platform/Ads/AdsService.h"

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace platform::ads {

class AdOverlay;
class FullScreenContentDelegate;

// A loaded full-screen ad (interstitial, app-open or rewarded). Presenting covers the root's window with the
// ad; the delegate hears "will present", then the impression; after the close button "will dismiss" and, once
// the ad is gone, "did dismiss". An ad shows once: presenting it again, or with no window to show in, fails
// to present. The ad stays alive while it is on screen.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdsService::Format format() const { return m_format; }
    const QString& adUnitID() const { return m_adUnitID; }

    // Not owned: the delegate outlives the ad or is unset first.
    void setFullScreenContentDelegate(FullScreenContentDelegate* delegate) { m_delegate = delegate; }
    FullScreenContentDelegate* fullScreenContentDelegate() const { return m_delegate; }

    // root: a widget of the screen to present from; none: the app's window.
    void present(QWidget* root);
    bool isShowing() const;

protected:
    FullScreenAd(AdsService::Format format, QString adUnitID);
    // The ad has just covered the window; the overlay lives until the ad is closed.
    virtual void didCover(AdOverlay&) {}

private:
    void failToPresent(AdError error);
    void close();

    AdsService::Format m_format;
    QString m_adUnitID;
    FullScreenContentDelegate* m_delegate = nullptr;
    QPointer<AdOverlay> m_overlay;
    bool m_used = false;
};

} // namespace platform::ads
