#pragma once

class QWidget;

namespace platform::ui {

// Loading placeholders: a grey shape in the view's place with a lighter band sweeping across it, shown over
// a view until its content has come. Showing and hiding cross-dissolve in a quarter of a second.
class Skeleton {
public:
    static constexpr int kTransitionMs = 250;
    static constexpr int kSweepMs = 1500;

    // Showing again on a view that shows one already changes nothing; a null view is left alone.
    static void show(QWidget* view);
    static void hide(QWidget* view);
    // True from show() until hide() starts.
    static bool isShowing(const QWidget* view);
};

} // namespace platform::ui
