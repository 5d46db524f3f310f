/*
 * Runs a Query against a collection held in memory. run validates the query, works out the
 * effective orderings and resolves each named field to a cache column. It then scans every row,
 * keeping those that pass all filters, hold every ordered field and fall strictly after the
 * cursor. Each kept row's ordered values go into one flat vector, and a permutation of kept
 * positions is sorted (only partly when a limit cuts it) by KeyOrder, which compares values and
 * then identifiers. checkClauses is not called by run; callers apply it separately.
 */
#include "Platform/Cloud/QueryEvaluator.h"

#include <algorithm>

namespace platform::cloud {

namespace {

using Operator = Query::Operator;
using Direction = Query::Direction;

// Every operator but Equal counts as an inequality, so not-equal also fixes the field that must
// lead the orderings.
bool isInequality(Operator op) {
    return op != Operator::Equal;
}

// Returns the first inequality's field; validate ensures any others name the same field, so the
// first one is enough for a valid query.
std::optional<QString> inequalityField(const Query& query) {
    for (const auto& f : query.filters()) {
        if (isInequality(f.op))
            return f.field;
    }
    return std::nullopt;
}

// A missing cell never matches, so every filter, not-equal included, drops documents lacking the
// field. Comparisons hold only within one type class: a Text cell fails LessThan 5, yet passes
// NotEqual 5 because it is non-null.
bool matches(const Value* cell, const Query::Filter& filter) {
    if (!cell)
        return false;
    switch (filter.op) {
    case Operator::Equal:
        return Value::sameTypeClass(*cell, filter.value) && Value::compare(*cell, filter.value) == 0;
    case Operator::NotEqual:
        return !cell->isNull() &&
               !(Value::sameTypeClass(*cell, filter.value) && Value::compare(*cell, filter.value) == 0);
    case Operator::LessThan:
        return Value::sameTypeClass(*cell, filter.value) && Value::compare(*cell, filter.value) < 0;
    case Operator::LessThanOrEqual:
        return Value::sameTypeClass(*cell, filter.value) && Value::compare(*cell, filter.value) <= 0;
    }
    return false;
}

// A document's place in the order: its ordered values, then its identifier.
struct Key {
    // Points into a run of exactly one pointer per ordering inside a vector owned elsewhere.
    const Value* const* values; // one per ordering
    const QString* id;
};

struct KeyOrder {
    const std::vector<Query::Ordering>& orderings;
    bool idDescending;

    // Each ordering's direction negates its own comparison; for example, descending with a=3 and
    // b=5 turns the negative result positive, so a sorts after b. Only when every ordered value
    // ties does the identifier decide.
    int compare(const Key& a, const Key& b) const {
        for (size_t i = 0; i < orderings.size(); ++i) {
            if (int c = Value::compare(*a.values[i], *b.values[i]))
                return orderings[i].direction == Direction::Ascending ? c : -c;
        }
        const int c = a.id->compare(*b.id);
        return idDescending ? -c : c;
    }
};

} // namespace

// Example: a filter age < 30 with no orderings yields [age ascending]; with only equality filters
// the list is empty and the order is by identifier alone.
std::vector<Query::Ordering> QueryEvaluator::orderingsOf(const Query& query) {
    if (!query.orderings().empty())
        return query.orderings();
    if (auto field = inequalityField(query))
        return {{*field, Direction::Ascending}};
    return {};
}

// Checks run in a fixed order and only the first problem found is reported.
std::optional<CloudError> QueryEvaluator::validate(const Query& query) {
    std::optional<QString> field;
    for (const auto& f : query.filters()) {
        if (!isInequality(f.op))
            continue;
        if (field && *field != f.field)
            return CloudError::invalidArgument(
                QStringLiteral("Invalid query. All inequality filters must be on the same field."));
        field = f.field;
    }
    // Only explicit orderings are checked; the implicit one comes from the inequality field and
    // matches by construction.
    if (field && !query.orderings().empty() && query.orderings().front().field != *field)
        return CloudError::invalidArgument(
            QStringLiteral("Invalid query. You have an inequality filter on field '%1' and so you must also "
                           "use '%1' as your first ordering.")
                .arg(*field));
    if (query.limitCount() && *query.limitCount() < 1)
        return CloudError::invalidArgument(QStringLiteral("Invalid query. The limit must be positive."));
    if (const auto& cursor = query.cursor()) {
        if (!cursor->exists())
            return CloudError::invalidArgument(
                QStringLiteral("Invalid query. You are trying to start a query after a document that does "
                               "not exist."));
        // Uses orderingsOf, so an implicit inequality ordering also requires the cursor to hold
        // that field, which keeps the cursor values run dereferences non-null.
        for (const auto& ordering : orderingsOf(query)) {
            if (!cursor->value(ordering.field))
                return CloudError::invalidArgument(
                    QStringLiteral("Invalid query. You are trying to start a query after a document for "
                                   "which the field '%1' (used as the ordering) does not exist.")
                        .arg(ordering.field));
        }
    }
    return std::nullopt;
}

std::optional<CloudError> QueryEvaluator::checkClauses(const Query& query) {
    // Example: 60 filters plus 40 orderings is exactly 100 and passes; one more fails.
    if (query.filters().size() + query.orderings().size() <= size_t(kMaxClauses))
        return std::nullopt;
    return CloudError::invalidArgument(
        QStringLiteral("Invalid query. A query may have at most %1 filters and orderings together.")
            .arg(kMaxClauses));
}

std::optional<CloudError> QueryEvaluator::run(const Query& query, const CollectionCache& collection,
                                              std::vector<DocumentSnapshot>& results) {
    // Cleared first, so results come back empty on an error or an unknown field.
    results.clear();
    if (auto error = validate(query))
        return error;
    const std::vector<Query::Ordering> orderings = orderingsOf(query);
    const size_t orderCount = orderings.size();

    // Resolve every named field to its column once; a field no document has matches nothing.
    std::vector<int> filterColumns, orderColumns;
    for (const auto& f : query.filters()) {
        auto column = collection.column(f.field);
        // An unknown field is not an error: success with no results.
        if (!column)
            return std::nullopt;
        filterColumns.push_back(*column);
    }
    for (const auto& o : orderings) {
        auto column = collection.column(o.field);
        if (!column)
            return std::nullopt;
        orderColumns.push_back(*column);
    }

    // Ties follow the last ordering's direction; with no orderings identifiers ascend.
    const KeyOrder order{orderings, orderCount > 0 && orderings.back().direction == Direction::Descending};
    std::vector<const Value*> cursorValues;
    std::optional<Key> cursorKey;
    if (const auto& cursor = query.cursor()) {
        for (const auto& o : orderings)
            cursorValues.push_back(cursor->value(o.field));
        // cursorValues is completely filled before data() is taken, and it must not grow
        // afterwards while cursorKey points into it.
        cursorKey = Key{cursorValues.data(), &cursor->id()};
    }

    // Candidates keep their ordered values side by side, so sorting reads no document twice.
    std::vector<const Value*> values;
    std::vector<int> rows;
    const auto& filters = query.filters();
    const int rowCount = collection.rowCount();
    for (int row = 0; row < rowCount; ++row) {
        bool keep = true;
        for (size_t i = 0; keep && i < filters.size(); ++i)
            keep = matches(collection.cell(filterColumns[i], row), filters[i]);
        if (!keep)
            continue;
        // Ordered values are pushed before the row is known to survive; start marks where they
        // begin, so a rejected row's values are cut off by resize and each kept row owns exactly
        // orderCount slots.
        const size_t start = values.size();
        for (size_t i = 0; keep && i < orderCount; ++i) {
            const Value* v = collection.cell(orderColumns[i], row);
            keep = v != nullptr;
            values.push_back(v);
        }
        // Comparing <= 0 drops the cursor document itself and every row before it.
        if (keep && cursorKey &&
            order.compare(Key{values.data() + start, &collection.id(row)}, *cursorKey) <= 0)
            keep = false;
        if (!keep) {
            values.resize(start);
            continue;
        }
        rows.push_back(row);
    }

    // Sorting positions instead of moving values keeps each candidate's slot at i * orderCount
    // valid.
    std::vector<size_t> positions(rows.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    auto keyOf = [&](size_t i) { return Key{values.data() + i * orderCount, &collection.id(rows[i])}; };
    auto before = [&](size_t a, size_t b) { return order.compare(keyOf(a), keyOf(b)) < 0; };
    size_t count = positions.size();
    // Example: with limit 10 over 1000 candidates, only the first 10 positions are put in order;
    // the rest are never read.
    if (query.limitCount() && size_t(*query.limitCount()) < count) {
        count = size_t(*query.limitCount());
        std::partial_sort(positions.begin(), positions.begin() + qsizetype(count), positions.end(), before);
    } else {
        std::sort(positions.begin(), positions.end(), before);
    }

    results.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const int row = rows[positions[i]];
        results.emplace_back(query.collection(), collection.id(row), collection.data(row));
    }
    return std::nullopt;
}

} // namespace platform::cloud
