#include "Platform/UI/UrlOpener.h"

#include "Platform/Foundation/Log.h"

#include <QDesktopServices>
#include <QGuiApplication>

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

bool defaultOpen(const QUrl& url) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return true; // nobody to show it to: recorded only
    // A desktop has no settings page per app; the request is only logged.
    if (url.scheme() == QLatin1String("app-settings")) {
        platform::log(QStringLiteral("The system settings are not part of this desktop"));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool schemeAllowed(const QString& scheme, UrlOpener::Origin origin) {
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    static const QStringList programSchemes = {QStringLiteral("tel"), QStringLiteral("mailto"),
                                               QStringLiteral("itms-apps"), QStringLiteral("itms-appss"),
                                               QStringLiteral("fb"), QStringLiteral("app-settings")};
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
    opened().append(url);
    return handler() ? handler()(url) : defaultOpen(url);
}

void UrlOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

QList<QUrl> UrlOpener::openedUrls() {
    return opened();
}

void UrlOpener::clearOpenedUrls() {
    opened().clear();
}

} // namespace platform::ui
