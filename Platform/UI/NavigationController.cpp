/*
 * Keeps a stack of child view controllers, shows the top one under a NavigationBar and slides
 * between them. m_stack holds QPointers to children added through addChildViewController;
 * viewControllers and topViewController skip entries that have gone null. Push, pop and
 * setViewControllers change m_stack at once. Before the view loads, that is all they do. Once it
 * has loaded, they call transition, which refreshes the bar, sends appearance callbacks, animates
 * the slide and releases the leaving children when it ends. A left-edge PopGesture drives the same
 * slide by hand through onPopGesture; while it runs, m_interactive is set and pushes and pops are
 * refused. An application-wide event filter relays view resizes to layoutViews and turns Alt+Left
 * into going back.
 */
#include "Platform/UI/NavigationController.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace platform::ui {

namespace {
// Example: on a 375-wide content area, the screen below starts at x = −112 and slides to 0.
constexpr qreal kParallax = 0.3; // how far the screen below moves while the top one slides
}

// The back swipe: from the left edge; without a delegate it begins when there is a screen to go back to.
class NavigationController::PopGesture : public PanGestureRecognizer {
public:
    // Attached to whatever view is passed in, which loadView makes the content area, and limited
    // to touches that start at the left edge.
    PopGesture(QWidget* view, NavigationController* owner) : PanGestureRecognizer(view), m_owner(owner) {
        setLeftEdgeOnly(true);
        setObjectName(QStringLiteral("interactivePopGesture"));
    }

protected:
    // Only the default: with a single screen there is nothing to swipe back to.
    bool defaultShouldBegin() override { return m_owner->viewControllers().size() > 1; }

private:
    NavigationController* m_owner;
};

// The root becomes the only stack entry; a null root leaves the stack empty. No view is created
// here.
NavigationController::NavigationController(std::unique_ptr<ViewController> root, QObject* parent)
    : ViewController(parent) {
    if (root) {
        ViewController* r = addChildViewController(std::move(root));
        m_stack.append(r);
    }
}

NavigationController::~NavigationController() {
    // qApp is null once the application object is gone, so the filter installed in loadView is
    // removed only while it still exists.
    if (qApp)
        qApp->removeEventFilter(this);
}

// Builds a container with the content area and the bar as siblings; layoutViews places both. The
// filter on the container catches its resizes, and the application-wide filter catches key
// presses. Only the top screen's view is attached now; others are attached as they are shown.
std::unique_ptr<QWidget> NavigationController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("navigationView"));
    view->setProperty("_ui_navigation", QVariant::fromValue<QObject*>(this)); // lists inside find their bar
    view->installEventFilter(this);
    m_content = new QWidget(view.get());
    m_content->setObjectName(QStringLiteral("navigationContent"));
    m_bar = new NavigationBar(view.get());
    connect(m_bar, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    // The content starts below the bar, so a bar that grows or shrinks needs the content moved
    // too.
    connect(m_bar, &NavigationBar::heightChanged, this, [this] { layoutViews(); });
    m_popGesture = new PopGesture(m_content, this);
    connect(m_popGesture, &GestureRecognizer::stateChanged, this, &NavigationController::onPopGesture);
    qApp->installEventFilter(this);
    if (ViewController* top = topViewController()) {
        top->view()->setParent(m_content);
        top->view()->show();
    }
    // Hands the top item to the bar and lays everything out for the first time.
    updateBar();
    return view;
}

// Entries whose controller was deleted elsewhere drop out, so the list holds only live
// controllers.
QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> list;
    for (const QPointer<ViewController>& vc : m_stack)
        if (vc)
            list.append(vc);
    return list;
}

// Walks from the end and returns the last live entry, or null when none is left.
ViewController* NavigationController::topViewController() const {
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const {
    // A controller presented over this one counts as visible ahead of the top screen.
    if (ViewController* presented = presentedViewController())
        return presented;
    return topViewController();
}

NavigationBar* NavigationController::navigationBar() {
    // The bar is created in loadView, so asking for it loads the view first.
    loadViewIfNeeded();
    return m_bar;
}

GestureRecognizer* NavigationController::interactivePopGestureRecognizer() {
    loadViewIfNeeded();
    return m_popGesture;
}

// Only the top screen gets appearance forwarding, and none at all before the view has loaded.
QList<ViewController*> NavigationController::childrenForAppearance() const {
    ViewController* top = topViewController();
    if (!top || !isViewLoaded())
        return {};
    return {top};
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> screen, bool animated) {
    if (!screen)
        return;
    // A push during a back swipe would fight the swipe's own stack change at its end, so it is
    // logged and dropped.
    if (m_interactive) {
        platform::log(QStringLiteral("Push ignored during a back swipe"));
        return;
    }
    // Before loading, the screen is only stacked; loadView attaches the top view later.
    if (!isViewLoaded()) {
        m_stack.append(addChildViewController(std::move(screen)));
        emit viewControllersChanged();
        return;
    }
    // A running animation is jumped to its end first, so its completion (hiding, releasing) runs
    // before the next transition starts.
    finishTransition();
    ViewController* from = topViewController();
    ViewController* to = addChildViewController(std::move(screen));
    m_stack.append(to);
    transition(from, to, true, animated, {});
}

void NavigationController::popViewController(bool animated) {
    // Popping means going to the screen just below the top; with fewer than two screens nothing
    // happens.
    const QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2)
        return;
    popToViewController(stack[stack.size() - 2], animated);
}

void NavigationController::popToRootViewController(bool animated) {
    const QList<ViewController*> stack = viewControllers();
    if (!stack.isEmpty())
        popToViewController(stack.first(), animated);
}

// Example: with the stack A, B, C, D, popping to B gives index 1, leaves C and D, makes m_stack A,
// B and slides D out.
void NavigationController::popToViewController(ViewController* screen, bool animated) {
    if (m_interactive)
        return;
    finishTransition();
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(screen);
    // A screen not in the stack, or one already on top, is a no-op.
    if (index < 0 || index == stack.size() - 1)
        return;
    ViewController* from = stack.last();
    const QList<ViewController*> leaving = stack.mid(index + 1);
    // m_stack is rebuilt from the live list, which also drops any null entries; the leaving
    // screens stay children until they are released.
    m_stack.clear();
    for (ViewController* vc : stack.mid(0, index + 1))
        m_stack.append(vc);
    // With no view there is nothing to animate, so the leaving children are released at once.
    if (!isViewLoaded()) {
        for (ViewController* vc : leaving)
            releaseChild(vc);
        emit viewControllersChanged();
        return;
    }
    transition(from, screen, false, animated, leaving);
}

void NavigationController::setViewControllers(std::vector<std::unique_ptr<ViewController>> screens,
                                              bool animated) {
    if (m_interactive)
        return;
    finishTransition();
    // Every current screen counts as leaving. The new ones are freshly added children, so the two
    // lists can't overlap.
    const QList<ViewController*> leaving = viewControllers();
    ViewController* from = topViewController();
    m_stack.clear();
    for (auto& s : screens)
        if (s)
            m_stack.append(addChildViewController(std::move(s)));
    if (!isViewLoaded()) {
        for (ViewController* vc : leaving)
            releaseChild(vc);
        emit viewControllersChanged();
        return;
    }
    // The slide runs only if there was a screen before. A null top, when every entry was null or
    // the vector was empty, reaches transition as a null destination.
    transition(from, topViewController(), true, animated && from, leaving);
}

void NavigationController::transition(ViewController* fromVC, ViewController* toVC, bool forward,
                                      bool animated, QList<ViewController*> leavingVCs) {
    // Guarded pointers let the deferred completion see controllers or views that were deleted
    // meanwhile.
    QPointer<ViewController> from(fromVC);
    QPointer<ViewController> to(toVC);
    QList<QPointer<ViewController>> leaving;
    for (ViewController* vc : leavingVCs)
        leaving.append(vc);
    QPointer<QWidget> tv = to ? to->view() : nullptr;
    QPointer<QWidget> fv = from ? from->view() : nullptr;
    // The stack's new state is told first: a tab bar that shows again for the screen returned to (or hides
    // for the screen pushed) resizes this controller before that screen's viewWillAppear, which may place its
    // content for the room it will have (a list kept scrolled to its end would slip under the tab bar).
    updateBar();
    emit viewControllersChanged();
    // The incoming view is attached full size and shown before the animation, so the first frame
    // already has it in place.
    if (tv) {
        tv->setParent(m_content);
        tv->setGeometry(m_content->rect());
        tv->show();
    }
    // Appearance callbacks are sent only if this controller has itself appeared. The flag is
    // captured so the completion ends exactly the transitions begun here.
    const bool onScreen = isAppeared();
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    // Going forward, the new view slides in over the old one; going back, the old one slides off
    // on top of the one returned to.
    if (tv && fv)
        (forward ? tv : fv)->raise();
    const int w = m_content->width();
    // The slide animates only when both views exist.
    m_transition = Animation::run(
        this, Animation::kTransitionMs, animated && tv && fv,
        [tv, fv, forward, w](qreal t) {
            if (!tv || !fv)
                return;
            if (forward) {
                // Example: w = 375 and t = 0.5 put the new view at 187 and the old one at −56.
                tv->move(int(w * (1 - t)), 0);
                fv->move(int(-w * kParallax * t), 0);
            } else {
                // Going back, the old view leaves to the right while the one below comes from −w ×
                // kParallax to 0.
                fv->move(int(w * t), 0);
                tv->move(int(-w * kParallax * (1 - t)), 0);
            }
        },
        [this, tv, fv, from, to, onScreen, leaving] {
            // Guards the case where both ends share one view, which must stay shown.
            if (fv && fv != tv) {
                fv->hide();
                fv->move(0, 0);
            }
            if (tv)
                tv->move(0, 0);
            if (onScreen) {
                if (from)
                    from->endAppearanceTransition();
                if (to)
                    to->endAppearanceTransition();
            }
            // Leaving views are hidden and unparented, so they don't remain inside the content
            // area before releaseChild frees their controllers.
            for (const QPointer<ViewController>& vc : leaving) {
                if (!vc)
                    continue;
                if (QWidget* v = vc->isViewLoaded() ? vc->view() : nullptr) {
                    v->hide();
                    v->setParent(nullptr);
                }
                releaseChild(vc);
            }
            // A null handle marks the controller as idle; onPopGesture refuses to start while it
            // is set.
            m_transition = nullptr;
        });
}

void NavigationController::releaseChild(ViewController* child) {
    // The child is taken back as an owned pointer and deleted later, after the current event has
    // finished, since it may be running its own callback. A controller that isn't a child yields
    // null, and nothing happens.
    if (std::unique_ptr<ViewController> owned = takeChildViewController(child))
        owned.release()->deleteLater();
}

void NavigationController::finishTransition() {
    Animation::finish(m_transition);
}

void NavigationController::updateBar() {
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    // titleChanged is disconnected from every stacked screen, then connected only for the top.
    // UniqueConnection keeps a screen that stays on top from being connected twice.
    for (const QPointer<ViewController>& vc : std::as_const(m_stack))
        if (vc)
            disconnect(vc, &ViewController::titleChanged, this, &NavigationController::updateBar);
    if (top)
        connect(top, &ViewController::titleChanged, this, &NavigationController::updateBar,
                Qt::UniqueConnection);
    // The back button is offered whenever more than one screen is stacked, and the screen's title
    // is the bar's fallback.
    m_bar->setItem(top ? top->navigationItem() : nullptr, top ? top->title() : QString(),
                   viewControllers().size() > 1);
    // A screen that keeps a look of its own (dark in a light app) has the bar above it in the same look.
    setInterfaceStyleOverride(m_bar, top ? top->overrideInterfaceStyle() : InterfaceStyle::Unspecified);
    // The bar's height may have changed, so the content is placed again.
    layoutViews();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // A repeat call returns early unless an animation is running. A call during an animation
    // restarts from the current offset, so hiding stopped at 0.4 and then shown animates from 0.4
    // to 0.
    if (m_barHidden == hidden && !m_barAnimation)
        return;
    loadViewIfNeeded();
    m_barHidden = hidden;
    Animation::finish(m_barAnimation);
    const qreal from = m_barOffset;
    const qreal target = hidden ? 1.0 : 0.0;
    // The bar is shown before it slides in, but hidden only in the completion, after it has slid
    // out.
    if (!hidden)
        m_bar->show();
    m_barAnimation = Animation::run(
        this, Animation::kFadeMs, animated,
        [this, from, target](qreal t) {
            m_barOffset = from + (target - from) * t;
            layoutViews();
        },
        [this] {
            m_bar->setVisible(!m_barHidden);
            layoutViews();
        });
}

void NavigationController::userDraggedContent(qreal dy) {
    // Negative dy means the content was dragged up, which hides the bar; dragging down by the same
    // amount shows it again.
    if (!m_hidesBarsOnSwipe || m_interactive)
        return;
    if (dy < -PanGestureRecognizer::kThreshold * 2 && !m_barHidden)
        setNavigationBarHidden(true, true);
    else if (dy > PanGestureRecognizer::kThreshold * 2 && m_barHidden)
        setNavigationBarHidden(false, true);
}

QRect NavigationController::contentRect() const {
    QWidget* v = m_content ? m_content->parentWidget() : nullptr;
    if (!v)
        return {};
    // Example: a 108-high bar halfway out (offset 0.5) leaves the content starting at 54; a hidden
    // bar leaves it at 0.
    const int top = m_bar->isVisibleTo(v) ? int(m_bar->barHeight() * (1.0 - m_barOffset)) : 0;
    return QRect(0, top, v->width(), qMax(0, v->height() - top));
}

void NavigationController::layoutViews() {
    if (!m_bar || !m_content)
        return;
    QWidget* v = m_content->parentWidget();
    // The bar reaches under the status bar, unless the controller sits in a page sheet below it.
    int inset = 0;
    // The root is found by walking up the parents. A root presented in anything but full screen
    // sits below the status bar and gets no inset.
    if (Window* w = window()) {
        ViewController* root = this;
        while (root->parentViewController())
            root = root->parentViewController();
        const bool inSheet = root->presentingViewController() &&
                             root->modalPresentationStyle() != ModalPresentationStyle::FullScreen;
        inset = inSheet ? 0 : int(w->safeAreaInsets().top());
    }
    m_bar->setTopInset(inset);
    // The bar moves up by its offset fraction of its own height and is raised above the content.
    m_bar->setGeometry(0, int(-m_bar->barHeight() * m_barOffset), v->width(), m_bar->barHeight());
    m_bar->raise();
    const QRect content = contentRect();
    m_content->setGeometry(content);
    // Every child view is resized but not moved, so views in the middle of a slide keep their
    // offsets.
    for (QObject* child : m_content->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            w->resize(content.size());
}

bool NavigationController::isFrontmost() const {
    Window* w = window();
    ViewController* top = w ? w->topMostViewController() : nullptr;
    // True when the window's top controller is this one or a screen inside it.
    return top && (top == this || top->navigationController() == this);
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            layoutViews();
        // Returns false so the view still handles its own resizes and shows.
        return false;
    }
    // Key presses go to the QWindow, which the application-wide filter sees before the widgets do.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        Window* w = window();
        if (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier && w &&
            w->windowHandle() == watched && isFrontmost()) {
            // Uses the swipe's begin rule too, so anything that blocks the swipe also blocks
            // Alt+Left. The key is consumed whenever this is frontmost, even if no pop happens.
            if (viewControllers().size() > 1 && !isTransitioning() && m_popGesture->shouldBegin())
                popViewController(true);
            return true;
        }
    }
    return false;
}

void NavigationController::onPopGesture() {
    using S = GestureRecognizer::State;
    const S state = m_popGesture->state();
    const int w = m_content->width();
    if (state == S::Began) {
        const QList<ViewController*> stack = viewControllers();
        // Clearing the pair makes the later states of this gesture return early.
        if (stack.size() < 2 || m_transition) {
            m_swipeFrom = m_swipeTo = nullptr;
            return;
        }
        m_interactive = true;
        m_swipeFrom = stack.last();
        m_swipeTo = stack[stack.size() - 2];
        // The view below is attached full size at the parallax offset and stacked under the top
        // view.
        QWidget* tv = m_swipeTo->view();
        tv->setParent(m_content);
        tv->setGeometry(m_content->rect());
        tv->move(int(-w * kParallax), 0);
        tv->show();
        tv->stackUnder(m_swipeFrom->view());
        // Both screens start their appearance transitions when the swipe begins, and the
        // completion ends them.
        if (isAppeared()) {
            m_swipeFrom->beginAppearanceTransition(false, true);
            m_swipeTo->beginAppearanceTransition(true, true);
        }
        return;
    }
    if (!m_interactive || !m_swipeFrom || !m_swipeTo)
        return;
    QPointer<QWidget> fv = m_swipeFrom->view();
    QPointer<QWidget> tv = m_swipeTo->view();
    // The view below moves from −w × kParallax to 0 as dx goes from 0 to w; qMax(1, w) avoids
    // dividing by zero. Example: w = 375 and dx = 150 give −67.
    auto place = [fv, tv, w](qreal dx) {
        if (fv)
            fv->move(int(dx), 0);
        if (tv)
            tv->move(int(-w * kParallax * (1.0 - dx / qMax(1, w))), 0);
    };
    // Clamped, so dragging left past the edge doesn't move the views.
    const qreal dx = std::clamp<qreal>(m_popGesture->translation().x(), 0, w);
    if (state == S::Changed) {
        place(dx);
        return;
    }
    if (state != S::Ended && state != S::Cancelled)
        return;
    // A released swipe completes past one third of the width, or with a rightward velocity above
    // 600; a cancelled one never does.
    const bool complete = state == S::Ended && (dx > w / 3.0 || m_popGesture->velocity().x() > 600);
    const qreal target = complete ? w : 0;
    // The duration scales with the distance left: 250 of 375 points takes two thirds of
    // kTransitionMs. The + 1 keeps it above zero.
    const int ms = int(Animation::kTransitionMs * std::abs(target - dx) / qMax(1, w)) + 1;
    QPointer<ViewController> from = m_swipeFrom;
    QPointer<ViewController> to = m_swipeTo;
    const bool onScreen = isAppeared();
    m_transition = Animation::run(
        this, ms, true, [place, dx, target](qreal t) { place(dx + (target - dx) * t); },
        [this, from, to, fv, tv, complete, onScreen] {
            // Cleared first, so that updateBar and the appearance callbacks below see an idle
            // controller.
            m_interactive = false;
            m_transition = nullptr;
            if (complete) {
                if (fv) {
                    fv->hide();
                    fv->move(0, 0);
                }
                if (tv)
                    tv->move(0, 0);
                // The stack loses the top screen only here, so during the swipe it still counts as
                // the top.
                m_stack.removeAll(from);
                updateBar();
                emit viewControllersChanged();
                if (onScreen) {
                    if (from)
                        from->endAppearanceTransition();
                    if (to)
                        to->endAppearanceTransition();
                }
                // The leaving view is unparented from the content area before its controller is
                // released.
                if (from) {
                    if (fv)
                        fv->setParent(nullptr);
                    releaseChild(from);
                }
            } else {
                // The view below is hidden again and reset to 0 for its next showing.
                if (tv) {
                    tv->hide();
                    tv->move(0, 0);
                }
                if (onScreen) {
                    // The abandoned swipe: the top screen appears again, the one below disappears again.
                    if (from)
                        from->beginAppearanceTransition(true, true);
                    if (to)
                        to->beginAppearanceTransition(false, true);
                    if (from)
                        from->endAppearanceTransition();
                    if (to)
                        to->endAppearanceTransition();
                }
            }
            // Ends the swipe; later gesture states return early until a new one begins.
            m_swipeFrom = m_swipeTo = nullptr;
        });
}

} // namespace platform::ui
