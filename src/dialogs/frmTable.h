#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "editor/InsertMarkup.h"
#include "platform/MarkupStyle.h"

class Grid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the table wizard's fields hold when OK is pressed.
struct TableFields
{
    QString caption;
    QString captionAlign;
    QString border;
    QString height;
    QString width;
    QString cellPadding;
    QString cellSpacing;
    int columns = 0;             // data columns
    int rows = 0;                // data rows
    bool columnHeadings = false; // row 0 holds the column headings
    bool rowHeadings = false;    // column 0 holds the row headings
    QList<QStringList> cells;    // cells[row][column]; missing cells are empty
    MarkupStyle style = MarkupStyle::Classic;
};

// The TABLE element, line by line, starting and ending with a line break.
// Modern: the border, sizes, padding and spacing as CSS, on the table and,
// for the border and padding, on each cell.
QString composeTable(const TableFields &fields);

// The selection wrapped in a table row, or in a data cell.
void insertTableRow(MarkupStyle style = MarkupStyle::Classic);
void insertTableColumn(MarkupStyle style = MarkupStyle::Classic);

// The table wizard: table attributes, its size and a grid of cell texts.
// While it is open the form object, image and link dialogs it opens write
// into the grid's current cell.
class frmTable : public QDialog
{
    Q_OBJECT

public:
    // The largest grid the wizard builds; larger numbers are cut to these.
    static constexpr int kMaxColumns = 100;
    static constexpr int kMaxRows = 1000;

    explicit frmTable(QWidget *parent = nullptr);
    ~frmTable() override;

    static void run();

    QLineEdit *Text1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text6 = nullptr;
    QLineEdit *Text7 = nullptr;
    QLineEdit *Text8 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    Grid *Grid1 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QToolButton *SSCommand2 = nullptr;
    QToolButton *SSCommand3 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    TableFields fields() const;
    // Markup delivered here replaces the text of the grid's current cell.
    MarkupSink currentCellSink();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void resizeColumns();
    void resizeRows();
    void Check1_Click();
    void Check2_Click();
    void cmdOK_Click();
};
