#pragma once

#include "Platform/Cloud/Query.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace platform::cloud {

// A valid query as one SQL statement over the store's key tables: the identifiers of the documents it
// answers, in its order, after its cursor, at most its limit. Every value is a bound parameter.
struct QuerySql {
    using Parameter = std::variant<QString, QByteArray, qint64>;

    QByteArray text;
    std::vector<Parameter> parameters; // ?1, ?2 ... in this order
    QStringList fields;                // the fields it filters or orders by, each once
    int limitParameter = 0;            // the number of the LIMIT's parameter; 0 without a limit

    static QuerySql of(const Query& query);
};

} // namespace platform::cloud
