#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/UrlOpener.h"
#include "UiTestSupport.h"
#include "support/Screenshots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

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

// The action sheet on the 375x667 phone, for sheets taller than its screen.
class SmallPhoneSheetTest : public AlertControllerTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_unique<Window>(*DeviceProfile::named("iphone-se"));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setRootViewController(std::make_unique<ViewController>());
    }
    // A province picker of count actions and a cancel button.
    void presentPicker(int count) {
        auto sheet = std::make_unique<AlertController>(QString("Chọn Tỉnh/Thành phố"), std::nullopt,
                                                       AlertController::Style::ActionSheet);
        for (int i = 1; i <= count; ++i) {
            const QString title = QString("Tỉnh %1").arg(i);
            sheet->addAction({title, AlertAction::Style::Default, [this, title] { tapped.append(title); }});
        }
        sheet->addAction({QString("Huỷ"), AlertAction::Style::Cancel, [this] { tapped.append("Huỷ"); }});
        root()->present(std::move(sheet), false);
    }
    // The panel (of the sheet's two) that holds the button, in window coordinates.
    QRect panelOf(const QWidget* button) const {
        const QWidget* w = button;
        while (w->parentWidget() && w->parentWidget()->objectName() != "actionSheet")
            w = w->parentWidget();
        return QRect(w->mapTo(window.get(), QPoint()), w->size());
    }
    QRect frameOf(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint()), w->size()); }
    // The part of the window where the sheet's scrolling buttons show, or the main panel when none scroll.
    QRect shownArea(const QWidget* button) const {
        for (const QWidget* w = button; w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<const ScrollView*>(w))
                return frameOf(scroll->viewport());
        return panelOf(button);
    }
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
    // Copied as a listing's address is: the person is told.
    auto* copied = qobject_cast<AlertController*>(window->topMostViewController());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->alertTitle(), Pasteboard::kAddressCopied);
    tap(button("OK"));
    flushDeletes();
    EXPECT_EQ(window->topMostViewController(), root());
}

TEST_F(AlertControllerTest, UnbrokenTextsWrapWholeOnBothPhonesAndTallTextsScroll) {
    // An address with no break opportunity, as the "no browser" alert shows a video link.
    const QString address = ("https://tarvela.vn/video/" + QString("a1B2c3D4e5").repeated(18)).left(200);
    ASSERT_EQ(address.size(), 200);
    const auto presentAlert = [this](const QString& message) {
        auto alert = std::make_unique<AlertController>(QString("Không mở được liên kết"), message,
                                                       AlertController::Style::Alert);
        alert->addAction({QString("Đóng"), AlertAction::Style::Cancel, [this] { tapped.append("Đóng"); }});
        root()->present(std::move(alert), false);
        QCoreApplication::processEvents();
    };
    const auto labelShowing = [this](const QString& text) -> Label* {
        for (Label* label : window->findChildren<Label*>())
            if (label->isVisible() && label->text() == text)
                return label;
        return nullptr;
    };
    const auto frameOf = [this](const QWidget* w) {
        return QRect(w->mapTo(window.get(), QPoint()), w->size());
    };
    for (const char* phone : {"iphone-se", "iphone-14"}) {
        SCOPED_TRACE(phone);
        window = std::make_unique<Window>(*DeviceProfile::named(phone));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setRootViewController(std::make_unique<ViewController>());
        presentAlert(address);
        Label* label = labelShowing(address);
        ASSERT_TRUE(label);
        // Every line in the panel, inside the screen, and the label as tall as its lines.
        const QRect panel = frameOf(label->parentWidget()->parentWidget());
        EXPECT_EQ(panel.width(), 270);
        EXPECT_TRUE(panel.contains(frameOf(label))) << phone;
        EXPECT_TRUE(window->rect().contains(panel));
        EXPECT_LE(label->sizeThatFits(label->width()).width(), label->width());
        EXPECT_GE(label->height(), label->sizeThatFits(label->width()).height());
        EXPECT_GE(label->height(), 4 * label->fontMetrics().height()); // the run broke into lines
        for (InterfaceStyle look : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
            window->setOverrideInterfaceStyle(look);
            QCoreApplication::processEvents();
            saveScreenshot(window.get(), QString("alert-long-address-%1-%2.png")
                                             .arg(phone, look == InterfaceStyle::Dark ? "dark" : "light"));
        }
        tap(button("Đóng"));
        flushDeletes();
    }

    // A message taller than the small phone's screen scrolls between the title and the buttons, which stay.
    window = std::make_unique<Window>(*DeviceProfile::named("iphone-se"));
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->setRootViewController(std::make_unique<ViewController>());
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines.append(QString("Mã %1: ").arg(i) + QString("x").repeated(30));
    presentAlert(lines.join('\n'));
    Label* message = labelShowing(lines.join('\n'));
    ASSERT_TRUE(message);
    ScrollView* scroller = nullptr;
    for (QWidget* w = message; w && !scroller; w = w->parentWidget())
        scroller = qobject_cast<ScrollView*>(w);
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(window->rect().contains(frameOf(scroller)));
    EXPECT_GE(scroller->contentSize().height(), message->height());
    scroller->setContentOffset(scroller->maximumContentOffset());
    QCoreApplication::processEvents();
    // The last line comes into view at the end, above the button.
    const QRect shown = frameOf(scroller->viewport());
    EXPECT_TRUE(shown.contains(frameOf(message).bottomLeft() - QPoint(-1, 1)));
    QAbstractButton* close = button("Đóng");
    ASSERT_TRUE(close);
    EXPECT_TRUE(window->rect().contains(frameOf(close)));
    EXPECT_GE(frameOf(close).top(), shown.bottom());
    saveScreenshot(window.get(), "alert-tall-message-end.png");
    tap(close);
    EXPECT_EQ(tapped, QStringList({"Đóng", "Đóng", "Đóng"}));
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

TEST_F(SmallPhoneSheetTest, ShortSheetHugsItsButtonsAboveTheCancelPanel) {
    presentPicker(3);
    QAbstractButton* first = button("Tỉnh 1");
    QAbstractButton* last = button("Tỉnh 3");
    QAbstractButton* cancel = button("Huỷ");
    ASSERT_TRUE(first && last && cancel);
    EXPECT_FALSE(window->findChild<ScrollView*>());
    const QRect main = panelOf(first);
    const QRect cancelPanel = panelOf(cancel);
    // The cancel panel sits 8 points off the bottom, the main panel 8 points above it, ending with its last
    // button; every button has its full height.
    EXPECT_EQ(cancelPanel.bottom(), window->height() - 9);
    EXPECT_EQ(main.bottom() + 9, cancelPanel.top());
    EXPECT_EQ(frameOf(last).bottom(), main.bottom());
    for (QAbstractButton* b : {first, last, cancel})
        EXPECT_GE(b->height(), 57);
    // A tap on the title is on the sheet, not outside it: nothing is chosen.
    tap(QPoint(main.center().x(), main.top() + 10));
    flushDeletes();
    EXPECT_TRUE(tapped.isEmpty());
    tap(first);
    flushDeletes();
    EXPECT_EQ(tapped, QStringList({"Tỉnh 1"}));
}

TEST_F(SmallPhoneSheetTest, LongSheetScrollsItsButtonsUnderTheTitle) {
    presentPicker(40);
    QAbstractButton* last = button("Tỉnh 40");
    QAbstractButton* cancel = button("Huỷ");
    ASSERT_TRUE(last && cancel);
    const QRect main = panelOf(last);
    const QRect cancelPanel = panelOf(cancel);
    // The panel stays on screen, below the status bar and 8 points above the cancel panel.
    EXPECT_GE(main.top(), int(window->safeAreaInsets().top()));
    EXPECT_EQ(main.bottom() + 9, cancelPanel.top());
    EXPECT_EQ(cancelPanel.bottom(), window->height() - 9);
    const QRect shown = shownArea(last);
    EXPECT_TRUE(main.contains(shown));
    EXPECT_GT(shown.top(), main.top()); // the title stays above the buttons
    EXPECT_FALSE(shown.contains(frameOf(last)));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>("alertAction"))
        EXPECT_GE(b->height(), 57) << b->text().toStdString();
    saveScreenshot(window.get(), "action-sheet-many-top.png");

    // A turn of the wheel scrolls the list (a real one reaches the list through the button under it).
    const int before = frameOf(last).top();
    auto* list = window->findChild<ScrollView*>();
    ASSERT_TRUE(list);
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_LT(frameOf(last).top(), before);

    // Drags that start on buttons scroll without choosing them, until the last one shows whole.
    for (int i = 0; i < 20 && !shown.contains(frameOf(last)); ++i)
        drag(QPoint(shown.center().x(), shown.bottom() - 30), QPoint(shown.center().x(), shown.top() + 30));
    EXPECT_TRUE(shown.contains(frameOf(last)));
    EXPECT_TRUE(tapped.isEmpty());
    ASSERT_TRUE(qobject_cast<AlertController*>(window->topMostViewController()));
    // The slim indicator of the app's lists shows where the list is.
    QWidget* indicator = window->findChild<QWidget*>("verticalScrollIndicator");
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_LE(indicator->width(), ScrollIndicators::kWidth);
    saveScreenshot(window.get(), "action-sheet-many-end.png");

    tap(last);
    flushDeletes();
    EXPECT_EQ(tapped, QStringList({"Tỉnh 40"}));
    EXPECT_EQ(window->topMostViewController(), root());
}

} // namespace
