#pragma once

#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::cloud {

// Where a one-shot read may be answered from. Default answers from the client's cache when the service
// cannot be reached; Server never does.
enum class Source { Default, Server };

// A read of one collection: filters, orderings, a limit and a cursor, with the hosted database's meaning:
// - a filter or an ordering on a field leaves out the documents that lack it (and not-equal leaves out null);
// - inequality filters (not-equal, less-than, at-most) must all name one field, and when there are
//   orderings the first must be on that field; without orderings the results are ordered by it;
// - ties are broken by document identifier, in the direction of the last ordering, so pages never skip
//   nor repeat a document.
// Builders answer a new query and leave this one as it was.
class Query {
public:
    enum class Operator { Equal, NotEqual, LessThan, LessThanOrEqual };
    enum class Direction { Ascending, Descending };
    struct Filter {
        QString field;
        Operator op;
        Value value;
    };
    struct Ordering {
        QString field;
        Direction direction;
    };

    explicit Query(QString collection) : m_collection(std::move(collection)) {}

    [[nodiscard]] Query whereEqualTo(const QString& field, Value value) const;
    [[nodiscard]] Query whereNotEqualTo(const QString& field, Value value) const;
    [[nodiscard]] Query whereLessThan(const QString& field, Value value) const;
    [[nodiscard]] Query whereLessThanOrEqualTo(const QString& field, Value value) const;
    [[nodiscard]] Query orderBy(const QString& field, Direction direction = Direction::Ascending) const;
    [[nodiscard]] Query limit(int count) const;
    // Starts strictly after the given document in this query's order.
    [[nodiscard]] Query startAfter(const DocumentSnapshot& document) const;

    const QString& collection() const { return m_collection; }
    const std::vector<Filter>& filters() const { return m_filters; }
    const std::vector<Ordering>& orderings() const { return m_orderings; }
    std::optional<int> limitCount() const { return m_limit; }
    const std::optional<DocumentSnapshot>& cursor() const { return m_cursor; }

    // Whether the query has an equality filter on the field with exactly this value (1 and 1.0 differ).
    bool hasEqualityFilter(const QString& field, const Value& value) const;
    bool hasEqualityFilter(const QString& field) const;

private:
    [[nodiscard]] Query where(const QString& field, Operator op, Value value) const;

    QString m_collection;
    std::vector<Filter> m_filters;
    std::vector<Ordering> m_orderings;
    std::optional<int> m_limit;
    std::optional<DocumentSnapshot> m_cursor;
};

} // namespace platform::cloud
