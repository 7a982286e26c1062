/*
 * Carries out a publish on a worker thread while the Publisher object itself stays with the GUI
 * thread. start launches run, which collects and hashes the files, picks those that differ from
 * the manifest, sends them through a transport and writes the manifest back. Each result passes
 * through report, which counts it in the summary and emits it. The summary has no lock: the worker
 * fills it and others read it after finished(). Questions from the transport travel the other way,
 * through askOnGuiThread.
 */
#include "site/Publisher.h"

#include "platform/CommonDialog.h"
#include "platform/SecretPrompt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <memory>

QString PublishSummary::statusText() const
{
    if (!error.isEmpty())
        return QStringLiteral("Publishing to %1 failed: %2").arg(target, error);
    // Skipped files do not count here, so a run that only skipped files also ends with this text.
    if (sent == 0 && failed == 0 && notSent == 0)
        return QStringLiteral("Nothing to publish to %1: no file changed since the last publish.").arg(target);
    QString text = QStringLiteral("Published to %1: %2 sent, %3 unchanged").arg(target).arg(sent).arg(unchanged);
    if (failed)
        text += QStringLiteral(", %1 failed").arg(failed);
    if (cancelled)
        text += QStringLiteral(", cancelled with %1 not sent").arg(notSent);
    else if (notSent)
        text += QStringLiteral(", %1 not sent").arg(notSent);
    return text + QLatin1Char('.');
}

Publisher::Publisher(QObject *parent)
    : QObject(parent)
{
}

Publisher::~Publisher()
{
    // The worker uses this object, so it has to end first. The flag also releases a worker waiting
    // in askOnGuiThread, whose question cannot run while the GUI thread is blocked in wait();
    // without it both would wait for each other.
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool Publisher::start(const PublishFields &fields, const SiteRecord &site)
{
    if (m_thread)
        return false;
    m_cancel = false;
    m_summary = PublishSummary {};
    m_summary.target = fields.targetText();
    // Captures copies of the fields and the site, so the worker does not see later edits.
    m_thread = QThread::create([this, fields, site] { run(fields, site); });
    connect(m_thread, &QThread::finished, this, [this] {
        // finished is emitted while the thread is still winding down, so wait() comes before the
        // delete. m_thread is cleared before the emit so that a slot can already start the next
        // publish.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        emit finished();
    });
    m_thread->start();
    return true;
}

void Publisher::report(const QString &relPath, PublishOutcome outcome, const QString &reason)
{
    switch (outcome) {
    case PublishOutcome::Sent: ++m_summary.sent; break;
    case PublishOutcome::Unchanged: ++m_summary.unchanged; break;
    case PublishOutcome::Skipped: ++m_summary.skipped; break;
    case PublishOutcome::Failed: ++m_summary.failed; break;
    case PublishOutcome::NotSent: ++m_summary.notSent; break;
    }
    emit fileResult(relPath, int(outcome), reason);
}

void Publisher::run(const PublishFields &fields, const SiteRecord &site)
{
    const PublishCandidates candidates = collectPublishFiles(site);
    for (const PublishSkip &s : candidates.skipped)
        report(s.path, PublishOutcome::Skipped, s.reason);

    const QString manifestFile = manifestPath(fields.targetKey());
    PublishManifest manifest = readManifest(manifestFile);
    struct Pending
    {
        PublishItem item;
        ManifestEntry entry;
    };
    std::vector<Pending> toSend;
    qint64 bytesTotal = 0;
    for (const PublishItem &item : candidates.files) {
        QFile f(item.localPath);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) {
            report(item.relPath, PublishOutcome::Failed, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
            continue;
        }
        const ManifestEntry entry {f.size(), hash.result().toHex()};
        // A path missing from the manifest gives a default entry with an empty hash. A computed
        // hash has 64 hex digits, so even a new file of 0 bytes counts as changed.
        if (!fields.publishAll && manifest.value(item.relPath) == entry) {
            report(item.relPath, PublishOutcome::Unchanged, QStringLiteral("unchanged since the last publish"));
            continue;
        }
        toSend.push_back({item, entry});
        bytesTotal += entry.size;
    }
    // Returns before a transport is made, so a run without changes neither connects nor asks for a
    // password.
    if (toSend.empty())
        return;

    const int total = int(toSend.size());
    emit progress(QString(), 0, total, 0, bytesTotal);
    std::unique_ptr<FileTransport> transport;
    if (fields.kind == PublishFields::Folder) {
        transport = makeFolderTransport(fields.folder);
    } else {
        const SftpEndpoint endpoint {fields.host, fields.port, fields.user, fields.remoteDir, fields.keyFile,
                                     fields.useAgent};
        transport = makeSftpTransport(endpoint, this);
    }
    QString error;
    if (!transport->open(error)) {
        m_summary.error = error;
        for (const Pending &p : toSend)
            report(p.item.relPath, PublishOutcome::NotSent, error);
        return;
    }
    int done = 0;
    qint64 bytesDone = 0;
    QString stopReason;
    for (const Pending &p : toSend) {
        // A cancel takes effect between files. The first stop reason stays, so a lost connection
        // is not relabelled as cancelled.
        if (stopReason.isEmpty() && m_cancel) {
            m_summary.cancelled = true;
            stopReason = QStringLiteral("cancelled");
        }
        if (!stopReason.isEmpty()) {
            report(p.item.relPath, PublishOutcome::NotSent, stopReason);
            continue;
        }
        const QString rel = p.item.relPath;
        emit progress(rel, done, total, bytesDone, bytesTotal);
        const bool ok = transport->put(p.item.localPath, rel, [&](qint64 n) {
            emit progress(rel, done, total, bytesDone + n, bytesTotal);
        }, error);
        // Failed files count as done too, so the totals still add up: with files of 3000 and 1000
        // bytes, a failure of the first leaves 3000 of 4000.
        ++done;
        bytesDone += p.entry.size;
        if (ok) {
            // Recorded only after a successful put; a file that failed keeps its old entry, or
            // none, and is tried again next time.
            manifest.insert(rel, p.entry);
            report(rel, PublishOutcome::Sent, QString());
        } else {
            report(rel, PublishOutcome::Failed, error);
            // While the transport stays open, the failure concerns this file alone and the next
            // one is tried. Once it has closed, the remaining files are reported as not sent.
            if (!transport->isOpen())
                stopReason = error;
        }
        emit progress(rel, done, total, bytesDone, bytesTotal);
    }
    transport->close();
    // Also reached after a cancel or a lost connection, so the files already sent are not sent
    // again.
    if (!writeManifest(manifestFile, manifest))
        m_summary.error = QStringLiteral("cannot write the record of what was sent (%1)").arg(manifestFile);
}

// Must be called from the publishing thread: on the GUI thread the loop would block the very event
// loop that has to run the question.
bool Publisher::askOnGuiThread(const std::function<bool(QString &)> &ask, QString *answer)
{
    struct State
    {
        QSemaphore done;
        bool result = false;
        QString answer;
    };
    // Shared, because after a cancel this method returns while the queued call may still use the
    // state. For the same reason the callers' lambdas capture their texts by value.
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(this, [state, ask] {
        state->result = ask(state->answer);
        state->done.release();
    }, Qt::QueuedConnection);
    // Wakes every 50 ms to look at the cancel flag.
    while (!state->done.tryAcquire(1, 50)) {
        if (m_cancel)
            return false;
    }
    if (answer)
        *answer = state->answer;
    state->answer.fill(QLatin1Char(' '));
    return state->result;
}

// A cancel while waiting counts as a refusal, like any answer but Yes.
bool Publisher::acceptUnknownHostKey(const QString &host, const QString &fingerprint)
{
    return askOnGuiThread([host, fingerprint](QString &) {
        const QString text = QStringLiteral("The server %1 is not known yet. Its host key fingerprint is\r\n%2\r\n"
                                            "Do you trust this server and publish to it?").arg(host, fingerprint);
        return messageBox(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Publish Site")) == MsgResult::Yes;
    }, nullptr);
}

bool Publisher::askSecret(const QString &prompt, QString &secret)
{
    return askOnGuiThread([prompt](QString &answer) {
        // The leading :: picks the global function; without it the name would find this class's
        // own method.
        return ::askSecret(prompt, QStringLiteral("Publish Site"), answer);
    }, &secret);
}
