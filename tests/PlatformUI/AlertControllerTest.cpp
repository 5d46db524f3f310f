#include "Platform/UI/AlertController.h"
#include "Platform/UI/UrlOpener.h"
#include "UiTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

using namespace platform::ui;

namespace {

class AlertControllerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
    }
    ViewController* root() { return window->rootViewController(); }

    // Presents a controller whose buttons append their titles to tapped.
    AlertController* present(AlertController::Style style,
                             std::initializer_list<std::pair<const char*, AlertAction::Style>> buttons) {
        auto alert =
            std::make_unique<AlertController>(QString("Thông báo"), QString("Bạn có chắc không?"), style);
        for (const auto& [title, s] : buttons)
            alert->addAction({QString(title), s, [this, t = QString(title)] { tapped.append(t); }});
        AlertController* a = alert.get();
        root()->present(std::move(alert), true);
        return a;
    }
    // The titles of the shown buttons, top to bottom and left to right.
    QStringList shownButtons() {
        QList<QAbstractButton*> list;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>("alertAction"))
            if (b->isVisible())
                list.append(b);
        std::sort(list.begin(), list.end(), [this](QAbstractButton* a, QAbstractButton* b) {
            const QPoint pa = centerOf(a), pb = centerOf(b);
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList titles;
        for (QAbstractButton* b : list)
            titles.append(b->text());
        return titles;
    }
    QStringList tapped;
};

TEST_F(AlertControllerTest, AnAddressTheDesktopCannotOpenIsShownToCopy) {
    // A desktop opener that fails, as xdg-open does with no browser installed.
    UrlOpener::setDesktopOpener("false");
    const QString address = "https://tarvela.vn/gplx/rate_card";
    EXPECT_TRUE(UrlOpener::open(QUrl(address)));
    const bool told =
        waitFor([&] { return qobject_cast<AlertController*>(window->topMostViewController()); });
    UrlOpener::setDesktopOpener({});
    ASSERT_TRUE(told);
    auto* alert = qobject_cast<AlertController*>(window->topMostViewController());
    EXPECT_TRUE(alert->message().value_or("").contains(address));
    // The copy button's title is too long for half the alert: the two stack, the cancel one last, and each
    // title has room in its button.
    EXPECT_EQ(shownButtons(), QStringList({"Sao chép địa chỉ", "Đóng"}));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>("alertAction"))
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 16, b->width()) << b->text().toStdString();
    tap(button("Sao chép địa chỉ"));
    flushDeletes();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
    EXPECT_EQ(window->topMostViewController(), root());
}

TEST_F(AlertControllerTest, TappedButtonRunsItsHandlerAfterTheAlertIsGone) {
    QPointer<AlertController> alert =
        present(AlertController::Style::Alert,
                {{"Huỷ", AlertAction::Style::Cancel}, {"Xoá", AlertAction::Style::Destructive}});
    EXPECT_EQ(window->topMostViewController(), alert.data());
    EXPECT_EQ(shownButtons(), QStringList({"Huỷ", "Xoá"})); // two buttons side by side, the cancel one first
    tap(button("Xoá"));
    flushDeletes();
    EXPECT_EQ(tapped, QStringList({"Xoá"}));
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(window->topMostViewController(), root());
}

TEST_F(AlertControllerTest, CancelButtonGoesLastWhenButtonsStack) {
    // More than two buttons of an alert stack up; an action sheet keeps its cancel button apart at the
    // bottom.
    for (auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
        present(style, {{"Huỷ", AlertAction::Style::Cancel},
                        {"Một", AlertAction::Style::Default},
                        {"Hai", AlertAction::Style::Default}});
        EXPECT_EQ(shownButtons(), QStringList({"Một", "Hai", "Huỷ"}));
        tap(button("Hai"));
        flushDeletes();
    }
    EXPECT_EQ(tapped, QStringList({"Hai", "Hai"}));
}

TEST_F(AlertControllerTest, TapOutsideAnActionSheetTapsItsCancelButton) {
    present(AlertController::Style::ActionSheet,
            {{"Chia sẻ", AlertAction::Style::Default}, {"Huỷ", AlertAction::Style::Cancel}});
    tap(QPoint(195, 150));
    flushDeletes();
    EXPECT_EQ(tapped, QStringList({"Huỷ"}));
    // Without a cancel button a tap outside does nothing.
    present(AlertController::Style::ActionSheet, {{"Chia sẻ", AlertAction::Style::Default}});
    tap(QPoint(195, 150));
    EXPECT_NE(window->topMostViewController(), root());
}

TEST_F(AlertControllerTest, AlertTextFieldIsReadInTheHandler) {
    auto alert =
        std::make_unique<AlertController>(QString("Mã"), std::nullopt, AlertController::Style::Alert);
    AlertController* a = alert.get();
    alert->addTextField([](QLineEdit* field) { field->setPlaceholderText("..."); });
    QString read;
    alert->addAction(
        {QString("OK"), AlertAction::Style::Default, [&] { read = a->textFields().first()->text(); }});
    root()->present(std::move(alert), false);
    ASSERT_EQ(a->textFields().size(), 1);
    EXPECT_EQ(a->textFields().first()->placeholderText(), "...");
    a->textFields().first()->setFocus();
    for (Qt::Key k : {Qt::Key_4, Qt::Key_7, Qt::Key_1, Qt::Key_1})
        QTest::keyClick(window->windowHandle(), k);
    tap(button("OK"));
    EXPECT_EQ(read, "4711");
}

} // namespace
