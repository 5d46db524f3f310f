/*
 * Checks the keyboard notifications that follow focus. Focusing a text input posts will-show then
 * did-show, and moving focus to another text input posts nothing. Focusing a button, or ending
 * editing, posts will-hide then did-hide. The fixture puts a line edit, a text edit and a button
 * on one screen and makes that screen the window's root. It then observes all four keyboard
 * notifications, recording each name in order and keeping only the latest user info.
 */
#include "Platform/UI/Keyboard.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "UiTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace platform::ui;

namespace {

class KeyboardTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto screen = std::make_unique<ViewController>();
        field = new QLineEdit(screen->view());
        field->setGeometry(20, 200, 300, 40);
        notes = new QTextEdit(screen->view());
        notes->setGeometry(20, 260, 300, 100);
        button = new QPushButton("Gửi", screen->view());
        button->setGeometry(20, 400, 300, 40);
        window->setRootViewController(std::move(screen));
        // Observers are added only after the window is active; an ASSERT failing in SetUp ends the
        // test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto& center = platform::NotificationCenter::defaultCenter();
        // Every observer appends to the same list, so the order of the list is the order of
        // posting, and each call overwrites info.
        for (const QString& name : {Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                                    Keyboard::WillHideNotification, Keyboard::DidHideNotification})
            tokens.push_back(center.addObserver(name, nullptr, [this](const platform::Notification& n) {
                posted.append(n.name);
                info = n.userInfo;
            }));
    }
    QLineEdit* field = nullptr;
    QTextEdit* notes = nullptr;
    QPushButton* button = nullptr;
    std::vector<platform::NotificationCenter::Token> tokens;
    QStringList posted;
    QVariantMap info;
};

TEST_F(KeyboardTest, TextInputFocusShowsAndHidesTheKeyboard) {
    tap(field);
    EXPECT_TRUE(waitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted, QStringList({Keyboard::WillShowNotification, Keyboard::DidShowNotification}));
    // After the wait, info holds the did-show user info; its end frame is expected to span the
    // window's width with its top at the window's bottom edge.
    const QRectF frame = info.value(Keyboard::FrameEndUserInfoKey).toRectF();
    EXPECT_EQ(frame.width(), window->width());
    EXPECT_EQ(frame.top(), window->height());
    EXPECT_EQ(info.value(Keyboard::AnimationDurationUserInfoKey).toDouble(), Keyboard::kAnimationDuration);

    // Moving between text inputs keeps the keyboard; leaving them hides it.
    tap(notes);
    // The short wait lets any pending notification arrive; the count staying at 2 shows that going
    // from the field to the notes shows or hides nothing.
    QTest::qWait(20);
    EXPECT_EQ(posted.size(), 2);
    tap(button);
    EXPECT_TRUE(waitFor([&] { return posted.size() == 4; }));
    EXPECT_EQ(posted.mid(2), QStringList({Keyboard::WillHideNotification, Keyboard::DidHideNotification}));
    EXPECT_FALSE(Keyboard::isShown());
}

TEST_F(KeyboardTest, EndEditingResignsTheFocusedInput) {
    tap(field);
    EXPECT_TRUE(field->hasFocus());
    // endEditing on the root screen takes focus from the field, which then leads to the hide pair.
    window->rootViewController()->endEditing();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(waitFor([&] { return posted.contains(Keyboard::DidHideNotification); }));
}

} // namespace
