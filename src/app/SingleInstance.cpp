/*
 * Lets a second start pass its site file to the running program over a local socket. Both sides
 * derive the same socket name from the application directory. The later start calls handOver first
 * and listens only when no program answered the connection; the listening side reads one line,
 * answers and emits siteFileHandedOver.
 */
#include "app/SingleInstance.h"

#include "platform/FileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {

// A request is one line: the site file's path in UTF-8. The answer is "ok".
constexpr qint64 kMaxRequest = 64 * 1024;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(const QString &appDir, QObject *parent)
    : QObject(parent), m_name(serverName(appDir))
{
}

QString SingleInstance::serverName(const QString &appDir)
{
    // The path is cleaned so that "/opt/pw" and "/opt/pw/" give one name. Sixteen hex digits of
    // the hash keep the name short, as Unix socket paths are limited to about a hundred bytes.
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(appDir).toUtf8(), QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("pagewhirl-") + QString::fromLatin1(key));
    // The user id keeps users apart in the shared temporary directory.
    return QStringLiteral("pagewhirl-%1-%2").arg(getuid()).arg(QString::fromLatin1(key));
}

// Blocks the caller. The timeout applies to each wait separately, so the whole call can take
// longer than timeoutMs.
SingleInstance::HandOver SingleInstance::handOver(const QString &siteFile, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoProgram;
    // The line feed ends the request; with no site file it is sent alone.
    socket.write(nativePath(siteFile) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOver::NoAnswer;
    QByteArray answer;
    // The answer may arrive in pieces, so reading goes on until three bytes are there or a wait
    // fails.
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer == kAnswer ? HandOver::Done : HandOver::NoAnswer;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Has to be set before listen, since it decides the access rights the socket is created with.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left by a program that ended without removing it (call
        // this only when handOver found no program): it is taken over.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A request may come in parts: an incomplete line stays buffered until the next
                // readyRead, and a sender that passes the limit without a line feed is cut off.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxRequest)
                        socket->abort();
                    return;
                }
                QByteArray line = socket->readLine(kMaxRequest);
                line.chop(1);
                const QString siteFile = pathFromNative(line);
                // The answer goes out before the signal, so that a slow slot, such as one that
                // opens the site, cannot make the sender time out.
                socket->write(kAnswer);
                socket->flush();
                socket->disconnectFromServer();
                emit siteFileHandedOver(siteFile);
            });
        }
    });
    return true;
}
