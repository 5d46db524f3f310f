/*
 * Builds queries as immutable values. Each builder copies the whole query, appends one filter or
 * ordering (or replaces the limit or cursor) and returns the copy, so one base query can be
 * extended along separate chains without either chain seeing the other's additions.
 */
#include "Platform/Cloud/Query.h"

namespace platform::cloud {

Query Query::where(const QString& field, Operator op, Value value) const {
    Query q = *this;
    q.m_filters.push_back({field, op, std::move(value)});
    return q;
}

Query Query::whereEqualTo(const QString& field, Value value) const {
    return where(field, Operator::Equal, std::move(value));
}

Query Query::whereNotEqualTo(const QString& field, Value value) const {
    return where(field, Operator::NotEqual, std::move(value));
}

Query Query::whereLessThan(const QString& field, Value value) const {
    return where(field, Operator::LessThan, std::move(value));
}

Query Query::whereLessThanOrEqualTo(const QString& field, Value value) const {
    return where(field, Operator::LessThanOrEqual, std::move(value));
}

Query Query::orderBy(const QString& field, Direction direction) const {
    Query q = *this;
    q.m_orderings.push_back({field, direction});
    return q;
}

Query Query::limit(int count) const {
    Query q = *this;
    // A later limit or startAfter replaces the earlier value rather than adding to it.
    q.m_limit = count;
    return q;
}

Query Query::startAfter(const DocumentSnapshot& document) const {
    Query q = *this;
    q.m_cursor = document;
    return q;
}

bool Query::hasEqualityFilter(const QString& field, const Value& value) const {
    for (const Filter& f : m_filters) {
        // Only Equal filters count here, so an inequality on the same field does not satisfy
        // either lookup.
        if (f.op == Operator::Equal && f.field == field && f.value == value)
            return true;
    }
    return false;
}

bool Query::hasEqualityFilter(const QString& field) const {
    for (const Filter& f : m_filters) {
        if (f.op == Operator::Equal && f.field == field)
            return true;
    }
    return false;
}

} // namespace platform::cloud
