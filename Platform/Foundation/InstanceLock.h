#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QLocalServer;

namespace platform {

// One process per home: a lock file in the home, held while the process runs, and a local socket through
// which a later start asks the holder to come forward. The system drops the lock with the process however it
// ends, so a holder that crashed or was killed never leaves the home locked. Main thread only.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& lockFilePath, QObject* parent = nullptr);
    ~InstanceLock() override;

    // Takes the lock and listens for later starts; false when another live process holds it, or when the lock
    // file cannot be made (see isHeldByAnother).
    bool tryLock();
    bool isLocked() const { return m_lock != nullptr; }
    // After a failed tryLock: whether another live process holds the lock (rather than the home being
    // unusable).
    bool isHeldByAnother() const { return m_heldByAnother; }
    // From a later start: asks the holder to come forward; false when it cannot be reached.
    bool askHolderToComeForward() const;

    // In the holder: a later start asked it to come forward.
    std::function<void()> comeForwardRequested;

private:
    QString serverName() const;
    void listen();

    QString m_lockFilePath;
    std::unique_ptr<QFile> m_lock; // open while the lock is held
    bool m_heldByAnother = false;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
