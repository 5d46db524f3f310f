#pragma once

#include "Platform/ObjectStore/Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::store {

// A condition on the objects of one class, turned into SQL with every value bound as a parameter.
// An AND of no condition matches every object; an OR of no condition matches none.
class Predicate {
public:
    enum class Kind { Compare, In, And, Or, Not };
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    static Predicate equal(const QString& field, Value value) { return compare(field, Op::Equal, std::move(value)); }
    static Predicate notEqual(const QString& field, Value value) {
        return compare(field, Op::NotEqual, std::move(value));
    }
    static Predicate compare(const QString& field, Op op, Value value);
    // field IN list; an empty list matches nothing.
    static Predicate in(const QString& field, std::vector<Value> values);
    static Predicate in(const QString& field, const IntList& values);
    static Predicate in(const QString& field, const QList<QString>& values);
    static Predicate allOf(std::vector<Predicate> parts);
    static Predicate anyOf(std::vector<Predicate> parts);
    static Predicate negate(Predicate part);

    Kind kind() const { return m_kind; }
    Op op() const { return m_op; }
    const QString& field() const { return m_field; }
    const Value& value() const { return m_value; }
    const std::vector<Value>& values() const { return m_values; }
    const std::vector<Predicate>& parts() const { return m_parts; }

private:
    Kind m_kind = Kind::And;
    Op m_op = Op::Equal;
    QString m_field;
    Value m_value;
    std::vector<Value> m_values;
    std::vector<Predicate> m_parts;
};

} // namespace platform::store
