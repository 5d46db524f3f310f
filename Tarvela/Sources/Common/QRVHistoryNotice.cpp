/*
 * Decides when to show the learner the alert about a history that cannot be saved or was
 * recovered, and writes its Vietnamese text. Three session flags gate the alert. install hooks the
 * database manager's problem callback. firstScreenShown opens the gate. showWhenDue checks on the
 * next loop turn what is due and presents at most one alert per call. The message helpers turn a
 * store error cause or a recovery's per-class counts into sentences.
 */
#include "Common/QRVHistoryNotice.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {

using Cause = platform::store::StoreError::Cause;

// Nothing is shown until the first screen is up.
bool s_firstScreenShown = false;
// Set once the save problem has been shown, so the problem alert appears at most once a session.
bool s_shown = false;
// Set when the recovery alert is presented, not when the learner taps OK.
bool s_recoveryShown = false;

// None, InvalidRequest, InputOutput, and any cause not listed here fall through to the general
// phrase after the switch.
QString causeInPlainWords(Cause cause) {
    switch (cause) {
    case Cause::DiskFull:
        return QStringLiteral("ổ đĩa đã hết chỗ trống");
    case Cause::NotWritable:
        return QStringLiteral("thư mục chứa dữ liệu của ứng dụng không cho phép ghi");
    case Cause::Unreadable:
        return QStringLiteral("tệp lưu kết quả học bị hỏng hoặc được tạo bằng một khoá khác");
    case Cause::MissingFile:
        return QStringLiteral("không dùng được thư mục dữ liệu của ứng dụng");
    case Cause::Busy:
        return QStringLiteral("tệp lưu kết quả học đang bị một chương trình khác giữ");
    case Cause::OtherSchema:
        return QStringLiteral("tệp lưu kết quả học thuộc một phiên bản khác của ứng dụng");
    case Cause::None:
    case Cause::InvalidRequest:
    case Cause::InputOutput:
        break;
    }
    return QStringLiteral("máy báo lỗi khi đọc hoặc ghi tệp lưu kết quả học");
}

// The learner's records of a class in words, or none for a class that holds no learner's records.
QString recordsInWords(const QString& className, qint64 count) {
    // Classes are matched by stored class name. Any other class gives an empty string, which
    // recoveryMessage uses, called with count 0, to skip that class.
    if (className == QRVQuestionHistory::storedClass().className())
        return QStringLiteral("%1 câu hỏi đã làm").arg(count);
    if (className == QRVQuestionBookmark::storedClass().className())
        return QStringLiteral("%1 câu hỏi đã lưu").arg(count);
    if (className == QRVExamResultRealm::storedClass().className())
        return QStringLiteral("%1 kết quả thi").arg(count);
    return {};
}

} // namespace

void QRVHistoryNotice::install() {
    // Replaces any earlier handler, so each problem the database manager reports schedules a
    // check.
    QRVDatabaseManager::shared().historyProblemHandler = [] { showWhenDue(); };
}

void QRVHistoryNotice::firstScreenShown() {
    // Set before the check is scheduled, so the deferred check already sees the gate open.
    s_firstScreenShown = true;
    showWhenDue();
}

QString QRVHistoryNotice::message(Cause cause) {
    // What is kept is read as before (the history opens on a full disk), and answers are recorded again once
    // there is room.
    if (cause == Cause::DiskFull)
        return QStringLiteral("Ứng dụng không lưu được kết quả học mới vì %1. Kết quả học trước đây vẫn được giữ "
                              "nguyên. Bạn vẫn học được, nhưng các câu trả lời mới sẽ không được ghi lại cho đến "
                              "khi máy có thêm chỗ trống.")
            .arg(causeInPlainWords(cause));
    return QStringLiteral(
               "Lần này ứng dụng không lưu được kết quả học của bạn vì %1. Bạn vẫn học được, nhưng "
               "các câu trả lời sẽ không được ghi lại.")
        .arg(causeInPlainWords(cause));
}

QString QRVHistoryNotice::recoveryTitle(const QRVDatabaseManager::HistoryRecovery& recovery) {
    return recovery.nothingRead ? kUnreadTitle : kRecoveryTitle;
}

QString QRVHistoryNotice::recoveryMessage(const QRVDatabaseManager::HistoryRecovery& recovery) {
    // When nothing was read, the per-class counts are ignored and the Unreadable phrase is given.
    if (recovery.nothingRead)
        return QStringLiteral("Không đọc được kết quả học trước đây: %1. Ứng dụng giữ nguyên tệp đó như cũ và "
                              "bắt đầu một tệp mới. Từ giờ kết quả học được lưu như bình thường.")
            .arg(causeInPlainWords(Cause::Unreadable));
    QStringList kept;
    QStringList lost;
    // One counted class whose lost count is unknown (nullopt) makes the message say an unknown
    // amount was unread, in place of any per-class lost list.
    bool lostUntold = false;
    // Example: history kept 10, lost 2, and bookmarks kept 3, lost 0. This lists both under kept,
    // but only the history's 2 under lost, because zero losses are not named.
    for (const platform::store::Salvaged& c : recovery.classes) {
        if (recordsInWords(c.className, 0).isEmpty())
            continue;
        kept << recordsInWords(c.className, c.kept);
        if (!c.lost)
            lostUntold = true;
        else if (*c.lost > 0)
            lost << recordsInWords(c.className, *c.lost);
    }
    QString text = QStringLiteral("Tệp lưu kết quả học bị hỏng. Ứng dụng đã giữ nguyên tệp cũ và tạo tệp mới "
                                  "với những gì còn đọc được: %1.")
                       .arg(kept.join(QStringLiteral(", ")));
    // An unknown loss comes first, then listed losses, and otherwise the line saying nothing was
    // lost.
    if (lostUntold)
        text += QStringLiteral(" Một phần dữ liệu không đọc được và không rõ là bao nhiêu.");
    else if (!lost.isEmpty())
        text += QStringLiteral(" Không đọc được: %1.").arg(lost.join(QStringLiteral(", ")));
    else
        text += QStringLiteral(" Không mất dữ liệu nào.");
    return text + QStringLiteral(" Từ giờ kết quả học được lưu như bình thường.");
}

bool QRVHistoryNotice::wasShown() {
    return s_shown;
}

// Clears only this file's flags; the database manager's problem and recovery state stay as they
// are.
void QRVHistoryNotice::resetForTesting() {
    s_firstScreenShown = false;
    s_shown = false;
    s_recoveryShown = false;
}

void QRVHistoryNotice::showWhenDue() {
    // On the next turn: a failed write is met inside the work of a tap, and the first screen has only just
    // become the window's root.
    QKDispatchQueue::qk_mainAsync([] {
        const QRVDatabaseManager& databases = QRVDatabaseManager::shared();
        const std::optional<platform::store::StoreError>& problem = databases.historyProblem();
        const auto& recovery = databases.historyRecovery();
        // The problem alert is due once per session while a problem is stored; the recovery alert
        // is due while a recovery is stored and has not been shown.
        const bool problemDue = !s_shown && problem;
        const bool recoveryDue = !s_recoveryShown && recovery;
        // Before the first screen nothing is shown and no flag changes, so firstScreenShown can
        // show it later.
        if (!s_firstScreenShown || (!problemDue && !recoveryDue))
            return;
        platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
        // With no top screen in a window, the flags stay unset and a later call can still show the
        // alert.
        if (!top || !top->window())
            return;
        // A problem that stops the saving is told rather than a recovery that says the saving goes on.
        if (problemDue) {
            s_shown = true;
            // The recovery alert, if it is also due, is not scheduled here; it waits for the next
            // call of showWhenDue.
            top->present(QKGUIManager::alert(kTitle, message(problem->cause), {QStringLiteral("OK")}, {}),
                         true);
            return;
        }
        // Marked as shown for this session before presenting, although the database manager only
        // records it as seen from the OK callback.
        s_recoveryShown = true;
        // Told again at the next launch unless the learner taps OK (a launch may end with the alert open).
        top->present(QKGUIManager::alert(recoveryTitle(*recovery), recoveryMessage(*recovery),
                                         {QStringLiteral("OK")},
                                         [](int) { QRVDatabaseManager::shared().historyRecoverySeen(); }),
                     true);
    });
}
