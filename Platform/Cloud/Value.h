#pragma once

#include "Platform/Cloud/Timestamp.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace platform::cloud {

class Value;
// A document's data, and the value of a map field: field name to value.
using Fields = std::map<QString, Value>;

// One typed field value of the document database. A whole number stays a whole number and a
// floating-point number stays one: readers can tell 1 from 1.0, and a missing field from a wrong type.
class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, Timestamp, Text, Map, ServerTimestamp };

    Value() = default; // null
    Value(bool value);
    Value(int value);
    Value(qint64 value);
    Value(double value);
    Value(const char* value);
    Value(QString value);
    Value(Timestamp value);
    Value(Fields value);
    // The marker that the service replaces with its own clock when the document is written.
    static Value serverTimestamp();

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    // Each answers a value only when the field holds exactly that type.
    std::optional<bool> boolean() const;
    std::optional<qint64> integer() const;
    std::optional<double> doubleValue() const;
    std::optional<Timestamp> timestamp() const;
    std::optional<QString> text() const;
    const Fields* map() const;

    // The database's order across types (null, booleans, numbers, timestamps, texts, maps); numbers
    // compare by value whatever their type. Negative, zero or positive.
    static int compare(const Value& a, const Value& b);
    // Whether two values belong to the same type class (numbers count as one), as range filters need.
    static bool sameTypeClass(const Value& a, const Value& b);

    // Same type and same value: 1 and 1.0 differ.
    bool operator==(const Value& other) const;

private:
    struct ServerTimestampMarker {
        bool operator==(const ServerTimestampMarker&) const = default;
    };
    std::variant<std::monostate, bool, qint64, double, Timestamp, QString, std::shared_ptr<const Fields>,
                 ServerTimestampMarker>
        m_value;
};

} // namespace platform::cloud
