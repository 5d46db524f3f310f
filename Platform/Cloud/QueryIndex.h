#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/Query.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::cloud {

// An index a deployment declares for its document database: a collection and fields in order, each with
// its direction. The database answers only the queries its declared indexes serve, as the hosted one does,
// and keys only the fields they name. An index serves a query when the query's equality filters name its
// first fields (in any order) and the query's orderings (an inequality filter orders by its field) are the
// fields after them, in order and direction; fields after those may follow unused. A query with neither
// filters nor orderings reads its collection in identifier order and needs no index.
struct QueryIndex {
    QString collection;
    std::vector<Query::Ordering> fields;

    bool serves(const Query& query) const;

    // The index a valid query needs: its equality fields (ascending), then its orderings.
    static QueryIndex neededBy(const Query& query);
    // "needs an index" (FailedPrecondition) for a query no declared index serves, naming the one it needs.
    static std::optional<CloudError> check(const std::vector<QueryIndex>& declared, const Query& query);
    // Every field the indexes of the collection name, each once.
    static QStringList fieldsOf(const std::vector<QueryIndex>& declared, const QString& collection);
};

} // namespace platform::cloud
