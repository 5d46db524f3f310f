#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>

// Which in-app content an internal-content link points to. The raw text is what documents and push
// payloads store under "contentType".
class QRVContentType {
public:
    enum Value : int {
        question,
        promotionAd,
        offerArticle,
    };

    constexpr QRVContentType(Value v) : m_value(v) {}

    // Exact, case-sensitive match of a raw text; anything else gives none.
    static std::optional<QRVContentType> fromRawValue(const QString& raw);
    QString rawValue() const;
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVContentType&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVContentType type, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(type.value()), seed);
}

template <> struct std::hash<QRVContentType> {
    size_t operator()(QRVContentType type) const noexcept { return std::hash<int>()(type.value()); }
};
