#include "site/Recovery.h"

#include "app/Program.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "site/RecoveryJournal.h"
#include "site/SiteFile.h"
#include "site/SiteHost.h"
#include "site/frmRecover.h"
#include "site/frmSite.h"

#include <QDir>
#include <QMap>
#include <QTabBar>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An untitled site of one page that nobody has touched.
bool untouched(const frmSite *s)
{
    const Program &p = program();
    return s && s->site.siteName.isEmpty() && s->site.firstFreeSlot() == 2 && !s->isSiteModified()
           && s->Text1->text() == p.pageTemplate;
}

frmSite *openSite(SiteHost &host, const QString &siteFile)
{
    // A relative name would be taken against whatever folder the program
    // runs in, not the one the entry was written for.
    if (siteFile.isEmpty() || !QDir::isAbsolutePath(siteFile) || !siteFileReadable(siteFile))
        return nullptr;
    Program &p = program();
    p.siteLoading = true;
    p.workingSite.reset();
    frmSite *s = readSiteFile(host, siteFile);
    p.siteLoading = false;
    return s;
}

int slotWithFile(const frmSite *s, const QString &pageFile)
{
    for (int i = 1; i <= kMaxPages; ++i)
        if (s->site.page(i).inUse() && s->site.page(i).pageFile == pageFile)
            return i;
    return 0;
}

// A new page for an entry its site does not list.
// NOTE: the page file an entry names is never taken from the entry: only a
// site file that lists the page ties the text to that file. A page that
// named one comes back without it, its caption saying where it came from,
// so its first save asks for a name.
int newPageFor(frmSite *s, const JournalEntry &entry, bool keepNumbers)
{
    // An untitled site's pages keep their numbers, and with them captions.
    while (keepNumbers && s->firstFreeSlot() < entry.slot)
        s->newPage();
    if (s->firstFreeSlot() > kMaxPages)
        return 0;
    s->newPage();
    const int slot = s->currentPage;
    PageRecord &page = s->site.page(slot);
    page.pageCaption = entry.pageFile.isEmpty()
                           ? entry.caption
                           : QStringLiteral("%1 (recovered from %2)").arg(entry.caption, entry.pageFile);
    s->Tab1->setTabText(slot - 1, shownCaption(page.pageCaption));
    s->Tab1->setTabData(slot - 1, page.pageCaption);
    return slot;
}

} // namespace

void recoverEntries(const QList<JournalEntry> &entries, SiteHost &host, frmSite *blankSite)
{
    // One site window for each window the entries came from.
    QMap<QPair<QString, int>, QList<JournalEntry>> windows;
    for (const JournalEntry &e : entries)
        windows[{e.session, e.window}] << e;
    QStringList notes;
    for (QList<JournalEntry> pages : std::as_const(windows)) {
        std::sort(pages.begin(), pages.end(),
                  [](const JournalEntry &a, const JournalEntry &b) { return a.slot < b.slot; });
        const QString siteFile = pages.constFirst().siteFile;
        frmSite *s = openSite(host, siteFile);
        const bool titled = s != nullptr;
        if (!titled && !siteFile.isEmpty())
            notes << QStringLiteral("The site \"") + siteFile
                         + QStringLiteral("\" could not be opened; its pages are recovered into an untitled site.");
        if (!s && untouched(blankSite)) {
            s = blankSite;
            blankSite = nullptr;
        }
        if (!s)
            s = host.createSiteWindow();
        if (!s)
            continue;
        for (const JournalEntry &entry : std::as_const(pages)) {
            int slot = entry.pageFile.isEmpty() || !titled ? 0 : slotWithFile(s, entry.pageFile);
            if (!slot && !titled && entry.pageFile.isEmpty() && s->site.page(entry.slot).inUse()
                && s->site.page(entry.slot).pageFile.isEmpty())
                slot = entry.slot;
            if (!slot)
                slot = newPageFor(s, entry, !titled);
            if (!slot) {
                notes << QStringLiteral("The page \"") + entry.caption
                             + QStringLiteral("\" could not be recovered: its site is full.");
                continue;
            }
            s->replacePageText(slot, entry.text);
            PageRecord &page = s->site.page(slot);
            page.encoding = entry.encoding;
            page.modified = -1;
        }
    }
    if (!notes.isEmpty())
        messageBox(notes.join(kCrLf), MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Pagewhirl"));
}

void offerRecovery(RecoveryJournal &journal, QWidget *parent, SiteHost &host,
                   const QList<frmSite *> &openSites)
{
    OrphanedJournals work(journal.directory(), journal.sessionName());
    if (work.isEmpty())
        return;
    frmRecover window(work.entries(), work.unreadable(), parent);
    showDialog(&window, true);
    switch (window.answer()) {
    case frmRecover::Recover: {
        frmSite *blank = nullptr;
        for (frmSite *s : openSites)
            if (untouched(s))
                blank = s;
        recoverEntries(work.entries(), host, blank);
        // The preview shows the recovered text, not the file's.
        if (frmSite *shown = program().activeSite)
            shown->followLivePreview();
        // The recovered texts are in this program's journal before the old
        // entries go.
        journal.flush();
        journal.waitForWriter();
        work.remove();
        break;
    }
    case frmRecover::Discard:
        work.remove();
        break;
    case frmRecover::Undecided:
        break;
    }
}
