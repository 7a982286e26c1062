#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real OpenSSH server on 127.0.0.1 for the publish tests and benchmark:
// sshd in the foreground on a free port, with its own host key, a client key
// it accepts and a web root, all in a temporary folder. It is stopped (with
// every session process it started) when the object goes.
class SshServer
{
public:
    SshServer();
    ~SshServer();

    // False (with the reason in error()) when sshd or ssh-keygen is missing
    // or the server did not start.
    bool start();
    void stop();
    QString error() const { return m_error; }

    int port() const { return m_port; }
    QString user() const;
    QString clientKey() const { return m_dir.filePath(QStringLiteral("client_key")); }
    QString webRoot() const { return m_dir.filePath(QStringLiteral("www")); }
    // The host key's public line ("ssh-ed25519 AAAA...") and its SHA-256 fingerprint.
    QString hostKeyLine() const { return m_hostKeyLine; }
    QString hostKeyFingerprint() const { return m_fingerprint; }
    // A known_hosts line for this server with key (defaults to its own).
    QString knownHostsLine(const QString &keyLine = QString()) const;
    // A fresh public key line of another key, for a "changed key" entry.
    QString otherKeyLine();

    // Makes another client key the server accepts, encrypted with passphrase;
    // returns its path, or empty when ssh-keygen failed.
    QString addClientKey(const QString &name, const QString &passphrase);

    // Kills the session processes (not the listener): every open connection drops.
    void dropConnections();

    static QString sshdPath() { return QStringLiteral("/usr/sbin/sshd"); }
    static bool available();

private:
    bool keygen(const QString &file, QString *publicLine, const QString &passphrase = QString());

    QTemporaryDir m_dir;
    QProcess m_sshd;
    int m_port = 0;
    QString m_error;
    QString m_hostKeyLine;
    QString m_fingerprint;
    int m_otherKeys = 0;
};
