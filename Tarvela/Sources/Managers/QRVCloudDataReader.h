#pragma once

#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// How every cloud record reads its document's data map. A key is taken only when it is present and holds the
// expected type; a missing key or a value of another type leaves the field as it was. Records call these
// from their parse operations, one line per field.
class QRVCloudDataReader {
public:
    using Fields = platform::cloud::Fields;

    static void readText(const Fields& data, const QString& key, std::optional<QString>& field);
    // Whole numbers only: 1.0 is not read as 1.
    static void readInt(const Fields& data, const QString& key, std::optional<qint64>& field);
    // Floating-point numbers only: 4 is not read as 4.0.
    static void readDouble(const Fields& data, const QString& key, std::optional<double>& field);
    static void readBool(const Fields& data, const QString& key, std::optional<bool>& field);
    static void readMap(const Fields& data, const QString& key, std::optional<Fields>& field);
    // A database timestamp becomes the date it holds.
    static void readDate(const Fields& data, const QString& key, std::optional<QDateTime>& field);
    // A link is stored as text: text that parses as an address sets the field, other text empties it, a value
    // of another type leaves it.
    static void readURL(const Fields& data, const QString& key, std::optional<QUrl>& field);
    // An enumeration stored as its raw whole number: taken only when the raw value is one of its cases.
    template <typename Enum>
    static void readEnum(const Fields& data, const QString& key, std::optional<Enum>& field) {
        if (const auto raw = integer(data, key))
            if (const auto value = Enum::fromRawValue(*raw))
                field = *value;
    }

    static const platform::cloud::Value* value(const Fields& data, const QString& key);
    static std::optional<qint64> integer(const Fields& data, const QString& key);
    // An absolute address (with a scheme) that parses strictly; none for anything else.
    static std::optional<QUrl> url(const QString& text);
    // Whether a record's picture address may be loaded: only web addresses, never the device's own files.
    static bool isWebAddress(const QUrl& url);
};
