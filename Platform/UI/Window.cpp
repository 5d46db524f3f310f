/*
 * A fixed-size top-level widget sized from a device profile that owns one root screen, whose view
 * fills it, and drives that screen's appearance from its own showing and hiding. Child widgets
 * flagged as overlays keep their own geometry and are raised above the rest on request, while
 * every other child widget is stretched over the whole window. One window at a time is the key
 * window, tracked through a guarded global.
 */
#include "Platform/UI/Window.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/EmojiText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"

#include <QGuiApplication>

namespace platform::ui {

namespace {
// Guarded, so keyWindow returns null once that window is destroyed.
QPointer<Window> g_keyWindow;
const char* const kOverlayProperty = "_ui_overlay";
} // namespace

Window::Window(const DeviceProfile& profile) : m_profile(profile) {
    // A function-local static runs its initialiser once per process, so later windows skip the
    // install.
    static const bool fontsInstalled = [] {
        Font::installApplicationFont();
        EmojiText::installStyle();
        return true;
    }();
    Q_UNUSED(fontsInstalled);
    Keyboard::install();
    Application::install();
    setObjectName(QStringLiteral("window"));
    setWindowTitle(AppNames::current().windowTitle);
    setFixedSize(profile.size.toSize());
    refreshColors(this);
    setAutoFillBackground(true);
}

Window::~Window() {
    // The screens go before the widgets they show.
    delete m_root;
}

Window* Window::keyWindow() {
    return g_keyWindow;
}

void Window::makeKey() {
    g_keyWindow = this;
}

void Window::makeKeyAndVisible() {
    makeKey();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise(); // the offscreen platform has no stacking and says so
    activateWindow();
}

ViewController* Window::rootViewController() const {
    return m_root;
}

void Window::setRootViewController(std::unique_ptr<ViewController> root) {
    if (ViewController* old = m_root) {
        // The old root drops anything it presents at once, disappears if shown, and is deleted
        // later rather than immediately, so a call made from one of its own handlers does not
        // destroy the running object.
        old->dismissPresented(false, {});
        const bool shown = old->isAppeared();
        if (shown)
            old->beginAppearanceTransition(false, false);
        if (old->m_view)
            old->m_view->hide();
        if (shown)
            old->endAppearanceTransition();
        old->m_window = nullptr;
        old->deleteLater();
    }
    m_root = root.release();
    if (!m_root)
        return;
    m_root->setParent(this);
    m_root->m_window = this;
    QWidget* v = m_root->view();
    // The view becomes a direct child covering the window and is lowered beneath existing
    // children, so overlays stay on top.
    v->setParent(this);
    v->setGeometry(rect());
    v->lower();
    // A hidden window skips the appearance calls; showEvent makes them when the window appears.
    if (isVisible())
        m_root->beginAppearanceTransition(true, false);
    v->show();
    if (isVisible())
        m_root->endAppearanceTransition();
}

ViewController* Window::topMostViewController() const {
    // Follows a navigation controller's visible screen, then a tab bar's selected one, then
    // anything presented, until a screen has none of these.
    ViewController* vc = m_root;
    while (vc) {
        if (auto* nav = qobject_cast<NavigationController*>(vc); nav && nav->visibleViewController()) {
            vc = nav->visibleViewController();
        } else if (auto* tab = qobject_cast<TabBarController*>(vc); tab && tab->selectedViewController()) {
            vc = tab->selectedViewController();
        } else if (ViewController* presented = vc->presentedViewController()) {
            vc = presented;
        } else {
            break;
        }
    }
    return vc;
}

QRectF Window::safeAreaFrame() const {
    return QRectF(rect()).marginsRemoved(m_profile.safeArea);
}

void Window::setOverrideInterfaceStyle(InterfaceStyle style) {
    if (m_styleOverride == style)
        return;
    m_styleOverride = style;
    setInterfaceStyleOverride(this, style);
    emit interfaceStyleChanged();
}

InterfaceStyle Window::effectiveInterfaceStyle() const {
    return platform::ui::effectiveInterfaceStyle(this);
}

void Window::markAsOverlay(QWidget* widget) {
    if (widget)
        widget->setProperty(kOverlayProperty, true);
}

void Window::bringOverlaysToFront() {
    // Raised in child order, so the overlay added last ends on top.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->property(kOverlayProperty).toBool())
            w->raise();
}

void Window::resizeEvent(QResizeEvent*) {
    // Overlays keep the geometry they were given; every other child widget, the root view
    // included, fills the window.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->property(kOverlayProperty).toBool())
            w->setGeometry(rect());
}

void Window::showEvent(QShowEvent*) {
    // The check keeps a root that already appeared, for example in setRootViewController, from
    // running its hooks again.
    if (m_root && !m_root->isAppeared()) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent*) {
    if (m_root && m_root->isAppeared()) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
}

} // namespace platform::ui
