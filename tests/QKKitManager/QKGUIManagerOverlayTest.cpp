// The interface manager's progress overlay and toast: which state each operation shows, whether taps get
// through, and how long the texts stay.
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/Toast.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QPushButton>

using platform::ui::ProgressOverlay;
using platform::ui::Toast;
using platform::ui::ViewController;
using State = ProgressOverlay::State;

namespace {

// A screen with one button that counts its taps.
class ButtonScreen : public ViewController {
public:
    // Read before and after each tap: no change means an overlay swallowed the tap.
    int taps = 0;
    QPushButton* button = nullptr;

protected:
    void viewDidLoad() override {
        button = new QPushButton("Bấm", view());
        // A fixed frame gives tap() a spot to hit that lies under any overlay.
        button->setGeometry(20, 600, 350, 60);
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
    }
};

class QKGUIManagerOverlayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<ButtonScreen>();
        // The window owns the screen; the fixture keeps only a raw pointer for counting taps.
        screen = s.get();
        window->setRootViewController(std::move(s));
    }
    ButtonScreen* screen = nullptr;
};

TEST_F(QKGUIManagerOverlayTest, EachIndicatorShowsItsStateAndLetsTapsThroughOnlyWhenUnmasked) {
    const QString text = "Đang tải dữ liệu";
    struct Case {
        const char* name;
        std::function<void()> show;
        State state;
        double progress;
        bool blocks;
    };
    const Case cases[] = {
        {"indicator", [&] { QKGUIManager::showIndicatorWithMessage(text); }, State::Indicator, 0, false},
        {"mask", [&] { QKGUIManager::showIndicatorMaskWithMessage(text); }, State::Indicator, 0, true},
        {"progress", [&] { QKGUIManager::showIndicatorProgress(0.25f, text); }, State::Progress, 0.25, false},
        {"mask progress", [&] { QKGUIManager::showIndicatorMaskProgress(0.75f, text); }, State::Progress,
         0.75, true},
    };
    // Every case hides its overlay before the next one, so ProgressOverlay::current() always
    // refers to the case being checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ProgressOverlay* overlay = ProgressOverlay::current();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->state(), c.state);
        EXPECT_EQ(overlay->text(), text);
        // Only the progress states carry a value worth checking; for the indicator states
        // c.progress is a placeholder zero.
        if (c.state == State::Progress) {
            EXPECT_DOUBLE_EQ(overlay->progress(), c.progress);
        }
        const int before = screen->taps;
        tap(screen->button);
        // The masked cases must swallow the tap: for "mask" the count stays at before, for
        // "indicator" it becomes before + 1.
        EXPECT_EQ(screen->taps, before + (c.blocks ? 0 : 1));

        QKGUIManager::hideIndicator();
        EXPECT_EQ(ProgressOverlay::current(), nullptr);
    }
    // The delay is accepted and not applied.
    QKGUIManager::showIndicatorMaskWithMessage(std::nullopt);
    QKGUIManager::hideIndicatorWithDelay(30);
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(QKGUIManagerOverlayTest, SuccessAndErrorTextsStayReadableWhenHiddenRightAway) {
    // Screens show a result and hide the overlay in the same breath.
    for (bool success : {true, false}) {
        const QString text = success ? "Đăng xuất thành công" : "Đã có lỗi xảy ra, vui lòng thử lại";
        SCOPED_TRACE(text.toStdString());
        if (success)
            QKGUIManager::showIndicatorSuccess(text);
        else
            QKGUIManager::showIndicatorError(text);
        // Hiding right after a result does not remove it: the result overlay stays up for its own
        // display time.
        QKGUIManager::hideIndicator();

        ProgressOverlay* overlay = ProgressOverlay::current();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->state(), success ? State::Success : State::Failure);
        EXPECT_EQ(overlay->text(), text);
        const int before = screen->taps;
        tap(screen->button);
        // Result overlays block taps, like the masked ones.
        EXPECT_EQ(screen->taps, before);

        // displayMilliseconds is in milliseconds and advance() takes seconds: for 2000 ms the
        // clock goes 1.999 s, where the overlay must still be up, then 0.001 s more, where it must
        // be gone.
        clock.advance(ProgressOverlay::displayMilliseconds(text) / 1000.0 - 0.001);
        EXPECT_NE(ProgressOverlay::current(), nullptr);
        clock.advance(0.001);
        EXPECT_EQ(ProgressOverlay::current(), nullptr);
    }
}

TEST_F(QKGUIManagerOverlayTest, ToastShowsAtOnceAndLeavesAfterTwoSeconds) {
    QKGUIManager::showToastText("Đã lưu câu hỏi", QString("Xem lại trong mục Câu đã lưu"));
    // A QPointer turns null once the toast is deleted, which is how its departure is seen.
    QPointer<Toast> toast = Toast::current();
    ASSERT_FALSE(toast.isNull());
    EXPECT_EQ(toast->title(), "Đã lưu câu hỏi");
    EXPECT_EQ(toast->subtitle(), "Xem lại trong mục Câu đã lưu");

    clock.advance(1.999);
    // Removal is a deferred deletion, so pending deletes are run before the pointer is read.
    flushDeletes();
    EXPECT_FALSE(toast.isNull());
    clock.advance(0.001);
    flushDeletes();
    EXPECT_TRUE(toast.isNull());

    // Without a subtitle only the title shows.
    QKGUIManager::showToastText("Đã sao chép", std::nullopt);
    ASSERT_NE(Toast::current(), nullptr);
    // An absent subtitle reads back as an empty string.
    EXPECT_EQ(Toast::current()->subtitle(), "");
}

} // namespace
