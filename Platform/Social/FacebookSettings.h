#pragma once

namespace platform::social {

// The Facebook SDK's process-wide settings that the app sets. Advertiser tracking is off until the app
// turns it on (after the platform's tracking prompt); it is not remembered across launches.
class FacebookSettings {
public:
    static FacebookSettings& shared();

    bool isAdvertiserTrackingEnabled() const { return m_advertiserTracking; }
    void setAdvertiserTrackingEnabled(bool enabled) { m_advertiserTracking = enabled; }

private:
    FacebookSettings() = default;

    bool m_advertiserTracking = false;
};

} // namespace platform::social
