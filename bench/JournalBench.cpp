#include "JournalBench.h"

#include "PageGenerator.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/RecoveryJournal.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double elapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char *name, double value)
{
    std::printf("BENCH %s %.3f ms\n", name, value);
    std::fflush(stdout);
}

// One typed character in the middle of the page, timed.
double typeOne(RichTextBox *view)
{
    view->setSelStart(view->textLength() / 2);
    QElapsedTimer t;
    t.start();
    view->setSelText(QStringLiteral("x"));
    return elapsedMs(t);
}

bool timeJournal(const QString &page1m)
{
    QTemporaryDir dir;
    RecoveryJournal journal(dir.path());
    frmSite site;
    site.load();
    site.Text1->setText(page1m);
    journal.watch(&site);
    journal.flush();
    journal.waitForWriter();

    constexpr int kRuns = 11;
    std::vector<double> flush;
    std::vector<double> editShared;
    std::vector<double> editAlone;
    std::vector<double> writer;
    for (int r = 0; r < kRuns; ++r) {
        typeOne(site.Text1);
        editAlone.push_back(typeOne(site.Text1));
        QElapsedTimer t;
        t.start();
        journal.flush();
        flush.push_back(elapsedMs(t));
        // Any buffer the flush left shared with the writer is copied by this edit.
        editShared.push_back(typeOne(site.Text1));
        t.restart();
        journal.waitForWriter();
        writer.push_back(elapsedMs(t));
        QCoreApplication::processEvents();
    }
    const double copy = std::max(0.0, median(editShared) - median(editAlone));
    report("journal_write_1mb_ms", median(flush) + copy);
    report("journal_flush_1mb_ms", median(flush));
    report("journal_writer_1mb_ms", median(writer));
    journal.flush();
    journal.waitForWriter();

    const QStringList entries = QDir(journal.sessionDirectory()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    if (entries.size() != 1)
        return false;
    QFile f(journal.sessionDirectory() + QLatin1Char('/') + entries.constFirst());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const ParsedJournalEntry parsed = parseJournalEntry(f.readAll());
    return parsed.ok && parsed.entry.text == site.Text1->text();
}

// A flush of a big page that changed: the GUI thread's part (the copy of
// the shown text) and the writer thread's (comparing with the file,
// converting, hashing and writing the entry). With lagName, also the time
// from a typed key, the journal's timer idle, to the entry on disk with it.
bool timeBigPage(int megabytes, int runs, const char *writeName, const char *flushName, const char *lagName)
{
    const QString page = generatePage(megabytes * 1024 * 1024, unsigned(megabytes));
    QTemporaryDir dir;
    RecoveryJournal journal(dir.path());
    frmSite site;
    site.load();
    site.Text1->setText(page);
    journal.watch(&site);
    journal.flush();
    journal.waitForWriter();

    std::vector<double> flush;
    std::vector<double> writer;
    for (int r = 0; r < runs; ++r) {
        typeOne(site.Text1);
        QElapsedTimer t;
        t.start();
        journal.flush();
        flush.push_back(elapsedMs(t));
        t.restart();
        journal.waitForWriter();
        writer.push_back(elapsedMs(t));
    }
    report(writeName, median(writer));
    report(flushName, median(flush));

    const QString entry = journal.sessionDirectory() + QStringLiteral("/1-1.journal");
    if (!QFileInfo(entry).isFile())
        return false;
    if (lagName) {
        std::vector<double> lag;
        for (int r = 0; r < 3; ++r) {
            const qint64 size = QFileInfo(entry).size();
            QElapsedTimer t;
            t.start();
            typeOne(site.Text1);
            // The entry is on disk once it has taken its new size; the
            // journal's own timer and thread get it there.
            while (QFileInfo(entry).size() == size && t.elapsed() < 30000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                QThread::usleep(200);
            }
            lag.push_back(elapsedMs(t));
            journal.waitForWriter();
        }
        report(lagName, median(lag));
    }
    journal.waitForWriter();
    QFile f(entry);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const ParsedJournalEntry parsed = parseJournalEntry(f.readAll());
    return parsed.ok && parsed.entry.text == site.Text1->text();
}

} // namespace

bool runJournalBench(const QString &page1m)
{
    // A site window of its own becomes the active site while it lives; the
    // figures after this one need the active site back.
    const QPointer<frmSite> active = program().activeSite;
    bool ok = timeJournal(page1m);
    ok = timeBigPage(20, 7, "journal_write_20mb_ms", "journal_flush_20mb_ms", "journal_lag_20mb_ms") && ok;
    ok = timeBigPage(43, 5, "journal_write_43mb_ms", "journal_flush_43mb_ms", nullptr) && ok;
    program().activeSite = active;
    return ok;
}
