#pragma once

#include <QTableWidget>

// The grid control: rows and columns of text cells, optional fixed (grey,
// never current) leading rows and columns, a current cell, and a key press
// signal with the character code. Cells have no editor; the owner decides
// what a key does to the current cell.
class Grid : public QTableWidget
{
    Q_OBJECT

public:
    explicit Grid(QWidget *parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int n);
    int cols() const { return columnCount(); }
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    int row() const;
    void setRow(int r);
    int col() const;
    void setCol(int c);

    // Text of the current cell.
    QString text() const;
    void setText(const QString &text);
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString &text);

    int colWidth(int c) const { return columnWidth(c); }
    void setColWidth(int c, int width) { setColumnWidth(c, width); }

    // The common cell typing: Backspace (8) removes the last character of the
    // current cell, any other character is appended.
    void typeIntoCurrentCell(int charCode);

signals:
    void keyPress(int charCode);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void refreshCells();
    void onCurrentChanged(int r, int c);

    int m_fixedRows = 0;
    int m_fixedCols = 0;
};
