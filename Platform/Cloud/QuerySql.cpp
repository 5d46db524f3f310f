#include "Platform/Cloud/QuerySql.h"

#include "Platform/Cloud/QueryEvaluator.h"
#include "Platform/Cloud/QueryKey.h"

#include <QHash>

#include <algorithm>

namespace platform::cloud {

QuerySql QuerySql::of(const Query& query) {
    QuerySql sql;
    auto parameter = [&sql](Parameter value) {
        sql.parameters.push_back(std::move(value));
        return QByteArray("?") + QByteArray::number(qsizetype(sql.parameters.size()));
    };
    const QByteArray collection = parameter(query.collection());

    // One joined key row per field; a document without the field has none and drops out, as it should.
    QHash<QString, QByteArray> keys;
    QByteArrayList aliases, conditions{"d.collection = " + collection};
    auto keyOf = [&](const QString& field) {
        auto found = keys.constFind(field);
        if (found != keys.constEnd())
            return *found;
        const QByteArray alias = "k" + QByteArray::number(keys.size());
        aliases << alias;
        conditions << alias + ".collection = " + collection << alias + ".field = " + parameter(field)
                   << alias + ".id = d.id";
        sql.fields << field;
        return *keys.insert(field, alias + ".key");
    };
    // Without statistics the planner may walk an ordering's keys through the whole collection looking for
    // the few that pass an equality filter; the first equality filter's keys lead instead, so a read costs
    // what that filter selects, not what the collection holds.
    const auto equality = std::find_if(query.filters().begin(), query.filters().end(),
                                       [](const auto& f) { return f.op == Query::Operator::Equal; });
    const bool led = equality != query.filters().end();
    if (led)
        keyOf(equality->field);

    for (const auto& filter : query.filters()) {
        const QByteArray key = keyOf(filter.field);
        const QByteArray bound = parameter(QueryKey::of(filter.value));
        switch (filter.op) {
        case Query::Operator::Equal:
            conditions << key + " = " + bound;
            break;
        case Query::Operator::NotEqual:
            conditions << key + " <> " + parameter(QueryKey::of(Value())) << key + " <> " + bound;
            break;
        case Query::Operator::LessThan:
            conditions << key + " >= " + parameter(QueryKey::classStart(filter.value)) << key + " < " + bound;
            break;
        case Query::Operator::LessThanOrEqual:
            conditions << key + " >= " + parameter(QueryKey::classStart(filter.value))
                       << key + " <= " + bound;
            break;
        }
    }

    const std::vector<Query::Ordering> orderings = QueryEvaluator::orderingsOf(query);
    const bool idDescending =
        !orderings.empty() && orderings.back().direction == Query::Direction::Descending;
    QByteArrayList order;
    for (const auto& ordering : orderings)
        order << keyOf(ordering.field) + (ordering.direction == Query::Direction::Descending ? " DESC" : "");
    order << QByteArray(idDescending ? "d.key DESC" : "d.key");

    if (const auto& cursor = query.cursor()) {
        // After the cursor: past it on the first ordering where they differ, or on the identifier when
        // they agree on every one. Built from the identifier outwards.
        QByteArray after = "d.key " + QByteArray(idDescending ? "<" : ">") + " " +
                           parameter(QueryKey::of(Value(cursor->id())));
        for (auto o = orderings.rbegin(); o != orderings.rend(); ++o) {
            const QByteArray key = keyOf(o->field);
            const QByteArray bound = parameter(QueryKey::of(*cursor->value(o->field)));
            const char* past = o->direction == Query::Direction::Descending ? " < " : " > ";
            after = "(" + key + past + bound + " OR (" + key + " = " + bound + " AND " + after + "))";
        }
        conditions << after;
    }

    QByteArray from = led ? "document_keys AS k0 CROSS JOIN document_ids AS d" : "document_ids AS d";
    for (qsizetype i = led ? 1 : 0; i < aliases.size(); ++i)
        from += (led ? " CROSS JOIN document_keys AS " : " JOIN document_keys AS ") + aliases[i];
    sql.text =
        "SELECT d.id FROM " + from + " WHERE " + conditions.join(" AND ") + " ORDER BY " + order.join(", ");
    if (const auto limit = query.limitCount()) {
        sql.text += " LIMIT " + parameter(qint64(*limit));
        sql.limitParameter = int(sql.parameters.size());
    }
    return sql;
}

} // namespace platform::cloud
