#pragma once

#include "editor/SearchEngine.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <vector>

class SearchHost;

enum class SearchScope { CurrentPage, CurrentSite, AllSites };
enum class SearchDirection { All, Down, Up };

struct SearchRequest
{
    SearchOptions options;
    SearchScope scope = SearchScope::CurrentPage;
    SearchDirection direction = SearchDirection::All;
};

// One match of Find All. Positions are in the page's text with one '\n'
// per line break, as the code view's plain text has it.
struct SearchHit
{
    QPointer<QObject> site;
    int page = 0;
    QString caption;
    int start = 0;
    int length = 0;
    int line = 1;     // 1-based
    int column = 1;   // 1-based
    QString lineText;
    int lineStart = 0;   // where lineText starts in the page
    QString matched;
};

struct FindOutcome
{
    bool found = false;
    // The search went past the end (or the start) and on from the other one.
    bool wrapped = false;
    QString error;   // an invalid pattern
};

struct ReplaceTally
{
    int total = 0;
    QList<QPair<QString, int>> perPage;   // caption, count; pages with none left out
    QString error;
    // "3 replaced." or, over several pages, "5 replaced in 2 pages (A: 3, B: 2)."
    QString message(bool widerThanAPage) const;
};

// The find commands over a page, a site or every open site: Find Next in
// either direction, Replace, Replace All and Find All. It keeps the last
// search, so that Find Next works with its dialog closed.
class SiteSearch
{
public:
    explicit SiteSearch(SearchHost *host);

    SearchHost *host() const { return m_host; }
    void setRequest(const SearchRequest &request);
    const SearchRequest &request() const { return m_request; }
    bool hasRequest() const { return !m_request.options.text.isEmpty(); }

    // From the caret through the pages of the scope, backwards or forwards;
    // with wrap the search goes on from the other end and ends where it
    // began. A match is shown and selected.
    FindOutcome findNext(bool backwards, bool wrap);
    // Find Next as the request's direction says: "All" wraps, "Down" and
    // "Up" stop at the end.
    FindOutcome findNext();
    // Replaces the selection of the shown page when it is a match; true
    // when it did.
    bool replace(const QString &replaceWith, QString *error = nullptr);
    // Every match in the scope ("Down" and "Up" on the current page: from
    // the caret on, or up to it). One undo step per page changed.
    ReplaceTally replaceAll(const QString &replaceWith);
    std::vector<SearchHit> findAll(QString *error = nullptr);

    // Shows the page and selects [start, start + length) of its plain text.
    void select(QObject *site, int page, int start, int length);
    // The page's text with '\n' line breaks: the code view's for the shown page.
    QString pageText(QObject *site, int page) const;

private:
    struct Stop
    {
        QObject *site;
        int page;
    };
    // The pages of the scope in order, and the index of the shown page.
    QList<Stop> stops(int *current) const;

    SearchHost *m_host;
    SearchRequest m_request;
};

// Sets the hit's line, column and line text, the line (1-based) starting
// at lineStart.
void placeInLine(SearchHit &hit, QStringView text, int line, int lineStart);

// Text with CR LF and lone CR line breaks turned into '\n'.
QString plainLineBreaks(const QString &text);
