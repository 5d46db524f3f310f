// The comment input bar: when sending is possible, when the placeholder shows, how the input grows and
// shrinks, what a submit hands on, and how the bar follows the keyboard.
#include "CustomUI/View/QKFooterTextInputBarTextView.h"
#include "CustomUI/View/QKFooterTextInputBarView.h"
#include "CustomUI/View/QKFooterTextInputBarViewDelegate.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using platform::ui::Keyboard;

struct RecordingDelegate : QKFooterTextInputBarViewDelegate {
    QStringList submitted;
    void footerTextInputBarDidSubmit(const QString& text) override { submitted << text; }
};

// The bar at the bottom of a shown screen, with the two constraints a screen gives it.
class FooterTextInputBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto screen = std::make_unique<platform::ui::ViewController>();
        auto* column = new QVBoxLayout(screen->view());
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        bar = new QKFooterTextInputBarView(screen->view());
        bar->constraintHeight = QKLayoutConstraint::height(bar, 48);
        column->addWidget(bar);
        auto* space = new QWidget(screen->view());
        bar->constraintBottom = QKLayoutConstraint::height(space, 0);
        column->addWidget(space);
        bar->setDelegate(&delegate);
        window->setRootViewController(std::move(screen));
        QCoreApplication::processEvents();
    }

    void type(const QString& text) {
        bar->_txvInput->setFocus();
        // Letter by letter, as a keyboard sends them (Vietnamese letters included).
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(bar->_txvInput, &press);
        }
    }
    qreal inputHeight() const { return bar->_constraintTextViewInputHeight->constant(); }
    qreal barHeight() const { return bar->constraintHeight->constant(); }
    bool placeholderShown() const { return bar->_lblTextViewInputPlaceholder->isVisible(); }

    RecordingDelegate delegate;
    QKFooterTextInputBarView* bar = nullptr;
};

TEST_F(FooterTextInputBarTest, SendingNeedsMoreThanSpacesAndLineFeedsAndThePlaceholderOnlyAnEmptyInput) {
    EXPECT_FALSE(bar->_btnSend->isEnabled());
    EXPECT_TRUE(placeholderShown());
    EXPECT_EQ(bar->_lblTextViewInputPlaceholder->text(), "Gửi bình luận");
    struct Case {
        const char* name;
        QString text;
        bool sendable;
        bool placeholder;
    };
    const std::vector<Case> cases = {
        {"empty", "", false, true},
        {"spaces", "   ", false, false},
        {"spaces and line feeds", " \n \n", false, false},
        {"a tab", "\t", true, false},
        {"spaces, a line feed and a letter", "  \nA", true, false},
        {"a word", "Chào", true, false},
    };
    for (const auto& c : cases) {
        bar->setText(c.text);
        EXPECT_EQ(bar->_btnSend->isEnabled(), c.sendable) << c.name;
        EXPECT_EQ(placeholderShown(), c.placeholder) << c.name;
        EXPECT_EQ(bar->_lblTextViewInputPlaceholder->text(), "Gửi bình luận") << c.name;
    }
}

TEST_F(FooterTextInputBarTest, TheInputGrowsWithItsTextBetweenThirtySixAndEightyAndTheBarTwelveMore) {
    EXPECT_EQ(inputHeight(), 36);
    EXPECT_EQ(barHeight(), 48);
    type("Chào");
    const qreal oneLine = inputHeight();
    EXPECT_LE(oneLine, 36 + 2) << "one line of the font, with the insets";
    EXPECT_EQ(barHeight(), oneLine + 12);

    bar->setText("Dòng 1\nDòng 2\nDòng 3");
    const qreal threeLines = inputHeight();
    EXPECT_GT(threeLines, 36);
    EXPECT_LT(threeLines, 80);
    EXPECT_EQ(barHeight(), threeLines + 12);
    EXPECT_EQ(bar->_txvInput->height(), int(std::ceil(threeLines)));

    // A pasted long text stops at 80 and scrolls inside; deleting it shrinks both back.
    bar->setText(QString("Biển báo cấm đi ngược chiều. ").repeated(40));
    EXPECT_EQ(inputHeight(), 80);
    EXPECT_EQ(barHeight(), 92);
    bar->setText("Ngắn");
    EXPECT_EQ(inputHeight(), oneLine);
    EXPECT_EQ(barHeight(), oneLine + 12);
    bar->setText("");
    EXPECT_EQ(inputHeight(), 36);
}

TEST_F(FooterTextInputBarTest, ASubmitClearsTheBarAndHandsOnTheTextAsTyped) {
    type("  Câu 5 đáp án 2 ");
    bar->_txvInput->insertPlainText("\nvì sao?");
    ASSERT_TRUE(bar->_txvInput->hasFocus());
    tap(bar->_btnSend);
    EXPECT_EQ(delegate.submitted, QStringList{"  Câu 5 đáp án 2 \nvì sao?"});
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->_txvInput->hasFocus()) << "the keyboard goes";
    EXPECT_FALSE(bar->_btnSend->isEnabled());
    EXPECT_TRUE(placeholderShown());
    EXPECT_EQ(inputHeight(), 36);
    EXPECT_EQ(barHeight(), 48);

    // Only spaces: nothing is sent, even by a direct call.
    bar->setText("   ");
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(delegate.submitted.size(), 1);
    EXPECT_EQ(bar->text(), "   ");

    // Without a delegate the bar still clears itself.
    bar->setDelegate(nullptr);
    bar->setText("x");
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(delegate.submitted.size(), 1);
}

// Near the service's limit (characters and lines, counted as it counts them) the bar shows the room left; a
// text over it is never sent only to be refused: the bar keeps it and says in Vietnamese why it cannot go.
TEST_F(FooterTextInputBarTest, NearTheLimitTheRoomLeftShowsAndALongerTextIsNotSent) {
    bar->setTextLimit(QRVTextLimits::kProse);
    auto counter = [&]() -> std::optional<QString> {
        if (!bar->_lblCharactersLeft->isVisible())
            return std::nullopt;
        return bar->_lblCharactersLeft->text();
    };
    const QString emoji = QString::fromUtf8("\U0001F697"); // one character, two UTF-16 units
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> shown;
        bool red;
    };
    const std::vector<Case> cases = {
        {"short", "Chào", std::nullopt, false},
        {"201 left", QString(3799, 'a'), std::nullopt, false},
        {"200 left", QString(3800, 'a'), "200", false},
        {"none left", QString(4000, 'a'), "0", false},
        {"emoji count once", emoji.repeated(3990), "10", false},
        {"one over", QString(4001, 'a'), "\u22121", true},
        {"far over", QString(5234, 'a'), "\u22121.234", true},
        {"46 lines", QString("a\n").repeated(45) + "a", "4 dòng", false},
        {"55 short lines", QString("a\n").repeated(54) + "a", "\u22125 dòng", true},
        {"CR LF counts once", QString("a\r\n").repeated(49) + "a", "0 dòng", false},
        {"characters over before lines", QString(4100, 'a') + QString("\n").repeated(60), "\u2212160", true},
    };
    const platform::ui::Color red = platform::ui::Color::system(platform::ui::SystemColor::SystemRed);
    for (const auto& c : cases) {
        bar->setText(c.text);
        EXPECT_EQ(counter(), c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(bar->_lblCharactersLeft->property("_ui_textColor").value<platform::ui::Color>() == red,
                      c.red)
                << c.name;
            EXPECT_TRUE(bar->rect().contains(bar->_lblCharactersLeft->geometry())) << c.name;
            EXPECT_FALSE(bar->_lblCharactersLeft->geometry().intersects(bar->_txvInput->geometry()))
                << c.name;
        }
        EXPECT_TRUE(bar->_btnSend->isEnabled()) << c.name << ": a tap says why";
    }

    // Sent at the limit; over it, the text stays, nothing reaches the delegate, and an alert says why.
    bar->setText(emoji.repeated(4000));
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(delegate.submitted.size(), 1);
    bar->setText(QString(4001, 'a') + emoji);
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(delegate.submitted.size(), 1);
    EXPECT_EQ(bar->text(), QString(4001, 'a') + emoji);
    platform::ui::AlertController* alert = nullptr;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->alertTitle(), "Bình luận quá dài");
    EXPECT_EQ(alert->message(), "Mỗi bình luận có tối đa 4.000 ký tự. Vui lòng bớt 2 ký tự rồi gửi lại.");
    for (QAbstractButton* ok : alert->view()->findChildren<QAbstractButton*>())
        if (ok->text() == "OK")
            tap(ok);
    // Short lines, too many of them: the service counts lines as well.
    ASSERT_TRUE(waitFor(
        [&] { return !qobject_cast<platform::ui::AlertController*>(window->topMostViewController()); }));
    bar->setText(QString("a\n").repeated(54) + "a");
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(delegate.submitted.size(), 1);
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->message(), "Mỗi bình luận có tối đa 50 dòng. Vui lòng bớt 5 dòng rồi gửi lại.");
    for (QAbstractButton* ok : alert->view()->findChildren<QAbstractButton*>())
        if (ok->text() == "OK")
            tap(ok);

    // Without a limit nothing shows and anything goes.
    bar->setTextLimit({});
    bar->setText(QString(5000, 'a'));
    EXPECT_EQ(counter(), std::nullopt);
    bar->btnSubmitTouchUpInside();
    EXPECT_EQ(delegate.submitted.size(), 2);
}

TEST_F(FooterTextInputBarTest, TheBarFollowsTheKeyboardOnlyForItsOwnInputAndAlwaysComesBackDown) {
    auto& center = platform::NotificationCenter::defaultCenter();
    auto keyboard = [](qreal height) {
        return QVariantMap{{Keyboard::FrameEndUserInfoKey, QRectF(0, 844 - height, 390, height)},
                           {Keyboard::AnimationDurationUserInfoKey, 0.25}};
    };
    const qreal bottomInset = QKGUIManager::safeAreaAdditionalInset().bottom();
    QLineEdit other(window->rootViewController()->view());
    other.show();

    // Another input raises the keyboard: the bar stays.
    other.setFocus();
    center.post(Keyboard::WillShowNotification, nullptr, keyboard(300));
    EXPECT_EQ(bar->constraintBottom->constant(), 0);

    bar->_txvInput->setFocus();
    center.post(Keyboard::WillShowNotification, nullptr, keyboard(300));
    EXPECT_EQ(bar->constraintBottom->constant(), 300 - bottomInset);
    // Without the keyboard's frame or time, nothing moves.
    center.post(Keyboard::WillShowNotification, nullptr,
                {{Keyboard::FrameEndUserInfoKey, QRectF(0, 0, 390, 100)}});
    EXPECT_EQ(bar->constraintBottom->constant(), 300 - bottomInset);
    // A keyboard of no height (a desktop's) leaves the bar at the bottom.
    center.post(Keyboard::WillShowNotification, nullptr, keyboard(0));
    EXPECT_EQ(bar->constraintBottom->constant(), 0);

    center.post(Keyboard::WillShowNotification, nullptr, keyboard(300));
    other.setFocus();
    center.post(Keyboard::WillHideNotification, nullptr, keyboard(300));
    EXPECT_EQ(bar->constraintBottom->constant(), 0);

    // Once the bar is gone its observations are too.
    delete bar;
    center.post(Keyboard::WillShowNotification, nullptr, keyboard(300));
}

} // namespace
