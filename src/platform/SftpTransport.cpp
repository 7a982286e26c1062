/*
 * Uploads files over SFTP with libssh, one blocking request after another. open must succeed
 * before put: it connects, checks the host key, logs in, starts SFTP and settles the remote root
 * that put builds its paths on. put writes each file under a temporary name beside its target and
 * renames it into place once complete. Failures come back as false with a message for the user,
 * and questions go through the prompts object. close releases whatever open got as far as
 * creating.
 */
#include "platform/FileTransport.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>
#include <cstring>

namespace {

// One chunk is held in memory at a time, and progress is reported once per chunk: a file of 150000
// bytes goes as 65536, 65536 and 18928, reported as 65536, 131072 and 150000.
constexpr qint64 kChunk = 64 * 1024;

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

class SftpTransport : public FileTransport
{
public:
    SftpTransport(const SftpEndpoint &endpoint, TransportPrompts *prompts)
        : m_endpoint(endpoint), m_prompts(prompts)
    {
    }
    ~SftpTransport() override { close(); }

    // A failure part way leaves the handles made so far in the members; close or the destructor
    // frees them.
    bool open(QString &error) override
    {
        m_session = ssh_new();
        if (!m_session) {
            error = QStringLiteral("Cannot start an SSH session.");
            return false;
        }
        const QByteArray host = utf8(m_endpoint.host);
        const QByteArray user = utf8(m_endpoint.user);
        const QByteArray known = QFile::encodeName(userKnownHostsFile());
        const QByteArray accepted = QFile::encodeName(acceptedHostsFile());
        const unsigned int port = unsigned(m_endpoint.port);
        const long timeout = 20;
        // The user's ssh configuration is not read: the dialog's fields say
        // where to connect, and nothing else may change that.
        const int no = 0;
        ssh_options_set(m_session, SSH_OPTIONS_HOST, host.constData());
        ssh_options_set(m_session, SSH_OPTIONS_PORT, &port);
        if (!user.isEmpty())
            ssh_options_set(m_session, SSH_OPTIONS_USER, user.constData());
        ssh_options_set(m_session, SSH_OPTIONS_PROCESS_CONFIG, &no);
        ssh_options_set(m_session, SSH_OPTIONS_KNOWNHOSTS, known.constData());
        // The program's own list takes the place of the system-wide one, so a key accepted in an
        // earlier session is recognised without asking again.
        ssh_options_set(m_session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, accepted.constData());
        ssh_options_set(m_session, SSH_OPTIONS_TIMEOUT, &timeout);
        // Small SFTP requests wait for answers one by one: Nagle would hold each.
        const int noDelay = 1;
        ssh_options_set(m_session, SSH_OPTIONS_NODELAY, &noDelay);
        if (ssh_connect(m_session) != SSH_OK) {
            error = QStringLiteral("Cannot connect to %1 port %2: %3")
                        .arg(m_endpoint.host).arg(m_endpoint.port).arg(sshError());
            return false;
        }
        // The order matters: the host key is settled before any login attempt, so no password goes
        // to a server whose key was refused.
        if (!checkHostKey(error) || !authenticate(error))
            return false;
        m_sftp = sftp_new(m_session);
        if (!m_sftp || sftp_init(m_sftp) != SSH_OK) {
            error = QStringLiteral("The server offers no SFTP: %1").arg(sshError());
            return false;
        }
        // An empty folder means the one the server starts the session in. Trailing slashes go
        // because put adds its own: "/srv/www//" becomes "/srv/www", while a lone "/" stays.
        m_root = m_endpoint.remoteDir.isEmpty() ? QStringLiteral(".") : m_endpoint.remoteDir;
        while (m_root.size() > 1 && m_root.endsWith(QLatin1Char('/')))
            m_root.chop(1);
        sftp_attributes a = sftp_stat(m_sftp, utf8(m_root).constData());
        if (!a) {
            error = QStringLiteral("The remote folder %1 does not exist.").arg(m_root);
            return false;
        }
        const bool isDir = a->type == SSH_FILEXFER_TYPE_DIRECTORY;
        sftp_attributes_free(a);
        if (!isDir) {
            error = QStringLiteral("%1 on the server is not a folder.").arg(m_root);
            return false;
        }
        return true;
    }

    // With root "/srv/www" and relPath "css/a.css", the target is "/srv/www/css/a.css", dir is
    // "/srv/www/css" and name is "a.css". The data goes to "/srv/www/css/.a.css.pwpart" first; a
    // file being replaced waits as ".a.css.pwold".
    bool put(const QString &localPath, const QString &relPath,
             const std::function<void(qint64)> &progress, QString &error) override
    {
        const QString target = m_root + QLatin1Char('/') + relPath;
        const int slash = target.lastIndexOf(QLatin1Char('/'));
        const QString dir = target.left(slash);
        const QString name = target.mid(slash + 1);
        // The section call drops the last component: "css/a.css" gives "css", and "index.html"
        // gives an empty string, for which makeDirs has nothing to do.
        if (!makeDirs(relPath.section(QLatin1Char('/'), 0, -2), error))
            return false;

        bool exists = false;
        if (sftp_attributes a = sftp_stat(m_sftp, utf8(target).constData())) {
            exists = true;
            const bool isDir = a->type == SSH_FILEXFER_TYPE_DIRECTORY;
            // 0200 is the owner's write bit. It has to be checked here because a rename depends on
            // the folder's permissions, not the file's, and would replace a read-only file.
            const bool writable = (a->permissions & 0200) != 0;
            sftp_attributes_free(a);
            if (isDir) {
                error = QStringLiteral("A folder of that name is in the way on the server.");
                return false;
            }
            if (!writable) {
                error = QStringLiteral("The server holds the file read-only.");
                return false;
            }
        } else if (lost(error)) {
            return false;
        }

        QFile in(localPath);
        if (!in.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Cannot read the file: %1").arg(in.errorString());
            return false;
        }
        // The temporary file sits in the target's own folder, so the final rename stays within one
        // directory.
        const QString temp = dir + QStringLiteral("/.") + name + QStringLiteral(".pwpart");
        sftp_file out = sftp_open(m_sftp, utf8(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!out) {
            error = sftpError(QStringLiteral("Cannot write on the server"));
            return false;
        }
        qint64 done = 0;
        // An empty local file skips the loop: progress is not called, and the empty temporary file
        // is still renamed into place.
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(kChunk);
            if (chunk.isEmpty() && in.error() != QFile::NoError) {
                error = QStringLiteral("Cannot read the file: %1").arg(in.errorString());
                sftp_close(out);
                sftp_unlink(m_sftp, utf8(temp).constData());
                return false;
            }
            // A short count is treated as a failure just like a negative one, since done and the
            // next read assume that the whole chunk was written.
            if (sftp_write(out, chunk.constData(), size_t(chunk.size())) != chunk.size()) {
                // The message is built before the cleanup calls, which would replace the error
                // state it reads. The same order holds at the renames below.
                error = sftpError(QStringLiteral("Writing stopped"));
                sftp_close(out);
                // Removing the partial file needs an answer from the server, so it is tried only
                // while the connection stands.
                if (ssh_is_connected(m_session))
                    sftp_unlink(m_sftp, utf8(temp).constData());
                return false;
            }
            done += chunk.size();
            if (progress)
                progress(done);
        }
        // The server may report a failed write only when the handle is closed, so no rename
        // happens before this succeeds.
        if (sftp_close(out) != SSH_NO_ERROR) {
            error = sftpError(QStringLiteral("Writing stopped"));
            return false;
        }
        // NOTE: SFTP version 3 renames only onto a free name, so the old file
        // steps aside first and comes back if the new one cannot take its
        // place. The full new file is on the server before either rename.
        const QByteArray tempName = utf8(temp);
        const QByteArray targetName = utf8(target);
        if (!exists) {
            if (sftp_rename(m_sftp, tempName.constData(), targetName.constData()) != SSH_OK) {
                error = sftpError(QStringLiteral("Cannot rename the new file into place"));
                sftp_unlink(m_sftp, tempName.constData());
                return false;
            }
            return true;
        }
        const QByteArray oldName = utf8(dir + QStringLiteral("/.") + name + QStringLiteral(".pwold"));
        // A copy left by an interrupted upload would block the rename that follows. The result is
        // ignored because usually there is nothing to remove.
        sftp_unlink(m_sftp, oldName.constData());
        if (sftp_rename(m_sftp, targetName.constData(), oldName.constData()) != SSH_OK) {
            error = sftpError(QStringLiteral("Cannot move the old file aside"));
            sftp_unlink(m_sftp, tempName.constData());
            return false;
        }
        if (sftp_rename(m_sftp, tempName.constData(), targetName.constData()) != SSH_OK) {
            error = sftpError(QStringLiteral("Cannot rename the new file into place"));
            // Gives the old file its name back, so that the site keeps its previous version when
            // the new one cannot be placed.
            sftp_rename(m_sftp, oldName.constData(), targetName.constData());
            sftp_unlink(m_sftp, tempName.constData());
            return false;
        }
        // The new file is already in place, so failing to remove the old copy does not fail the
        // upload.
        sftp_unlink(m_sftp, oldName.constData());
        return true;
    }

    void close() override
    {
        // The SFTP session runs on top of the SSH session and must be freed first. Clearing both
        // pointers lets close be called again, as the destructor does.
        if (m_sftp) {
            sftp_free(m_sftp);
            m_sftp = nullptr;
        }
        if (m_session) {
            if (ssh_is_connected(m_session))
                ssh_disconnect(m_session);
            ssh_free(m_session);
            m_session = nullptr;
        }
    }

    // m_sftp is set only while m_session exists, so testing it first also keeps a null session
    // away from libssh.
    bool isOpen() const override { return m_sftp && ssh_is_connected(m_session); }

private:
    QString sshError() const { return QString::fromUtf8(ssh_get_error(m_session)); }

    // Tells a dead connection from an ordinary refusal after a failed request. error is filled
    // only when the result is true.
    bool lost(QString &error) const
    {
        if (ssh_is_connected(m_session))
            return false;
        error = QStringLiteral("The connection was lost: %1").arg(sshError());
        return true;
    }

    QString sftpError(const QString &what) const
    {
        if (!ssh_is_connected(m_session))
            return QStringLiteral("The connection was lost: %1").arg(sshError());
        switch (sftp_get_error(m_sftp)) {
        case SSH_FX_PERMISSION_DENIED:
            return what + QStringLiteral(": permission denied.");
        default:
            return what + QStringLiteral(": ") + sshError();
        }
    }

    // Creates relDir below m_root one level at a time, parents first: "img/icons" under "/srv/www"
    // tries "/srv/www/img", then "/srv/www/img/icons". The root itself is not created, as open has
    // already found it.
    bool makeDirs(const QString &relDir, QString &error)
    {
        if (relDir.isEmpty())
            return true;
        QString path = m_root;
        for (const QString &part : relDir.split(QLatin1Char('/'))) {
            path += QLatin1Char('/') + part;
            if (m_madeDirs.contains(path))
                continue;
            // Creating comes first and asking second: mkdir also fails for a folder that already
            // exists, so a failure counts only when stat finds no folder there.
            if (sftp_mkdir(m_sftp, utf8(path).constData(), 0755) != SSH_OK) {
                sftp_attributes a = sftp_stat(m_sftp, utf8(path).constData());
                const bool isDir = a && a->type == SSH_FILEXFER_TYPE_DIRECTORY;
                if (a)
                    sftp_attributes_free(a);
                if (!isDir) {
                    error = sftpError(QStringLiteral("Cannot create the folder %1").arg(path));
                    return false;
                }
            }
            // Remembered whether just created or found, so later files in the same folder cost no
            // further requests for it.
            m_madeDirs.insert(path);
        }
        return true;
    }

    // True means the key was already known or the user has just accepted it; every other outcome
    // fills error and stops open before login.
    bool checkHostKey(QString &error)
    {
        ssh_key key = nullptr;
        if (ssh_get_server_publickey(m_session, &key) != SSH_OK) {
            error = QStringLiteral("The server sent no host key.");
            return false;
        }
        unsigned char *hash = nullptr;
        size_t hashLen = 0;
        const int hashed = ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLen);
        ssh_key_free(key);
        if (hashed != 0) {
            error = QStringLiteral("Cannot read the server's host key.");
            return false;
        }
        char *text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLen);
        const QString fingerprint = QString::fromLatin1(text);
        ssh_string_free_char(text);
        ssh_clean_pubkey_hash(&hash);
        // The port is named only when it is not the usual one: "example.org" for 22, "example.org
        // port 2222" otherwise.
        const QString where = m_endpoint.port == 22
            ? m_endpoint.host
            : QStringLiteral("%1 port %2").arg(m_endpoint.host).arg(m_endpoint.port);

        switch (ssh_session_is_known_server(m_session)) {
        case SSH_KNOWN_HOSTS_OK:
            return true;
        case SSH_KNOWN_HOSTS_CHANGED:
        // OTHER means the host is on record with a different type of key. It is refused like a
        // changed key, without offering the user a way to accept it.
        case SSH_KNOWN_HOSTS_OTHER:
            error = QStringLiteral("The host key of %1 has changed (it is now %2). Someone may be "
                                   "listening in, or the server was reinstalled. Nothing was sent; remove "
                                   "the old key from known_hosts only when you know why it changed.")
                        .arg(where, fingerprint);
            return false;
        // Either there is no known-hosts file or it has no entry for this host; both are a first
        // meeting, which the user decides.
        case SSH_KNOWN_HOSTS_NOT_FOUND:
        case SSH_KNOWN_HOSTS_UNKNOWN:
            break;
        case SSH_KNOWN_HOSTS_ERROR:
        default:
            error = QStringLiteral("Cannot check the host key: %1").arg(sshError());
            return false;
        }
        // Without a prompts object nobody can vouch for the key, so an unknown host is refused.
        if (!m_prompts || !m_prompts->acceptUnknownHostKey(where, fingerprint)) {
            error = QStringLiteral("The host key of %1 was not accepted; nothing was sent.").arg(where);
            return false;
        }
        char *entry = nullptr;
        // The entry goes to the program's own list and leaves the user's known_hosts alone.
        // Failing to save it does not fail the connection; the user is merely asked again next
        // time.
        if (ssh_session_export_known_hosts_entry(m_session, &entry) == SSH_OK) {
            const QString file = acceptedHostsFile();
            makeDirectory(QFileInfo(file).absolutePath());
            QFile list(file);
            if (list.open(QIODevice::Append))
                list.write(entry);
            ssh_string_free_char(entry);
        }
        return true;
    }

    // Static because libssh takes a plain function pointer; authenticate passes this object as
    // userdata. Returning 0 hands over the passphrase in buf, and -1 gives up on the key.
    static int passphraseCallback(const char *prompt, char *buf, size_t len, int, int, void *userdata)
    {
        auto *self = static_cast<SftpTransport *>(userdata);
        Q_UNUSED(prompt);
        QString secret;
        if (!self->m_prompts
            || !self->m_prompts->askSecret(
                QStringLiteral("Passphrase for the key %1:").arg(self->m_endpoint.keyFile), secret))
            return -1;
        // The conversion must come before the fill, or the bytes would be made of spaces.
        QByteArray bytes = secret.toUtf8();
        secret.fill(QLatin1Char(' '));
        // One byte is kept for the terminating zero, which the copy below includes: with len 8, at
        // most 7 bytes of UTF-8 fit. A longer passphrase is refused rather than cut.
        if (size_t(bytes.size()) >= len)
            return -1;
        std::memcpy(buf, bytes.constData(), size_t(bytes.size()) + 1);
        bytes.fill('\0');
        return 0;
    }

    // Tries no credentials, then the agent, the key file and the password, stopping at the first
    // full success. An agent or a key that the server turns down leads on to the next way, but an
    // unreadable key file or a cancelled password prompt ends the login.
    bool authenticate(QString &error)
    {
        // Some servers let a user in at this point. The request is needed in any case, because the
        // server's answer to it carries the list of methods read next.
        if (ssh_userauth_none(m_session, nullptr) == SSH_AUTH_SUCCESS)
            return true;
        const int methods = ssh_userauth_list(m_session, nullptr);
        const QString who = QStringLiteral("%1@%2").arg(m_endpoint.user, m_endpoint.host);
        if (m_endpoint.useAgent && !qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK")
            && (methods & SSH_AUTH_METHOD_PUBLICKEY)
            && ssh_userauth_agent(m_session, nullptr) == SSH_AUTH_SUCCESS)
            return true;
        if (!m_endpoint.keyFile.isEmpty() && (methods & SSH_AUTH_METHOD_PUBLICKEY)) {
            ssh_key key = nullptr;
            if (ssh_pki_import_privkey_file(QFile::encodeName(m_endpoint.keyFile).constData(), nullptr,
                                            &SftpTransport::passphraseCallback, this, &key) != SSH_OK) {
                error = QStringLiteral("Cannot use the key file %1 (is the passphrase right?).")
                            .arg(m_endpoint.keyFile);
                return false;
            }
            const int rc = ssh_userauth_publickey(m_session, nullptr, key);
            ssh_key_free(key);
            if (rc == SSH_AUTH_SUCCESS)
                return true;
        }
        if (methods & SSH_AUTH_METHOD_PASSWORD) {
            QString secret;
            if (!m_prompts || !m_prompts->askSecret(QStringLiteral("Password for %1:").arg(who), secret)) {
                error = QStringLiteral("No password was given; nothing was sent.");
                return false;
            }
            QByteArray bytes = secret.toUtf8();
            secret.fill(QLatin1Char(' '));
            const int rc = ssh_userauth_password(m_session, nullptr, bytes.constData());
            bytes.fill('\0');
            if (rc == SSH_AUTH_SUCCESS)
                return true;
            error = QStringLiteral("The server refused the password for %1.").arg(who);
            return false;
        }
        // Reached only when the server offers no password login and the earlier ways did not
        // succeed.
        error = QStringLiteral("The server did not let %1 log in with the agent, the key file or a password.")
                    .arg(who);
        return false;
    }

    SftpEndpoint m_endpoint;
    // Not owned and may be null; it must outlive this object, since it is used during open.
    TransportPrompts *m_prompts = nullptr;
    ssh_session m_session = nullptr;
    sftp_session m_sftp = nullptr;
    // Set by open; it has no trailing slash unless it is "/" itself.
    QString m_root;
    // Full remote paths of folders that makeDirs has created or found.
    QSet<QString> m_madeDirs;
};

} // namespace

// Nothing is connected yet; that happens in open.
std::unique_ptr<FileTransport> makeSftpTransport(const SftpEndpoint &endpoint, TransportPrompts *prompts)
{
    return std::make_unique<SftpTransport>(endpoint, prompts);
}

// checkHostKey appends to this file, and open names it to libssh as the global known-hosts list.
QString acceptedHostsFile()
{
    return applicationDirectory() + QStringLiteral("/Publish/known_hosts");
}

QString userKnownHostsFile()
{
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}
