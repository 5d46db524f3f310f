#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// One process per home: a lock file in the home, held while the process runs, and a local socket beside it
// through which a later start asks the holder to come forward. A holder that died (a crash, a kill) leaves a
// lock that the next start takes over. Main thread only.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& lockFilePath, QObject* parent = nullptr);
    ~InstanceLock() override;

    // Takes the lock and listens for later starts; false when another live process holds it, or when the lock
    // file cannot be made (see isHeldByAnother).
    bool tryLock();
    bool isLocked() const;
    // After a failed tryLock: whether another live process holds the lock (rather than the home being
    // unusable).
    bool isHeldByAnother() const;
    // From a later start: asks the holder to come forward; false when it cannot be reached.
    bool askHolderToComeForward() const;

    // In the holder: a later start asked it to come forward.
    std::function<void()> comeForwardRequested;

private:
    QString serverName() const;

    QString m_lockFilePath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
