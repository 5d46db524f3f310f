#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace platform {

// One process per home: the system's advisory lock on a folder of the home (its Library), held while the
// process runs, and a local socket through which a later start asks the holder to come forward. A folder that
// holds the learner's files cannot be deleted away under a running holder, as a lock file could, and the
// system drops the lock with the process however it ends, so a holder that crashed or was killed never leaves
// the home locked. Main thread only.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& lockedFolder, QObject* parent = nullptr);
    ~InstanceLock() override;

    // Takes the lock (making the folder when it is missing) and listens for later starts; false when another
    // live process holds it, or when the folder cannot be made, opened or locked (see isHeldByAnother and
    // errorString).
    bool tryLock();
    bool isLocked() const { return m_folder >= 0; }
    // After a failed tryLock: whether another live process holds the lock (rather than the folder being
    // unusable).
    bool isHeldByAnother() const { return m_heldByAnother; }
    // After a failed tryLock: why the lock was not taken, in the system's words.
    QString errorString() const { return m_error; }
    // From a later start: asks the holder to come forward and waits, on the interface's clock, up to
    // answerSeconds for its answer, which a holder gives once it has been asked. A holder that cannot be
    // reached yet (it has the lock but does not listen yet) is tried again every kRetrySeconds. False when
    // nothing answered in time (a holder that hangs: the system takes the question for it all the same).
    static constexpr double kAnswerSeconds = 5;
    static constexpr double kRetrySeconds = 0.05;
    bool askHolderToComeForward(double answerSeconds = kAnswerSeconds) const;

    // In the holder: a later start asked it to come forward.
    std::function<void()> comeForwardRequested;

private:
    QString serverName() const;
    void listen();

    QString m_folderPath;
    int m_folder = -1; // the locked folder, open while the lock is held
    bool m_heldByAnother = false;
    QString m_error;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
