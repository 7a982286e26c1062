// The main window's commands that check the markup and links of a page or a
// whole site, and step through the problems found.
#include "app/frmMDI.h"

#include "app/Program.h"
#include "check/CheckSettings.h"
#include "check/LinkCheck.h"
#include "check/MarkupCheck.h"
#include "check/frmProblems.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "site/SiteLinks.h"
#include "site/frmSite.h"

#include <QStatusBar>
#include <algorithm>

void frmMDI::checkPage()
{
    frmSite *s = site();
    if (!s)
        return;
    std::vector<MarkupProblem> links;
    if (readCheckOptions().checkLinks) {
        LinkChecker checker(siteLinkLookup(siteWindows()));
        links = checkPageLinks(s, s->currentPage, checker);
    }
    m_problems->checkPage(s, std::move(links));
}

void frmMDI::goToProblem(int step)
{
    if (frmSite *s = site())
        StatusBar1->showMessage(m_problems->goToProblem(s, step), 15000);
}

void frmMDI::checkSite()
{
    frmSite *s = site();
    if (!s)
        return;
    WaitCursor wait;
    const CheckOptions options = readCheckOptions();
    LinkChecker checker(siteLinkLookup(siteWindows()));
    std::vector<std::pair<int, MarkupProblem>> rows;
    QHash<int, QString> texts;
    for (int page = 1; page <= kMaxPages; ++page) {
        if (!s->site.page(page).inUse())
            continue;
        const QString text = pageTextForCheck(s, page);
        // Each page as Check Page sees it: its markup, then its links, in
        // the order of the text.
        std::vector<MarkupProblem> found = checkMarkup(text, options).problems;
        for (MarkupProblem &p : checkPageLinks(s, page, checker))
            found.push_back(std::move(p));
        std::stable_sort(found.begin(), found.end(),
                         [](const MarkupProblem &a, const MarkupProblem &b) { return a.offset < b.offset; });
        for (MarkupProblem &p : found)
            rows.emplace_back(page, std::move(p));
        texts.insert(page, text);
    }
    m_problems->showSiteProblems(s, std::move(rows), std::move(texts));
}

// ---- Help menu ----
