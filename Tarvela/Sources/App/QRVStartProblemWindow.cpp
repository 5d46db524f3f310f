/*
 * Builds the texts shown when the app cannot start, and shows one in a blocking message box.
 * lockMessage turns the lock's system reason into a cause by matching it against strerror for a
 * fixed set of error codes, then places the folder and that cause in its text. notAnsweringMessage
 * and damagedAppMessage only fill a folder, with native separators, into fixed texts. show needs
 * no window of the app's own: its box runs its own loop, so it works before the main loop has
 * started.
 */
#include "App/QRVStartProblemWindow.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include <cerrno>
#include <cstring>

namespace {

// The cause of a system error in the person's words; empty for a cause not known here. The system's words
// are those of strerror in this process, so they are matched against it.
QString causeOf(const QString& systemWords) {
    // Several codes share one cause. The list is scanned in order and the first match wins, so
    // moving a row can change which cause a reason gets.
    const struct {
        int code;
        const char* cause;
    } causes[] = {
        {EACCES, "bạn không có quyền mở thư mục này"},
        {EPERM, "bạn không có quyền mở thư mục này"},
        {ENOENT, "thư mục này không có và không tạo được"},
        {ENOTDIR, "một phần của đường dẫn là một tệp, không phải thư mục"},
        {EROFS, "thư mục nằm trên ổ đĩa chỉ cho đọc"},
        {ENOSPC, "ổ đĩa đã đầy"},
        {EDQUOT, "bạn đã dùng hết dung lượng được cấp trên ổ đĩa"},
        {ENOLCK, "ổ đĩa chứa thư mục này không cho khoá (thường là ổ mạng)"},
        {EOPNOTSUPP, "ổ đĩa chứa thư mục này không cho khoá (thường là ổ mạng)"},
        {ENOSYS, "ổ đĩa chứa thư mục này không cho khoá (thường là ổ mạng)"},
        {ELOOP, "đường dẫn có quá nhiều liên kết lồng nhau"},
        {ENAMETOOLONG, "đường dẫn quá dài"},
        {EMFILE, "máy đang mở quá nhiều tệp"},
        {ENFILE, "máy đang mở quá nhiều tệp"},
        {EIO, "ổ đĩa gặp lỗi khi đọc"},
        {ENOMEM, "máy không đủ bộ nhớ"},
    };
    // For each code, the system's text for it in this process's locale is looked for inside the
    // reason. For example, if strerror(EACCES) reads "Permission denied", a reason "lock failed:
    // Permission denied" gets the first row's cause.
    for (const auto& [code, cause] : causes) {
        const QString words = QString::fromLocal8Bit(std::strerror(code));
        // An empty system text would be contained in every reason and match every time, so it is
        // skipped.
        if (!words.isEmpty() && systemWords.contains(words, Qt::CaseInsensitive))
            return QString::fromUtf8(cause);
    }
    // No row matched: the caller falls back to quoting the system's words alone.
    return {};
}

} // namespace

// Picks one of three reason lines. An empty reason gives the line for an unknown reason. A reason
// with no known cause is quoted as it is. A known cause is given with the reason quoted after it.
QString QRVStartProblemWindow::lockMessage(const QString& folder, const QString& reason) {
    const QString cause = causeOf(reason);
    QString why;
    if (reason.isEmpty())
        why = QStringLiteral("Lý do: không rõ.");
    else if (cause.isEmpty())
        why = QStringLiteral("Lý do, theo lời của hệ thống: “%1”.").arg(reason);
    else
        why = QStringLiteral("Lý do: %1 (hệ thống báo: “%2”).").arg(cause, reason);
    // The folder is shown with the platform's separators. The reason line goes below it, then the
    // fixed advice.
    return QStringLiteral(
               "Tarvela không khoá được thư mục dữ liệu của bạn:\n%1\n%2\n\nKhi không khoá được, hai cửa sổ "
               "Tarvela có thể cùng ghi vào kết quả học và làm hỏng nó, nên lần này ứng dụng không mở. Hãy "
               "kiểm tra rằng đây là một thư mục bạn được đọc và ghi, rồi mở lại Tarvela.")
        .arg(QDir::toNativeSeparators(folder), why);
}

QString QRVStartProblemWindow::notAnsweringMessage(const QString& home) {
    return QStringLiteral(
               "Tarvela có vẻ đã đang mở với thư mục dữ liệu này nhưng không phản hồi:\n%1\n\n"
               "Hãy chờ một lát rồi mở lại Tarvela. Nếu vẫn thấy thông báo này, hãy đóng cửa sổ "
               "Tarvela đang mở; nếu không đóng được, hãy kết thúc chương trình Tarvela trong trình "
               "quản lý tác vụ (hoặc khởi động lại máy), rồi mở lại.")
        .arg(QDir::toNativeSeparators(home));
}

QString QRVStartProblemWindow::damagedAppMessage(const QString& folder, const QString& technicalCause) {
    return QStringLiteral("Một số tệp của ứng dụng bị thiếu hoặc bị hỏng nên Tarvela không mở được. Hãy cài "
                          "đặt lại Tarvela.\n\nThông tin kỹ thuật cho người giúp bạn:\nThư mục: %1\n%2")
        .arg(QDir::toNativeSeparators(folder), technicalCause);
}

// The app's name is the window title; `title` becomes the box's main text and `message` its
// informative text below it.
void QRVStartProblemWindow::show(const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarvela"), title, QMessageBox::Ok);
    box.setInformativeText(message);
    // A folder's name is the person's own text: shown as it is, whatever marks it holds (the message box
    // leaves its informative text to guess its format).
    box.setTextFormat(Qt::PlainText);
    // setTextFormat covers only the main text. The informative label exists only once
    // setInformativeText has run, so this loop must come after that call.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // Blocks in a modal loop until the person closes the box, so the caller can return an exit
    // code right after.
    box.exec();
}
