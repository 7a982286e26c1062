#pragma once

#include <QString>
#include <functional>
#include <memory>

// What a transport asks the person at the keyboard while it connects. Called
// on the transport's own thread; the implementation takes care of reaching
// the user interface.
class TransportPrompts
{
public:
    virtual ~TransportPrompts() = default;
    // The server offered a key that no list of known hosts holds: true to
    // trust it (it is then added to the program's own list).
    virtual bool acceptUnknownHostKey(const QString &host, const QString &fingerprint) = 0;
    // A password or key passphrase; false when the user cancelled. The text
    // is used once and never stored.
    virtual bool askSecret(const QString &prompt, QString &secret) = 0;
};

// A place files are published to: a folder or an SFTP server. Paths are
// relative to the target's root, with "/" between their parts.
class FileTransport
{
public:
    virtual ~FileTransport() = default;
    // Connects (and authenticates); false with the reason in error.
    virtual bool open(QString &error) = 0;
    // Sends the local file as relPath, making its folders as needed. The
    // bytes go to a temporary name first, which is then renamed over the old
    // file, so a failure never leaves half a file in place. progress is told
    // the bytes written so far after each chunk. A file the target holds
    // read-only is not replaced.
    virtual bool put(const QString &localPath, const QString &relPath,
                     const std::function<void(qint64)> &progress, QString &error) = 0;
    virtual void close() = 0;
    // False once the connection is gone: no further put can succeed.
    virtual bool isOpen() const = 0;
};

struct SftpEndpoint
{
    QString host;
    int port = 22;
    QString user;
    QString remoteDir;
    QString keyFile;     // a private key to offer; empty for none
    bool useAgent = true;
};

std::unique_ptr<FileTransport> makeFolderTransport(const QString &folder);
// prompts must outlive the transport.
std::unique_ptr<FileTransport> makeSftpTransport(const SftpEndpoint &endpoint, TransportPrompts *prompts);

// The program's own list of host keys the user accepted (OpenSSH format),
// kept in the application directory. The user's ~/.ssh/known_hosts is read too.
QString acceptedHostsFile();
QString userKnownHostsFile();
