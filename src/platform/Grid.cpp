/*
 * A table of text cells whose leading rows and columns can be fixed. Each change of size or of the
 * fixed counts runs refreshCells, which fills in missing items and sets flags and colours anew. A
 * change of current cell passes through onCurrentChanged, which steers it out of the fixed area.
 * Keys that stand for a character leave as the keyPress signal and change no text here;
 * typeIntoCurrentCell does the edit when it is called with the code.
 */
#include "platform/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>

Grid::Grid(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The handler may call setCurrentCell and so be entered again; the second time the cell is
    // already movable and nothing more happens.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { onCurrentChanged(r, c); });
}

void Grid::refreshCells()
{
    const QColor grey = palette().color(QPalette::Button);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem *it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            it->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            it->setBackground(fixed ? QBrush(grey) : QBrush());
        }
    }
}

void Grid::setRows(int n)
{
    setRowCount(std::max(0, n));
    refreshCells();
}

void Grid::setCols(int n)
{
    setColumnCount(std::max(0, n));
    refreshCells();
}

void Grid::setFixedRows(int n)
{
    m_fixedRows = std::max(0, n);
    refreshCells();
}

void Grid::setFixedCols(int n)
{
    m_fixedCols = std::max(0, n);
    refreshCells();
}

void Grid::onCurrentChanged(int r, int c)
{
    // Fixed cells are never current: move to the nearest movable cell.
    if (r < 0 || c < 0)
        return;
    // With one fixed row and one fixed column, (0, 3) becomes (1, 3). When the fixed part covers
    // the whole grid there is no such cell, and the current one stays.
    const int nr = std::max(r, m_fixedRows);
    const int nc = std::max(c, m_fixedCols);
    if ((nr != r || nc != c) && nr < rowCount() && nc < columnCount())
        setCurrentCell(nr, nc);
}

int Grid::row() const
{
    // Without a current cell currentRow() is -1, and the first movable row is given: 5 rows with 1
    // fixed give max(-1, min(1, 4)) = 1. A grid without rows gives -1, which textMatrix reads as
    // empty text and setTextMatrix ignores.
    return std::max(currentRow(), std::min(m_fixedRows, rowCount() - 1));
}

void Grid::setRow(int r)
{
    setCurrentCell(r, col());
}

int Grid::col() const
{
    return std::max(currentColumn(), std::min(m_fixedCols, columnCount() - 1));
}

void Grid::setCol(int c)
{
    setCurrentCell(row(), c);
}

QString Grid::textMatrix(int r, int c) const
{
    const QTableWidgetItem *it = item(r, c);
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int r, int c, const QString &text)
{
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount())
        return;
    QTableWidgetItem *it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(r, c, it);
    }
    it->setText(text);
}

QString Grid::text() const
{
    return textMatrix(row(), col());
}

void Grid::setText(const QString &text)
{
    setTextMatrix(row(), col(), text);
}

void Grid::typeIntoCurrentCell(int charCode)
{
    QString t = text();
    if (charCode == 8) {
        if (!t.isEmpty())
            t.chop(1);
    } else {
        t += QChar(charCode);
    }
    setText(t);
}

void Grid::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // Tested by key, ahead of the text, so that Backspace sends 8 whatever text the event carries.
    if (e->key() == Qt::Key_Backspace) {
        emit keyPress(8);
        return;
    }
    // Control characters typed with Ctrl go into the cell as well; Enter and
    // Escape stay with the dialog's default and cancel buttons.
    const bool dialogKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape
        || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    // Arrow keys carry no text and so reach the base class, which moves the current cell.
    if (!t.isEmpty() && !dialogKey && (t.at(0).isPrint() || t.at(0).unicode() < 32)) {
        emit keyPress(t.at(0).unicode());
        return;
    }
    QTableWidget::keyPressEvent(e);
}
