/*
 * Holds one typed field value in a variant whose alternative order matches the Type enum. The
 * constructors and accessors map between C++ types and those alternatives. compare orders any two
 * values: a fast path handles same-type integers, timestamps and non-NaN doubles, and every other
 * pair goes by type rank and then by a comparison within the rank. Maps are shared and immutable,
 * so equality compares their contents.
 */
#include "Platform/Cloud/Value.h"

#include <cmath>

namespace platform::cloud {

Value::Value(bool value) : m_value(value) {}
// An int is widened, so Value(1) has the type Integer and never Double.
Value::Value(int value) : m_value(qint64(value)) {}
Value::Value(qint64 value) : m_value(value) {}
Value::Value(double value) : m_value(value) {}
// Without this overload a string literal would convert to bool, a standard conversion, before it
// would reach QString.
Value::Value(const char* value) : m_value(QString::fromUtf8(value)) {}
Value::Value(QString value) : m_value(std::move(value)) {}
Value::Value(Timestamp value) : m_value(value) {}
// The map is held through a shared pointer to const, so copies of a Value share one map that
// nobody can change.
Value::Value(Fields value) : m_value(std::make_shared<const Fields>(std::move(value))) {}

Value Value::serverTimestamp() {
    Value v;
    v.m_value = ServerTimestampMarker{};
    return v;
}

Value::Type Value::type() const {
    // This cast relies on the enum listing its types in the same order as the variant's
    // alternatives. Reordering either one makes type() report the wrong type.
    return Type(m_value.index());
}

std::optional<bool> Value::boolean() const {
    if (auto* v = std::get_if<bool>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<qint64> Value::integer() const {
    if (auto* v = std::get_if<qint64>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<double> Value::doubleValue() const {
    if (auto* v = std::get_if<double>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<Timestamp> Value::timestamp() const {
    if (auto* v = std::get_if<Timestamp>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<QString> Value::text() const {
    if (auto* v = std::get_if<QString>(&m_value))
        return *v;
    return std::nullopt;
}

const Fields* Value::map() const {
    if (auto* v = std::get_if<std::shared_ptr<const Fields>>(&m_value))
        return v->get();
    return nullptr;
}

namespace {

// Rank of each type in the database's cross-type order; integers and doubles share one.
int typeRank(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Boolean:
        return 1;
    case Value::Type::Integer:
    case Value::Type::Double:
        return 2;
    case Value::Type::Timestamp:
    case Value::Type::ServerTimestamp:
        return 3;
    case Value::Type::Text:
        return 4;
    case Value::Type::Map:
        return 5;
    }
    // This line is reached only by a Type value outside the enum.
    return 6;
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN sorts before every other number; an integer and a double compare exactly (long double holds any
// 64-bit integer).
int compareNumbers(const Value& a, const Value& b) {
    if (a.integer() && b.integer())
        return threeWay(*a.integer(), *b.integer());
    // At least one side is a double here. For example, integer 3 against double 2.5 gives x = 3
    // and y = 2.5, so the answer is 1.
    const long double x = a.integer() ? (long double)*a.integer() : (long double)*a.doubleValue();
    const long double y = b.integer() ? (long double)*b.integer() : (long double)*b.doubleValue();
    const bool xNaN = std::isnan(x), yNaN = std::isnan(y);
    if (xNaN || yNaN)
        return xNaN && yNaN ? 0 : (xNaN ? -1 : 1);
    return threeWay(x, y);
}

// Both maps iterate in key order. Entries are compared pair by pair, key first and then value, and
// the first difference decides. When one map runs out first it is the smaller, so {a:1} against
// {a:1,b:2} answers -1.
int compareMaps(const Fields& a, const Fields& b) {
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
        if (int c = threeWay(i->first, j->first))
            return c;
        if (int c = Value::compare(i->second, j->second))
            return c;
    }
    return i == a.end() ? (j == b.end() ? 0 : -1) : 1;
}

} // namespace

int Value::compare(const Value& a, const Value& b) {
    // The common case of queries first: two values of one type.
    if (a.m_value.index() == b.m_value.index()) {
        if (auto* x = std::get_if<qint64>(&a.m_value))
            return threeWay(*x, std::get<qint64>(b.m_value));
        if (auto* x = std::get_if<Timestamp>(&a.m_value))
            return threeWay(*x, std::get<Timestamp>(b.m_value));
        // Orderings by a score or an average; NaN takes the long way.
        if (auto* x = std::get_if<double>(&a.m_value)) {
            const double y = std::get<double>(b.m_value);
            if (!std::isnan(*x) && !std::isnan(y))
                return threeWay(*x, y);
        }
    }
    const Type ta = a.type(), tb = b.type();
    // Values of different ranks are ordered by rank alone, so true against 0 gives 1 < 2 and
    // answers -1.
    if (int c = threeWay(typeRank(ta), typeRank(tb)))
        return c;
    switch (ta) {
    case Type::Null:
    // Only a value of the same rank reaches this point, so a null is only ever compared with
    // another null.
    case Type::ServerTimestamp:
        return 0;
    case Type::Boolean:
        // false sorts before true.
        return threeWay(*a.boolean(), *b.boolean());
    case Type::Integer:
    case Type::Double:
        return compareNumbers(a, b);
    case Type::Timestamp:
        // A resolved timestamp sorts before a server-timestamp marker that is still pending.
        if (tb == Type::ServerTimestamp)
            return -1;
        return threeWay(*a.timestamp(), *b.timestamp());
    case Type::Text:
        // QString::compare may answer any negative or positive number, not only -1 or 1.
        return std::get<QString>(a.m_value).compare(std::get<QString>(b.m_value));
    case Type::Map:
        return compareMaps(*a.map(), *b.map());
    }
    return 0;
}

bool Value::sameTypeClass(const Value& a, const Value& b) {
    // An integer and a double share a class, and so do a timestamp and a server-timestamp marker.
    return typeRank(a.type()) == typeRank(b.type());
}

bool Value::operator==(const Value& other) const {
    // Different alternatives are never equal, so Value(1) differs from Value(1.0).
    if (m_value.index() != other.m_value.index())
        return false;
    // The variant's own equality would compare the shared pointers, so maps are compared by their
    // contents instead.
    if (const Fields* mine = map())
        return *mine == *other.map();
    return m_value == other.m_value;
}

} // namespace platform::cloud
