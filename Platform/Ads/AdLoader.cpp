/*
 * Loads a native ad for the loader's unit through the ads service. On success it hands the
 * delegate a freshly built test ad and then "finished loading"; on failure it passes on the error
 * alone. The answer closure holds a weak copy of m_alive, so an answer that arrives after the
 * loader was destroyed returns without touching it. A request whose types lack the native type
 * fails without reaching the service. That error is posted on the main queue, so the delegate
 * still hears it only after load() has returned.
 */
#include "Platform/Ads/AdLoader.h"

#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/NativeAdLoaderDelegate.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/UI/Font.h"

#include <QPainter>

#include <algorithm>

namespace platform::ads {

namespace {

// Fills a picture of the given size with one colour and centres bold white text on it; the icon
// and the media image are both drawn this way.
QPixmap testPicture(QSize size, const QColor& colour, const QString& text, int fontSize) {
    QPixmap picture(size);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(platform::ui::Font::system(fontSize, platform::ui::Font::Weight::Bold));
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

// Every ad served here is the service's test ad, with all of its assets.
std::shared_ptr<NativeAd> testAd(const QString& adUnitID, NativeAdViewOptions::AdChoicesPosition position) {
    NativeAd::Assets assets;
    assets.headline = QStringLiteral("Quảng cáo thử nghiệm");
    assets.advertiser = QStringLiteral("Nhà quảng cáo thử nghiệm");
    assets.body = QStringLiteral("Đây là quảng cáo thử nghiệm của dịch vụ quảng cáo.");
    assets.callToAction = QStringLiteral("Cài đặt");
    assets.icon = testPicture({80, 80}, QColor(0x1A, 0x73, 0xE8), QStringLiteral("Ad"), 28);
    assets.starRating = 4.5;
    assets.price = QStringLiteral("Miễn phí");
    const QSize media(1200, 628);
    // The second value is the aspect ratio, width over height: 1200 / 628 ≈ 1.91.
    assets.mediaContent = {testPicture(media, QColor(0x34, 0x3A, 0x40), QStringLiteral("Test Ad"), 96),
                           double(media.width()) / double(media.height())};
    return std::make_shared<NativeAd>(adUnitID, std::move(assets), position);
}

} // namespace

AdLoader::AdLoader(QString adUnitID, QWidget* rootWidget, std::vector<AdType> adTypes,
                   NativeAdViewOptions options, AdsService* service)
    : m_adUnitID(std::move(adUnitID)), m_root(rootWidget), m_adTypes(std::move(adTypes)), m_options(options),
      m_service(service ? service : &AdsService::shared()) {}

void AdLoader::load() {
    // m_loading stays true until the answer runs, so any call made in between only logs and
    // returns.
    if (m_loading) {
        platform::log(QStringLiteral("Ads: the ad loader is already loading ") + m_adUnitID);
        return;
    }
    m_loading = true;
    // The shared char dies with the loader, so expired() turning true is what tells a late answer
    // that `this` is gone.
    auto answer = [this, alive = std::weak_ptr<char>(m_alive)](std::optional<AdError> error) {
        if (alive.expired())
            return;
        // Cleared before any delegate call, so a delegate may start another load from inside its
        // callback.
        m_loading = false;
        if (error) {
            if (m_delegate)
                m_delegate->adLoaderDidFailToReceiveAd(*this, *error);
            return;
        }
        auto ad = testAd(m_adUnitID, m_options.preferredAdChoicesPosition);
        if (m_delegate)
            m_delegate->adLoaderDidReceiveNativeAd(*this, std::move(ad));
        // The delegate may have let the loader go.
        if (!alive.expired() && m_delegate)
            m_delegate->adLoaderDidFinishLoading(*this);
    };
    // A type list without AdType::Native, including an empty list, is refused here and never
    // reaches the service.
    if (std::find(m_adTypes.begin(), m_adTypes.end(), AdType::Native) == m_adTypes.end()) {
        platform::mainqueue::async([answer] {
            answer(AdError(AdError::Code::InvalidRequest, QStringLiteral("Invalid request: no ad type.")));
        });
        return;
    }
    // The service settles the outcome at this call and runs the answer after its load delay.
    m_service->requestAd(m_adUnitID, answer);
}

} // namespace platform::ads
