/*
 * Hands out the single process-wide settings instance, created on first use.
 */
#include "Platform/Social/FacebookSettings.h"

namespace platform::social {

FacebookSettings& FacebookSettings::shared() {
    static FacebookSettings settings;
    return settings;
}

} // namespace platform::social
