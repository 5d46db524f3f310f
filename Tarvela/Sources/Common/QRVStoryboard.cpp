/*
 * Resolves each storyboard case to its file name through a table indexed by the enum value. Each
 * storyboard is loaded lazily into a slot of its own the first time it is asked for.
 * std::call_once makes that load run once even when several threads ask at the same moment, and
 * every later call returns the same kept object.
 */
#include "Common/QRVStoryboard.h"

#include <array>
#include <mutex>
#include <optional>

namespace {

// This list is indexed by QRVStoryboard::Value, so its order must follow the enum. A list shorter
// than kCount would leave null names at the end.
constexpr const char* kFileNames[QRVStoryboard::kCount] = {
    "QRVMainStoryboard",
    "QRVAuthStoryboard",
    "QRVHomeStoryboard",
    "QRVLicenseLearning",
    "QRVDriverLicensePracticeStoryboard",
    "QRVSignStoryboard",
    "QRVSettingStoryboard",
    "QRVLawStoryboard",
    "QRVTipStoryboard",
    "QRVCommentStoryboard",
    "QRVAboutStoryboard",
    "QRVNotificationStoryboard",
    "QRVPromotionStoryboard",
    "QRVAMStoryboard",
    "QRVBusinessStoryboard",
};

struct Slot {
    std::once_flag once;
    std::optional<platform::ui::Storyboard> storyboard;
};

std::array<Slot, QRVStoryboard::kCount>& storyboardSlots() {
    // As a function-local static, the table is built on first use rather than during static
    // initialization.
    static std::array<Slot, QRVStoryboard::kCount> table;
    return table;
}

} // namespace

QString QRVStoryboard::fileName() const {
    return QString::fromLatin1(kFileNames[m_value]);
}

platform::ui::Storyboard QRVStoryboard::storyboard() const {
    return sharedStoryboard();
}

const platform::ui::Storyboard& QRVStoryboard::sharedStoryboard() const {
    Slot& slot = storyboardSlots()[m_value];
    // If the load throws, call_once leaves the flag unset, and the next call tries again.
    std::call_once(slot.once, [&] { slot.storyboard = platform::ui::Storyboard::named(fileName()); });
    return *slot.storyboard;
}

void QRVStoryboard::registerScreen(const QString& identifier,
                                   platform::ui::Storyboard::Factory factory) const {
    platform::ui::Storyboard::registerScreen(fileName(), identifier, std::move(factory));
}
