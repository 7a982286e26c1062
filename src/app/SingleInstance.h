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

    enum class HandOver {
        Done,        // the running program took it
        NoProgram,   // none runs: this start goes on and listens
        NoAnswer     // one runs but did not answer in time: this start goes on alone
    };
    // Hands siteFile (an absolute path, or empty for none) to the running program.
    HandOver handOver(const QString &siteFile, int timeoutMs = 5000) const;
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
