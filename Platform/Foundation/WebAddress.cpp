#include "Platform/Foundation/WebAddress.h"

#include <QRegularExpression>

namespace platform {

std::optional<QUrl> webAddressOfTypedText(const QString& typed) {
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString text = typed.trimmed();
    const QUrl url(hasScheme.match(text).hasMatch() ? text : QStringLiteral("https://") + text,
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace platform
