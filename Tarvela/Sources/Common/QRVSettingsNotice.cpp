#include "Common/QRVSettingsNotice.h"

#include "Data/QKDatabaseManager.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QPointer>

namespace {

using Refusal = platform::safefile::Refusal;
using Moment = QRVSettingsNotice::Moment;

// The store whose recovery was told: each home's store lives as long as the process, and is told once.
const platform::UserDefaults* s_told = nullptr;
// Whether settings not saved were told this session, and that notice until the learner closes it.
bool s_toldNotSaved = false;
QPointer<platform::ui::AlertController> s_notSavedAlert;
// Failed writes that are not this session's to tell (a test's earlier ones).
int s_failuresBefore = 0;

// An alert with OK over the top screen; null when there is no screen to show it on.
platform::ui::AlertController* tell(const QString& title, const QString& message) {
    platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
    if (!top || !top->window())
        return nullptr;
    std::unique_ptr<platform::ui::AlertController> alert =
        QKGUIManager::alert(title, message, {QStringLiteral("OK")}, {});
    platform::ui::AlertController* shown = alert.get();
    top->present(std::move(alert), true);
    return shown;
}

void tellNotSaved(Moment moment) {
    // One notice at a time: failures while it is up are what it already says.
    if (s_notSavedAlert && s_notSavedAlert->presentingViewController())
        return;
    s_notSavedAlert = tell(QRVSettingsNotice::kNotSavedTitle,
                           QRVSettingsNotice::notSavedMessage(platform::safefile::lastRefusal(), moment));
    s_toldNotSaved = s_toldNotSaved || s_notSavedAlert;
}

} // namespace

QString QRVSettingsNotice::notSavedMessage(Refusal refusal, Moment moment) {
    QString cause;
    QString until;
    switch (refusal) {
    case Refusal::DiskFull:
        cause = QStringLiteral("Bộ nhớ máy có thể đã đầy");
        until = QStringLiteral("Các thay đổi sẽ không được lưu cho đến khi máy có thêm chỗ trống.");
        break;
    case Refusal::FolderNotWritable:
        cause = QStringLiteral("Không ghi được vào thư mục dữ liệu của ứng dụng (thư mục chỉ cho đọc hoặc bạn "
                               "không có quyền ghi)");
        until = QStringLiteral("Các thay đổi sẽ không được lưu cho đến khi ghi được vào thư mục đó.");
        break;
    case Refusal::Other:
        cause = QStringLiteral("Ổ đĩa gặp lỗi khi ghi");
        until = QStringLiteral("Các thay đổi có thể không được lưu cho đến khi ổ đĩa ghi được trở lại.");
        break;
    }
    const QString what = moment == Moment::OwnWrite ? QStringLiteral("ứng dụng không ghi được cài đặt")
                                                    : QStringLiteral("thay đổi vừa rồi chưa được lưu");
    QString text = cause + QStringLiteral(": ") + what +
                   QStringLiteral(", dữ liệu đã lưu trước đó vẫn được giữ nguyên.");
    if (moment != Moment::LaterChange)
        text += QLatin1Char(' ') + until;
    return text;
}

void QRVSettingsNotice::firstScreenShown() {
    using Recovery = platform::UserDefaults::Recovery;
    // A write can fail on any thread; the learner hears of it on the main one.
    platform::safefile::setFailureHandler([](const QString&) {
        // Asked on the writing thread, while its write is under way.
        const bool own = QKDatabaseManager::writingOwnSettings();
        QKDispatchQueue::qk_mainAsync([own] {
            // The app's own write adds nothing to a notice told already, which said that changes are not kept
            // until the cause is gone.
            if (own && !s_toldNotSaved)
                tellNotSaved(Moment::OwnWrite);
            else if (!own)
                tellNotSaved(s_toldNotSaved ? Moment::LaterChange : Moment::FirstChange);
        });
    });
    // On the next turn, once the first screen is the window's root and the alert has a screen to show on.
    QKDispatchQueue::qk_mainAsync([] {
        // A write that failed before the first screen (the launch sets values) is told now.
        if (!s_toldNotSaved && platform::safefile::failureCount() > s_failuresBefore)
            tellNotSaved(Moment::OwnWrite);
        const platform::UserDefaults& settings = platform::UserDefaults::standard();
        if (s_told == &settings || settings.recovery() == Recovery::None)
            return;
        s_told = &settings;
        const bool missing = settings.fileWasMissing();
        if (settings.recovery() == Recovery::LastGoodCopy)
            tell(kRestoredTitle, missing ? kRestoredMissingMessage : kRestoredMessage);
        else
            tell(kLostTitle, missing ? kLostMissingMessage : kLostMessage);
    });
}

void QRVSettingsNotice::resetForTesting() {
    platform::safefile::setFailureHandler({});
    s_told = nullptr;
    s_toldNotSaved = false;
    s_notSavedAlert = nullptr;
    s_failuresBefore = platform::safefile::failureCount();
}
