// The main window's commands that open, close and print sites and pages.
#include "app/frmMDI.h"

#include "app/Program.h"
#include "app/RecentSites.h"
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "site/SiteFile.h"
#include "site/frmSite.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

void frmMDI::newSite()
{
    frmSite *s = createSiteWindow();
    s->Text1->setSelStart(newPageCaret(program().pageTemplate));
}

namespace {

// Reads a site file into a new window and puts it on the recent list under
// the path it was opened from.
bool openSiteFile(frmMDI *mdi, const QString &path)
{
    Program &p = program();
    p.siteLoading = true;
    p.workingSite.reset();
    const frmSite *s = readSiteFile(*mdi, path);
    if (s) {
        addRecentSite(s->site.siteFile);
        mdi->loadRecentSites();
    }
    p.siteLoading = false;
    return s != nullptr;
}

} // namespace

void frmMDI::openSite()
{
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.fileName.clear();
    d.initDir = program().sitesDir;
    d.filter = QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit");
    d.flags = kOpenFlags;
    d.dialogTitle = QStringLiteral("Open a Site ...");
    if (!d.showOpen())
        return;
    openSiteFile(this, d.fileName);
}

void frmMDI::openCommandLineFiles(const QStringList &files)
{
    frmSite *pages = nullptr;
    for (const QString &path : files) {
        if (isSiteFile(path)) {
            openSiteFile(this, path);
            continue;
        }
        // Pages named together are the pages of one untitled site.
        if (!pages)
            pages = createSiteWindow();
        pages->openPage(path);
    }
    // A site that cannot be opened still leaves the program with a site to
    // work on, as a start without a command line does.
    if (program().siteCount == 0)
        newSite();
}

void frmMDI::openFileFromOutside(const QString &path)
{
    if (isSiteFile(path)) {
        openSiteFile(this, path);
        return;
    }
    // Into the active site while it is untitled, else into a new one: a
    // page from outside does not join a saved site's list unasked.
    frmSite *s = site();
    openPageFile(path, s && s->site.siteName.isEmpty() ? s : nullptr);
}

void frmMDI::closeActiveChild()
{
    if (QMdiSubWindow *sub = m_mdiArea->activeSubWindow())
        sub->close();
}

void frmMDI::openPage()
{
    if (!showOpenFile(QStringLiteral("Open an HTML Page ..."),
                      QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm|All Files (*.*)|*.*")))
        return;
    openPageFile(commonDialog().fileName, site());
}

void frmMDI::openPageFile(const QString &path, frmSite *into)
{
    if (!into)
        into = createSiteWindow();
    into->openPage(path);
}

void frmMDI::closePage()
{
    if (frmSite *s = site())
        s->closePage(s->currentPage);
}

void frmMDI::printCode()
{
    frmSite *s = site();
    if (!s)
        return;
    QPrinter printer;
    CommonDialog &cd = commonDialog();
    cd.cancelError = true;
    if (!cd.showPrintPreview(printer, [s](QPrinter *p) { s->Text1->printTo(p); }))
        return;
    if (printer.printerState() == QPrinter::Error)
        messageBox(tr("The HTML code could not be printed."), MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMDI::loadRecentSites()
{
    showRecentSites(recentFile);
}

void frmMDI::openRecentSite(int index)
{
    Program &p = program();
    p.siteLoading = true;
    if (!recentSite(1).isEmpty()) {
        const QString path = recentSite(index + 1);
        // A file that is gone or cannot be read is passed over in silence.
        if (siteFileReadable(path)) {
            p.workingSite.reset();
            readSiteFile(*this, path);
        }
    }
    p.siteLoading = false;
}

// ---- Edit menu ----
