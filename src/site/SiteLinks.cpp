/*
 * Feeds the link checker from the open site windows. The lookup wraps the disk lookup and searches
 * the open pages first, while a page check hands the checker that page's current text, base folder
 * and file path.
 */
#include "site/SiteLinks.h"

#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

LinkLookup siteLinkLookup(const QList<frmSite *> &sites)
{
    QList<QPointer<frmSite>> open;
    for (frmSite *s : sites)
        open << s;
    LinkLookup lookup = diskLinkLookup();
    // A QPointer turns null when its window is destroyed, so a lookup that outlives a window skips
    // it. The disk function is copied into the lambda before pageText is replaced.
    lookup.pageText = [open, disk = lookup.pageText](const QString &path) -> std::optional<QString> {
        for (const QPointer<frmSite> &s : open) {
            if (!s)
                continue;
            for (int i = 1; i <= kMaxPages; ++i) {
                const PageRecord &page = s->site.page(i);
                // Only the page's side is cleaned, so path must arrive clean to match.
                if (page.inUse() && !page.pageFile.isEmpty() && QDir::cleanPath(page.pageFile) == path)
                    return pageTextForCheck(s, i);
            }
        }
        return disk(path);
    };
    return lookup;
}

QString pageFolder(const frmSite *site, int page)
{
    const QString file = site->site.page(page).pageFile;
    if (!file.isEmpty())
        return QFileInfo(file).absolutePath();
    return site->site.siteDir.isEmpty() ? QString() : QDir::cleanPath(site->site.siteDir);
}

QString pageTextForCheck(const frmSite *site, int page)
{
    if (page == site->currentPage)
        return site->Text1->plainText().toString();
    QString text = site->site.page(page).pageText;
    // CR LF goes first; otherwise it would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::vector<MarkupProblem> checkPageLinks(const frmSite *site, int page, LinkChecker &checker)
{
    return checker.check(pageTextForCheck(site, page), pageFolder(site, page), site->site.page(page).pageFile);
}
