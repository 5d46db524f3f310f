// Alerts and action sheets built by the interface manager, presented and tapped as a person would.
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Manager/QKGUIManager.h"

using platform::ui::AlertAction;
using platform::ui::AlertController;
using platform::ui::ViewController;
using Style = AlertAction::Style;

namespace {

// One shown action, its title and style compared as a pair, so a whole list of actions can be
// checked with one EXPECT_EQ; an absent title equals only another absent title.
struct Shown {
    std::optional<QString> title;
    Style style;
    bool operator==(const Shown& o) const { return title == o.title && style == o.style; }
};

// Copies the actions in the alert's own order, so every comparison below also checks where each
// button sits.
std::vector<Shown> actionsOf(const AlertController& alert) {
    std::vector<Shown> list;
    for (const AlertAction& a : alert.actions())
        list.push_back({a.title, a.style});
    return list;
}

// Each test starts from a bare root screen, so every alert has the same presenter and the top-most
// check after a tap has one known answer.
class QKGUIManagerAlertTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
    }
    ViewController* root() { return window->rootViewController(); }

    // Presents the controller from the root screen and taps the button with the title.
    void presentAndTap(std::unique_ptr<AlertController> alert, const QString& title) {
        root()->present(std::move(alert), true);
        QAbstractButton* b = button(title);
        // ASSERT_NE leaves only this helper when the button is missing; the test itself goes on to
        // its later checks.
        ASSERT_NE(b, nullptr) << title.toStdString();
        tap(b);
        // Deletions are deferred, so they are run here to release the closed alert before the
        // top-most screen is compared.
        flushDeletes();
        // Every tap, on any button and with or without a callback, must leave the root on top
        // again.
        EXPECT_EQ(window->topMostViewController(), root());
    }
};

TEST_F(QKGUIManagerAlertTest, AlertAnswersThePositionOfTheTappedTitle) {
    QList<int> tapped;
    // The callback gets the position in this list, and the absent middle title still takes a
    // place: tapping "Xem kết quả" answers 2, not 1.
    const QList<std::optional<QString>> titles = {QString("Làm lại"), std::nullopt, QString("Xem kết quả")};
    // presentAndTap takes ownership, so each presentation needs a freshly built alert.
    auto make = [&] {
        return QKGUIManager::alert(QString("Hết giờ"), std::nullopt, titles,
                                   [&](int i) { tapped.append(i); });
    };

    // An absent title keeps its place; no cancel button is added.
    auto alert = make();
    EXPECT_EQ(actionsOf(*alert), (std::vector<Shown>{{QString("Làm lại"), Style::Default},
                                                     {std::nullopt, Style::Default},
                                                     {QString("Xem kết quả"), Style::Default}}));
    // Built, not presented.
    EXPECT_EQ(window->topMostViewController(), root());

    presentAndTap(std::move(alert), "Xem kết quả");
    presentAndTap(make(), "Làm lại");
    EXPECT_EQ(tapped, QList<int>({2, 0}));
}

TEST_F(QKGUIManagerAlertTest, AlertV2AnswersTheTappedRecordWithItsOwnStyle) {
    QStringList tapped;
    // Each record brings its own style, and the callback answers the record's identify field, not
    // a position.
    const QList<QKAlertV2Button> buttons = {{QString("Để sau"), "cancel", Style::Cancel},
                                            {QString("Đăng xuất"), "destroy", Style::Destructive}};
    auto make = [&] {
        return QKGUIManager::alert_v2(QString("Bạn có muốn đăng xuất ngay bây giờ?"), std::nullopt, buttons,
                                      [&](const QKAlertV2Button& b) { tapped.append(b.identify); });
    };
    auto alert = make();
    EXPECT_EQ(actionsOf(*alert), (std::vector<Shown>{{QString("Để sau"), Style::Cancel},
                                                     {QString("Đăng xuất"), Style::Destructive}}));
    presentAndTap(std::move(alert), "Đăng xuất");
    presentAndTap(make(), "Để sau");
    EXPECT_EQ(tapped, QStringList({"destroy", "cancel"}));

    // Without a callback a tap only closes the alert.
    presentAndTap(QKGUIManager::alert_v2(std::nullopt, QString("OK?"), buttons, {}), "Đăng xuất");
}

TEST_F(QKGUIManagerAlertTest, ActionSheetV2EndsWithHuyOnlyWhenAsked) {
    const QString huy = QString::fromUtf8("Hu\xE1\xBB\xB7"); // H, u and U+1EF7: five bytes
    // Guards that the escaped literal was read as UTF-8, so the expected title matches the cancel
    // button the sheet adds.
    ASSERT_EQ(huy.toUtf8().size(), 5);
    const QList<QKActionSheetButton> buttons = {{QString("Chụp ảnh"), "camera", Style::Default},
                                                {QString("Xoá ảnh"), "delete", Style::Destructive}};
    // Both values of the flag run against the same two buttons and their styles.
    for (bool includeCancel : {true, false}) {
        SCOPED_TRACE(includeCancel);
        QStringList tapped;
        auto make = [&] {
            return QKGUIManager::actionSheet_v2(
                std::nullopt, std::nullopt, buttons, includeCancel,
                [&](const QKActionSheetButton& b) { tapped.append(b.identify); });
        };
        std::vector<Shown> expected = {{QString("Chụp ảnh"), Style::Default},
                                       {QString("Xoá ảnh"), Style::Destructive}};
        if (includeCancel)
            expected.push_back({huy, Style::Cancel});
        // This sheet is built only to read its actions and is never presented.
        EXPECT_EQ(actionsOf(*make()), expected);

        presentAndTap(make(), "Xoá ảnh");
        if (includeCancel)
            presentAndTap(make(), huy); // closes the sheet and tells nobody
        // Only the destructive tap reached the callback, so tapping the added cancel button in the
        // true case answered nothing.
        EXPECT_EQ(tapped, QStringList({"delete"}));
    }
}

// Unlike actionSheet_v2, this form always appends a cancel button titled "Cancel".
TEST_F(QKGUIManagerAlertTest, ActionSheetAnswersThePairAndEndsWithCancel) {
    QList<QKGUIManager::ActionSheetItem> tapped;
    const QList<QKGUIManager::ActionSheetItem> items = {{QString("Hạng A1"), "A1"},
                                                        {QString("Hạng B2"), "B2"}};
    auto make = [&] {
        return QKGUIManager::actionSheet(QString("Chọn hạng"), std::nullopt, items,
                                         [&](const QKGUIManager::ActionSheetItem& i) { tapped.append(i); });
    };
    EXPECT_EQ(actionsOf(*make()), (std::vector<Shown>{{QString("Hạng A1"), Style::Default},
                                                      {QString("Hạng B2"), Style::Default},
                                                      {QString("Cancel"), Style::Cancel}}));
    presentAndTap(make(), "Hạng B2");
    presentAndTap(make(), "Cancel");
    // Two taps but one answer: the cancel tap is not passed to the callback, and the answer is the
    // whole item, title and identifier.
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0].identify, "B2");
    EXPECT_EQ(tapped[0].title, QString("Hạng B2"));
}

} // namespace
