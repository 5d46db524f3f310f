// A start that cannot go on says why in a window a person can read, with their folder's name as it stands.
#include "App/QRVStartProblemWindow.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

TEST(StartProblemWindow, ShowsItsMessageAsPlainTextUntilItIsClosed) {
    const QString folder = QStringLiteral("/home/an <b>bold</b> &amp; name/Library");
    const QString message = QRVStartProblemWindow::lockMessage(folder, QStringLiteral("Not a directory"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        seen = true;
        QStringList texts;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            texts << label->text();
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        EXPECT_TRUE(texts.contains(QRVStartProblemWindow::kTitle)) << texts.join("|").toStdString();
        EXPECT_TRUE(texts.contains(message)) << texts.join("|").toStdString();
        EXPECT_TRUE(message.contains(folder));
        EXPECT_TRUE(message.contains("Not a directory"));
        // It fits on a small screen.
        EXPECT_LE(box->width(), 1024);
        saveScreenshot(box, "start-problem-window.png");
        box->button(QMessageBox::Ok)->click();
    });
    QRVStartProblemWindow::show(QRVStartProblemWindow::kTitle, message);
    EXPECT_TRUE(seen);
}
