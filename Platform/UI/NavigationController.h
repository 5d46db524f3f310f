#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewController.h"

#include <vector>

namespace platform::ui {

class NavigationBar;
class PanGestureRecognizer;

// A stack of screens with a navigation bar. Pushing slides the new screen in from the right; popping slides
// the top one out. The back swipe (a drag from the left edge, or Alt+Left) pops the top screen when its
// gesture may begin: the gesture's delegate decides, and without one it begins whenever there is a screen to
// go back to.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(std::unique_ptr<ViewController> root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(std::unique_ptr<ViewController> screen, bool animated);
    // With one screen or none, popping does nothing.
    void popViewController(bool animated);
    // A screen that is not on the stack pops nothing.
    void popToViewController(ViewController* screen, bool animated);
    void popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::unique_ptr<ViewController>> screens, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    // What the user sees: a screen presented from this controller, else the top screen.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // The bar hides when the user drags a list upwards and shows again when they drag it down.
    bool hidesBarsOnSwipe() const { return m_hidesBarsOnSwipe; }
    void setHidesBarsOnSwipe(bool hides) { m_hidesBarsOnSwipe = hides; }
    // Called by lists inside this controller when the user drags them.
    void userDraggedContent(qreal dy);

    GestureRecognizer* interactivePopGestureRecognizer();
    bool isTransitioning() const { return m_transition != nullptr || m_interactive; }

signals:
    // The stack changed (push, pop, replace), at the start of the transition.
    void viewControllersChanged();

protected:
    std::unique_ptr<QWidget> loadView() override;
    QList<ViewController*> childrenForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PopGesture;

    void transition(ViewController* from, ViewController* to, bool forward, bool animated,
                    QList<ViewController*> leaving);
    void finishTransition();
    void releaseChild(ViewController* child);
    void layoutViews();
    QRect contentRect() const;
    void updateBar();
    void onPopGesture();
    bool isFrontmost() const;

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    PopGesture* m_popGesture = nullptr;
    bool m_barHidden = false;
    qreal m_barOffset = 0; // 0 shown, 1 hidden (while animating)
    bool m_hidesBarsOnSwipe = false;
    QPointer<AnimationRun> m_transition;
    QPointer<AnimationRun> m_barAnimation;
    bool m_interactive = false;
    QPointer<ViewController> m_swipeFrom;
    QPointer<ViewController> m_swipeTo;
};

} // namespace platform::ui
