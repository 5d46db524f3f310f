/*
 * Shows one page (m_page) and, during a turn, a second one (m_incoming) that slides in beside it
 * inside m_container. beginTurn adds the incoming child and places it, placeTurn positions both
 * for a progress from 0 to 1, and endTurn settles which page stays and releases the other. Turns
 * come from setViewControllers, turnPage and the arrow keys, or the pan gesture, which drives
 * progress directly and then animates to 0 or 1. Appearance begin and end calls are made in pairs,
 * and only while the pager itself has appeared.
 */
#include "Platform/UI/PageViewController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace platform::ui {

namespace {
// In points per second, the unit of the pan's velocity.
constexpr qreal kFlingSpeed = 500;
}

PageViewController::PageViewController(QObject* parent) : ViewController(parent) {}

std::unique_ptr<QWidget> PageViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("pageView"));
    m_container = view.get();
    // Filtering the container keeps the page sized to it on resize; see eventFilter.
    view->installEventFilter(this);
    m_pan = new PanGestureRecognizer(view.get(), PanGestureRecognizer::Axis::Horizontal);
    m_pan->setObjectName(QStringLiteral("pagePan"));
    connect(m_pan, &GestureRecognizer::stateChanged, this, &PageViewController::onPan);
    // An application-wide filter sees key presses sent to every window; eventFilter narrows them
    // to this pager's window.
    qApp->installEventFilter(this);
    // A page set before the view loaded was only added as a child; its view is placed now.
    if (m_page) {
        m_page->view()->setParent(m_container);
        m_page->view()->show();
    }
    return view;
}

PanGestureRecognizer* PageViewController::panGestureRecognizer() {
    loadViewIfNeeded();
    return m_pan;
}

QList<ViewController*> PageViewController::viewControllers() const {
    // While a page set in code slides in, it is reported instead of the page still on screen.
    if (m_incoming && m_incomingIsSet)
        return {m_incoming.data()};
    if (!m_page)
        return {};
    return {m_page.data()};
}

QList<ViewController*> PageViewController::childrenForAppearance() const {
    if (!m_page || !isViewLoaded())
        return {};
    return {m_page.data()};
}

void PageViewController::release(ViewController* page) {
    if (!page)
        return;
    if (page->isViewLoaded()) {
        page->view()->hide();
        page->view()->setParent(nullptr);
    }
    // takeChildViewController hands back ownership; without a keeper the page is deleted later,
    // once control returns to the event loop.
    if (std::unique_ptr<ViewController> owned = takeChildViewController(page)) {
        if (pageKeeper)
            pageKeeper(std::move(owned));
        else
            owned.release()->deleteLater();
    }
}

void PageViewController::setViewControllers(std::unique_ptr<ViewController> page,
                                            NavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    if (!page)
        return;
    // Animation is asked to finish any running turn before a new page is set.
    Animation::finish(m_animation);
    // With no view yet, the page is swapped at once, without animation, and the completion hears
    // true straight away.
    if (!isViewLoaded()) {
        release(m_page);
        m_page = addChildViewController(std::move(page));
        if (completion)
            completion(true);
        return;
    }
    if (!m_page) {
        // With no page yet, the new one appears in place without a turn; its appearance calls are
        // made only when the pager is on screen.
        const bool onScreen = isAppeared();
        m_page = addChildViewController(std::move(page));
        if (onScreen)
            m_page->beginAppearanceTransition(true, false);
        m_page->view()->setParent(m_container);
        m_page->view()->setGeometry(m_container->rect());
        m_page->view()->show();
        if (onScreen)
            m_page->endAppearanceTransition();
        if (completion)
            completion(true);
        return;
    }
    beginTurn(std::move(page), direction);
    // Marks the turn as made in code, so viewControllers reports the incoming page and endTurn,
    // called with userDriven false, tells no delegate.
    m_incomingIsSet = true;
    m_animation = Animation::run(
        this, Animation::kTransitionMs, animated, [this](qreal t) { placeTurn(t); },
        [this, completion = std::move(completion)] { endTurn(true, false, completion); });
}

std::unique_ptr<ViewController> PageViewController::neighbour(NavigationDirection direction) {
    // Null without a data source or a page to ask about.
    if (!m_dataSource || !m_page)
        return nullptr;
    return direction == NavigationDirection::Forward ? m_dataSource->viewControllerAfter(this, m_page)
                                                     : m_dataSource->viewControllerBefore(this, m_page);
}

void PageViewController::beginTurn(std::unique_ptr<ViewController> incoming, NavigationDirection direction) {
    ViewController* in = addChildViewController(std::move(incoming));
    m_incoming = in;
    m_direction = direction;
    QWidget* v = in->view();
    v->setParent(m_container);
    v->setGeometry(m_container->rect());
    v->show();
    // Progress 0 puts the incoming page one container width to the side it comes from, just out of
    // view.
    placeTurn(0);
    if (isAppeared()) {
        m_page->beginAppearanceTransition(false, true);
        in->beginAppearanceTransition(true, true);
    }
}

void PageViewController::placeTurn(qreal progress) {
    const int w = m_container->width();
    // Forward with w = 400 at progress 0.25 moves the current page to −100 and the incoming one to
    // 300; Reverse mirrors both.
    const int sign = m_direction == NavigationDirection::Forward ? 1 : -1;
    if (m_page)
        m_page->view()->move(int(-sign * w * progress), 0);
    if (m_incoming)
        m_incoming->view()->move(int(sign * w * (1 - progress)), 0);
}

void PageViewController::endTurn(bool completed, bool userDriven, std::function<void(bool)> completion) {
    // Copies are taken before the fields are cleared, so the rest works on this turn's two pages.
    QPointer<ViewController> old = m_page;
    QPointer<ViewController> in = m_incoming;
    m_incoming = nullptr;
    m_incomingIsSet = false;
    m_animation = nullptr;
    const bool onScreen = isAppeared();
    if (completed) {
        if (old)
            old->view()->hide();
        if (in)
            in->view()->move(0, 0);
        if (onScreen) {
            if (old)
                old->endAppearanceTransition();
            if (in)
                in->endAppearanceTransition();
        }
        m_page = in;
    } else {
        // A turn given up reverses the appearance calls beginTurn made and then ends them, so each
        // page sees matching begin and end calls.
        if (onScreen) {
            if (old)
                old->beginAppearanceTransition(true, true);
            if (in)
                in->beginAppearanceTransition(false, true);
            if (old)
                old->endAppearanceTransition();
            if (in)
                in->endAppearanceTransition();
        }
        if (old)
            old->view()->move(0, 0);
    }
    if (userDriven && m_delegate) {
        QList<ViewController*> previous;
        if (old)
            previous.append(old);
        // finished is always true here; the previous page is still alive because release comes
        // after.
        m_delegate->didFinishAnimating(this, true, previous, completed);
    }
    // Releases whichever page lost: the old one after a completed turn, the incoming one after a
    // turn given up.
    release(completed ? old.data() : in.data());
    if (completion)
        completion(completed);
}

bool PageViewController::turnPage(NavigationDirection direction, bool animated) {
    // Refused during a turn or before the view has loaded.
    if (m_incoming || !isViewLoaded())
        return false;
    std::unique_ptr<ViewController> next = neighbour(direction);
    if (!next)
        return false;
    beginTurn(std::move(next), direction);
    m_animation = Animation::run(
        this, Animation::kTransitionMs, animated, [this](qreal t) { placeTurn(t); },
        [this] { endTurn(true, true, {}); });
    return true;
}

void PageViewController::onPan() {
    using S = GestureRecognizer::State;
    const S state = m_pan->state();
    // At least 1, so a zero-width container cannot divide by zero below.
    const int w = std::max(1, m_container->width());
    if (state == S::Began) {
        Animation::finish(m_animation);
        const NavigationDirection direction =
            m_pan->translation().x() < 0 ? NavigationDirection::Forward : NavigationDirection::Reverse;
        std::unique_ptr<ViewController> next = neighbour(direction);
        // No page that way: the drag becomes a rubber band, the page following a third of the
        // drag.
        m_rubberBand = !next;
        if (next)
            beginTurn(std::move(next), direction);
        return;
    }
    const int sign = m_direction == NavigationDirection::Forward ? 1 : -1;
    const qreal dx = m_pan->translation().x();
    if (state == S::Changed) {
        if (m_rubberBand) {
            if (m_page)
                m_page->view()->move(int(dx / 3), 0);
        } else if (m_incoming) {
            // Forward with dx = −100 and w = 400 gives progress 0.25; dragging the other way
            // clamps to 0.
            placeTurn(std::clamp(-sign * dx / w, 0.0, 1.0));
        }
        return;
    }
    // Any other state leaves the pages where they are.
    if (state != S::Ended && state != S::Cancelled)
        return;
    if (m_rubberBand) {
        m_rubberBand = false;
        // The QPointer lets the spring-back skip a page destroyed while it runs.
        QPointer<QWidget> v = m_page ? m_page->view() : nullptr;
        const int from = v ? v->x() : 0;
        Animation::run(this, Animation::kFadeMs, true, [v, from](qreal t) {
            if (v)
                v->move(int(from * (1 - t)), 0);
        });
        return;
    }
    if (!m_incoming)
        return;
    const qreal progress = std::clamp(-sign * dx / w, 0.0, 1.0);
    const qreal speed = -sign * m_pan->velocity().x();
    // A release at progress 0.3 completes only when faster than 500 points per second; a cancelled
    // drag always reverts.
    const bool complete = state == S::Ended && (progress > 0.5 || (speed > kFlingSpeed && progress > 0.05));
    const qreal target = complete ? 1.0 : 0.0;
    // Time in proportion to the distance left: from 0.3 to 1 takes 0.7 of kTransitionMs; the +1
    // keeps the duration above zero.
    const int ms = int(Animation::kTransitionMs * std::abs(target - progress)) + 1;
    m_animation = Animation::run(
        this, ms, true, [this, progress, target](qreal t) { placeTurn(progress + (target - progress) * t); },
        [this, complete] { endTurn(complete, true, {}); });
}

bool PageViewController::isFrontmost() const {
    Window* w = window();
    ViewController* top = w ? w->topMostViewController() : nullptr;
    if (!top || !top->isViewLoaded() || !m_container || !m_container->isVisible())
        return false;
    QWidget* mine = m_container;
    QWidget* theirs = top->view();
    // Frontmost when the window's topmost screen's view is the container, contains it, or lies
    // inside it.
    return mine == theirs || theirs->isAncestorOf(mine) || mine->isAncestorOf(theirs);
}

bool PageViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container) {
        // During a turn placeTurn places the pages, so a resize does not lay the page out.
        if (event->type() == QEvent::Resize && m_page && !m_incoming)
            m_page->view()->setGeometry(m_container->rect());
        return false;
    }
    // Only key presses sent to window objects are considered.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Bare arrows only; arrows with any modifier pass through.
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) || key->modifiers() != Qt::NoModifier)
        return false;
    Window* w = window();
    // The press must reach this pager's own window while the pager is frontmost and focus is not
    // in text input, so arrows still move a text cursor.
    if (!w || w->windowHandle() != watched || !isFrontmost() ||
        Keyboard::isTextInput(QApplication::focusWidget()))
        return false;
    turnPage(key->key() == Qt::Key_Right ? NavigationDirection::Forward : NavigationDirection::Reverse, true);
    // The key is consumed even when turnPage refuses, mid-turn or with no page that way.
    return true;
}

} // namespace platform::ui
