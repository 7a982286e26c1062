#pragma once

#include "platform/FileTransport.h"
#include "site/PublishPlan.h"
#include "site/SiteRecord.h"

#include <QObject>
#include <atomic>
#include <functional>

class QThread;

enum class PublishOutcome { Sent, Unchanged, Skipped, Failed, NotSent };

struct PublishSummary
{
    int sent = 0;
    int unchanged = 0;
    int skipped = 0;
    int failed = 0;
    int notSent = 0;
    bool cancelled = false;
    QString error;        // why the target could not be reached, if it could not
    QString target;       // as the status bar names it
    QString statusText() const;
};

// Publishes a set of files to a target on a thread of its own: hashes them,
// sends those that differ from what the last publish to that target sent,
// and keeps the target's manifest. Questions (host keys, passwords) are asked
// on the GUI thread through messageBox and askSecret.
class Publisher : public QObject, private TransportPrompts
{
    Q_OBJECT

public:
    explicit Publisher(QObject *parent = nullptr);
    ~Publisher() override;

    // Publishes the site's files (collectPublishFiles, worked out on the
    // publishing thread). False when a publish is already running.
    bool start(const PublishFields &fields, const SiteRecord &site);
    bool busy() const { return m_thread != nullptr; }
    // Stops after the file being sent; the rest is left as it was.
    void cancel() { m_cancel = true; }
    // The result of the last publish, complete once finished() was emitted.
    const PublishSummary &summary() const { return m_summary; }

signals:
    // Emitted from the publishing thread: connect with the receiver's
    // thread in mind. relPath is empty while connecting.
    void progress(const QString &relPath, int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void fileResult(const QString &relPath, int outcome, const QString &reason);
    void finished();

private:
    void run(const PublishFields &fields, const SiteRecord &site);
    void report(const QString &relPath, PublishOutcome outcome, const QString &reason);
    bool acceptUnknownHostKey(const QString &host, const QString &fingerprint) override;
    bool askSecret(const QString &prompt, QString &secret) override;
    // Runs ask on the GUI thread and waits for it, giving up on a cancel.
    bool askOnGuiThread(const std::function<bool(QString &)> &ask, QString *answer);

    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel {false};
    PublishSummary m_summary;
};
