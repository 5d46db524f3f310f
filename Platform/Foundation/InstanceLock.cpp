#include "Platform/Foundation/InstanceLock.h"

#include "Platform/Foundation/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/file.h>

#include <cerrno>

namespace platform {

namespace {
constexpr int kConnectTimeoutMilliseconds = 1000;
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
} // namespace

InstanceLock::InstanceLock(const QString& lockFilePath, QObject* parent)
    : QObject(parent), m_lockFilePath(QFileInfo(lockFilePath).absoluteFilePath()) {}

InstanceLock::~InstanceLock() = default;

// Socket paths are short on most systems, so the name stands for the lock file rather than spelling its path.
QString InstanceLock::serverName() const {
    return QStringLiteral("instance-") +
           QString::fromLatin1(QCryptographicHash::hash(m_lockFilePath.toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(24));
}

bool InstanceLock::tryLock() {
    if (m_lock)
        return true;
    m_heldByAnother = false;
    QDir().mkpath(QFileInfo(m_lockFilePath).absolutePath());
    auto file = std::make_unique<QFile>(m_lockFilePath);
    if (!file->open(QIODevice::ReadWrite))
        return false;
    // The system's advisory lock rather than the file's presence: it ends with the process, so neither a
    // holder that was killed nor one killed halfway through writing the file can keep the home locked.
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0) {
        m_heldByAnother = errno == EWOULDBLOCK;
        return false;
    }
    // The holder's process number, for a person looking at the file.
    file->resize(0);
    file->write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    file->flush();
    m_lock = std::move(file);
    listen();
    return true;
}

void InstanceLock::listen() {
    m_server = std::make_unique<QLocalServer>();
    // A socket left by a holder that was killed would keep the name taken.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        log(QStringLiteral("InstanceLock: later starts cannot reach this process: ") +
            m_server->errorString());
        return;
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
