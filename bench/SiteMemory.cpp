/*
 * Measures the peak memory of the process after it has opened a site of 128 pages and made 15
 * insertions on each. prepareSiteMemoryRun() must come first: it makes the temporary directory in
 * g_home and points the environment at it, and runSiteMemory() writes its site there and opens it
 * in the main window. The peak covers the whole life of the process, so whatever ran in it earlier
 * counts too.
 */
#include "SiteMemory.h"

#include "PageGenerator.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/InsertMarkup.h"
#include "CancellingDialogs.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/SiteFile.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Answers every dialog with Cancel and counts the messages, which a healthy
// run never shows.
class QuietDialogs : public CancellingDialogs
{
public:
    int messages = 0;

    MsgResult messageBox(const QString &text, MsgButtons, MsgIcon, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
        return MsgResult::Cancel;
    }
};

// Set by prepareSiteMemoryRun() and used without a test in runSiteMemory(). Being global, it keeps
// the directory in place between the two calls.
std::unique_ptr<QTemporaryDir> g_home;

// Peak resident memory of this process in MB, or -1.
double peakResidentMb()
{
    // The file reports no size, so it is read to its end rather than tested with atEnd().
    QFile status(QStringLiteral("/proc/self/status"));
    // This file exists on Linux; where it cannot be opened the result is -1, which fails the final
    // check.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives the value in kB: "VmHWM: 204800 kB" is cut after the six characters of
        // the label, and 204800 / 1024 gives 200 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

void settle()
{
    // The second call handles events that were posted while the first one ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool check(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "check failed: %s\n", what);
    return ok;
}

} // namespace

void prepareSiteMemoryRun()
{
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("PAGEWHIRL_HOME", g_home->filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", g_home->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", g_home->filePath(QStringLiteral("data")).toLocal8Bit());
    // No browser engine helper there: the plain viewer, so that the figure is
    // the editor's own and not the engine's.
    qputenv("PAGEWHIRL_SYSTEM_DIR", g_home->filePath(QStringLiteral("system")).toLocal8Bit());
}

bool runSiteMemory()
{
    auto dialogs = std::make_unique<QuietDialogs>();
    // Ownership goes to the dialog backend in the next line; this plain pointer stays for reading
    // the message count later, so the backend must not be replaced before that.
    QuietDialogs *quiet = dialogs.get();
    setDialogBackend(std::move(dialogs));

    const QString home = g_home->filePath(QStringLiteral("home"));
    const QString siteDir = home + QStringLiteral("/HTML/Full");
    makeDirectory(siteDir + QStringLiteral("/Private"));
    makeDirectory(g_home->filePath(QStringLiteral("system")));
    SiteRecord site;
    site.siteDir = siteDir;
    site.sitePrivateDir = siteDir + QStringLiteral("/Private/");
    site.siteFile = home + QStringLiteral("/WebSites/Full.sit");
    site.siteName = QStringLiteral("Full");
    makeDirectory(home + QStringLiteral("/WebSites"));
    bool ok = true;
    for (int i = 1; i <= kMaxPages; ++i) {
        PageRecord &page = site.page(i);
        page.pageFile = siteDir + QStringLiteral("/page%1.html").arg(i);
        page.pageCaption = QStringLiteral("page%1").arg(i);
        page.freeSlot = 0;
        // &= does not stop at a failure, so the remaining pages are still written and one check
        // afterwards covers them all.
        ok &= writeTextFile(page.pageFile, generatePage(50 * 1024, unsigned(i)), TextEncoding::Utf8);
    }
    ok &= writeTextFile(site.siteFile, composeSiteFile(site), TextEncoding::Utf8);
    if (!check(ok, "site written"))
        return false;

    frmMDI mdi;
    mdi.resize(1200, 900);
    // The site file is handed over at start, so the pages and the site file must be on disk by
    // now.
    mdi.initApplication({site.siteFile});
    mdi.show();
    settle();
    frmSite *s = program().activeSite;
    // s is tested first, as there may be no active site when the opening failed.
    if (!check(s && s->Tab1->count() == kMaxPages, "128 pages opened"))
        return false;

    for (int i = 0; i < kMaxPages; ++i) {
        // Each page has to be shown in turn, because the insertions go into the view of the
        // current page.
        s->Tab1->setCurrentIndex(i);
        settle();
        RichTextBox *view = s->Text1;
        for (int k = 0; k < 15; ++k) {
            // Spreads the insertions from 1/17 to 15/17 of the text, never at its very start or
            // end: with 51000 characters, from 3000 to 45000.
            view->setSelStart(view->textLength() * (k + 1) / 17);
            ok &= insertMarkup(QStringLiteral("<B>bold</B>"));
        }
        settle();
        // The 15 insertions have to leave a count of 16, and entry 15 must hold text; otherwise
        // the figure would not include full undo texts for the page.
        ok &= s->current().undoCount == 16 && !s->current().undoText[15].isEmpty();
    }
    if (!check(ok, "15 snapshots on every page") || !check(quiet->messages == 0, "no message shown"))
        return false;

    // Read while the window and all its pages are still open. As a high-water mark it also
    // includes memory that was freed before.
    const double peak = peakResidentMb();
    std::printf("BENCH site_memory_128x50kb_mb %.1f MB\n", peak);
    std::fflush(stdout);
    return check(peak > 0, "peak memory read");
}
