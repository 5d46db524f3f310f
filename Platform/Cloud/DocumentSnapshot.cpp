/*
 * Answers a missing document as having no fields: data() gives one shared empty map and value()
 * gives null, so callers need not test exists() first.
 */
#include "Platform/Cloud/DocumentSnapshot.h"

namespace platform::cloud {

DocumentSnapshot::DocumentSnapshot(QString collection, QString id, std::shared_ptr<const Fields> data)
    : m_collection(std::move(collection)), m_id(std::move(id)), m_data(std::move(data)) {}

const Fields& DocumentSnapshot::data() const {
    static const Fields empty;
    return m_data ? *m_data : empty;
}

const Value* DocumentSnapshot::value(const QString& field) const {
    if (!m_data)
        return nullptr;
    auto it = m_data->find(field);
    return it == m_data->end() ? nullptr : &it->second;
}

} // namespace platform::cloud
