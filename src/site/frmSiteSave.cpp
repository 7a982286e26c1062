#include "site/frmSite.h"

#include "app/Program.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Windows.h"
#include "site/SiteFile.h"
#include "site/SiteHost.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void frmSite::saveModifiedPages()
{
    const int remembered = currentPage;
    const SaveSession::Batch batch(m_save);
    for (int i = 1; i <= kMaxPages; ++i) {
        if (site.page(i).inUse() && site.page(i).modified) {
            currentPage = i;
            savePage();
        }
    }
    currentPage = remembered;
}

bool frmSite::writeSiteFile()
{
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        // Paths go out as the file system's bytes, so that a name that is not
        // UTF-8 names the same file when the site is opened again.
        written = writeFileBytes(site.siteFile, nativePath(composeSiteFile(site)), FileOwner::User, &error);
    }
    if (written) {
        m_listed = listedContent(site);
        return true;
    }
    // The pages just written are not listed anywhere yet: they stay modified
    // so that the next save and the close prompt still see them.
    for (const int i : m_save.pagesWritten())
        site.page(i).modified = -1;
    m_save.reportFailure(QStringLiteral("The site could not be saved to \"") + site.siteFile + QStringLiteral("\".")
                      + kCrLf + error);
    return false;
}

void frmSite::saveSite()
{
    const SaveSession::Scope scope(m_save);
    if (!isSiteModified() && !hasUnsavedWork())
        return;
    if (site.siteName.isEmpty()) {
        saveAsSite();
        return;
    }
    saveModifiedPages();
    writeSiteFile();
    program().workingSite = site;
}

void frmSite::saveAsSite()
{
    const SaveSession::Scope scope(m_save);
    Program &p = program();
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.initDir = p.sitesDir;
    d.fileName.clear();
    d.filter = QStringLiteral("Site Files (*.site; *.sit)|*.site;*.sit");
    d.defaultExt = QStringLiteral("site");
    d.flags = kSaveFlags;
    d.dialogTitle = QStringLiteral("Save a Web Site ...");
    if (!d.showSave())
        return;
    // A name that starts with a dot would leave the site half titled.
    if (!acceptableTitle(d.fileTitle) || !acceptableSitePath(d.fileName, site))
        return;
    const QString name = fileStem(readableName(d.fileTitle));
    site.siteDir = p.htmlDir + name;
    site.sitePrivateDir = site.siteDir + QStringLiteral("/Private/");
    site.siteFile = d.fileName;
    site.siteName = name;
    p.workingSite = site;
    {
        WaitCursor wait;
        makeDirectory(site.siteDir);
        makeDirectory(site.sitePrivateDir);
        // Objects picked while the site had no directory join it now; the
        // shared private directory keeps its copies.
        for (const QString &title : pendingCopies())
            copyFileReplacing(p.privateDir + title, site.sitePrivateDir + title);
    }
    clearPendingCopies();
    setWindowTitle(shownText(site.siteName));
    saveModifiedPages();
    writeSiteFile();
    if (m_host)
        m_host->addRecentSite(site.siteFile);
}

bool frmSite::hasUnsavedWork()
{
    storeCurrentPage();
    for (int i = 1; i <= kMaxPages; ++i) {
        const PageRecord &page = site.page(i);
        if (page.inUse() && (page.fileMissing || !pageMatchesFile(page.pageText, page.fileText)))
            return true;
    }
    if (!site.siteName.isEmpty())
        return !sameListing(listedContent(site), m_listed);
    for (int i = 1; i <= kMaxPages; ++i)
        if (site.page(i).inUse() && site.page(i).added)
            return true;
    return false;
}

bool frmSite::queryUnload()
{
    if (!hasUnsavedWork())
        return true;
    const QString text = site.siteName.isEmpty()
                             ? QStringLiteral("Untitled site!") + kCrLf + QStringLiteral("Do you want to save it?")
                             : QStringLiteral("Do you want to save the site: [") + shownText(site.siteName) + QStringLiteral("]?");
    const QString title = m_host ? m_host->caption() : QStringLiteral("Pagewhirl");
    switch (messageBox(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation, title)) {
    case MsgResult::Yes:
        saveSite();
        // NOTE: a save that was cancelled in its file dialog or that failed
        // keeps the window open rather than closing it with the work unsaved.
        return !hasUnsavedWork();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}
