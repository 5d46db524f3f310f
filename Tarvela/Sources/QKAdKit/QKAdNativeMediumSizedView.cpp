/*
 * Builds and fills the medium-sized native ad card. The constructor lays out the widgets and
 * registers each one with the native-ad view as an asset slot. `bindNativeAd` fills the widgets
 * from an ad and keeps only a weak reference to it. An event filter on the media view recomputes
 * the media height whenever the view is resized, and the signal fires only when that height really
 * changes.
 */
#include "QKAdKit/QKAdNativeMediumSizedView.h"

#include "Platform/Ads/MediaView.h"
#include "Platform/Ads/NativeAd.h"
#include "Platform/Ads/NativeAdView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/PlainLabel.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::SystemColor;

namespace {

const QString kNibName = QStringLiteral("QKAdNativeMediumSizedView");
constexpr int kIconSide = 40;
constexpr int kCallToActionHeight = 40;

// An absent text, an empty one or one made only of spaces counts as empty. Only spaces are
// stripped, so "  " gives false while " a " or a tab gives true.
bool hasVisibleCharacter(const std::optional<QString>& text) {
    return text && !QString(*text).remove(QLatin1Char(' ')).isEmpty();
}

// The new label is owned by `parent` through Qt parenting, so it is never deleted here.
Label* label(const QString& name, const QFont& font, const Color& color, QWidget* parent) {
    auto* view = new Label(parent);
    view->setObjectName(name);
    view->setFont(font);
    view->setTextColor(color);
    return view;
}

} // namespace

// The nib is registered only when no nib of that name exists yet, so an earlier registration is
// not replaced.
std::unique_ptr<QKAdNativeMediumSizedView> QKAdNativeMediumSizedView::instance() {
    // The view's nib ships with the class; a nib registered under its name first (a test's) wins.
    if (!platform::ui::Nib::exists(kNibName))
        platform::ui::Nib::registerNib<QKAdNativeMediumSizedView>();
    return qk_loadFromNib<QKAdNativeMediumSizedView>(kNibName);
}

// The nib's layout: icon and texts in a row over the media, the body and the call to action.
QKAdNativeMediumSizedView::QKAdNativeMediumSizedView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nativeAdMediumSizedView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    nativeAdView = new platform::ads::NativeAdView(this);
    outer->addWidget(nativeAdView);

    auto* column = new QVBoxLayout(nativeAdView);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    imgIcon = new QLabel(nativeAdView);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setFixedSize(kIconSide, kIconSide);
    imgIcon->setScaledContents(true);
    header->addWidget(imgIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(6);
    auto* attribution = new platform::ui::PlainLabel(QStringLiteral("Ad"), nativeAdView);
    attribution->setObjectName(QStringLiteral("viewAdAttribution"));
    attribution->setFont(QKFontExtensions::font_SystemBold(10));
    attribution->setAlignment(Qt::AlignCenter);
    attribution->setFixedSize(22, 15);
    platform::ui::setBackgroundColor(attribution, Color::system(SystemColor::SystemYellow));
    platform::ui::setTextColor(attribution, Color(Qt::black));
    viewAdAttribution = attribution;
    titleRow->addWidget(viewAdAttribution, 0, Qt::AlignVCenter);
    lblTitle = label(QStringLiteral("lblTitle"), QKFontExtensions::font_SystemSemiBold(15),
                     QKColorExtensions::qk_label(), nativeAdView);
    titleRow->addWidget(lblTitle, 1);
    texts->addLayout(titleRow);
    lblSubtitle = label(QStringLiteral("lblSubtitle"), QKFontExtensions::font_SystemRegular(13),
                        QKColorExtensions::qk_labelSecondary(), nativeAdView);
    texts->addWidget(lblSubtitle);
    header->addLayout(texts, 1);
    column->addLayout(header);

    mediaView = new platform::ads::MediaView(nativeAdView);
    mediaView->setObjectName(QStringLiteral("mediaView"));
    // The constraint starts at the 215 ceiling and is lowered later by `updateMediaHeight` once an
    // ad and a width are known.
    constraintMediaViewHeight = QKLayoutConstraint::height(mediaView, kMaxMediaHeight);
    // Resizes of the media view come back through `eventFilter`, which keeps the height rule in
    // step with the width.
    mediaView->installEventFilter(this);
    column->addWidget(mediaView);

    lblBody = label(QStringLiteral("lblBody"), QKFontExtensions::font_SystemRegular(14),
                    QKColorExtensions::qk_label(), nativeAdView);
    lblBody->setNumberOfLines(3);
    column->addWidget(lblBody);

    lblCallToAction = label(QStringLiteral("lblCallToAction"), QKFontExtensions::font_SystemBold(15),
                            Color(Qt::white), nativeAdView);
    lblCallToAction->setAlignment(Qt::AlignCenter);
    lblCallToAction->setFixedHeight(kCallToActionHeight);
    platform::ui::setBackgroundColor(lblCallToAction, Color::system(SystemColor::SystemBlue));
    column->addWidget(lblCallToAction);

    // What waking from the nib does.
    QKViewExtensions::makeRoundCorner(viewAdAttribution, 3);
    QKViewExtensions::makeRoundCorner(lblCallToAction, 10);
    // These calls tell the ad service which widget shows each asset, so they must name the same
    // widgets that `bindNativeAd` fills.
    nativeAdView->setMediaView(mediaView);
    nativeAdView->setIconView(imgIcon);
    nativeAdView->setHeadlineView(lblTitle);
    nativeAdView->setAdvertiserView(lblSubtitle);
    nativeAdView->setBodyView(lblBody);
    nativeAdView->setCallToActionView(lblCallToAction);
}

QKAdNativeMediumSizedView::~QKAdNativeMediumSizedView() = default;

void QKAdNativeMediumSizedView::updateNativeAd(const std::shared_ptr<platform::ads::NativeAd>& ad) {
    m_nativeAd = ad;
    bindNativeAd(ad);
}

void QKAdNativeMediumSizedView::bindNativeAd(const std::shared_ptr<platform::ads::NativeAd>& ad) {
    // A null ad leaves whatever was bound before on screen.
    if (!ad)
        return;
    // The weak reference is stored before `updateMediaHeight`, which reads the ad through it; a
    // direct bind would otherwise size the media for the previous ad or not at all.
    m_nativeAd = ad;
    mediaView->setMediaContent(ad->mediaContent());
    updateMediaHeight();
    QKViewExtensions::makeRoundCorner(imgIcon, 10);
    imgIcon->setHidden(!ad->icon());
    // An absent icon sets an empty pixmap, so the previous ad's icon is not left behind.
    imgIcon->setPixmap(ad->icon().value_or(QPixmap()));
    lblTitle->setHidden(!ad->headline());
    lblTitle->setText(ad->headline().value_or(QString()));
    lblSubtitle->setText(subtitle(*ad));
    lblBody->setText(ad->body().value_or(QString()));
    lblCallToAction->setText(callToActionText(*ad));
    // The ad is handed to the native-ad view last, after every asset widget already shows its
    // content.
    nativeAdView->setNativeAd(ad);
}

QString QKAdNativeMediumSizedView::subtitle(const platform::ads::NativeAd& ad) {
    QString text;
    // A separator goes in only once `text` holds a non-space character. Advertiser "Shop", rating
    // 3.96 and no price give "Shop · 4.0★". With no advertiser, the same rating gives "4.0★" with
    // no leading separator.
    const auto append = [&text](const QString& part) {
        if (!QString(text).remove(QLatin1Char(' ')).isEmpty())
            text += kSubtitleSeparator;
        text += part;
    };
    if (hasVisibleCharacter(ad.advertiser()))
        append(*ad.advertiser());
    // A rating of zero or below is left out as if absent.
    if (ad.starRating() && *ad.starRating() > 0)
        append(QString::asprintf("%0.1f", *ad.starRating()) + QStringLiteral("★"));
    if (hasVisibleCharacter(ad.price()))
        append(*ad.price());
    return text;
}

qreal QKAdNativeMediumSizedView::mediaHeight(qreal width, double aspectRatio) {
    // Zero, negative, NaN and infinite ratios all fall back to the ceiling.
    if (aspectRatio <= 0 || !std::isfinite(aspectRatio))
        return kMaxMediaHeight;
    // A width of 320 at 16:9 gives 320 / 1.778 = 180. A width of 400 at 1:1 gives 400, which is
    // capped to 215.
    return std::min(width / aspectRatio, kMaxMediaHeight);
}

QString QKAdNativeMediumSizedView::callToActionText(const platform::ads::NativeAd& ad) {
    // An absent or space-only call to action uses the fallback. The padding is part of the text,
    // so the label never holds the ad's exact string.
    const QString action =
        hasVisibleCharacter(ad.callToAction()) ? *ad.callToAction() : kCallToActionFallback;
    return QStringLiteral("  ") + action + QStringLiteral("  ");
}

bool QKAdNativeMediumSizedView::eventFilter(QObject* watched, QEvent* event) {
    // The media keeps its height rule as the view's width settles.
    if (watched == mediaView && event->type() == QEvent::Resize)
        updateMediaHeight();
    // The event is always passed on, so the resize still reaches the media view.
    return QWidget::eventFilter(watched, event);
}

void QKAdNativeMediumSizedView::updateMediaHeight() {
    const std::shared_ptr<platform::ads::NativeAd> ad = m_nativeAd.lock();
    // Nothing happens once the ad has been released by whoever holds it, or once a widget or the
    // constraint is gone.
    if (!ad || !mediaView || !constraintMediaViewHeight)
        return;
    const qreal height = mediaHeight(mediaView->width(), ad->mediaContent().aspectRatio);
    // Adding 1 to both sides keeps `qFuzzyCompare` usable when one value is 0, where it would
    // otherwise fail. Leaving early here means a resize caused by the new constant does not emit
    // the signal a second time.
    if (qFuzzyCompare(constraintMediaViewHeight->constant() + 1, height + 1))
        return;
    constraintMediaViewHeight->setConstant(height);
    emit mediaHeightChanged(height);
}
