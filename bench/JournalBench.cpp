#include "JournalBench.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/RecoveryJournal.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

} // namespace

bool runJournalBench(const QString &page1m)
{
    // A site window of its own becomes the active site while it lives; the
    // figures after this one need the active site back.
    const QPointer<frmSite> active = program().activeSite;
    const bool ok = timeJournal(page1m);
    program().activeSite = active;
    return ok;
}
