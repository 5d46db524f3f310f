/*
 * Process-wide Facebook app hooks. didFinishLaunching marks the SDK as started. After that, open
 * accepts only addresses whose scheme is fb followed by digits and whose host is authorize.
 */
#include "Platform/Social/FacebookAppDelegate.h"

#include <QRegularExpression>

namespace platform::social {

FacebookAppDelegate& FacebookAppDelegate::shared() {
    static FacebookAppDelegate delegate;
    return delegate;
}

bool FacebookAppDelegate::didFinishLaunching(const QVariantMap&) {
    m_started = true;
    return true;
}

bool FacebookAppDelegate::open(const QUrl& url, const std::optional<QString>&, const QVariant&) {
    static const QRegularExpression loginScheme(QStringLiteral("^fb[0-9]+$"));
    return m_started && loginScheme.match(url.scheme()).hasMatch() &&
           url.host() == QLatin1String("authorize");
}

} // namespace platform::social
