// A start that cannot go on says why in a window a person can read: in Vietnamese, with the system's or the
// technical words after it for whoever helps, and their folder's name as it stands.
#include "App/MessageBoxAnswer.h"
#include "App/QRVStartProblemWindow.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QLabel>

#include <cerrno>
#include <cstring>

// Checks that each start-problem message holds its expected phrases in the listed order, and that
// show() presents it in a QMessageBox that has the fixed title, the exact message and plain-text
// labels. The message builders run first and their text is scanned. A MessageBoxAnswer callback
// then inspects the box that show() opens, saves a screenshot for cases that name one, and clicks
// OK. After that, answered() must be true.
TEST(StartProblemWindow, SaysWhyInVietnameseWithTheTechnicalWordsAfterAndWaitsUntilClosed) {
    // The folder name carries tags and an entity, so the message must keep them as written and the
    // labels must show them rather than interpret them.
    const QString folder = QStringLiteral("/home/an <b>bold</b> &amp; name/Library");
    // The system's own wording for a denied permission, decoded from the local encoding, so the
    // expectation matches whatever locale runs the test.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    struct Case {
        const char* what;
        QString message;
        QStringList says; // in this order
        // Null means the case is still checked but no screenshot is saved.
        const char* screenshot;
    };
    const Case cases[] = {
        {"a folder that cannot be locked",
         QRVStartProblemWindow::lockMessage(folder, denied),
         {folder, "Lý do: bạn không có quyền mở thư mục này", "hệ thống báo: “" + denied + "”"},
         "start-problem-window-lock.png"},
        {"a cause not known here",
         QRVStartProblemWindow::lockMessage(folder, "Something unheard of"),
         {folder, "theo lời của hệ thống: “Something unheard of”"},
         nullptr},
        {"an open app that does not answer",
         QRVStartProblemWindow::notAnsweringMessage(folder),
         {"có vẻ đã đang mở", "không phản hồi", folder, "Hãy chờ một lát", "trình quản lý tác vụ"},
         "start-problem-window-not-answering.png"},
        {"the app's own files damaged",
         QRVStartProblemWindow::damagedAppMessage(
             "/opt/tarvela/Bundle", "Không đọc được tệp: QRVQuestion600.realm (file is not a database)"),
         {"bị thiếu hoặc bị hỏng", "Hãy cài đặt lại Tarvela", "Thông tin kỹ thuật", "/opt/tarvela/Bundle",
          "QRVQuestion600.realm (file is not a database)"},
         "start-problem-window-damaged.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The search position only moves forward, so phrases out of order fail. For example, with
        // says {A, B} and B before A in the message, A is found at 20 and the search for B from 20
        // gives -1, which is less than 20.
        qsizetype at = 0;
        for (const QString& words : c.says) {
            const qsizetype found = c.message.indexOf(words, at);
            EXPECT_GE(found, at) << words.toStdString() << " in " << c.message.toStdString();
            // std::max keeps the position from dropping to -1 after a miss, so later phrases are
            // still searched from the last good match.
            at = std::max(at, found);
        }
        // The callback is given the box that show() opens, and it closes that box itself by
        // clicking OK at its end.
        MessageBoxAnswer answer([&](QMessageBox* box) {
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // Labels with no text, such as the icon label Qt adds, are skipped, so only text
                // labels are compared and checked for plain format.
                if (label->text().isEmpty())
                    continue;
                texts << label->text();
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
            EXPECT_TRUE(texts.contains(QRVStartProblemWindow::kTitle)) << texts.join("|").toStdString();
            EXPECT_TRUE(texts.contains(c.message)) << texts.join("|").toStdString();
            // It fits on a small screen.
            EXPECT_LE(box->width(), 1024);
            if (c.screenshot)
                saveScreenshot(box, c.screenshot);
            box->button(QMessageBox::Ok)->click();
        });
        // The title is passed as kTitle, which is what the check inside the callback looks for.
        QRVStartProblemWindow::show(QRVStartProblemWindow::kTitle, c.message);
        EXPECT_TRUE(answer.answered());
    }
}
