#include "Common/QRVSettingsNotice.h"

#include "Platform/Foundation/SafeFile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {
// The store whose recovery was told: each home's store lives as long as the process, and is told once.
const platform::UserDefaults* s_told = nullptr;
bool s_toldNotSaved = false;

void tellNotSaved() {
    if (s_toldNotSaved || platform::safefile::failureCount() == 0)
        return;
    s_toldNotSaved = true;
    QKGUIManager::showToastText(QRVSettingsNotice::kNotSavedTitle,
                                QRVSettingsNotice::notSavedMessage(platform::safefile::lastRefusal()));
}
} // namespace

const QString& QRVSettingsNotice::notSavedMessage(platform::safefile::Refusal refusal) {
    switch (refusal) {
    case platform::safefile::Refusal::DiskFull:
        return kNotSavedMessage;
    case platform::safefile::Refusal::FolderNotWritable:
        return kNotWritableMessage;
    case platform::safefile::Refusal::Other:
        break;
    }
    return kNotSavedOtherMessage;
}

void QRVSettingsNotice::firstScreenShown() {
    using Recovery = platform::UserDefaults::Recovery;
    // A write can fail on any thread; the learner hears of it on the main one.
    platform::safefile::setFailureHandler([](const QString&) { QKDispatchQueue::qk_mainAsync(tellNotSaved); });
    // On the next turn, once the first screen is the window's root and the toast has a window to show in.
    QKDispatchQueue::qk_mainAsync([] {
        // A write that failed before the first screen (the launch sets values) is told now.
        tellNotSaved();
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
