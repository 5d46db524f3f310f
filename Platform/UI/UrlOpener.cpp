#include "Platform/UI/UrlOpener.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/AppSettingsPage.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace platform::ui {

namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler h;
    return h;
}

QList<QUrl>& opened() {
    static QList<QUrl> urls;
    return urls;
}

// Set by the program; otherwise xdg-open where installed, found once.
std::optional<QString>& desktopOpener() {
    static std::optional<QString> program;
    return program;
}

QString desktopProgram() {
    if (!desktopOpener())
        desktopOpener() = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return *desktopOpener();
}

// The desktop could not open the address: the person gets it to copy instead of nothing happening.
void tellUnopenable(const QUrl& url) {
    const QString address = url.toString(QUrl::RemoveUserInfo);
    platform::log(QStringLiteral("No program of this desktop opened \"%1\"").arg(address));
    const Window* window = Window::keyWindow();
    ViewController* top = window ? window->topMostViewController() : nullptr;
    if (!top)
        return;
    auto alert = std::make_unique<AlertController>(
        QStringLiteral("Không mở được liên kết"),
        QStringLiteral("Máy tính này không có ứng dụng mở được địa chỉ:\n%1").arg(address),
        AlertController::Style::Alert);
    alert->addAction({QStringLiteral("Sao chép địa chỉ"), AlertAction::Style::Default,
                      [address] { Pasteboard::copyAddress(address); }});
    alert->addAction({QStringLiteral("Đóng"), AlertAction::Style::Cancel, {}});
    top->present(std::move(alert), true);
}

// The desktop program answers only when it is done; a failure is told then. The process has no parent, so
// that quitting the app never ends a browser the program is still waiting for.
void openWithProgram(const QString& program, const QUrl& url) {
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process,
                     [process, url](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             tellUnopenable(url);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, url](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tellUnopenable(url);
                         process->deleteLater();
                     });
    process->start(program, {url.toString(QUrl::FullyEncoded)});
}

bool defaultOpen(const QUrl& url) {
    // The app's page of the phone's settings is the platform's own, in the app's window.
    if (url.scheme().toLower() == QLatin1String("app-settings"))
        return AppSettingsPage::open();
    const bool programSet = desktopOpener().has_value() && !desktopOpener()->isEmpty();
    const QString platform = QGuiApplication::platformName();
    if (!programSet && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")))
        return true; // nobody to show it to: recorded only
    if (const QString program = desktopProgram(); !program.isEmpty()) {
        openWithProgram(program, url);
        return true;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    tellUnopenable(url);
    return false;
}

bool schemeAllowed(const QString& scheme, UrlOpener::Origin origin) {
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    static const QStringList programSchemes = {QStringLiteral("tel"),       QStringLiteral("mailto"),
                                               QStringLiteral("itms-apps"), QStringLiteral("itms-appss"),
                                               QStringLiteral("fb"),        QStringLiteral("app-settings")};
    return origin == UrlOpener::Origin::Program && programSchemes.contains(scheme);
}

} // namespace

bool UrlOpener::canOpen(const QUrl& url, Origin origin) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !schemeAllowed(scheme, origin))
        return false;
    // A web address needs a host; "https:foo" is no address.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return true;
}

bool UrlOpener::open(const QUrl& url, Origin origin) {
    if (!canOpen(url, origin)) {
        platform::log(QStringLiteral("Not opening \"%1\": only http and https addresses open outside the app")
                          .arg(url.toString(QUrl::RemoveUserInfo)));
        return false;
    }
    // A desktop has no social-network or store application: the desktop opener would start, report success
    // and open nothing, so the caller's web-page fallback would never run.
    static const QStringList phoneAppSchemes = {QStringLiteral("fb"), QStringLiteral("itms-apps"),
                                                QStringLiteral("itms-appss")};
    if (!handler() && phoneAppSchemes.contains(url.scheme().toLower())) {
        platform::log(QStringLiteral("No application of this desktop opens \"%1\"").arg(url.scheme()));
        return false;
    }
    opened().append(url);
    return handler() ? handler()(url) : defaultOpen(url);
}

void UrlOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

void UrlOpener::setDesktopOpener(const QString& program) {
    desktopOpener() = program;
}

QList<QUrl> UrlOpener::openedUrls() {
    return opened();
}

void UrlOpener::clearOpenedUrls() {
    opened().clear();
}

} // namespace platform::ui
