#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// JSON values as QVariant: objects QVariantMap, arrays QVariantList, integers qlonglong, other numbers
// double, texts QString, true/false bool, null QVariant::fromValue(nullptr).

// The value of a JSON object or array text; an invalid QVariant when the text is absent, empty or not JSON
// (the last is logged).
QVariant qk_parseJSONObject(const std::optional<QString>& string);
// Compact JSON text of a map or list of JSON values; absent for anything else.
std::optional<QString> qk_parseJSONString(const QVariant& object);

// Print a map or list (or a JSON text of one) to standard output between two rules: pretty-printed, or
// compact with sorted keys. A value that is not JSON is logged as invalid instead.
void logJSONPretty(const QString& text);
void logJSONPretty(const QVariantMap& map);
void logJSONPretty(const QVariantList& list);
void logJSONRaw(const QString& text);
void logJSONRaw(const QVariantMap& map);
void logJSONRaw(const QVariantList& list);
