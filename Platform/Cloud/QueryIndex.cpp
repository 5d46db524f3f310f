/*
 * Decides which declared indexes serve a query. equalityFields and QueryEvaluator::orderingsOf
 * split a query into distinct equality fields and an ordered list of orderings. serves requires
 * the index's leading slots to contain every equality field and the following slots to match the
 * orderings. neededBy builds the index those two parts call for, check accepts a query or names
 * that index, and fieldsOf lists what a collection's indexes mention.
 */
#include "Platform/Cloud/QueryIndex.h"

#include "Platform/Cloud/QueryEvaluator.h"

#include <QSet>

#include <algorithm>

namespace platform::cloud {

namespace {

// The fields the query filters for equality, each once, in the order it names them.
QStringList equalityFields(const Query& query) {
    QStringList fields;
    QSet<QString> named;
    for (const auto& filter : query.filters()) {
        // Repeated equalities on one field, such as a == 1 and a == 2, count once and need one
        // index slot.
        if (filter.op == Query::Operator::Equal && !named.contains(filter.field)) {
            named.insert(filter.field);
            fields << filter.field;
        }
    }
    return fields;
}

} // namespace

bool QueryIndex::serves(const Query& query) const {
    if (query.collection() != collection)
        return false;
    const QStringList equal = equalityFields(query);
    const std::vector<Query::Ordering> orderings = QueryEvaluator::orderingsOf(query);
    // The number of leading index slots the equality fields must fill.
    const size_t leading = size_t(equal.size());
    if (leading + orderings.size() > fields.size())
        return false;
    QStringList first;
    for (size_t i = 0; i < leading; ++i)
        first << fields[i].field;
    // Order among the leading fields does not matter: equalities on b and a are served by an index
    // beginning (a, b).
    for (const QString& field : equal) {
        if (!first.contains(field))
            return false;
    }
    // Orderings must match slot by slot after the leading ones, direction included; extra trailing
    // index fields are ignored.
    for (size_t i = 0; i < orderings.size(); ++i) {
        const Query::Ordering& declared = fields[leading + i];
        if (declared.field != orderings[i].field || declared.direction != orderings[i].direction)
            return false;
    }
    return true;
}

QueryIndex QueryIndex::neededBy(const Query& query) {
    QueryIndex index{query.collection(), {}};
    for (const QString& field : equalityFields(query))
        index.fields.push_back({field, Query::Direction::Ascending});
    for (const Query::Ordering& ordering : QueryEvaluator::orderingsOf(query))
        index.fields.push_back(ordering);
    return index;
}

std::optional<CloudError> QueryIndex::check(const std::vector<QueryIndex>& declared, const Query& query) {
    const QueryIndex needed = neededBy(query);
    // A query with no equality filters, no inequality and no orderings needs no index.
    if (needed.fields.empty())
        return std::nullopt;
    // No index serves a query of more fields than it has: such a query (a guest's, of thousands of filters)
    // is refused before it is matched against each index.
    size_t largest = 0;
    for (const QueryIndex& index : declared) {
        if (index.collection == query.collection())
            largest = std::max(largest, index.fields.size());
    }
    // When the needed fields outnumber every same-collection index, serves would reject each one,
    // so the scan is skipped.
    if (needed.fields.size() <= largest) {
        for (const QueryIndex& index : declared) {
            if (index.serves(query))
                return std::nullopt;
        }
    }
    // Example: equality on author with date descending in posts gives "The query requires an
    // index: posts (author, date desc)."
    QStringList fields;
    for (const Query::Ordering& field : needed.fields)
        fields << field.field +
                      (field.direction == Query::Direction::Descending ? QStringLiteral(" desc") : QString());
    return CloudError(CloudError::Code::FailedPrecondition,
                      QStringLiteral("The query requires an index: %1 (%2).")
                          .arg(query.collection(), fields.join(QStringLiteral(", "))));
}

QStringList QueryIndex::fieldsOf(const std::vector<QueryIndex>& declared, const QString& collection) {
    QStringList fields;
    for (const QueryIndex& index : declared) {
        if (index.collection != collection)
            continue;
        // Each field is kept once, in first-seen order across the indexes; directions are dropped.
        for (const Query::Ordering& field : index.fields) {
            if (!fields.contains(field.field))
                fields << field.field;
        }
    }
    return fields;
}

} // namespace platform::cloud
