/*
 * Runs a private sshd for as long as a test needs it. start() makes the keys, reads the
 * fingerprint, picks a port, writes the configuration, launches sshd and polls until it accepts a
 * connection. The port and host key used by knownHostsLine() exist only after that. Processes are
 * found by their parent in /proc, so that stop() can end the whole tree and dropConnections() just
 * the branches below the listener.
 */
#include "SshServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Checks the parent of every numbered entry in /proc, so only direct children are returned.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 p = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        // A process may end between the listing and this open; it is then passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The fields after the command name, which is in parentheses: state, ppid, ...
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // For "812 (sshd) S 640 ..." the cut leaves "S 640 ...", so field 1 is the parent, 640.
        // Searching for the last parenthesis copes with a command name that contains spaces or
        // parentheses itself.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            out.append(p);
    }
    return out;
}

// Children go first: once their parent is dead they are given a new one, and a search by this pid
// would no longer find them.
void killTree(qint64 pid)
{
    for (qint64 child : childrenOf(pid))
        killTree(child);
    ::kill(pid_t(pid), SIGKILL);
}

} // namespace

SshServer::SshServer() = default;

SshServer::~SshServer()
{
    stop();
}

bool SshServer::available()
{
    return QFileInfo(sshdPath()).isExecutable()
        && !QStandardPaths::findExecutable(QStringLiteral("ssh-keygen")).isEmpty();
}

// The account running the tests, or an empty string when it has no password database entry.
QString SshServer::user() const
{
    const passwd *pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

bool SshServer::keygen(const QString &file, QString *publicLine, const QString &passphrase)
{
    // ssh-keygen asks before it overwrites a key file, and nobody would answer here.
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".pub"));
    QProcess p;
    // An empty passphrase after -N gives an unencrypted key without a prompt.
    p.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                           QStringLiteral("-N"), passphrase, QStringLiteral("-f"), file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        m_error = QStringLiteral("ssh-keygen failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    QFile pub(file + QStringLiteral(".pub"));
    if (!pub.open(QIODevice::ReadOnly))
        return false;
    // "type base64 comment": the comment is left out.
    const QList<QByteArray> parts = pub.readAll().trimmed().split(' ');
    if (publicLine && parts.size() >= 2)
        *publicLine = QString::fromLatin1(parts.at(0) + ' ' + parts.at(1));
    return true;
}

// Call this after start(), which rewrites authorized_keys with the standard client key alone. A
// running sshd needs no restart, since it reads the file at each login.
QString SshServer::addClientKey(const QString &name, const QString &passphrase)
{
    const QString file = m_dir.filePath(name);
    QString line;
    if (!keygen(file, &line, passphrase))
        return QString();
    QFile keys(m_dir.filePath(QStringLiteral("authorized_keys")));
    if (!keys.open(QIODevice::Append))
        return QString();
    keys.write(line.toLatin1() + '\n');
    return file;
}

QString SshServer::otherKeyLine()
{
    QString line;
    // The counter gives each key its own file: other_key1, other_key2 and so on.
    keygen(m_dir.filePath(QStringLiteral("other_key%1").arg(++m_otherKeys)), &line);
    return line;
}

QString SshServer::knownHostsLine(const QString &keyLine) const
{
    return QStringLiteral("[127.0.0.1]:%1 %2\n").arg(m_port).arg(keyLine.isEmpty() ? m_hostKeyLine : keyLine);
}

bool SshServer::start()
{
    if (!available()) {
        m_error = QStringLiteral("no sshd at %1 or no ssh-keygen").arg(sshdPath());
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString hostKey = m_dir.filePath(QStringLiteral("host_key"));
    QString clientLine;
    if (!keygen(hostKey, &m_hostKeyLine) || !keygen(clientKey(), &clientLine))
        return false;
    QProcess fp;
    fp.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                                            QStringLiteral("-f"), hostKey + QStringLiteral(".pub")});
    fp.waitForFinished(30000);
    // The output looks like "256 SHA256:abc comment (ED25519)"; section 1 is "SHA256:abc", with
    // the prefix kept.
    m_fingerprint = QString::fromLatin1(fp.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
    QFile keys(m_dir.filePath(QStringLiteral("authorized_keys")));
    keys.open(QIODevice::WriteOnly);
    keys.write(clientLine.toLatin1() + '\n');
    keys.close();
    QDir().mkpath(webRoot());
    // Privilege separation wants this folder when sshd runs as root.
    if (::getuid() == 0)
        QDir().mkpath(QStringLiteral("/run/sshd"));

    {
        // Listening on port 0 makes the system choose a free port. The block ends the probe's
        // life, which releases the port for sshd.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    QFile c(config);
    c.open(QIODevice::WriteOnly);
    // StrictModes is off so that sshd does not refuse authorized_keys over the owner or mode of
    // the folders above it. internal-sftp needs no separate server program, and MaxStartups leaves
    // room for many logins at once.
    c.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\n"
                           "AuthorizedKeysFile %4\nStrictModes no\nUsePAM no\nPermitRootLogin yes\n"
                           "PubkeyAuthentication yes\nPasswordAuthentication yes\n"
                           "KbdInteractiveAuthentication no\nSubsystem sftp internal-sftp\n"
                           "MaxStartups 100\nLogLevel ERROR\n")
                .arg(m_port)
                .arg(hostKey, m_dir.filePath(QStringLiteral("sshd.pid")),
                     m_dir.filePath(QStringLiteral("authorized_keys")))
                .toLocal8Bit());
    c.close();
    m_sshd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -D keeps sshd from detaching, so m_sshd is the listener itself and its process id is the
    // root of the session tree. -e sends the log to standard error, which is forwarded to the
    // test's own.
    m_sshd.start(sshdPath(), {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    if (!m_sshd.waitForStarted(10000)) {
        m_error = QStringLiteral("sshd did not start: ") + m_sshd.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    // A started process is not yet a listening one, so connections are tried for up to 20 seconds.
    // Each trial socket closes at the end of its turn.
    while (t.elapsed() < 20000) {
        if (m_sshd.state() != QProcess::Running) {
            m_error = QStringLiteral("sshd stopped at once (exit code %1)").arg(m_sshd.exitCode());
            return false;
        }
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (s.waitForConnected(500))
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("sshd did not listen on port %1").arg(m_port);
    // An sshd that runs but never listens is ended here, not left until the object goes.
    stop();
    return false;
}

void SshServer::dropConnections()
{
    // Sessions are children of the listener. It survives itself, so a client can connect again
    // afterwards.
    if (m_sshd.state() == QProcess::Running)
        for (qint64 child : childrenOf(m_sshd.processId()))
            killTree(child);
}

void SshServer::stop()
{
    // A second call does nothing, so the destructor may follow an explicit stop(). The wait lets
    // QProcess notice the end.
    if (m_sshd.state() != QProcess::NotRunning) {
        killTree(m_sshd.processId());
        m_sshd.waitForFinished(10000);
    }
}
