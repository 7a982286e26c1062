#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One program per user and application directory: a second start hands its
// site file to the program that runs already and ends. Programs with
// different application directories (as tests give them) never meet.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &appDir, QObject *parent = nullptr);

    // The local socket's name: in the user's private runtime directory when
    // there is one, else a name of the user's own in the temporary directory.
    static QString serverName(const QString &appDir);

    // Hands siteFile (an absolute path, or empty for none) to the running
    // program; true when one took it.
    bool handOver(const QString &siteFile, int timeoutMs = 5000) const;
    // Listens for later starts; false when the name could not be taken.
    bool listen();
    QString name() const { return m_name; }

signals:
    // A later start handed this over ("" when it named no site file).
    void siteFileHandedOver(const QString &siteFile);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
