/*
 * Keeps one collection's documents in parallel arrays indexed by row: m_ids, m_data and, for each
 * top-level field, a column of values with a presence flag. m_rowByID and m_columnByField map
 * identifiers and field names to those indices. Every vector has exactly one entry per row at all
 * times, so put and remove grow and shrink all of them together.
 */
#include "Platform/Cloud/CollectionCache.h"

namespace platform::cloud {

void CollectionCache::reset() {
    m_columnByField.clear();
    m_columns.clear();
    m_rowByID.clear();
    m_ids.clear();
    m_data.clear();
    m_loaded = true;
}

void CollectionCache::unload() {
    reset();
    m_loaded = false;
}

void CollectionCache::setCells(size_t row, const Fields& data) {
    for (auto& column : m_columns) {
        // The whole row is cleared first, so a field the replaced document had and the new one
        // lacks reads as absent.
        column.present[row] = 0;
        column.values[row] = Value();
    }
    for (const auto& [name, value] : data) {
        auto it = m_columnByField.find(name);
        if (it == m_columnByField.end()) {
            it = m_columnByField.insert(name, int(m_columns.size()));
            // A new column is filled with absent cells for every existing row, this one included,
            // which the next lines then set.
            m_columns.push_back(
                {std::vector<Value>(m_ids.size()), std::vector<unsigned char>(m_ids.size(), 0)});
        }
        Column& column = m_columns[size_t(*it)];
        column.values[row] = value;
        column.present[row] = 1;
    }
}

void CollectionCache::put(const QString& id, std::shared_ptr<const Fields> data) {
    size_t row;
    auto found = m_rowByID.find(id);
    if (found != m_rowByID.end()) {
        row = *found;
    } else {
        row = m_ids.size();
        m_rowByID.insert(id, row);
        m_ids.push_back(id);
        m_data.emplace_back();
        for (auto& column : m_columns) {
            column.values.emplace_back();
            column.present.push_back(0);
        }
    }
    setCells(row, *data);
    m_data[row] = std::move(data);
}

void CollectionCache::remove(const QString& id) {
    auto found = m_rowByID.find(id);
    if (found == m_rowByID.end())
        return;
    const size_t row = *found;
    const size_t last = m_ids.size() - 1;
    m_rowByID.erase(found);
    // The last document takes the removed one's place.
    if (row != last) {
        m_ids[row] = std::move(m_ids[last]);
        m_data[row] = std::move(m_data[last]);
        for (auto& column : m_columns) {
            column.values[row] = std::move(column.values[last]);
            column.present[row] = column.present[last];
        }
        m_rowByID[m_ids[row]] = row;
    }
    m_ids.pop_back();
    m_data.pop_back();
    for (auto& column : m_columns) {
        column.values.pop_back();
        column.present.pop_back();
    }
}

std::optional<int> CollectionCache::findRow(const QString& id) const {
    auto found = m_rowByID.find(id);
    if (found == m_rowByID.end())
        return std::nullopt;
    return int(*found);
}

std::optional<int> CollectionCache::column(const QString& field) const {
    auto it = m_columnByField.find(field);
    if (it == m_columnByField.end())
        return std::nullopt;
    return *it;
}

} // namespace platform::cloud
