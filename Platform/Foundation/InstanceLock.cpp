#include "Platform/Foundation/InstanceLock.h"

#include "Platform/Foundation/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace platform {

namespace {
constexpr int kConnectTimeoutMilliseconds = 1000;
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
} // namespace

InstanceLock::InstanceLock(const QString& lockFilePath, QObject* parent)
    : QObject(parent), m_lockFilePath(QFileInfo(lockFilePath).absoluteFilePath()),
      m_lock(std::make_unique<QLockFile>(m_lockFilePath)) {
    // Held for the whole run: only a holder that is gone makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

// Socket paths are short on most systems, so the name stands for the lock file rather than spelling its path.
QString InstanceLock::serverName() const {
    return QStringLiteral("instance-") +
           QString::fromLatin1(QCryptographicHash::hash(m_lockFilePath.toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(24));
}

bool InstanceLock::tryLock() {
    if (m_lock->isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_lockFilePath).absolutePath());
    if (!m_lock->tryLock(0))
        return false;
    m_server = std::make_unique<QLocalServer>();
    // A socket left by a holder that was killed would keep the name taken.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        log(QStringLiteral("InstanceLock: later starts cannot reach this process: ") +
            m_server->errorString());
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [this, socket] {
                if (socket->canReadLine() && socket->readLine() == kComeForward && comeForwardRequested)
                    comeForwardRequested();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            read();
        }
    });
    return true;
}

bool InstanceLock::isLocked() const {
    return m_lock->isLocked();
}

bool InstanceLock::isHeldByAnother() const {
    return m_lock->error() == QLockFile::LockFailedError;
}

bool InstanceLock::askHolderToComeForward() const {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectTimeoutMilliseconds))
        return false;
    socket.write(kComeForward);
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMilliseconds);
    socket.disconnectFromServer();
    return sent;
}

} // namespace platform
