/*
 * Parses a push payload map into a title, a message, a badge and a custom promotion link. The
 * constructor hands the map to parsePayload, which reads "aps" and then calls parseCustomData. The
 * helpers give nullopt for a missing key or a value of another type.
 */
#include "Managers/QKNotification.h"

namespace {

// Only a value that is already a QString counts; a number under the key gives nullopt, not its
// text.
std::optional<QString> textValue(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QVariantMap> mapValue(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

// Accepts only the four integer types; a double or the string "3" gives nullopt.
std::optional<int> wholeNumberValue(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QKNotification::QKNotificationType> QKNotification::notificationType(const QString& rawValue) {
    // Compares with the text rawValue produces, so parsing and the raw value stay in step.
    if (rawValue == QKNotification::rawValue(QKNotificationType::promoteURL))
        return QKNotificationType::promoteURL;
    return std::nullopt;
}

QString QKNotification::rawValue(QKNotificationType type) {
    switch (type) {
    case QKNotificationType::promoteURL:
        return QStringLiteral("qk_url_external");
    }
    return QString();
}

QKNotification::QKNotification(const std::optional<QVariantMap>& payload) {
    parsePayload(payload);
}

void QKNotification::parsePayload(const std::optional<QVariantMap>& newPayload) {
    if (!newPayload)
        return;
    payload = newPayload;
    if (const auto aps = mapValue(*newPayload, QStringLiteral("aps"))) {
        // A plain text alert becomes the message with no title; a map alert supplies both.
        if (auto text = textValue(*aps, QStringLiteral("alert"))) {
            message = std::move(text);
        } else if (const auto alert = mapValue(*aps, QStringLiteral("alert"))) {
            title = textValue(*alert, QStringLiteral("title"));
            message = textValue(*alert, QStringLiteral("body"));
        }
        if (const auto number = wholeNumberValue(*aps, QStringLiteral("badge")))
            badge = *number;
    }
    parseCustomData(newPayload);
}

void QKNotification::parseCustomData(const std::optional<QVariantMap>& customData) {
    if (!customData)
        return;
    const auto typeText = textValue(*customData, _qk_CustomDataKeyNotiType);
    const auto type = typeText ? notificationType(*typeText) : std::nullopt;
    // An unrecognised type stops parsing here, so its link is never kept.
    if (!type)
        return;
    qk_notificationType = type;
    if (const auto link = textValue(*customData, _qk_CustomDataKeyPromoteURL)) {
        // Strict mode makes a malformed link invalid rather than corrected, so it is dropped.
        const QUrl url(*link, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            qk_promoteURL = url;
    }
}
