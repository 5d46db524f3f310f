#include "Common/QRVHapticFeedbackManager.h"

#include "Data/QRVConfigurationManager.h"
#include "Platform/UI/Haptics.h"

QRVHapticFeedbackManager& QRVHapticFeedbackManager::shared() {
    static QRVHapticFeedbackManager instance;
    return instance;
}

void QRVHapticFeedbackManager::playLightImpact() {
    // The setting is read on every tap, so switching it off in the settings takes effect at once.
    if (QRVConfigurationManager::isHapticFeedbackDisabled())
        return;
    platform::ui::Haptics::impact(platform::ui::Haptics::Impact::Light);
}
