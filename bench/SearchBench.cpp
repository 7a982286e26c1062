/*
 * Times the site-wide find, replace and link check on a window filled with 128 generated pages,
 * then Find Next on one large page. SiteSearch reaches the window through BenchHost, which passes
 * its calls to the frmSite and its page records. On the first window Replace All must come last,
 * since it removes the word that Find All looks for. Each part has its own window, which ends with
 * its block.
 */
#include "SearchBench.h"

#include "BenchSupport.h"
#include "PageGenerator.h"

#include "check/LinkCheck.h"
#include "editor/SearchHost.h"
#include "editor/SiteSearch.h"
#include "platform/RichTextBox.h"
#include "site/SiteLinks.h"
#include "site/frmSite.h"

#include <QTabBar>
#include <QTemporaryDir>

namespace {

// The one site window of the benchmark, as the search sees it.
class BenchHost : public SearchHost
{
public:
    // Keeps only a reference, so the window must outlive the host. With a single window, the
    // methods below ignore the window they are given.
    explicit BenchHost(frmSite &site) : m_site(site) {}

    QList<QObject *> siteWindows() const override { return {&m_site}; }
    QObject *activeSite() const override { return &m_site; }
    QList<int> pages(QObject *) const override
    {
        QList<int> out;
        // Page numbers start at 1 and include kMaxPages; slots not in use are left out.
        for (int i = 1; i <= kMaxPages; ++i)
            if (m_site.site.page(i).inUse())
                out << i;
        return out;
    }
    int shownPage(QObject *) const override { return m_site.currentPage; }
    bool switchingPage(QObject *) const override { return m_site.tabSwitching; }
    QString pageCaption(QObject *, int page) const override { return m_site.site.page(page).pageCaption; }
    QString storedText(QObject *, int page) const override { return m_site.site.page(page).pageText; }
    RichTextBox *codeView(QObject *) const override { return m_site.Text1; }
    // Tabs count from 0 and pages from 1: page 1 is tab 0.
    void showPage(QObject *, int page) override { m_site.Tab1->setCurrentIndex(page - 1); }
    void replacePageText(QObject *, int page, const QString &text) override
    {
        QString crlf = text;
        // Expects bare LF line ends: "a\nb" becomes "a\r\nb". Text that already had CR LF would
        // end up with two CRs per line.
        crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        m_site.replacePageText(page, crlf);
    }
    void snapShot(QObject *) override { m_site.snapShot(); }
    void showStatus(const QString &) override {}

private:
    frmSite &m_site;
};

// 128 pages of about 50 KB, page 1 shown, each holding the word "needle".
void fillSite(frmSite &site, const QString &folder)
{
    for (int i = 1; i <= kMaxPages; ++i) {
        PageRecord &page = site.site.page(i);
        page.freeSlot = 0;
        page.pageCaption = QStringLiteral("Page %1").arg(i);
        page.pageFile = folder + QStringLiteral("/page%1.html").arg(i);
        QString text = generatePage(50 * 1024, 5000 + unsigned(i));
        // The middle can fall inside a word, so the spaces are needed for the whole-word search:
        // "garden" split there gives "gar needle den".
        text.insert(text.size() / 2, QStringLiteral(" needle "));
        page.pageText = text;
        // No tab is added for page 1, which uses the window's first one; page n then stays at tab
        // n - 1.
        if (i > 1)
            site.Tab1->addTab(page.pageCaption);
    }
    site.site.siteDir = folder;
    // The view has its own copy of the text, so the shown page is set there as well as in its
    // record.
    site.Text1->setText(site.site.page(1).pageText);
    site.Text1->setSelStart(0);
}

} // namespace

bool runSearchBench()
{
    bool ok = true;
    QTemporaryDir folder;
    {
        frmSite site;
        showBenchSite(site);
        fillSite(site, folder.path());
        BenchHost host(site);
        SiteSearch search(&host);
        SearchRequest r;
        r.options.text = QStringLiteral("needle");
        r.options.wholeWord = true;
        r.scope = SearchScope::CurrentSite;
        search.setRequest(r);

        std::vector<double> times;
        size_t hits = 0;
        for (int i = 0; i < 5; ++i)
            times.push_back(timeMs([&] { hits = search.findAll().size(); }));
        report("find_site_128x50kb_ms", median(times), "ms");
        // Each page holds the word at least once, so fewer than 128 hits means that a page was
        // missed.
        ok = ok && hits >= size_t(kMaxPages);

        std::vector<MarkupProblem> missing;
        times.clear();
        for (int i = 0; i < 5; ++i) {
            times.push_back(timeMs([&] {
                // A new checker for every run, made inside the timed part, so nothing it may keep
                // from one run can shorten the next. Within a run all 128 pages share it.
                LinkChecker checker(siteLinkLookup({&site}));
                missing.clear();
                for (int page = 1; page <= kMaxPages; ++page) {
                    std::vector<MarkupProblem> found = checkPageLinks(&site, page, checker);
                    missing.insert(missing.end(), found.begin(), found.end());
                }
            }));
        }
        report("check_links_128x50kb_ms", median(times), "ms");
        // The generated pages name pictures that are not there.
        ok = ok && missing.size() > size_t(kMaxPages);

        ReplaceTally tally;
        // Timed once and not as a median: after the first run no "needle" is left, and a second
        // would have nothing to replace.
        const double replace = timeMs([&] { tally = search.replaceAll(QStringLiteral("pin")); });
        report("replace_site_128x50kb_ms", replace, "ms");
        // The last page is not the one first shown, so its stored text tells whether the replace
        // reached pages outside the view.
        ok = ok && tally.total >= kMaxPages && site.site.page(kMaxPages).pageText.contains(QStringLiteral(" pin "));
    }
    {
        frmSite site;
        showBenchSite(site);
        QString page = generatePage(1024 * 1024, 1000);
        // Placed 200 characters before the end, so the search has to go through nearly the whole
        // page.
        page.insert(page.size() - 200, QStringLiteral(" haystackend "));
        site.Text1->setText(page);
        BenchHost host(site);
        SiteSearch search(&host);
        SearchRequest r;
        r.options.text = QStringLiteral("haystackend");
        search.setRequest(r);
        std::vector<double> times;
        bool found = true;
        for (int i = 0; i < 5; ++i) {
            // A match leaves the selection near the end, so each run starts again from the top;
            // the move is not timed.
            site.Text1->setSelStart(0);
            // findNext() stands before the &&, so it runs every time, and one miss keeps found
            // false.
            times.push_back(timeMs([&] { found = search.findNext(false, true).found && found; }));
        }
        report("find_next_1mb_ms", median(times), "ms");
        ok = ok && found && site.Text1->selText() == QLatin1String("haystackend");
    }
    return ok;
}
