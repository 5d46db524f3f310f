#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QKLayoutConstraint;
class QLabel;

namespace platform::ads {
class MediaView;
class NativeAd;
class NativeAdView;
} // namespace platform::ads

namespace platform::ui {
class Label;
}

// A medium-sized native ad: icon, headline, a subtitle of advertiser, rating and price, the media, the body
// and the call to action, laid out by the app and registered with the ads service's native-ad view. It holds
// its ad weakly; whoever shows it keeps the ad.
class QKAdNativeMediumSizedView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCallToActionFallback = QStringLiteral("TÌM HIỂU THÊM");
    static inline const QString kSubtitleSeparator = QStringLiteral(" · ");
    static constexpr qreal kMaxMediaHeight = 215;

    // The view from its nib (named after the class).
    static std::unique_ptr<QKAdNativeMediumSizedView> instance();

    explicit QKAdNativeMediumSizedView(QWidget* parent = nullptr);
    ~QKAdNativeMediumSizedView() override;

    // Outlets.
    QPointer<platform::ads::NativeAdView> nativeAdView;
    QKLayoutConstraint* constraintMediaViewHeight = nullptr;
    QPointer<platform::ads::MediaView> mediaView;
    QPointer<QLabel> imgIcon;
    QPointer<platform::ui::Label> lblTitle;
    QPointer<platform::ui::Label> lblSubtitle;
    QPointer<platform::ui::Label> lblBody;
    QPointer<platform::ui::Label> lblCallToAction;
    QPointer<QWidget> viewAdAttribution;

    std::shared_ptr<platform::ads::NativeAd> nativeAd() const { return m_nativeAd.lock(); }

    // Keeps the ad weakly, then binds it.
    void updateNativeAd(const std::shared_ptr<platform::ads::NativeAd>& ad);
    // Fills the views from the ad; nothing for none.
    void bindNativeAd(const std::shared_ptr<platform::ads::NativeAd>& ad);

    // The advertiser, the rating and the price that are there, joined by " · ".
    static QString subtitle(const platform::ads::NativeAd& ad);
    // The width over the media's aspect ratio, at most 215; the most for media without a ratio.
    static qreal mediaHeight(qreal width, double aspectRatio);
    // The ad's call to action, or the fallback, with two spaces either side.
    static QString callToActionText(const platform::ads::NativeAd& ad);

signals:
    // The media took another height, as the view's width settled; a list sized by the view lays it out again.
    void mediaHeightChanged(qreal height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMediaHeight();

    std::weak_ptr<platform::ads::NativeAd> m_nativeAd;
};
