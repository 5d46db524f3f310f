#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>

// What tapping a promotion, an offer or a notification does. The raw text is what documents and push
// payloads store under "actionType".
class QRVActionType {
public:
    enum Value : int {
        internalContent,
        // Stored as "QRV_ExternalBrowserRUL": the misspelling is what every writer uses.
        externalBrowserURL,
        guidingOnThi3Buoc,
        advertisingContact,
    };

    constexpr QRVActionType(Value v) : m_value(v) {}

    // Exact, case-sensitive match of a raw text; anything else gives none.
    static std::optional<QRVActionType> fromRawValue(const QString& raw);
    QString rawValue() const;
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVActionType&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVActionType type, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(type.value()), seed);
}

template <> struct std::hash<QRVActionType> {
    size_t operator()(QRVActionType type) const noexcept { return std::hash<int>()(type.value()); }
};
