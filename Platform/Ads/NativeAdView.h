#pragma once

#include "Platform/Ads/NativeAd.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace platform::ads {

class MediaView;

// The view that shows one native ad in the app's own layout. The app registers its asset views and fills
// them from the ad itself; the view keeps the ad, hands its media to the registered media view and shows
// the service's ad-choices mark ("adChoicesView") in the corner the request asked for.
class NativeAdView : public QWidget {
    Q_OBJECT
public:
    explicit NativeAdView(QWidget* parent = nullptr);

    MediaView* mediaView() const { return m_mediaView; }
    void setMediaView(MediaView* view);
    QWidget* iconView() const { return m_iconView; }
    void setIconView(QWidget* view) { m_iconView = view; }
    QWidget* headlineView() const { return m_headlineView; }
    void setHeadlineView(QWidget* view) { m_headlineView = view; }
    QWidget* advertiserView() const { return m_advertiserView; }
    void setAdvertiserView(QWidget* view) { m_advertiserView = view; }
    QWidget* bodyView() const { return m_bodyView; }
    void setBodyView(QWidget* view) { m_bodyView = view; }
    QWidget* callToActionView() const { return m_callToActionView; }
    void setCallToActionView(QWidget* view) { m_callToActionView = view; }

    const std::shared_ptr<NativeAd>& nativeAd() const { return m_nativeAd; }
    void setNativeAd(std::shared_ptr<NativeAd> ad);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAdChoices();

    QPointer<MediaView> m_mediaView;
    QPointer<QWidget> m_iconView;
    QPointer<QWidget> m_headlineView;
    QPointer<QWidget> m_advertiserView;
    QPointer<QWidget> m_bodyView;
    QPointer<QWidget> m_callToActionView;
    std::shared_ptr<NativeAd> m_nativeAd;
    QLabel* m_adChoices;
};

} // namespace platform::ads
