#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>

// Where a content screen was opened from; it travels in the presenting configuration. The raw texts keep the
// spellings the other writers of these values use ("Acticle").
class QRVSceneSource {
public:
    enum Value : int {
        tarvelaTopHeadBanner,
        offerArticleInContent,
        offerArticleFooterAction,
        notificationListing,
        notificationPush,
    };

    constexpr QRVSceneSource(Value v) : m_value(v) {}

    // Exact, case-sensitive match of a raw text; anything else gives none.
    static std::optional<QRVSceneSource> fromRawValue(const QString& raw);
    QString rawValue() const;
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVSceneSource&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVSceneSource source, size_t seed = 0) noexcept {
    return qHash(source.rawValue(), seed);
}

template <> struct std::hash<QRVSceneSource> {
    size_t operator()(QRVSceneSource source) const noexcept { return qHash(source.rawValue()); }
};
