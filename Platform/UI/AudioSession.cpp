/*
 * Keeps the last requested category, mode and mixing choice in one process-wide value, and always
 * reports success.
 */
#include "Platform/UI/AudioSession.h"

namespace platform::ui {

namespace {
AudioSession::Setting g_setting;
} // namespace

bool AudioSession::setCategory(Category category, Mode mode, bool mixWithOthers) {
    g_setting = {category, mode, mixWithOthers};
    return true;
}

AudioSession::Setting AudioSession::setting() {
    return g_setting;
}

} // namespace platform::ui
