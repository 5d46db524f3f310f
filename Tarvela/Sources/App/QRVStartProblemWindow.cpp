#include "App/QRVStartProblemWindow.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>

QString QRVStartProblemWindow::lockMessage(const QString& folder, const QString& reason) {
    return QStringLiteral(
               "Tarvela không khoá được thư mục dữ liệu của bạn:\n%1\n(%2)\n\nKhi không khoá được, hai cửa sổ "
               "Tarvela có thể cùng ghi vào kết quả học và làm hỏng nó, nên lần này ứng dụng không mở. Hãy "
               "kiểm tra rằng đây là một thư mục bạn được đọc và ghi, rồi mở lại Tarvela.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

void QRVStartProblemWindow::show(const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarvela"), title, QMessageBox::Ok);
    box.setInformativeText(message);
    // A folder's name is the person's own text: shown as it is, whatever marks it holds (the message box
    // leaves its informative text to guess its format).
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.exec();
}
