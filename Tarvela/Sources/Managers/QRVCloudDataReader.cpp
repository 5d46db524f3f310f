/*
 * Holds the lookups shared by the typed readers. value finds a key; each reader then asks the
 * stored value for one type and assigns only when it gets one. readURL alone can empty a field,
 * when its text fails url().
 */
#include "Managers/QRVCloudDataReader.h"

const platform::cloud::Value* QRVCloudDataReader::value(const Fields& data, const QString& key) {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
}

// None both for a missing key and for a stored value that is not a whole number.
std::optional<qint64> QRVCloudDataReader::integer(const Fields& data, const QString& key) {
    const auto* stored = value(data, key);
    return stored ? stored->integer() : std::nullopt;
}

// Example: "photos/a.jpg" parses as relative and gives none; empty text is refused before the
// parse result is looked at.
std::optional<QUrl> QRVCloudDataReader::url(const QString& text) {
    const QUrl parsed(text, QUrl::StrictMode);
    if (text.isEmpty() || !parsed.isValid() || parsed.isRelative())
        return std::nullopt;
    return parsed;
}

void QRVCloudDataReader::readText(const Fields& data, const QString& key, std::optional<QString>& field) {
    if (const auto* stored = value(data, key))
        if (auto text = stored->text())
            field = std::move(*text);
}

void QRVCloudDataReader::readInt(const Fields& data, const QString& key, std::optional<qint64>& field) {
    if (const auto number = integer(data, key))
        field = *number;
}

void QRVCloudDataReader::readDouble(const Fields& data, const QString& key, std::optional<double>& field) {
    if (const auto* stored = value(data, key))
        if (const auto number = stored->doubleValue())
            field = *number;
}

void QRVCloudDataReader::readBool(const Fields& data, const QString& key, std::optional<bool>& field) {
    if (const auto* stored = value(data, key))
        if (const auto flag = stored->boolean())
            field = *flag;
}

void QRVCloudDataReader::readMap(const Fields& data, const QString& key, std::optional<Fields>& field) {
    if (const auto* stored = value(data, key))
        if (const Fields* map = stored->map())
            field = *map;
}

void QRVCloudDataReader::readDate(const Fields& data, const QString& key, std::optional<QDateTime>& field) {
    if (const auto* stored = value(data, key))
        if (const auto timestamp = stored->timestamp())
            field = timestamp->toDateTime();
}

void QRVCloudDataReader::readURL(const Fields& data, const QString& key, std::optional<QUrl>& field) {
    if (const auto* stored = value(data, key))
        if (const auto text = stored->text())
            field = url(*text);
}

// The scheme is compared in lower case, so "HTTPS" passes and "file" does not.
bool QRVCloudDataReader::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
