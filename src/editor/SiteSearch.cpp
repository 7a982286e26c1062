#include "editor/SiteSearch.h"

#include "editor/SearchHost.h"
#include "platform/RichTextBox.h"

#include <QStringList>
#include <algorithm>

namespace {

// Find All shows at most this much of a line on each side of its match.
constexpr int kLineContext = 160;

} // namespace

QString plainLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // The pairs go first; replacing single '\r' characters first would turn each pair into two
    // line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (out.contains(QLatin1Char('\r')))
        out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// Fills in the place of a hit whose start and length are already set. For a match of 4 characters
// at 500 on a line from 100 to 900, the column is 401 and lineText holds [340, 664). The stored
// lineStart is where that excerpt begins, so start - lineStart finds the match in it.
void placeInLine(SearchHit &hit, QStringView text, int line, int lineStart)
{
    hit.line = line;
    hit.column = hit.start - lineStart + 1;
    hit.lineStart = std::max(lineStart, hit.start - kLineContext);
    // The search begins after the match, so a match spanning several lines is shown whole.
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), hit.start + hit.length);
    if (lineEnd < 0)
        lineEnd = text.size();
    lineEnd = std::min<qsizetype>(lineEnd, hit.start + hit.length + kLineContext);
    hit.lineText = text.mid(hit.lineStart, lineEnd - hit.lineStart).toString();
}

QString ReplaceTally::message(bool widerThanAPage) const
{
    // With fewer than two changed pages a list per page would add nothing, even for a wide scope.
    if (!widerThanAPage || perPage.size() < 2)
        return QStringLiteral("%1 replaced.").arg(total);
    QStringList parts;
    for (const auto &[caption, count] : perPage)
        parts << QStringLiteral("%1: %2").arg(caption).arg(count);
    return QStringLiteral("%1 replaced in %2 pages (%3).").arg(total).arg(perPage.size()).arg(parts.join(QStringLiteral(", ")));
}

SiteSearch::SiteSearch(SearchHost *host)
    : m_host(host)
{
}

void SiteSearch::setRequest(const SearchRequest &request)
{
    m_request = request;
}

QString SiteSearch::pageText(QObject *site, int page) const
{
    // The code view is asked first because the stored text of the shown page may lag behind it;
    // without a view the stored text has to do.
    if (page == m_host->shownPage(site))
        if (RichTextBox *view = m_host->codeView(site))
            return view->plainText().toString();
    return plainLineBreaks(m_host->storedText(site, page));
}

// Lists the pages to search in window and tab order and sets current to the index of the shown
// page. That index is 0 for a single page and also when the list is empty, so callers must check
// the size or the active site before using it.
QList<SiteSearch::Stop> SiteSearch::stops(int *current) const
{
    QList<Stop> out;
    *current = 0;
    QObject *active = m_host->activeSite();
    if (!active)
        return out;
    const int shown = m_host->shownPage(active);
    if (m_request.scope == SearchScope::CurrentPage) {
        out.append({active, shown});
        return out;
    }
    const QList<QObject *> sites =
        m_request.scope == SearchScope::AllSites ? m_host->siteWindows() : QList<QObject *>{active};
    for (QObject *site : sites) {
        for (int page : m_host->pages(site)) {
            if (site == active && page == shown)
                *current = int(out.size());
            out.append({site, page});
        }
    }
    return out;
}

void SiteSearch::select(QObject *site, int page, int start, int length)
{
    // The page must be shown before the positions are converted, since the conversion uses the
    // text in the view.
    if (m_host->shownPage(site) != page || m_host->activeSite() != site)
        m_host->showPage(site, page);
    RichTextBox *view = m_host->codeView(site);
    if (!view)
        return;
    const int from = view->toCrlfPos(start);
    view->setSelStart(from);
    // Both ends are converted separately, because the matched characters may themselves count
    // differently in the view.
    view->setSelLength(view->toCrlfPos(start + length) - from);
    view->ensureCursorVisible();
}

FindOutcome SiteSearch::findNext()
{
    // Down searches forward and stops at the last page; All searches forward and wraps round.
    return findNext(m_request.direction == SearchDirection::Up, m_request.direction == SearchDirection::All);
}

FindOutcome SiteSearch::findNext(bool backwards, bool wrap)
{
    FindOutcome out;
    const SearchPattern pattern(m_request.options);
    out.error = pattern.error();
    QObject *active = m_host->activeSite();
    RichTextBox *view = active ? m_host->codeView(active) : nullptr;
    if (!pattern.isValid() || !view)
        return out;
    int current = 0;
    const QList<Stop> list = stops(&current);
    const int n = int(list.size());
    // Searching forward from the selection's end, or backward from its start, keeps a hit that is
    // still selected from being found again at once.
    const int selFrom = view->toDocPos(view->selStart());
    const int selTo = view->toDocPos(view->selStart() + view->selLength());

    auto hit = [&](const Stop &stop, const TextMatch &m, bool wrapped) {
        select(stop.site, stop.page, m.start, m.length);
        out.found = true;
        out.wrapped = wrapped;
        return out;
    };

    TextMatch m = backwards ? pattern.findBackward(view->plainText(), selFrom)
                            : pattern.findForward(view->plainText(), selTo);
    if (m.found())
        return hit(list[current], m, false);
    for (int step = 1; step < n; ++step) {
        // With 5 pages and current 3, going forward gives 4, then 5, 6 and 7, which wrap to 0, 1
        // and 2. Going backward i can be negative, so n is added before the remainder is taken.
        const int i = backwards ? current - step : current + step;
        const bool wrapped = i < 0 || i >= n;
        if (wrapped && !wrap)
            break;
        const Stop &stop = list[(i + n) % n];
        const QString text = pageText(stop.site, stop.page);
        m = backwards ? pattern.findBackward(text) : pattern.findForward(text, 0);
        if (m.found())
            return hit(stop, m, wrapped);
    }
    if (!wrap)
        return out;
    // Back on the page it began on, from the other end up to the selection.
    m = backwards ? pattern.findBackward(view->plainText(), -1, selFrom)
                  : pattern.findForward(view->plainText(), 0, selTo);
    // The second range includes the selection, so a sole occurrence that is already selected is
    // found again and reported as wrapped.
    if (m.found())
        return hit(list[current], m, true);
    return out;
}

// Replaces the selection only if the whole of it is a match, and leaves moving to the next hit to
// the caller. False means nothing was changed.
bool SiteSearch::replace(const QString &replaceWith, QString *error)
{
    const SearchPattern pattern(m_request.options);
    if (error)
        *error = pattern.error();
    QObject *active = m_host->activeSite();
    RichTextBox *view = active ? m_host->codeView(active) : nullptr;
    if (!view || !pattern.isValid() || view->selLength() < 1)
        return false;
    const int from = view->toDocPos(view->selStart());
    const int to = view->toDocPos(view->selStart() + view->selLength());
    const TextMatch m = pattern.matchWhole(view->plainSpan(from, to));
    if (!m.found())
        return false;
    // The match keeps its own copies of the groups, so they outlast the view's text being
    // replaced.
    m_host->snapShot(active);
    view->setSelText(pattern.replacementFor(m, replaceWith));
    return true;
}

ReplaceTally SiteSearch::replaceAll(const QString &replaceWith)
{
    ReplaceTally tally;
    const SearchPattern pattern(m_request.options);
    tally.error = pattern.error();
    QObject *active = m_host->activeSite();
    RichTextBox *view = active ? m_host->codeView(active) : nullptr;
    if (!pattern.isValid() || !view)
        return tally;
    int current = 0;
    const QList<Stop> list = stops(&current);
    for (int i = 0; i < list.size(); ++i) {
        const Stop &stop = list[i];
        QString text = pageText(stop.site, stop.page);
        int from = 0;
        int to = -1;
        // The direction narrows only a search of the current page: with 40 to 45 selected, Down
        // starts at 45 and Up ends at 40. All, and the wider scopes, take whole pages.
        if (m_request.scope == SearchScope::CurrentPage && m_request.direction == SearchDirection::Down)
            from = view->toDocPos(view->selStart() + view->selLength());
        else if (m_request.scope == SearchScope::CurrentPage && m_request.direction == SearchDirection::Up)
            to = view->toDocPos(view->selStart());
        const int count = pattern.replaceAll(text, replaceWith, from, to);
        // Pages without a match are left alone, so they gain no undo step and are not marked as
        // changed.
        if (count == 0)
            continue;
        m_host->replacePageText(stop.site, stop.page, text);
        tally.total += count;
        tally.perPage.append({m_host->pageCaption(stop.site, stop.page), count});
    }
    return tally;
}

// Lists every match in the scope, whatever the direction, without moving the selection. With no
// active site there are no stops and the result is empty.
std::vector<SearchHit> SiteSearch::findAll(QString *error)
{
    std::vector<SearchHit> hits;
    const SearchPattern pattern(m_request.options);
    if (error)
        *error = pattern.error();
    if (!pattern.isValid())
        return hits;
    int current = 0;
    for (const Stop &stop : stops(&current)) {
        const QString text = pageText(stop.site, stop.page);
        const QString caption = m_host->pageCaption(stop.site, stop.page);
        int line = 1;
        int lineStart = 0;
        int scanned = 0;
        for (const TextMatch &m : pattern.findAll(text)) {
            for (int i = scanned; i < m.start; ++i) {
                if (text.at(i) == QLatin1Char('\n')) {
                    ++line;
                    lineStart = i + 1;
                }
            }
            // Stopping at the start, not the end, leaves line breaks inside this match to be
            // counted for the next one.
            scanned = m.start;
            SearchHit h;
            h.site = stop.site;
            h.page = stop.page;
            h.caption = caption;
            h.start = m.start;
            h.length = m.length;
            placeInLine(h, text, line, lineStart);
            h.matched = text.mid(m.start, m.length);
            hits.push_back(std::move(h));
        }
    }
    return hits;
}
