/*
 * Builds Predicate values through static factories. Each factory sets the kind and fills only the
 * members that kind reads, leaving the rest at their defaults. The integer and string list
 * overloads wrap each element in a Value and hand the list to the vector form.
 */
#include "Platform/ObjectStore/Predicate.h"

namespace platform::store {

Predicate Predicate::compare(const QString& field, Op op, Value value) {
    Predicate p;
    p.m_kind = Kind::Compare;
    p.m_op = op;
    p.m_field = field;
    p.m_value = std::move(value);
    return p;
}

Predicate Predicate::in(const QString& field, std::vector<Value> values) {
    Predicate p;
    p.m_kind = Kind::In;
    p.m_field = field;
    p.m_values = std::move(values);
    return p;
}

Predicate Predicate::in(const QString& field, const IntList& values) {
    std::vector<Value> list;
    // Reserves the exact size so that appending each element never reallocates.
    list.reserve(size_t(values.size()));
    for (qint64 v : values)
        list.emplace_back(v);
    return in(field, std::move(list));
}

Predicate Predicate::in(const QString& field, const QList<QString>& values) {
    std::vector<Value> list;
    list.reserve(size_t(values.size()));
    for (const QString& v : values)
        list.emplace_back(v);
    return in(field, std::move(list));
}

Predicate Predicate::allOf(std::vector<Predicate> parts) {
    Predicate p;
    p.m_kind = Kind::And;
    p.m_parts = std::move(parts);
    return p;
}

Predicate Predicate::anyOf(std::vector<Predicate> parts) {
    Predicate p;
    p.m_kind = Kind::Or;
    p.m_parts = std::move(parts);
    return p;
}

Predicate Predicate::negate(Predicate part) {
    Predicate p;
    p.m_kind = Kind::Not;
    // The single operand is stored as the only element of the parts list.
    p.m_parts.push_back(std::move(part));
    return p;
}

} // namespace platform::store
