#include "Common/QRVSettingsNotice.h"

#include "Platform/Foundation/UserDefaults.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {
// The store whose recovery was told: each home's store lives as long as the process, and is told once.
const platform::UserDefaults* s_told = nullptr;
} // namespace

void QRVSettingsNotice::firstScreenShown() {
    using Recovery = platform::UserDefaults::Recovery;
    // On the next turn, once the first screen is the window's root and the toast has a window to show in.
    QKDispatchQueue::qk_mainAsync([] {
        const platform::UserDefaults& settings = platform::UserDefaults::standard();
        if (s_told == &settings)
            return;
        if (settings.recovery() != Recovery::None)
            s_told = &settings;
        switch (settings.recovery()) {
        case Recovery::LastGoodCopy:
            QKGUIManager::showToastText(kRestoredTitle, kRestoredMessage);
            break;
        case Recovery::NoSettings:
            QKGUIManager::showToastText(kLostTitle, kLostMessage);
            break;
        case Recovery::None:
            break;
        }
    });
}
