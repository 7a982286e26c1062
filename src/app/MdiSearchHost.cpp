/*
 * Gives the site-wide search its view of the open site windows and carries out the changes it asks
 * for. Sites travel as plain QObject pointers; methods that take one turn it back with siteOf and
 * return an empty value, zero or false, or do nothing, when it is not a frmSite. Page numbers
 * count from 1, so 0 from shownPage means no site. Page reads and writes go to the window's own
 * site record, while status messages go to the main window.
 */
#include "app/MdiSearchHost.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "site/frmSite.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>

namespace {

// Null for a null pointer as well as for an object of another class, so callers need one test
// only.
frmSite *siteOf(QObject *o)
{
    return qobject_cast<frmSite *>(o);
}

} // namespace

MdiSearchHost::MdiSearchHost(frmMDI *mdi)
    : m_mdi(mdi)
{
}

QList<QObject *> MdiSearchHost::siteWindows() const
{
    QList<QObject *> out;
    for (frmSite *s : m_mdi->siteWindows())
        out << s;
    return out;
}

QObject *MdiSearchHost::activeSite() const
{
    // The count decides first: with no site counted, the answer is null even if the pointer is
    // still set.
    const Program &p = program();
    return p.siteCount > 0 ? p.activeSite.data() : nullptr;
}

QList<int> MdiSearchHost::pages(QObject *site) const
{
    QList<int> out;
    if (frmSite *s = siteOf(site))
        for (int i = 1; i <= kMaxPages; ++i)
            if (s->site.page(i).inUse())
                out << i;
    return out;
}

int MdiSearchHost::shownPage(QObject *site) const
{
    frmSite *s = siteOf(site);
    return s ? s->currentPage : 0;
}

bool MdiSearchHost::switchingPage(QObject *site) const
{
    frmSite *s = siteOf(site);
    return s && s->tabSwitching;
}

QString MdiSearchHost::pageCaption(QObject *site, int page) const
{
    frmSite *s = siteOf(site);
    return s ? s->site.page(page).pageCaption : QString();
}

QString MdiSearchHost::storedText(QObject *site, int page) const
{
    frmSite *s = siteOf(site);
    return s ? s->site.page(page).pageText : QString();
}

RichTextBox *MdiSearchHost::codeView(QObject *site) const
{
    frmSite *s = siteOf(site);
    return s ? s->Text1 : nullptr;
}

void MdiSearchHost::showPage(QObject *site, int page)
{
    frmSite *s = siteOf(site);
    if (!s || !s->site.page(page).inUse())
        return;
    // The window is restored and activated only when it sits in an MDI sub-window; otherwise just
    // the tab changes.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(s->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    // Tabs count from 0 and pages from 1, so page 3 is tab 2.
    if (s->currentPage != page)
        s->Tab1->setCurrentIndex(page - 1);
}

void MdiSearchHost::replacePageText(QObject *site, int page, const QString &text)
{
    frmSite *s = siteOf(site);
    if (!s || !s->site.page(page).inUse())
        return;
    // Stored page text keeps CR LF line breaks, as a save writes it.
    QString crlf = text;
    // Expects text with bare LF breaks: a CR LF already present would become CR CR LF.
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    s->replacePageText(page, crlf);
    // Marked before the signal goes out, so that listeners find the page already modified.
    s->site.page(page).modified = -1;
    emit s->editStateChanged();
}

void MdiSearchHost::snapShot(QObject *site)
{
    if (frmSite *s = siteOf(site))
        s->snapShot();
}

void MdiSearchHost::showStatus(const QString &text)
{
    if (QStatusBar *bar = m_mdi->StatusBar1)
        bar->showMessage(text, 5000);
}
