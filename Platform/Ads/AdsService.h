#pragma once

#include "Platform/Ads/AdError.h"
#include "Platform/Ads/AdapterStatus.h"
#include "Platform/Cloud/ServiceSwitches.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace platform::ads {

// The mobile ads service with its mediation: started once, then serving test ads of every format after a
// short load delay. Test devices are kept as the request configuration (every ad here is a test ad). A
// second network is reached through mediation; it has its own test devices and advertiser-tracking flag.
// Offline, loads fail with a network error; a failing call answers "no fill".
class AdsService {
public:
    enum class Format { AppOpen, Banner, Interstitial, Rewarded, Native };
    using StartCompletion = std::function<void(const std::vector<AdapterStatus>& statuses)>;

    AdsService() = default;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // The process's service.
    static AdsService& shared();

    // Starts the service and its adapters, once. Completions given before the start has finished wait
    // for it and run in order; later ones run at once.
    void start(StartCompletion completion);
    bool isStarted() const { return m_state == State::Started; }
    const std::vector<AdapterStatus>& adapterStatuses() const { return m_statuses; }

    void setTestDeviceIdentifiers(const QStringList& identifiers) { m_testDevices = identifiers; }
    const QStringList& testDeviceIdentifiers() const { return m_testDevices; }
    void addPartnerTestDevices(const QStringList& identifiers);
    const QStringList& partnerTestDevices() const { return m_partnerTestDevices; }
    void setPartnerAdvertiserTrackingEnabled(bool enabled) { m_partnerTracking = enabled; }
    bool isPartnerAdvertiserTrackingEnabled() const { return m_partnerTracking; }
    // What the partner network logs for this device to be added to its test devices: 40 hexadecimal digits.
    static QString partnerTestDeviceHash();

    // The service's published test unit of each format.
    static QString testAdUnitID(Format format);

    int loadDelayMilliseconds() const { return m_loadDelay; }
    void setLoadDelayMilliseconds(int milliseconds) { m_loadDelay = qMax(0, milliseconds); }
    // How long a rewarded ad must stay on screen before it grants its reward.
    int rewardDelayMilliseconds() const { return m_rewardDelay; }
    void setRewardDelayMilliseconds(int milliseconds) { m_rewardDelay = qMax(0, milliseconds); }
    cloud::ServiceSwitches& switches() { return m_switches; }

    // For the ads: answers after the load delay, with the load's error if it fails. Decided at the call,
    // so a fail-next applies to this very load.
    void requestAd(const QString& adUnitID, std::function<void(std::optional<AdError> error)> done);

private:
    enum class State { NotStarted, Starting, Started };

    State m_state = State::NotStarted;
    std::vector<StartCompletion> m_waiting;
    std::vector<AdapterStatus> m_statuses;
    QStringList m_testDevices;
    QStringList m_partnerTestDevices;
    bool m_partnerTracking = false;
    int m_loadDelay = 500;
    int m_rewardDelay = 5000;
    cloud::ServiceSwitches m_switches;
    QObject m_context; // pending timers end with the service
};

} // namespace platform::ads
