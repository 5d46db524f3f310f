#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/CollectionCache.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"

#include <optional>
#include <vector>

namespace platform::cloud {

// Runs a query over a collection held in memory, with the hosted database's rules (see Query).
class QueryEvaluator {
public:
    // The error of a query the database would refuse (inequalities on two fields, a first ordering on
    // another field than the inequality, a limit below 1, a cursor lacking an ordered field).
    static std::optional<CloudError> validate(const Query& query);
    // At most this many filters and orderings together: far more than a reader needs, and a statement the
    // store's SQL engine still takes (it refuses a thousand repeats of one filter as too deep).
    static constexpr int kMaxClauses = 100;
    // The error of a query over that bound. Told once a declared index serves the query: one of many fields
    // needs an index first.
    static std::optional<CloudError> checkClauses(const Query& query);
    // The orderings that decide the result's order: the query's own, or its inequality field ascending;
    // ties then go by identifier in the direction of the last one.
    static std::vector<Query::Ordering> orderingsOf(const Query& query);
    static std::optional<CloudError> run(const Query& query, const CollectionCache& collection,
                                         std::vector<DocumentSnapshot>& results);
};

} // namespace platform::cloud
