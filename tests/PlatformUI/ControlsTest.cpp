/*
 * Exercises the app's custom controls and gesture recognisers. Each widget is placed into the view
 * of a fresh root view controller. Anything that depends on time is driven by the fixture's
 * clock.advance instead of real waiting. Input arrives as QTest mouse and key events on the window
 * handle and through the fixture's tap and drag helpers. The tests check that bar buttons draw no
 * hover frame, the order of Button's touch events, and how long-press and tap recognition react to
 * movement, time and a delegate. They also check that values set by code emit no change signal,
 * when the floating title shows, and CountingLabel's timing and completion.
 */
#include "Platform/UI/Button.h"
#include "Platform/UI/CountingLabel.h"
#include "Platform/UI/FloatingLabelTextField.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "UiTestSupport.h"

#include <QToolButton>

using namespace platform::ui;

namespace {

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
        root = window->rootViewController()->view();
    }
    // Returns the same pointer with its own type, so callers keep access to the subclass's
    // members. Geometry is given in root's coordinates.
    template <class W> W* place(W* widget, QRect where) {
        widget->setParent(root);
        widget->setGeometry(where);
        widget->show();
        return widget;
    }
    // QTest's mouse functions take the QWindow, with positions in window coordinates.
    QWindow* handle() { return window->windowHandle(); }
    QWidget* root = nullptr;
};

// Writes each touch event of a button to a list, as the option view's cover button hears them.
QStringList* listen(Button* button) {
    // The list lives on the heap and is freed when the button is destroyed. Callers must not
    // delete it or read it after the button is gone.
    auto* heard = new QStringList;
    QObject::connect(button, &QObject::destroyed, [heard] { delete heard; });
    QObject::connect(button, &Button::touchDown, [heard] { heard->append("down"); });
    QObject::connect(button, &Button::touchDragEnter, [heard] { heard->append("enter"); });
    QObject::connect(button, &Button::touchDragExit, [heard] { heard->append("exit"); });
    QObject::connect(button, &Button::touchUpInside, [heard] { heard->append("upInside"); });
    QObject::connect(button, &Button::touchUpOutside, [heard] { heard->append("upOutside"); });
    QObject::connect(button, &Button::touchCancel, [heard] { heard->append("cancel"); });
    return heard;
}

// Tab-bar and navigation-bar buttons alike, the back button among them.
TEST_F(ControlsTest, BarButtonsDrawNoFrameUnderThePointer) {
    TabBar tabs;
    tabs.resize(390, TabBar::kHeight);
    tabs.setItems({TabBarItem{"Ôn thi", {}, {}}, TabBarItem{"Cộng đồng", {}, {}}});
    tabs.setSelectedIndex(0);
    tabs.show();
    NavigationItem item(nullptr);
    item.setRightBarButtonItem(BarButtonItem{"Cài đặt"});
    NavigationBar navigation;
    navigation.resize(390, 44);
    navigation.setItem(&item, "Feldane", true);
    navigation.show();
    QList<QToolButton*> buttons = tabs.findChildren<QToolButton*>();
    buttons += navigation.findChildren<QToolButton*>();
    // Two tab buttons and two buttons in the navigation bar.
    ASSERT_EQ(buttons.size(), 4);
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        const QImage plain = button->grab().toImage();
        // Setting WA_UnderMouse makes the button paint as hovered without moving any pointer. The
        // two grabs are then compared pixel by pixel.
        button->setAttribute(Qt::WA_UnderMouse, true);
        const QImage hovered = button->grab().toImage();
        button->setAttribute(Qt::WA_UnderMouse, false);
        EXPECT_EQ(plain, hovered);
    }
}

TEST_F(ControlsTest, ButtonReportsTheTouchAsThePhoneDoes) {
    auto* button = place(new Button("A"), QRect(20, 200, 200, 60));
    QStringList* heard = listen(button);
    const QPoint in = centerOf(button);
    const QPoint out = in + QPoint(0, 200);

    tap(button);
    EXPECT_EQ(*heard, QStringList({"down", "upInside"}));
    heard->clear();
    // Press inside, leave, come back and leave again, then release outside. Each crossing reports
    // an exit or an enter, and the release outside gives upOutside rather than upInside.
    QTest::mousePress(handle(), Qt::LeftButton, {}, in);
    QTest::mouseMove(handle(), out);
    QTest::mouseMove(handle(), in);
    QTest::mouseMove(handle(), out);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, out);
    EXPECT_EQ(*heard, QStringList({"down", "exit", "enter", "exit", "upOutside"}));

    // A sideways drag taken by a gesture of the view around the button cancels the touch.
    heard->clear();
    // Only the recogniser's presence on root matters. It takes the sideways drag, so the button
    // ends with a cancel and is no longer down.
    auto* pan = new PanGestureRecognizer(root, PanGestureRecognizer::Axis::Horizontal);
    Q_UNUSED(pan);
    drag(in, in + QPoint(120, 0));
    EXPECT_EQ(heard->first(), "down");
    EXPECT_EQ(heard->last(), "cancel");
    EXPECT_FALSE(heard->contains("upInside"));
    EXPECT_FALSE(button->isDown());
}

TEST_F(ControlsTest, LongPressBeginsOnlyWhenHeldStill) {
    auto* target = place(new QWidget, QRect(0, 100, 390, 300));
    auto* longPress = new LongPressGestureRecognizer(target);
    auto* button = new Button("B", target);
    button->setGeometry(100, 100, 100, 50);
    button->show();
    QList<GestureRecognizer::State> states;
    QObject::connect(longPress, &GestureRecognizer::stateChanged,
                     [&](GestureRecognizer::State s) { states.append(s); });
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const QPoint at = centerOf(button);

    // The constant is in milliseconds, while clock.advance takes seconds.
    const double minimum = LongPressGestureRecognizer::kMinimumPressMilliseconds / 1000.0;
    tap(at); // a tap is no long press
    // The tap was already released, so running past the minimum must not start a long press. The
    // button still counts one click.
    clock.advance(minimum + 0.1);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(clicks, 1);

    QTest::mousePress(handle(), Qt::LeftButton, {}, at);
    // A move of 40 points before the minimum time is enough to stop a long press from starting.
    QTest::mouseMove(handle(), at + QPoint(0, 40)); // moved away before the time: a drag
    clock.advance(minimum + 0.1);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, at + QPoint(0, 40));
    EXPECT_TRUE(states.isEmpty());

    QTest::mousePress(handle(), Qt::LeftButton, {}, at);
    // Just 0.01 s short, nothing has begun. The last 0.01 s reaches the minimum, and Began fires
    // while the press is still held.
    clock.advance(minimum - 0.01);
    EXPECT_TRUE(states.isEmpty()); // not before its time
    clock.advance(0.01);
    ASSERT_FALSE(states.isEmpty());
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, at);
    using S = GestureRecognizer::State;
    // Began, then Ended on release, then back to Possible, ready for the next touch.
    EXPECT_EQ(states, QList<S>({S::Began, S::Ended, S::Possible}));
    // The click count stays at 1: once the long press began, the button gave up its press and did
    // not click on release.
    EXPECT_EQ(clicks, 1); // the held button gave up its press
}

TEST_F(ControlsTest, TapIsRecognisedOnReleaseOnlyWhenThePointerStayedPut) {
    auto* target = place(new QWidget, QRect(0, 100, 390, 300));
    auto* tapGesture = new TapGestureRecognizer(target);
    auto* pan = new PanGestureRecognizer(target, PanGestureRecognizer::Axis::Vertical);
    QList<GestureRecognizer::State> states;
    QObject::connect(tapGesture, &GestureRecognizer::stateChanged,
                     [&](GestureRecognizer::State s) { states.append(s); });
    int panned = 0;
    QObject::connect(pan, &GestureRecognizer::stateChanged, [&] { ++panned; });
    // at is in window coordinates. The recogniser is expected to report the location in the
    // target's coordinates, (120, 80).
    const QPoint at = target->mapTo(window.get(), QPoint(120, 80));
    using S = GestureRecognizer::State;

    tap(at);
    // The tap is recognised only on release: it goes straight to Ended, then resets to Possible.
    EXPECT_EQ(states, QList<S>({S::Ended, S::Possible}));
    EXPECT_EQ(tapGesture->location(), QPointF(120, 80));

    states.clear();
    // The vertical pan takes an 80-point drag, so the tap reports no state at all.
    drag(at, at + QPoint(0, 80)); // taken by the pan
    EXPECT_TRUE(states.isEmpty());
    EXPECT_GT(panned, 0);

    // A delegate that says no keeps it from being recognised.
    struct No : GestureRecognizer::Delegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer*) override { return false; }
    } no;
    tapGesture->setDelegate(&no);
    tap(at);
    // Refused by the delegate, the tap goes to Failed and then resets.
    EXPECT_EQ(states, QList<S>({S::Failed, S::Possible}));
    // no is a local struct, so the delegate is cleared before it goes out of scope.
    tapGesture->setDelegate(nullptr);
}

TEST_F(ControlsTest, SegmentsAndSwitchReportOnlyThePersonsChanges) {
    auto* segments = place(new SegmentedControl({"Hệ thống", "Sáng", "Tối"}), QRect(20, 100, 300, 32));
    auto* toggle = place(new Switch, QRect(20, 200, 51, 31));
    QList<int> picked;
    QList<bool> flipped;
    QObject::connect(segments, &SegmentedControl::valueChanged, [&](int i) { picked.append(i); });
    QObject::connect(toggle, &Switch::valueChanged, [&](bool on) { flipped.append(on); });

    // Values set by code emit no valueChanged.
    segments->setSelectedSegmentIndex(0);
    toggle->setOn(true);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(flipped.isEmpty());
    tap(segments->mapTo(window.get(), segments->segmentRect(2).center()));
    // A tap on the segment that is already selected emits nothing more.
    tap(segments->mapTo(window.get(), segments->segmentRect(2).center())); // already selected
    tap(toggle);
    EXPECT_EQ(picked, QList<int>({2}));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    // The switch was set on, so a tap turns it off and reports false.
    EXPECT_EQ(flipped, QList<bool>({false}));
    // An index outside the three segments leaves none selected, reported as -1.
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
}

TEST_F(ControlsTest, FloatingLabelKeepsThePlaceholderAsTitleWhileThereIsText) {
    auto* field = place(new FloatingLabelTextField, QRect(20, 100, 300, 50));
    field->setPlaceholderText("Họ và tên");
    EXPECT_FALSE(field->isTitleVisible());
    field->setFocus();
    QTest::keyClicks(field, "Lan");
    EXPECT_TRUE(field->isTitleVisible());
    field->clear();
    EXPECT_FALSE(field->isTitleVisible());
}

TEST_F(ControlsTest, CountingLabelCountsEvenlyAndCompletesOnce) {
    auto* label = place(new CountingLabel, QRect(20, 100, 200, 30));
    const double duration = 0.3;
    // The exam clock's format: the time left of a 20-second exam.
    label->formatBlock = [](double v) {
        // Maps the counted value to the time left. Example: 9.6 truncates to 9, which leaves 11
        // and gives "00:11".
        const int left = 20 - int(v);
        return QString::asprintf("%02d:%02d", left / 60, left % 60);
    };
    int completions = 0;
    label->completionBlock = [&] { ++completions; };
    label->countFrom(0, 20, duration);
    EXPECT_EQ(label->text(), "00:20");
    EXPECT_TRUE(label->isCounting());
    clock.advance(duration / 2);
    // The last frame's share of the time: nine frames of 16 ms out of 300 ms.
    EXPECT_NEAR(label->currentValue(), 20 * 0.144 / duration, 1e-9);
    EXPECT_EQ(label->text(), "00:11");
    // Running the full duration again reaches 20, which gives "00:00" and exactly one completion.
    clock.advance(duration);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(label->text(), "00:00");
    EXPECT_FALSE(label->isCounting());
    // Advancing after the end must not complete a second time.
    clock.advance(duration);
    EXPECT_EQ(completions, 1);

    label->countFrom(0, 20, duration);
    // stop ends the count without calling completionBlock.
    label->stop();
    clock.advance(duration * 1.5);
    EXPECT_EQ(completions, 1); // stopped: no completion
    // A zero duration jumps straight to 9 and completes at once, within the call.
    label->countFrom(5, 9, 0);
    EXPECT_EQ(completions, 2); // no time: arrives at once
    EXPECT_EQ(label->currentValue(), 9);
}

} // namespace
