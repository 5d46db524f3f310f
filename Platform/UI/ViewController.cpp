/*
 * Implements the screen object: a view built on first use, a tree of screens kept in m_parent and
 * m_children alongside QObject ownership, modal presentation through m_presented and m_presenting,
 * and the appearance state machine. Containers, presentation and Window reach the appearance hooks
 * only through beginAppearanceTransition and endAppearanceTransition, called in pairs. Begin
 * records which children to carry along, and end finishes those that still exist. A presented
 * screen is a QObject child of its presenter's root but not a containment child, so window lookup
 * crosses from one tree to the next through m_presenting.
 */
#include "Platform/UI/ViewController.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PresentationFrame.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QVBoxLayout>

namespace platform::ui {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

// Children added through addChildViewController are also QObject children, so the QObject base
// deletes them after this body; clearing each child's back link first means their destructors skip
// editing this list.
ViewController::~ViewController() {
    if (m_parent)
        m_parent->m_children.removeAll(this);
    for (ViewController* child : std::as_const(m_children))
        child->m_parent = nullptr;
    // Both pointers are guarded, so a widget that is already destroyed makes these deletes do
    // nothing.
    delete m_presentationFrame;
    delete m_view;
}

QWidget* ViewController::view() {
    // m_loadingView stops a loadView override that calls view() from recursing; during loadView
    // such a call returns null.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        std::unique_ptr<QWidget> made = loadView();
        // A loadView that returns nothing still yields an empty widget, so after loading m_view is
        // never null.
        m_view = made ? made.release() : new QWidget;
        // An override set before loading is applied here; setOverrideInterfaceStyle handles a view
        // that is already loaded.
        if (m_styleOverride != InterfaceStyle::Unspecified)
            setInterfaceStyleOverride(m_view, m_styleOverride);
        m_loadingView = false;
        // viewDidLoad runs after the flag is cleared and m_view is set, so it may call view() and
        // get the finished view.
        viewDidLoad();
    }
    return m_view;
}

std::unique_ptr<QWidget> ViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    setBackgroundColor(view.get(), Color::system(SystemColor::SystemBackground));
    return view;
}

void ViewController::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

NavigationItem* ViewController::navigationItem() {
    if (!m_navigationItem) {
        // Made on first use as a QObject child of this screen; its changes are forwarded as
        // titleChanged, so title listeners also follow the item.
        m_navigationItem = new NavigationItem(this);
        connect(m_navigationItem, &NavigationItem::changed, this, &ViewController::titleChanged);
    }
    return m_navigationItem;
}

void ViewController::setTabBarItem(const TabBarItem& item) {
    m_tabBarItem = item;
    emit tabBarItemChanged();
}

ViewController* ViewController::addChildViewController(std::unique_ptr<ViewController> child) {
    if (!child)
        return nullptr;
    // Ownership moves into the QObject tree. A child held by another parent is first dropped from
    // that parent's list, and its view is left where it is.
    ViewController* c = child.release();
    if (c->m_parent)
        c->m_parent->m_children.removeAll(c);
    c->setParent(this);
    c->m_parent = this;
    m_children.append(c);
    return c;
}

ViewController* ViewController::embedChildViewController(std::unique_ptr<ViewController> child,
                                                         QWidget* container) {
    ViewController* c = addChildViewController(std::move(child));
    if (!c || !container)
        return c;
    QWidget* v = c->view();
    // A container without a layout gets a margin-free, spacing-free vertical layout, so the single
    // child view fills it.
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // A child embedded while its parent is appearing or shown appears at once without animation,
    // and its will and did hooks bracket the show.
    const bool appearing = m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
    if (appearing)
        c->beginAppearanceTransition(true, false);
    container->layout()->addWidget(v);
    v->show();
    if (appearing)
        c->endAppearanceTransition();
    return c;
}

std::unique_ptr<ViewController> ViewController::removeFromParentViewController() {
    // Kept in a local because takeChildViewController clears m_parent; the parent hears first, the
    // child disappears around the hiding and detaching of its view, and containment ends last.
    ViewController* parent = m_parent;
    if (!parent)
        return nullptr;
    parent->childWillBeRemoved(this);
    const bool shown = m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
    if (shown)
        beginAppearanceTransition(false, false);
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
    if (shown)
        endAppearanceTransition();
    return parent->takeChildViewController(this);
}

std::unique_ptr<ViewController> ViewController::takeChildViewController(ViewController* child) {
    // Only a direct child is taken, and anything else returns null; clearing the QObject parent
    // leaves the returned pointer as the child's only owner.
    if (!child || child->m_parent != this)
        return nullptr;
    m_children.removeAll(child);
    child->m_parent = nullptr;
    child->setParent(nullptr);
    return std::unique_ptr<ViewController>(child);
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a NavigationController that asks gets the one around it,
    // not itself.
    for (ViewController* p = m_parent; p; p = p->m_parent)
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = m_parent; p; p = p->m_parent)
        if (auto* tab = qobject_cast<TabBarController*>(p))
            return tab;
    return nullptr;
}

// A presented screen is the root of its own chain, because present sets only its QObject parent
// and not m_parent.
ViewController* ViewController::presentationRoot() const {
    auto* root = const_cast<ViewController*>(this);
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

Window* ViewController::window() const {
    // Only a window's root has m_window. Example: a screen inside a navigation controller inside a
    // sheet reaches the sheet, then the screen that presented it, then that screen's root and its
    // window.
    for (const ViewController* root = presentationRoot(); root;) {
        if (root->m_window)
            return root->m_window;
        if (!root->m_presenting)
            return nullptr;
        root = root->m_presenting->presentationRoot();
    }
    return nullptr;
}

ViewController* ViewController::presentedViewController() const {
    for (const ViewController* vc = this; vc; vc = vc->m_parent)
        if (vc->m_presented)
            return vc->m_presented;
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    return presentationRoot()->m_presenting;
}

void ViewController::present(std::unique_ptr<ViewController> screen, bool animated,
                             std::function<void()> completion) {
    if (!screen)
        return;
    // Presentation hangs off the root of this tree, so presenting from a nested child is the same
    // as presenting from its root.
    ViewController* host = presentationRoot();
    Window* w = window();
    if (!w || host->m_presented) {
        platform::log(QStringLiteral("Cannot present %1 from %2: %3")
                          .arg(screen->metaObject()->className(), metaObject()->className(),
                               w ? QStringLiteral("it already presents a screen")
                                 : QStringLiteral("it is not in a window")));
        return;
    }
    ViewController* p = screen.release();
    p->setParent(host);
    p->m_presenting = host;
    host->m_presented = p;
    const ModalPresentationStyle style = p->m_modalStyle;
    // Only FullScreen hides the presenter; PageSheet and OverFullScreen leave it appeared beneath
    // the frame.
    const bool coversPresenter = style == ModalPresentationStyle::FullScreen;

    auto* frame = new PresentationFrame(w, style, p->view());
    p->m_presentationFrame = frame;
    // The callbacks hold guarded pointers, so once the screen is gone a drag neither dismisses nor
    // is allowed.
    frame->dragMayDismiss = [p = QPointer<ViewController>(p)] { return p && !p->m_modalInPresentation; };
    frame->dragDismiss = [p = QPointer<ViewController>(p)] {
        if (p)
            p->dismiss(true);
    };
    frame->setProgress(0);
    frame->show();
    frame->raise();
    w->bringOverlaysToFront();

    // The will hooks run before the frame moves; the matching ends run in the animation's
    // completion.
    if (coversPresenter)
        host->beginAppearanceTransition(false, animated);
    p->beginAppearanceTransition(true, animated);
    QPointer<ViewController> guardP(p);
    QPointer<ViewController> guardHost(host);
    Animation::run(
        frame, Animation::kTransitionMs, animated, [frame](qreal t) { frame->setProgress(t); },
        [guardP, guardHost, coversPresenter, completion = std::move(completion)] {
            if (guardP)
                guardP->endAppearanceTransition();
            if (coversPresenter && guardHost) {
                guardHost->endAppearanceTransition();
                // The presenter is hidden only if the same screen is still presented when the
                // animation ends; a dismissal during the animation has already shown it again.
                if (guardHost->m_view && guardP && guardHost->m_presented == guardP)
                    guardHost->m_view->hide(); // nothing shows through a full-screen presentation
            }
            if (completion)
                completion();
        });
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    // With nothing presented here, the presenter is asked instead, so a sheet can dismiss itself;
    // with neither, the completion never runs.
    ViewController* root = presentationRoot();
    if (root->m_presented)
        root->dismissPresented(animated, std::move(completion));
    else if (root->m_presenting)
        root->m_presenting->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    QPointer<ViewController> p = m_presented;
    if (!p)
        return;
    // Whatever the presented screen presents goes first, at once.
    if (p->m_presented)
        p->dismissPresented(false, {});
    // Cleared before the animation, so the host can present again at once while the old screen
    // fades out.
    m_presented = nullptr;
    const bool coversPresenter = p->m_modalStyle == ModalPresentationStyle::FullScreen;
    QPointer<ViewController> host(this);
    QPointer<QWidget> frame = p->m_presentationFrame;

    if (coversPresenter && m_view)
        m_view->show();
    p->beginAppearanceTransition(false, animated);
    if (coversPresenter)
        beginAppearanceTransition(true, animated);
    // Each guarded pointer is checked because the screen, host or frame may have been destroyed
    // while the animation ran; deleting the screen later also deletes its frame in the destructor.
    auto finish = [p, host, coversPresenter, frame, completion = std::move(completion)] {
        if (p)
            p->endAppearanceTransition();
        if (coversPresenter && host)
            host->endAppearanceTransition();
        if (frame)
            frame->hide();
        if (p) {
            p->m_presenting = nullptr;
            p->deleteLater();
        }
        if (completion)
            completion();
    };
    // Without a PresentationFrame the dismissal finishes at once.
    auto* f = qobject_cast<PresentationFrame*>(frame.data());
    if (!f) {
        finish();
        return;
    }
    Animation::run(
        f, Animation::kTransitionMs, animated, [f](qreal t) { f->setProgress(1.0 - t); }, std::move(finish));
}

void ViewController::endEditing() {
    if (!m_view)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus elsewhere in the window is left alone.
    if (focus && (focus == m_view || m_view->isAncestorOf(focus)))
        focus->clearFocus();
}

void ViewController::setOverrideInterfaceStyle(InterfaceStyle style) {
    m_styleOverride = style;
    if (m_view)
        setInterfaceStyleOverride(m_view, style);
}

QList<ViewController*> ViewController::childrenForAppearance() const {
    QList<ViewController*> shown;
    if (!m_view)
        return shown;
    for (ViewController* child : m_children) {
        QWidget* v = child->m_view;
        // isHidden reads only the view's own hide flag, and the ancestor test drops a view that a
        // container has taken out of this screen's view.
        if (v && !v->isHidden() && m_view->isAncestorOf(v))
            shown.append(child);
    }
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A second begin in the same direction is ignored, but Appearing can turn into
        // Disappearing and back. Example: from Appeared, begin(false) gives Disappearing and
        // viewWillDisappear; begin(true) then gives Appearing and viewWillAppear; end gives
        // Appeared and viewDidAppear.
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
    }
    m_transitionAnimated = animated;
    // The screen first, then the children it shows.
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // The children are captured here as guarded pointers, so a child destroyed before the end is
    // skipped and one added meanwhile is not ended.
    m_transitionChildren.clear();
    for (ViewController* child : childrenForAppearance())
        m_transitionChildren.append(child);
    for (const QPointer<ViewController>& child : std::as_const(m_transitionChildren))
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // Outside a transition an end is ignored.
    bool appeared;
    if (m_appearance == Appearance::Appearing)
        appeared = true;
    else if (m_appearance == Appearance::Disappearing)
        appeared = false;
    else
        return;
    m_appearance = appeared ? Appearance::Appeared : Appearance::Disappeared;
    if (appeared)
        viewDidAppear(m_transitionAnimated);
    else
        viewDidDisappear(m_transitionAnimated);
    // Copied and cleared before the loop, so a begin triggered from a hook during the loop fills a
    // fresh list.
    const auto children = m_transitionChildren;
    m_transitionChildren.clear();
    for (const QPointer<ViewController>& child : children)
        if (child)
            child->endAppearanceTransition();
}

} // namespace platform::ui
