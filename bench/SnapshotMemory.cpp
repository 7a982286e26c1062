#include "SnapshotMemory.h"

#include "BenchSupport.h"
#include "PageGenerator.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

// A field of /proc/self/<file> in MB ("Pss:", "RssAnon:"), or -1. Freed
// memory is handed back to the system first, so the figure is what is held.
double procMb(const char *file, const char *field)
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The file reports no size, so it is read to its end rather than tested with atEnd().
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

int runSnapshotMemory(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("PAGEWHIRL_HOME", home.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    frmSite site;
    showBenchSite(site);
    RichTextBox *view = site.Text1;

    // A coloured 20 MB page, shown and stored as a page read from its file;
    // the growth of anonymous memory at each step.
    double last = procMb("status", "RssAnon:");
    auto step = [&last](const char *name) {
        const double now = procMb("status", "RssAnon:");
        report(QStringLiteral("memory_20mb_%1_mb").arg(QLatin1String(name)), now - last, "MB");
        last = now;
    };
    const QString page = generatePage(20 * 1024 * 1024, 20000);
    step("page_string");
    PageRecord &record = site.current();
    record.pageText = page;
    record.fileText = page;
    step("page_record");
    view->setText(page);
    settle();
    step("shown");
    site.colorCode(0, view->textLength());
    view->setSelStart(view->textLength() / 2);
    view->setFocus();
    settle();
    step("coloured");
    // What the code view's own store holds: the text, a colour per character
    // and the colours' stored form.
    const CodeText &store = view->codeText();
    report("memory_20mb_store_text_mb", store.plainLength() * 2.0 / (1024 * 1024), "MB");
    report("memory_20mb_store_colours_mb", store.plainLength() * double(sizeof(CodeText::Colour)) / (1024 * 1024), "MB");
    report("memory_20mb_store_runs_mb", double(store.runs().codeSize()) * 2.0 / (1024 * 1024), "MB");
    record.undoText = {};
    record.undoCount = 1;
    const double before = procMb("status", "RssAnon:");

    // Fifteen Spaces, each with its snapshot, the caret moved between them.
    const int length = view->textLength();
    for (int k = 0; k < 15; ++k) {
        view->setSelStart(length * (k + 1) / 17);
        sendKey(view, Qt::Key_Space, QStringLiteral(" "));
        settle();
    }
    const double after = procMb("status", "RssAnon:");
    last = after;
    check(record.undoCount == 16 && view->textLength() == length + 15, "15 snapshots taken");
    report("snapshot_memory_20mb_mb", after - before, "MB");
    report("page_memory_20mb_mb", procMb("smaps_rollup", "Pss:"), "MB");
    // What the view, its store and its document give back when it shows nothing.
    const double shown = procMb("status", "RssAnon:");
    view->setText(QString());
    settle();
    report("memory_20mb_view_freed_mb", shown - procMb("status", "RssAnon:"), "MB");
    return checksFailed() ? 1 : 0;
}

} // namespace

int runSnapshotMemoryIfAsked(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], kSnapshotMemorySwitch) != 0)
        return -1;
    return runSnapshotMemory(argc, argv);
}

bool measureSnapshotMemory()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSnapshotMemorySwitch)});
    const bool finished = child.waitForFinished(600000);
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}
