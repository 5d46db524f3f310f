/*
 * Runs the ads service's start-up, keeps its test-device settings and decides how each ad request
 * ends. start() moves through NotStarted, Starting and Started, queueing completions until one
 * timer builds the adapter statuses. requestAd() picks its error at the call and delivers it after
 * the load delay. Both timers are parented to m_context, so they are dropped if the service is
 * destroyed first.
 */
#include "Platform/Ads/AdsService.h"

#include "Platform/Ads/TrackingAuthorization.h"

#include <QCryptographicHash>
#include <QTimer>

namespace platform::ads {

namespace {
// Length of the simulated start before the adapter statuses exist.
constexpr int kStartMilliseconds = 150;
} // namespace

AdsService& AdsService::shared() {
    static AdsService service;
    return service;
}

void AdsService::start(StartCompletion completion) {
    // Once started, the completion runs synchronously, inside this call.
    if (m_state == State::Started) {
        if (completion)
            completion(m_statuses);
        return;
    }
    // Null completions are queued too and skipped when the queue is run.
    m_waiting.push_back(std::move(completion));
    if (m_state == State::Starting)
        return;
    m_state = State::Starting;
    // The adapters answer from the network; offline they time out.
    const bool online = !m_switches.isOffline();
    QTimer::singleShot(kStartMilliseconds, &m_context, [this, online] {
        const auto state = online ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
        const QString description = online ? QStringLiteral("Ready") : QStringLiteral("Timeout");
        m_statuses = {{QStringLiteral("AdsService"), state, description},
                      {QStringLiteral("PartnerNetworkAdapter"), state, description}};
        m_state = State::Started;
        // exchange empties m_waiting first, so a completion that calls start() runs at once (the
        // state is already Started) instead of growing the list being iterated.
        for (auto& completion : std::exchange(m_waiting, {}))
            if (completion)
                completion(m_statuses);
    });
}

void AdsService::addPartnerTestDevices(const QStringList& identifiers) {
    // Keeps first-seen order and adds each identifier once, even when the argument itself repeats
    // it.
    for (const QString& identifier : identifiers)
        if (!m_partnerTestDevices.contains(identifier))
            m_partnerTestDevices.append(identifier);
}

// SHA-1 yields 20 bytes, and toHex turns them into the 40 hexadecimal digits.
QString AdsService::partnerTestDeviceHash() {
    return QString::fromLatin1(
        QCryptographicHash::hash(TrackingAuthorization::deviceIdentifier().toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

// Native leaves the switch and reaches the last return, which also catches any value outside the
// enum.
QString AdsService::testAdUnitID(Format format) {
    switch (format) {
    case Format::AppOpen:
        return QStringLiteral("test-ads/app-open");
    case Format::Banner:
        return QStringLiteral("test-ads/banner");
    case Format::Interstitial:
        return QStringLiteral("test-ads/interstitial");
    case Format::Rewarded:
        return QStringLiteral("test-ads/rewarded");
    case Format::Native:
        break;
    }
    return QStringLiteral("test-ads/native");
}

void AdsService::requestAd(const QString& adUnitID, std::function<void(std::optional<AdError> error)> done) {
    std::optional<AdError> error;
    // An empty or whitespace-only unit fails before takeFailNext() runs, so the fail-next switch
    // is kept for the next valid request; fail-next beats offline.
    if (adUnitID.trimmed().isEmpty())
        error = AdError(AdError::Code::InvalidRequest,
                        QStringLiteral("Invalid request: the ad unit ID is empty."));
    else if (m_switches.takeFailNext())
        error = AdError(AdError::Code::NoFill, QStringLiteral("Request Error: No ad to show."));
    else if (m_switches.isOffline())
        error = AdError(AdError::Code::NetworkError,
                        QStringLiteral("The Internet connection appears to be offline."));
    // Even with a zero delay the answer goes through the timer, so done never runs inside
    // requestAd().
    QTimer::singleShot(m_loadDelay, &m_context, [done = std::move(done), error] {
        if (done)
            done(error);
    });
}

} // namespace platform::ads
