/*
 * Serves canned HTTP answers on loopback for tests that fetch pictures. The constructor listens on
 * a free local port and hooks each accepted socket to read. read buffers that socket's bytes until
 * the header block ends, counts the request, and then either stays silent while holding is set, or
 * writes one 200 answer with the path's own picture or the default one. url builds addresses from
 * whatever port the server got.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A web server on 127.0.0.1 that answers every request with one picture (cacheable for an hour), or
// holds the requests unanswered.
class PictureServer {
public:
    explicit PictureServer(QByteArray picture) : m_picture(std::move(picture)) {
        // With no port given, listen takes any free port, and url reads it back through
        // serverPort.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // The loop runs until no connection is left queued, so connections that arrive
            // together are each wired up.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // A picture of its own for one path.
    void setPicture(const QString& path, QByteArray picture) { m_pictures.insert(path, std::move(picture)); }
    bool holding = false;
    int requests = 0;

private:
    void read(QTcpSocket* socket) {
        QByteArray& pending = m_received[socket];
        pending += socket->readAll();
        // A request can arrive split over several reads; nothing is parsed until the blank line
        // after the headers, and any body is ignored.
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        // The buffer is cleared and the count raised before the holding check, so a held request
        // is used up and never answered later: two requests while holding leave requests at 2 and
        // write nothing.
        pending.clear();
        ++requests;
        if (holding)
            return;
        // The path is matched exactly as sent, query included; any other path gets the default
        // picture.
        const QByteArray& picture = m_pictures.contains(path) ? m_pictures[path] : m_picture;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
                      "Content-Length: " +
                      QByteArray::number(picture.size()) + "\r\n\r\n" + picture);
    }

    QTcpServer m_server;
    QByteArray m_picture;
    QHash<QString, QByteArray> m_pictures;
    QHash<QTcpSocket*, QByteArray> m_received;
};
