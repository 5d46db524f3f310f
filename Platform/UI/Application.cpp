/*
 * Keeps the app's lifecycle state in file-level globals, fed by Qt's application state, and posts
 * a lifecycle notification on each change. A system page in front forces Background. Meanwhile the
 * latest desktop state is still recorded, so leaving the page restores it.
 */
#include "Platform/UI/Application.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QTimer>

namespace platform::ui {

namespace {

// Starts Inactive until install's deferred first change.
Application::State g_state = Application::State::Inactive;
Application::State g_desktopState = Application::State::Inactive;
bool g_systemPageInFront = false;
bool g_installed = false;
bool g_networkIndicator = false;

Application::State fromQt(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return Application::State::Active;
    case Qt::ApplicationInactive:
        return Application::State::Inactive;
    default:
        // Qt's hidden and suspended states both count as Background.
        return Application::State::Background;
    }
}

void post(const QString& name) {
    platform::NotificationCenter::defaultCenter().post(name);
}

// Example: Active to Background posts WillResignActive, then DidEnterBackground; Background to
// Active posts WillEnterForeground, then DidBecomeActive; Inactive to Active posts only
// DidBecomeActive. The same state posts nothing.
void moveTo(Application::State state) {
    using State = Application::State;
    const State old = g_state;
    if (old == state)
        return;
    g_state = state;
    if (old == State::Active)
        post(Application::WillResignActiveNotification);
    if (old == State::Background)
        post(Application::WillEnterForegroundNotification);
    if (state == State::Background)
        post(Application::DidEnterBackgroundNotification);
    if (state == State::Active)
        post(Application::DidBecomeActiveNotification);
}

} // namespace

void Application::install() {
    // A call made before a QGuiApplication exists does nothing and leaves g_installed false, so a
    // later call can still install.
    if (g_installed || !qGuiApp)
        return;
    g_installed = true;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                     [](Qt::ApplicationState state) { changeState(fromQt(state)); });
    // Launch finishes first; then the state the desktop reports now is reached, as on the phone.
    QTimer::singleShot(0, qGuiApp, [] { changeState(fromQt(QGuiApplication::applicationState())); });
}

Application::State Application::state() {
    return g_state;
}

void Application::changeState(State state) {
    // Recorded even while a system page hides it, so setSystemPageInFront(false) can return to it.
    g_desktopState = state;
    if (!g_systemPageInFront)
        moveTo(state);
}

void Application::setSystemPageInFront(bool inFront) {
    g_systemPageInFront = inFront;
    moveTo(inFront ? State::Background : g_desktopState);
}

bool Application::isNetworkActivityIndicatorVisible() {
    return g_networkIndicator;
}

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    // Only stored for the getter; nothing else reads it.
    g_networkIndicator = visible;
}

} // namespace platform::ui
