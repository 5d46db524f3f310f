#include "Common/QRVHistoryNotice.h"

#include "Data/QRVDatabaseManager.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {

using Cause = platform::store::StoreError::Cause;

bool s_firstScreenShown = false;
bool s_shown = false;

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

} // namespace

void QRVHistoryNotice::install() {
    QRVDatabaseManager::shared().historyProblemHandler = [] { showWhenDue(); };
}

void QRVHistoryNotice::firstScreenShown() {
    s_firstScreenShown = true;
    showWhenDue();
}

QString QRVHistoryNotice::message(Cause cause) {
    return QStringLiteral(
               "Lần này ứng dụng không lưu được kết quả học của bạn vì %1. Bạn vẫn học được, nhưng "
               "các câu trả lời sẽ không được ghi lại.")
        .arg(causeInPlainWords(cause));
}

bool QRVHistoryNotice::wasShown() {
    return s_shown;
}

void QRVHistoryNotice::resetForTesting() {
    s_firstScreenShown = false;
    s_shown = false;
}

void QRVHistoryNotice::showWhenDue() {
    // On the next turn: a failed write is met inside the work of a tap, and the first screen has only just
    // become the window's root.
    QKDispatchQueue::qk_mainAsync([] {
        const std::optional<platform::store::StoreError>& problem =
            QRVDatabaseManager::shared().historyProblem();
        if (s_shown || !s_firstScreenShown || !problem)
            return;
        platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
        if (!top || !top->window())
            return;
        s_shown = true;
        top->present(QKGUIManager::alert(kTitle, message(problem->cause), {QStringLiteral("OK")}, {}), true);
    });
}
