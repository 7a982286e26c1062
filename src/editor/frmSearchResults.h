#pragma once

#include "editor/SiteSearch.h"

#include <QDockWidget>
#include <QHash>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class SiteSearch;

// The "Search Results" panel: the matches of the last Find All, grouped by
// page, each with its line, column and the line's text with the match
// marked. Activating a row shows the page and selects the match. Rows move
// with later edits of their page; a row whose match was edited away, or
// that no longer matches, says it is stale.
class frmSearchResults : public QDockWidget
{
    Q_OBJECT

public:
    explicit frmSearchResults(SiteSearch *search, QWidget *parent = nullptr);

    void showHits(const std::vector<SearchHit> &hits, const SearchRequest &request);
    // Shows the page of row (in hit order) and selects its match; false
    // when the row is stale.
    bool jumpTo(int row);

    int rowCount() const { return int(m_hits.size()); }
    const SearchHit &hit(int row) const { return m_hits[size_t(row)]; }
    bool isStale(int row) const { return m_stale[size_t(row)]; }
    // The row item of a hit.
    QTreeWidgetItem *itemOf(int row) const;

    QLabel *header = nullptr;
    QTreeWidget *list = nullptr;

private:
    void follow(QObject *site, int position, int removed, int added);
    void markStale(int row);
    void refreshRow(int row);
    void renumberLines(QObject *site, int page);

    SiteSearch *m_search;
    std::vector<SearchHit> m_hits;
    std::vector<bool> m_stale;
    std::vector<QTreeWidgetItem *> m_items;
    QList<QMetaObject::Connection> m_connections;
};
