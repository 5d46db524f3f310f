#include "Platform/UI/AlertController.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PopupSheet.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/Toast.h"
#include "UiTestSupport.h"
#include "support/Screenshots.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

// A screen with one button that counts its taps.
class ButtonScreen : public ViewController {
public:
    int taps = 0;
    QPushButton* button = nullptr;

protected:
    void viewDidLoad() override {
        button = new QPushButton("Bấm", view());
        button->setGeometry(20, 300, 350, 60);
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
    }
};

class OverlayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<ButtonScreen>();
        screen = s.get();
        window->setRootViewController(std::move(s));
    }
    ButtonScreen* screen = nullptr;
};

TEST_F(OverlayTest, ProgressBlocksTapsOnlyWhenAsked) {
    ProgressOverlay::show(std::nullopt, true);
    ASSERT_NE(ProgressOverlay::current(), nullptr);
    tap(screen->button);
    EXPECT_EQ(screen->taps, 1);
    ProgressOverlay::show(QString("Đang xử lý..."), false);
    EXPECT_EQ(ProgressOverlay::current()->text(), "Đang xử lý...");
    tap(screen->button);
    EXPECT_EQ(screen->taps, 1);
    ProgressOverlay::dismiss();
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
    tap(screen->button);
    EXPECT_EQ(screen->taps, 2);
}

TEST_F(OverlayTest, SuccessAndFailureTextsStayTheirTimeEvenWhenDismissedAtOnce) {
    for (bool success : {true, false}) {
        const QString text = success ? "Đăng xuất thành công" : "Đã có lỗi xảy ra, vui lòng thử lại";
        SCOPED_TRACE(text.toStdString());
        if (success)
            ProgressOverlay::showSuccess(text);
        else
            ProgressOverlay::showError(text);
        ProgressOverlay::dismiss();
        ASSERT_NE(ProgressOverlay::current(), nullptr);
        EXPECT_EQ(ProgressOverlay::current()->state(),
                  success ? ProgressOverlay::State::Success : ProgressOverlay::State::Failure);
        EXPECT_TRUE(ProgressOverlay::current()->blocksInteraction());
        const double shown = ProgressOverlay::displayMilliseconds(text) / 1000.0;
        clock.advance(shown - 0.001);
        EXPECT_NE(ProgressOverlay::current(), nullptr);
        clock.advance(0.001);
        EXPECT_EQ(ProgressOverlay::current(), nullptr);
    }
    EXPECT_EQ(ProgressOverlay::displayMilliseconds(""), 1500);
    EXPECT_EQ(ProgressOverlay::displayMilliseconds(QString(200, 'x')), 5000);
}

// As after a sign-in: the spinner closes and the success text follows at once, with the fades drawn.
TEST_F(OverlayTest, ASuccessTextRightAfterTheSpinnerClosesStaysItsTime) {
    Animation::setEnabled(true);
    ProgressOverlay::show(std::nullopt, false);
    clock.advance(Animation::kFadeMs / 1000.0);
    ProgressOverlay::dismiss();
    clock.advance(0.03); // part of the way out
    const QString text = "Đăng nhập thành công";
    ProgressOverlay::showSuccess(text);
    clock.advance(Animation::kFadeMs / 1000.0);
    ASSERT_NE(ProgressOverlay::current(), nullptr) << "the spinner's fade-out took the success text with it";
    EXPECT_EQ(ProgressOverlay::current()->text(), text);
    saveScreenshot(window.get(), "overlay-success-light.png"); // the box keeps its edge on a light screen
    clock.advance(ProgressOverlay::displayMilliseconds(text) / 1000.0 + Animation::kFadeMs / 1000.0);
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(OverlayTest, TheSuccessBoxHidesTheTextBehindItInBothLooks) {
    // Dense text of the screen's own ink right under the box.
    auto* behind = new QLabel(QString(400, QChar(0x2588)), screen->view());
    behind->setWordWrap(true);
    behind->setGeometry(screen->view()->rect());
    behind->show();
    for (const InterfaceStyle style : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        SCOPED_TRACE(style == InterfaceStyle::Dark ? "dark" : "light");
        window->setOverrideInterfaceStyle(style);
        setTextColor(behind, Color::system(SystemColor::Label));
        ProgressOverlay::showSuccess(QString("Gửi đánh giá thành công"));
        ProgressOverlay* overlay = ProgressOverlay::current();
        ASSERT_TRUE(overlay);
        const QImage shot = window->grab().toImage();
        const qreal ratio = window->devicePixelRatio();
        // The line of the box between its mark and its text: one colour all along, whatever is under it.
        const auto* label = overlay->findChild<QLabel*>("progressText");
        ASSERT_TRUE(label);
        const QRect text = label->geometry().translated(overlay->mapTo(window.get(), QPoint()));
        const int y = text.top() - 4;
        const QColor ground = shot.pixelColor(QPointF(text.left() * ratio, y * ratio).toPoint());
        for (int x = text.left(); x < text.right(); x += 3)
            ASSERT_EQ(shot.pixelColor(QPointF(x * ratio, y * ratio).toPoint()), ground) << x;
        clock.advance(ProgressOverlay::displayMilliseconds("Gửi đánh giá thành công") / 1000.0 + 1);
    }
}

// The success text is drawn in the look's ink and fades out with its box, not after it.
TEST_F(OverlayTest, TheSuccessTextFadesOutWithItsBox) {
    Animation::setEnabled(true);
    const QString text("Gửi đánh giá thành công");
    const double fade = Animation::kFadeMs / 2 / 1000.0;
    for (const InterfaceStyle style : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        SCOPED_TRACE(style == InterfaceStyle::Dark ? "dark" : "light");
        window->setOverrideInterfaceStyle(style);
        ProgressOverlay::showSuccess(text);
        ProgressOverlay* overlay = ProgressOverlay::current();
        ASSERT_TRUE(overlay);
        const auto* label = overlay->findChild<QLabel*>("progressText");
        ASSERT_TRUE(label);
        const auto ink = [&] { return label->palette().color(QPalette::WindowText); };
        clock.advance(fade);
        EXPECT_EQ(ink(), Color::system(SystemColor::Label).resolved(style));
        clock.advance(ProgressOverlay::displayMilliseconds(text) / 1000.0 - fade + fade / 2);
        ASSERT_EQ(ProgressOverlay::current(), overlay); // halfway out
        EXPECT_GT(ink().alphaF(), 0.1);
        EXPECT_LT(ink().alphaF(), 0.9);
        clock.advance(fade);
        EXPECT_EQ(ProgressOverlay::current(), nullptr);
    }
}

TEST_F(OverlayTest, ProgressStateShowsTheFraction) {
    ProgressOverlay::showProgress(1.7, QString("Đang tải"), true);
    EXPECT_EQ(ProgressOverlay::current()->state(), ProgressOverlay::State::Progress);
    EXPECT_EQ(ProgressOverlay::current()->progress(), 1.0);
    EXPECT_FALSE(ProgressOverlay::current()->blocksInteraction());
    ProgressOverlay::dismiss();
}

TEST_F(OverlayTest, ToastStaysItsTimeAndADragUpClosesItEarly) {
    Toast::Configuration quick;
    quick.displayMilliseconds = 300;
    Toast::show("Đã lưu", QString("Câu hỏi đã được đánh dấu"), quick);
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->subtitle(), "Câu hỏi đã được đánh dấu");
    clock.advance(0.299);
    EXPECT_NE(Toast::current(), nullptr);
    clock.advance(0.001);
    EXPECT_EQ(Toast::current(), nullptr);

    Toast::show("Đã lưu", std::nullopt, Toast::Configuration());
    const QPoint c = centerOf(Toast::current());
    drag(c, c - QPoint(0, 60));
    EXPECT_EQ(Toast::current(), nullptr);
    const Toast::Configuration standard;
    EXPECT_EQ(standard.displayMilliseconds, 2000);
    EXPECT_EQ(standard.animationMilliseconds, 200);
}

// A toast hides what it lies over (a screen's large title), in both looks: its card is opaque.
TEST_F(OverlayTest, AToastHidesWhatItLiesOver) {
    auto* title = new QLabel("Ôn thi", screen->view());
    title->setGeometry(0, 0, window->width(), 200);
    title->setAutoFillBackground(true);
    title->setPalette(QPalette(Qt::black));
    title->show();
    for (const InterfaceStyle look : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        window->setOverrideInterfaceStyle(look);
        Toast* toast = Toast::show("Đã khôi phục cài đặt", QString("Cài đặt trước đó đã được dùng lại."),
                                   Toast::Configuration());
        ASSERT_TRUE(toast);
        const QImage drawn = window->grab().toImage();
        const QRect card = toast->geometry();
        const QColor inside = drawn.pixelColor(card.left() + 6, card.center().y());
        EXPECT_EQ(inside, look == InterfaceStyle::Light ? QColor(255, 255, 255) : QColor(44, 44, 46));
        toast->close();
    }
}

TEST_F(OverlayTest, PopupSheetSitsAtTheBottomAndATapOutsideReachesItsCallback) {
    auto sheet = std::make_unique<PopupSheet>(std::make_unique<ViewController>(), QSizeF(390, 300));
    PopupSheet* s = sheet.get();
    int outside = 0;
    s->onTapOutside = [&] { ++outside; };
    screen->present(std::move(sheet), true);
    QWidget* content = s->contentViewController()->view();
    EXPECT_EQ(content->mapTo(window.get(), QPoint()).y(),
              window->height() - 300 - int(window->safeAreaInsets().bottom()));
    tap(QPoint(195, 100));
    EXPECT_EQ(outside, 1);
    bool closed = false;
    s->dismiss(true, [&] { closed = true; });
    EXPECT_TRUE(closed);
}

// An alert and a bottom sheet fade out as they faded in: each frame of the closing is drawn a little fainter
// over the screen below, and at the end of the transition the overlay is gone.
TEST_F(OverlayTest, ClosingAnAlertOrASheetDrawsItsFade) {
    Animation::setEnabled(true);
    const double frame = DisplayLink::kFrameMilliseconds / 1000.0;
    const double transition = Animation::kTransitionMs / 1000.0;
    for (bool alert : {true, false}) {
        SCOPED_TRACE(alert ? "alert" : "sheet");
        std::unique_ptr<ViewController> overlay;
        if (alert) {
            auto a = std::make_unique<AlertController>(QString("Thông báo"), QString("Bạn có chắc không?"),
                                                       AlertController::Style::Alert);
            a->addAction({QString("OK"), AlertAction::Style::Cancel, {}});
            overlay = std::move(a);
        } else {
            overlay = std::make_unique<PopupSheet>(std::make_unique<ViewController>(), QSizeF(390, 300));
        }
        ViewController* shown = overlay.get();
        screen->present(std::move(overlay), true);
        clock.advance(transition);
        QWidget* frameWidget = shown->view()->parentWidget();
        ASSERT_TRUE(frameWidget);
        // A point of the dimmed backdrop, clear of the box and of the panel.
        const QPoint probe(20, 100);
        const auto pixel = [&] {
            return window->grab().toImage().pixelColor(probe * window->devicePixelRatio());
        };
        const QColor open = pixel();
        EXPECT_EQ(frameWidget->graphicsEffect(), nullptr); // in place, no effect costs a repaint

        bool closed = false;
        shown->dismiss(true, [&] { closed = true; });
        std::vector<qreal> opacities;
        std::vector<int> distances; // how far the drawn pixel is from the screen below's
        const QColor below = [&] {
            QWidget* under = screen->view();
            return under->grab().toImage().pixelColor(under->mapFrom(window.get(), probe) *
                                                      under->devicePixelRatio());
        }();
        for (double t = frame; t < transition - frame / 2; t += frame) {
            clock.advance(frame);
            ASSERT_FALSE(closed);
            ASSERT_TRUE(frameWidget->isVisible());
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(frameWidget->graphicsEffect());
            ASSERT_TRUE(fade);
            opacities.push_back(fade->opacity());
            const QColor c = pixel();
            distances.push_back(std::abs(c.red() - below.red()) + std::abs(c.green() - below.green()) +
                                std::abs(c.blue() - below.blue()));
        }
        ASSERT_GE(opacities.size(), 10u);
        EXPECT_LT(opacities.front(), 1.0);
        EXPECT_GT(opacities.back(), 0.0);
        EXPECT_TRUE(std::is_sorted(opacities.rbegin(), opacities.rend()));
        EXPECT_LT(opacities.back(), opacities.front());
        // Drawn: the middle of the closing is neither the open overlay nor the bare screen.
        const int openDistance = std::abs(open.red() - below.red()) + std::abs(open.green() - below.green()) +
                                 std::abs(open.blue() - below.blue());
        ASSERT_GT(openDistance, 30);
        const int middle = distances[distances.size() / 2];
        EXPECT_GT(middle, 5);
        EXPECT_LT(middle, openDistance - 5);
        EXPECT_TRUE(std::is_sorted(distances.rbegin(), distances.rend()));

        clock.advance(transition); // the rest of the transition, and more
        EXPECT_TRUE(closed);
        EXPECT_FALSE(frameWidget->isVisible());
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        flushDeletes();
    }
}

// What the window holds on screen, not a fresh drawing of it: only the parts that changed are drawn again, so
// a pixel left over from an earlier frame stays here.
QImage onScreen(QWidget* window) {
    QCoreApplication::processEvents(); // the pending repaints reach the window
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The pixels of a rounded card's corners, outside its shape by more than the soft edge, that do not have the
// screen's colour.
int strayCornerPixels(const QImage& shot, QRect card, qreal radius, qreal ratio, const QColor& ground) {
    int stray = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            // The distance of the pixel's centre past the corner's circle, in points.
            const qreal cx = std::max<qreal>(0, std::max(radius - (x + 0.5), x + 0.5 - (card.width() - radius)));
            const qreal cy = std::max<qreal>(0, std::max(radius - (y + 0.5), y + 0.5 - (card.height() - radius)));
            if (std::hypot(cx, cy) < radius + 1.5)
                continue;
            const QPoint at = (QPointF(card.topLeft() + QPoint(x, y)) * ratio).toPoint();
            stray += shot.pixelColor(at) != ground;
        }
    return stray;
}

// A card with round corners, square content filling it, on a screen of one colour: whatever closes over it,
// an alert fading out or a white sheet, its corners show the screen again in either look.
TEST_F(OverlayTest, RoundCornersShowTheScreenAgainAfterAnOverlayCloses) {
    Animation::setEnabled(true);
    const double transition = Animation::kTransitionMs / 1000.0;
    QWidget* view = screen->view();
    setBackgroundColor(view, Color::system(SystemColor::SystemGroupedBackground));
    auto* card = new QWidget(view);
    card->setGeometry(20, 120, 300, 140);
    auto* content = new QWidget(card);
    content->setGeometry(card->rect());
    setBackgroundColor(content, Color::system(SystemColor::SecondarySystemGroupedBackground));
    const qreal radius = 16;
    Layer::of(card)->setMasksToBounds(true);
    Layer::of(card)->setCornerRadius(radius);
    card->show();
    content->show();
    const qreal ratio = window->devicePixelRatio();
    const QRect where(card->mapTo(window.get(), QPoint()), card->size());
    for (const InterfaceStyle style : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        window->setOverrideInterfaceStyle(style);
        const QColor ground = Color::system(SystemColor::SystemGroupedBackground).resolved(style);
        for (const bool alert : {true, false}) {
            SCOPED_TRACE(std::string(style == InterfaceStyle::Dark ? "dark, " : "light, ") +
                         (alert ? "alert" : "white sheet"));
            EXPECT_EQ(strayCornerPixels(onScreen(window.get()), where, radius, ratio, ground), 0) << "before";
            std::unique_ptr<ViewController> overlay;
            if (alert) {
                auto a = std::make_unique<AlertController>(QString("Thông báo"), QString("Bạn có chắc không?"),
                                                           AlertController::Style::Alert);
                a->addAction({QString("OK"), AlertAction::Style::Cancel, {}});
                overlay = std::move(a);
            } else {
                auto sheet = std::make_unique<ViewController>();
                setBackgroundColor(sheet->view(), Color(Qt::white));
                sheet->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
                overlay = std::move(sheet);
            }
            ViewController* shown = overlay.get();
            screen->present(std::move(overlay), true);
            for (int step = 0; step < 8; ++step) {
                clock.advance(transition / 4);
                onScreen(window.get());
            }
            shown->dismiss(true, {});
            for (int step = 0; step < 8; ++step) {
                clock.advance(transition / 4);
                onScreen(window.get());
            }
            ASSERT_EQ(screen->presentedViewController(), nullptr);
            EXPECT_EQ(strayCornerPixels(onScreen(window.get()), where, radius, ratio, ground), 0) << "after";
            flushDeletes();
        }
    }
}

} // namespace
