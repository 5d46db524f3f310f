#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// One received push payload: the alert's title and message, the badge, and the kit's own promotion link.
class QKNotification {
public:
    // The payload's custom notification type, stored under "qk_notification_type".
    enum class QKNotificationType {
        promoteURL, // "qk_url_external"
    };
    static std::optional<QKNotificationType> notificationType(const QString& rawValue);
    static QString rawValue(QKNotificationType type);

    // Defaults, then parsePayload(payload).
    explicit QKNotification(const std::optional<QVariantMap>& payload);

    std::optional<QVariantMap> payload;
    std::optional<QString> title;
    std::optional<QString> message;
    int badge = 0;
    std::optional<QKNotificationType> qk_notificationType;
    std::optional<QUrl> qk_promoteURL;
    QString _qk_CustomDataKeyNotiType = QStringLiteral("qk_notification_type");
    QString _qk_CustomDataKeyPromoteURL = QStringLiteral("qk_promote_url");

    // Keeps the payload and reads "aps" (an alert text, or a map with "title" and "body", and a whole
    // number "badge"), then the custom data. Values of another type are ignored; no payload changes nothing.
    void parsePayload(const std::optional<QVariantMap>& payload);
    // Reads the custom type and, for a promotion, its link.
    void parseCustomData(const std::optional<QVariantMap>& payload);
};
