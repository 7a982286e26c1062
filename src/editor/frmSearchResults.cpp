/*
 * Shows the hits of a search as a tree of pages and matches, and keeps them usable while the text
 * is edited. showHits() copies the hits, builds the rows and connects to the code views of the
 * sites involved. From then on follow() shifts or retires hits as the shown page changes, and
 * renumberLines() works out their lines again. m_hits, m_stale and m_items run in parallel,
 * indexed by the row number that is also stored in the tree item. jumpTo() compares a hit with the
 * present text before selecting it.
 */
#include "editor/frmSearchResults.h"

#include "editor/SearchHost.h"
#include "platform/RichTextBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The row number is kept in column 0 of a hit's item and the two mark roles in its text column.
// Page items have none of them, which is how the delegate and the activation handler tell them
// apart. Page items use Qt::UserRole + 3 for their count of hits.
constexpr int kRowRole = Qt::UserRole;
constexpr int kMarkStartRole = Qt::UserRole + 1;
constexpr int kMarkLengthRole = Qt::UserRole + 2;
constexpr int kTextColumn = 2;

// Paints a row's line text with its match in bold on the highlight colour.
class MarkedTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant mark = index.data(kMarkStartRole);
        if (index.column() != kTextColumn || !mark.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied, the style draws just the background and selection. The text is
        // then painted on top in three parts, which the style couldn't do with two fonts.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // Keeps the mark inside the text: start 8 and length 5 in a text of 10 characters leave a
        // length of 2.
        const int start = std::clamp(mark.toInt(), 0, int(text.size()));
        const int length = std::clamp(index.data(kMarkLengthRole).toInt(), 0, int(text.size()) - start);
        QRect r = opt.rect.adjusted(4, 0, -2, 0);
        painter->save();
        painter->setClipRect(opt.rect);
        const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor ink = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                       : QPalette::Text);
        // Draws one piece and moves the left edge of r by its width, so the pieces must be drawn
        // from left to right. The width is measured in the piece's own font, as bold text can be
        // wider.
        auto part = [&](const QString &s, const QFont &font, bool marked) {
            const QFontMetrics fm(font);
            const int w = fm.horizontalAdvance(s);
            if (marked)
                painter->fillRect(QRect(r.left(), r.top() + 1, w, r.height() - 2),
                                  opt.palette.color(group, QPalette::Link).lighter(170));
            painter->setFont(font);
            painter->setPen(marked ? opt.palette.color(group, QPalette::Text) : ink);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, s);
            r.setLeft(r.left() + w);
        };
        QFont bold = opt.font;
        bold.setBold(true);
        part(text.left(start), opt.font, false);
        part(text.mid(start, length), bold, true);
        part(text.mid(start + length), opt.font, false);
        painter->restore();
    }
};

// Swaps a tab for exactly one space, so the text keeps its length and the mark's offset still
// fits.
QString oneLine(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

} // namespace

frmSearchResults::frmSearchResults(SiteSearch *search, QWidget *parent)
    : QDockWidget(parent), m_search(search)
{
    setObjectName(QStringLiteral("frmSearchResults"));
    setWindowTitle(QStringLiteral("Search Results"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    header = new QLabel(QStringLiteral("No search yet"), body);
    header->setObjectName(QStringLiteral("lblSearchResults"));
    header->setTextFormat(Qt::PlainText);
    list = new QTreeWidget(body);
    list->setObjectName(QStringLiteral("lstSearchResults"));
    list->setAccessibleName(QStringLiteral("Search results"));
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Text")});
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view doesn't take ownership of a delegate, so the list is made its parent.
    list->setItemDelegate(new MarkedTextDelegate(list));
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 110);
    list->setColumnWidth(1, 60);
    header->setBuddy(list);
    layout->addWidget(header);
    layout->addWidget(list);
    setWidget(body);
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QVariant row = item->data(0, kRowRole);
        // Activating a page item ends above, as it holds no row number.
        if (row.isValid())
            jumpTo(row.toInt());
    });
}

QTreeWidgetItem *frmSearchResults::itemOf(int row) const
{
    return m_items[size_t(row)];
}

void frmSearchResults::showHits(const std::vector<SearchHit> &hits, const SearchRequest &request)
{
    // Connections from the previous result must go first. Otherwise a view that appears in both
    // would call follow() twice for an edit and shift its hits twice.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    list->clear();
    m_hits = hits;
    m_stale.assign(m_hits.size(), false);
    // list->clear() has deleted the old items, so the pointers to them are dropped here before
    // anything reads them.
    m_items.assign(m_hits.size(), nullptr);

    QTreeWidgetItem *group = nullptr;
    int pages = 0;
    QList<QObject *> sites;
    for (int row = 0; row < rowCount(); ++row) {
        const SearchHit &h = m_hits[size_t(row)];
        // A new group starts whenever site or page differs from the hit before. The hits of a page
        // must therefore arrive together, or the page gets a second group and is counted twice.
        if (!group || row == 0 || m_hits[size_t(row - 1)].site != h.site || m_hits[size_t(row - 1)].page != h.page) {
            group = new QTreeWidgetItem(list);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
            group->setData(0, Qt::UserRole + 3, 0);
            ++pages;
        }
        group->setData(0, Qt::UserRole + 3, group->data(0, Qt::UserRole + 3).toInt() + 1);
        const int n = group->data(0, Qt::UserRole + 3).toInt();
        group->setText(0, QStringLiteral("%1 (%2)").arg(h.caption).arg(n));
        auto *item = new QTreeWidgetItem(group);
        item->setData(0, kRowRole, row);
        // Has to be stored before refreshRow(), which finds the item through m_items.
        m_items[size_t(row)] = item;
        refreshRow(row);
        if (h.site && !sites.contains(h.site.data()))
            sites << h.site.data();
    }
    list->expandAll();

    SearchHost *host = m_search->host();
    for (QObject *site : sites) {
        if (RichTextBox *view = host->codeView(site)) {
            m_connections << connect(view, &RichTextBox::plainTextChanged, this,
                                     [this, site](int position, int removed, int added) {
                                         follow(site, position, removed, added);
                                     });
        }
    }
    const QString what = request.options.text;
    header->setText(m_hits.empty() ? QStringLiteral("\"%1\": nothing found").arg(what)
                                   : QStringLiteral("\"%1\": %2 in %3 %4")
                                         .arg(what)
                                         .arg(m_hits.size())
                                         .arg(pages)
                                         .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
    show();
    raise();
}

void frmSearchResults::refreshRow(int row)
{
    const SearchHit &h = m_hits[size_t(row)];
    QTreeWidgetItem *item = m_items[size_t(row)];
    const bool stale = m_stale[size_t(row)];
    item->setText(0, stale ? QStringLiteral("%1 (stale)").arg(h.line) : QString::number(h.line));
    item->setText(1, QString::number(h.column));
    item->setText(kTextColumn, oneLine(h.lineText));
    // The mark is relative to the line: a hit at 57 in a line starting at 50 is marked from 7.
    item->setData(kTextColumn, kMarkStartRole, h.start - h.lineStart);
    item->setData(kTextColumn, kMarkLengthRole, h.length);
    item->setDisabled(stale);
}

// Staleness is final for a row: it lasts until showHits() fills the panel again, and follow() and
// renumberLines() pass over the row from then on.
void frmSearchResults::markStale(int row)
{
    if (m_stale[size_t(row)])
        return;
    m_stale[size_t(row)] = true;
    refreshRow(row);
    header->setText(QStringLiteral("Some results no longer match: search again"));
}

void frmSearchResults::follow(QObject *site, int position, int removed, int added)
{
    SearchHost *host = m_search->host();
    // While a page is being switched, the view's text changes because another page is loaded, not
    // because of an edit, so no hit may move.
    if (host->switchingPage(site))
        return;
    const int page = host->shownPage(site);
    bool moved = false;
    for (int row = 0; row < rowCount(); ++row) {
        SearchHit &h = m_hits[size_t(row)];
        if (h.site != site || h.page != page || m_stale[size_t(row)])
            continue;
        // Take a hit at 20 with length 3. Replacing 2 characters at 5 by 6 ends before it, so it
        // moves to 24. An insertion exactly at 20 also pushes it along. A change at 21 touches the
        // match and makes it stale, and one at 23 or later leaves it alone.
        if (position + removed <= h.start) {
            h.start += added - removed;
            moved = true;
        } else if (position < h.start + h.length) {
            markStale(row);
        }
    }
    if (moved)
        renumberLines(site, page);
}

void frmSearchResults::renumberLines(QObject *site, int page)
{
    RichTextBox *view = m_search->host()->codeView(site);
    if (!view)
        return;
    const QStringView text = view->plainText();
    int line = 1;
    int lineStart = 0;
    int scanned = 0;
    for (int row = 0; row < rowCount(); ++row) {
        SearchHit &h = m_hits[size_t(row)];
        if (h.site != site || h.page != page || m_stale[size_t(row)])
            continue;
        // Rows of a page stay in text order: edits move them alike.
        for (int i = scanned; i < h.start && i < text.size(); ++i) {
            if (text[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        }
        scanned = std::max(scanned, h.start);
        placeInLine(h, text, line, lineStart);
        refreshRow(row);
    }
}

bool frmSearchResults::jumpTo(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const SearchHit &h = m_hits[size_t(row)];
    if (!m_stale[size_t(row)]) {
        // follow() sees just the page on show, so text changed elsewhere is caught here by
        // comparing it with the stored match. The site is tested first because the calls after it
        // use it, and the page must still exist before its text is read.
        const bool here = h.site && m_search->host()->pages(h.site).contains(h.page)
                          && m_search->pageText(h.site, h.page).mid(h.start, h.length) == h.matched;
        if (!here)
            markStale(row);
    }
    // Tested again because the comparison above may just have marked the row.
    if (m_stale[size_t(row)])
        return false;
    m_search->select(h.site, h.page, h.start, h.length);
    if (RichTextBox *view = m_search->host()->codeView(h.site))
        view->setFocus();
    return true;
}
