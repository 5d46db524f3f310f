/*
 * Tests the life-cycle, background, keyboard and construction hooks of QKViewController.
 * HookScreen writes each set-up hook call, prefixed by its name, to a journal it shares with the
 * fixture. take() empties that journal, so each step compares only the entries it caused. The
 * tests check the order of the load and appearance hooks across a push and a Back tap, and how a
 * default background colour combines with one painted at set-up. They also check that keyboard
 * notifications reach the four keyboard hooks only between register and unregister, with
 * unreadable values passed as absent, and that screens are made from a storyboard or nib under
 * their class name.
 */
#include "QKKit/Base/QKViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Nib.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKNavigationController.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// Writes every set-up hook to a shared journal, with the life-cycle flags where they matter.
class HookScreen : public QKViewController {
    Q_OBJECT
public:
    // Each screen made without a journal gets its own, so screens share entries only when the
    // fixture passes its journal in.
    HookScreen(QString name = "S", std::shared_ptr<QStringList> journal = std::make_shared<QStringList>())
        : m_name(std::move(name)), m_journal(std::move(journal)) {
        setTitle(m_name);
    }

    std::optional<Color> setUpColor;   // painted by setUpUIOnViewDidLoad
    std::optional<Color> defaultColor; // answered by defaultBackgroundColor
    // Each entry pairs the end-frame size and the duration a keyboard hook received, either of
    // which may be absent.
    QList<std::pair<std::optional<QSizeF>, std::optional<double>>> willShow, didShow, willHide, didHide;

    void setUpInstancesOnViewDidLoad() override { note("instances"); }
    void setUpUIOnViewDidLoad() override {
        note("ui");
        // Painted during load. When a default colour is also given, the cases below expect the
        // default to win.
        if (setUpColor)
            setBackgroundColor(view(), *setUpColor);
    }
    std::optional<Color> defaultBackgroundColor() override {
        // The journal records "background" rather than "background(loaded)" during loading, which
        // shows the loaded flag is still false when this hook is asked.
        note(isViewDidLoad() ? "background(loaded)" : "background");
        return defaultColor;
    }
    void setUpHeaderFooterBarsStatus() override { note("bars"); }
    void setUpUIOnViewWillAppear() override { note("willAppearUI"); }

    void keyboardWillShowWithSize(std::optional<QSizeF> s, std::optional<double> d) override {
        willShow.append({s, d});
    }
    void keyboardDidShowWithSize(std::optional<QSizeF> s, std::optional<double> d) override {
        didShow.append({s, d});
    }
    void keyboardWillHideWithSize(std::optional<QSizeF> s, std::optional<double> d) override {
        willHide.append({s, d});
    }
    void keyboardDidHideWithSize(std::optional<QSizeF> s, std::optional<double> d) override {
        didHide.append({s, d});
    }

private:
    void note(const QString& what) { m_journal->append(m_name + ":" + what); }
    QString m_name;
    std::shared_ptr<QStringList> m_journal;
};

class QuizScreen : public HookScreen {
    Q_OBJECT
public:
    QuizScreen() : HookScreen("Quiz") {}
};

class QKViewControllerTest : public UiTest {
protected:
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    // Returns the entries so far and leaves the journal empty for the next step.
    QStringList take() { return std::exchange(*journal, {}); }
};

TEST_F(QKViewControllerTest, LoadHooksRunOnceAndBarsPrecedeTheInterfaceOnEveryAppearance) {
    auto rootScreen = std::make_unique<HookScreen>("A", journal);
    HookScreen* a = rootScreen.get();
    EXPECT_FALSE(a->isViewDidLoad());
    auto nav = std::make_unique<QKNavigationController>(std::move(rootScreen));
    QKNavigationController* n = nav.get();
    window->setRootViewController(std::move(nav));
    // Loading runs instances, ui and background in that order, and bars and willAppearUI follow on
    // every appearance.
    EXPECT_EQ(take(), QStringList({"A:instances", "A:ui", "A:background", "A:bars", "A:willAppearUI"}));
    EXPECT_TRUE(a->isViewDidLoad());
    EXPECT_TRUE(a->isViewAppearing());

    auto pushed = std::make_unique<HookScreen>("B", journal);
    QPointer<HookScreen> b = pushed.get();
    n->pushViewController(std::move(pushed), false);
    EXPECT_EQ(take(), QStringList({"B:instances", "B:ui", "B:background", "B:bars", "B:willAppearUI"}));
    EXPECT_FALSE(a->isViewAppearing());
    EXPECT_TRUE(b->isViewAppearing());

    // Back, as a person taps it: A appears again without loading again.
    tap(button("Back"));
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    // Returning to A repeats only the appearance hooks, because A's view is already loaded.
    EXPECT_EQ(take(), QStringList({"A:bars", "A:willAppearUI"}));
    EXPECT_TRUE(a->isViewAppearing());
}

TEST_F(QKViewControllerTest, DefaultBackgroundColourWinsOverTheSetUpAndAbsentKeepsIt) {
    const Color system = Color::system(SystemColor::SystemBackground);
    struct Case {
        std::optional<Color> setUp;
        std::optional<Color> byDefault;
        Color expected;
    };
    // A default colour replaces the set-up colour, an absent default keeps it, and with neither
    // the view shows the system background.
    const Case cases[] = {
        {std::nullopt, std::nullopt, system},
        {QColor(Qt::red), std::nullopt, QColor(Qt::red)},
        {std::nullopt, QColor(Qt::blue), QColor(Qt::blue)},
        {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::blue)},
    };
    for (const Case& c : cases) {
        // Each case uses a new screen, and view() loads it so the colour hooks run.
        HookScreen screen;
        screen.setUpColor = c.setUp;
        screen.defaultColor = c.byDefault;
        EXPECT_EQ(backgroundColor(screen.view()), c.expected)
            << "set-up " << c.setUp.has_value() << ", default " << c.byDefault.has_value();
    }
}

TEST_F(QKViewControllerTest, KeyboardHooksGetTheEndFrameSizeAndDurationWhileRegistered) {
    auto made = std::make_unique<HookScreen>();
    HookScreen* screen = made.get();
    auto* layout = new QVBoxLayout(screen->view());
    auto* field = new QLineEdit;
    layout->addWidget(field);
    layout->addStretch();
    window->setRootViewController(std::move(made));

    // Not registered: the screen hears nothing.
    tap(field);
    // Hiding the keyboard also takes focus from the field, as the check below shows.
    screen->forceHideKeyboard();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->willShow.isEmpty());
    EXPECT_FALSE(field->hasFocus());

    screen->registerKeyboardNotification();
    screen->registerKeyboardNotification(); // twice still hears each notification once
    tap(field);
    ASSERT_TRUE(waitFor([&] { return screen->didShow.size() == 1; }));
    ASSERT_EQ(screen->willShow.size(), 1);
    // The width is the window's, and the height is 0 for a desktop keyboard.
    EXPECT_EQ(screen->willShow[0].first, QSizeF(window->width(), 0)); // a desktop keyboard takes no room
    EXPECT_EQ(screen->willShow[0].second, Keyboard::kAnimationDuration);
    screen->forceHideKeyboard();
    ASSERT_TRUE(waitFor([&] { return screen->didHide.size() == 1; }));
    EXPECT_EQ(screen->willHide.size(), 1);

    // Missing or malformed information reaches the hooks as absent values.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(Keyboard::WillShowNotification, nullptr, {});
    // Frame and duration sent as strings are not accepted as a rectangle or a number, so both
    // reach the hook as absent.
    center.post(Keyboard::WillShowNotification, nullptr,
                {{Keyboard::FrameEndUserInfoKey, QStringLiteral("0 0 390 300")},
                 {Keyboard::AnimationDurationUserInfoKey, QStringLiteral("0.25")}});
    // A frame with no duration gives the frame's size, 390 by 300 regardless of its position, and
    // an absent duration.
    center.post(Keyboard::WillShowNotification, nullptr,
                {{Keyboard::FrameEndUserInfoKey, QRectF(0, 544, 390, 300)}});
    // Entry 0 came from the real keyboard, then one entry for each of the three posts.
    ASSERT_EQ(screen->willShow.size(), 4);
    for (int i : {1, 2}) {
        EXPECT_FALSE(screen->willShow[i].first.has_value()) << i;
        EXPECT_FALSE(screen->willShow[i].second.has_value()) << i;
    }
    EXPECT_EQ(screen->willShow[3].first, QSizeF(390, 300));
    EXPECT_FALSE(screen->willShow[3].second.has_value());

    screen->unregisterKeyboardNotification();
    screen->unregisterKeyboardNotification(); // harmless
    center.post(Keyboard::WillShowNotification, nullptr, {});
    // After unregistering, a post reaches the hook no more.
    EXPECT_EQ(screen->willShow.size(), 4);

    // A screen that goes away registered leaves no observer to call it.
    screen->registerKeyboardNotification();
    window->setRootViewController(nullptr);
    flushDeletes();
    // Had an observer outlived the screen, these posts would call into a destroyed object.
    center.post(Keyboard::WillHideNotification, nullptr, {});
    center.post(Keyboard::DidHideNotification, nullptr, {});
}

TEST_F(QKViewControllerTest, ScreensAreMadeByTheirOwnClassName) {
    EXPECT_EQ(QKViewController::qk_instanceIdentifier<QuizScreen>(), "QuizScreen");

    struct QuizStoryboard : QKStoryboardEnumable {
        Storyboard storyboard() const override { return Storyboard::named("QKKitUITestStoryboard"); }
    } quizStoryboard;
    struct EmptyStoryboard : QKStoryboardEnumable {
        Storyboard storyboard() const override { return Storyboard::named("QKKitUITestEmpty"); }
    } emptyStoryboard;
    // Registration must come before instantiation, as the empty storyboard, which has none,
    // returns null.
    QKViewController::qk_registerIn<QuizScreen>(quizStoryboard);
    std::unique_ptr<QuizScreen> fromStoryboard =
        QKViewController::qk_instantiateFrom<QuizScreen>(quizStoryboard);
    ASSERT_NE(fromStoryboard, nullptr);
    EXPECT_EQ(fromStoryboard->title(), "Quiz");
    EXPECT_EQ(QKViewController::qk_instantiateFrom<QuizScreen>(emptyStoryboard), nullptr);

    // Without a nib the screen builds itself; a nib of its name makes it as the nib says.
    EXPECT_EQ(QKViewController::qk_instantiateFromNib<HookScreen>()->title(), "S");
    Nib::registerNib("QuizScreen", [] {
        auto screen = std::make_unique<QuizScreen>();
        screen->setTitle("From nib");
        return screen;
    });
    EXPECT_EQ(QKViewController::qk_instantiateFromNib<QuizScreen>()->title(), "From nib");
}

} // namespace

#include "QKViewControllerTest.moc"
