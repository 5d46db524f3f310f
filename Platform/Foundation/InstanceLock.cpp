#include "Platform/Foundation/InstanceLock.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
const QByteArray kCameForward = QByteArrayLiteral("came-forward\n");
} // namespace

InstanceLock::InstanceLock(const QString& lockedFolder, QObject* parent)
    : QObject(parent), m_folderPath(QFileInfo(lockedFolder).absoluteFilePath()) {}

InstanceLock::~InstanceLock() {
    m_server.reset();
    if (m_folder >= 0)
        ::close(m_folder);
}

// Socket paths are short on most systems, so the name stands for the locked folder rather than spelling its
// path.
QString InstanceLock::serverName() const {
    return QStringLiteral("instance-") +
           QString::fromLatin1(QCryptographicHash::hash(m_folderPath.toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(24));
}

bool InstanceLock::tryLock() {
    if (m_folder >= 0)
        return true;
    m_heldByAnother = false;
    m_error.clear();
    QDir().mkpath(m_folderPath);
    // The folder itself rather than a file in it: a file can be deleted under its holder and made again by a
    // later start, which would then lock the new one; a folder holding the learner's files cannot.
    const int folder =
        ::open(QFile::encodeName(m_folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The system's advisory lock rather than anything written: it ends with the process, so a holder that was
    // killed cannot keep the home locked.
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(folder);
        m_heldByAnother = cause == EWOULDBLOCK;
        m_error = QString::fromLocal8Bit(std::strerror(cause));
        return false;
    }
    m_folder = folder;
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
                if (!socket->canReadLine() || socket->readLine() != kComeForward)
                    return;
                if (comeForwardRequested)
                    comeForwardRequested();
                // Answered from the main loop, so a later start can tell a holder that hangs.
                socket->write(kCameForward);
                socket->flush();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            read();
        }
    });
}

bool InstanceLock::askHolderToComeForward(double answerSeconds) const {
    QLocalSocket socket;
    QEventLoop loop;
    bool answered = false;
    bool over = false;
    const auto end = [&] {
        over = true;
        loop.quit();
    };
    const auto read = [&] {
        if (socket.canReadLine()) {
            answered = socket.readLine() == kCameForward;
            end();
        }
    };
    // A start takes the lock a moment before it listens: a holder that refuses the connection or has no
    // server yet is tried again shortly, for as long as the wait lasts. One that took the connection is
    // waited for, and one that drops it unanswered is gone.
    bool reached = false;
    const auto dropped = [&] {
        read();
        if (reached)
            end();
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] {
        reached = true;
        socket.write(kComeForward);
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, read);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, dropped);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, dropped);
    const std::unique_ptr<Clock::Wait> again = Clock::current().start(kRetrySeconds, true, [&] {
        if (!over && !reached && socket.state() == QLocalSocket::UnconnectedState)
            socket.connectToServer(serverName());
    });
    Clock::current().singleShot(answerSeconds, &loop, end);
    socket.connectToServer(serverName());
    if (!over)
        loop.exec();
    return answered;
}

} // namespace platform
