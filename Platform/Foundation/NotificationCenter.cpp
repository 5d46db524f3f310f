/*
 * Keeps observations as a list of entries, each with an id from a counter that its Token also
 * holds; post calls the matching handlers in the order they were added, and a Token's reset or
 * destruction removes its entry by id.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter::Token::~Token() { reset(); }

void NotificationCenter::Token::reset() {
    // A default or moved-from token has id 0, which no entry has since ids start at 1, so it
    // removes nothing.
    if (m_center && m_id)
        m_center->remove(m_id);
    m_center = nullptr;
    m_id = 0;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, const void* sender, Handler handler) {
    const quint64 id = m_nextId++;
    // The handler is shared so that post's snapshot keeps it alive even when its observation is
    // removed during the call.
    m_entries.push_back({id, name, sender, std::make_shared<Handler>(std::move(handler))});
    return Token(this, id);
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo) {
    const Notification n{name, sender, userInfo};
    // Observers may add or remove observations while being told; work on a snapshot and skip removed ones.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    for (const Entry& e : m_entries)
        if (e.name == name && (!e.sender || e.sender == sender))
            targets.emplace_back(e.id, e.handler);
    for (auto& [id, handler] : targets) {
        const bool stillObserving =
            std::any_of(m_entries.begin(), m_entries.end(), [id = id](const Entry& e) { return e.id == id; });
        if (stillObserving)
            (*handler)(n);
    }
}

void NotificationCenter::remove(quint64 id) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }),
                    m_entries.end());
}

} // namespace platform
