#pragma once

#include "Platform/Cloud/Value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::cloud {

// The documents of one collection held in memory. Top-level fields are also kept in columns, one value
// per document side by side, so that a query scans a field through contiguous memory instead of
// looking it up by name in every document.
class CollectionCache {
public:
    bool isLoaded() const { return m_loaded; }
    // Empties the cache and marks it loaded; put() then fills it.
    void reset();
    void unload();

    void put(const QString& id, std::shared_ptr<const Fields> data);
    void remove(const QString& id);

    int rowCount() const { return int(m_ids.size()); }
    const QString& id(int row) const { return m_ids[size_t(row)]; }
    const std::shared_ptr<const Fields>& data(int row) const { return m_data[size_t(row)]; }
    std::optional<int> findRow(const QString& id) const;

    // The column of a field, absent when no document of the collection has it.
    std::optional<int> column(const QString& field) const;
    // A document's value in a column; null when the document lacks the field.
    const Value* cell(int column, int row) const {
        const Column& c = m_columns[size_t(column)];
        return c.present[size_t(row)] ? &c.values[size_t(row)] : nullptr;
    }

private:
    struct Column {
        std::vector<Value> values;
        std::vector<unsigned char> present;
    };
    void setCells(size_t row, const Fields& data);

    bool m_loaded = false;
    QHash<QString, int> m_columnByField;
    std::vector<Column> m_columns;
    QHash<QString, size_t> m_rowByID;
    std::vector<QString> m_ids;
    std::vector<std::shared_ptr<const Fields>> m_data;
};

} // namespace platform::cloud
