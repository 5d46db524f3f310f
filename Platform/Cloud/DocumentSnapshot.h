#pragma once

#include "Platform/Cloud/Value.h"

#include <QString>

#include <memory>

namespace platform::cloud {

// A document as one read saw it. It also serves as a paging cursor: a query can start after it, using
// the values it held when it was read.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    // No data: the document did not exist.
    DocumentSnapshot(QString collection, QString id, std::shared_ptr<const Fields> data);

    const QString& collection() const { return m_collection; }
    const QString& id() const { return m_id; }
    bool exists() const { return bool(m_data); }
    // The document's fields; empty when it does not exist.
    const Fields& data() const;
    // One field, or null when the document lacks it.
    const Value* value(const QString& field) const;

private:
    QString m_collection;
    QString m_id;
    std::shared_ptr<const Fields> m_data;
};

} // namespace platform::cloud
