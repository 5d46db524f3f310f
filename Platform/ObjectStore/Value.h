#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace platform::store {

// One stored value. Absent (std::monostate) stands for an optional field without a value.
// Dates are stored as milliseconds since the epoch (qint64) in fields of type Date.
using IntList = QList<qint64>;
using Value = std::variant<std::monostate, qint64, double, bool, QString, QByteArray, IntList>;

inline bool isAbsent(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Typed reads that answer the fallback when the value holds another type.
qint64 toInt(const Value& v, qint64 fallback = 0);
double toDouble(const Value& v, double fallback = 0.0);
bool toBool(const Value& v, bool fallback = false);
QString toText(const Value& v);
std::optional<QString> toOptionalText(const Value& v);
std::optional<QByteArray> toOptionalBytes(const Value& v);
IntList toIntList(const Value& v);

} // namespace platform::store
