#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

// The process-wide notification centre. An observation lasts as long as its token.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    class Token {
    public:
        Token() = default;
        // A moved-from token observes nothing, so its destruction leaves the observation alone.
        Token(Token&& other) noexcept
            : m_center(std::exchange(other.m_center, nullptr)), m_id(std::exchange(other.m_id, 0)) {}
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                reset();
                m_center = std::exchange(other.m_center, nullptr);
                m_id = std::exchange(other.m_id, 0);
            }
            return *this;
        }
        ~Token();
        void reset();
        explicit operator bool() const { return m_id != 0; }

    private:
        friend class NotificationCenter;
        Token(NotificationCenter* center, quint64 id) : m_center(center), m_id(id) {}
        NotificationCenter* m_center = nullptr;
        quint64 m_id = 0;
    };

    static NotificationCenter& defaultCenter();

    // sender null: every sender. The handler runs synchronously inside post().
    [[nodiscard]] Token addObserver(const QString& name, const void* sender, Handler handler);
    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});

private:
    void remove(quint64 id);

    struct Entry {
        quint64 id;
        QString name;
        const void* sender;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

} // namespace platform
