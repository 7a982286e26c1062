/*
 * Composes a TABLE element from size and style settings and a grid of cell texts, and inserts it
 * into the page. Row 0 and column 0 of the grid are set aside for headings, so it is one larger
 * each way than the table's data. The Columns and Rows boxes size the grid when they lose focus
 * and again on OK, then fields() copies everything and composeTable() writes it. While the dialog
 * exists, tableDialogUp in Program tells the link dialog that a whole anchor is wanted. The link,
 * image and form object buttons deliver their markup into the current cell.
 */
#include "dialogs/frmTable.h"

#include "dialogs/ModernMarkup.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmLink.h"
#include "platform/Grid.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Row 0 holds the column headings and column 0 the row headings. A position outside the stored
// cells reads as empty, so the rows may be shorter than the column count.
QString cellText(const TableFields &f, int row, int col)
{
    if (row < 0 || row >= f.cells.size())
        return {};
    const QStringList &cells = f.cells.at(row);
    return col >= 0 && col < cells.size() ? cells.at(col) : QString();
}

// A Columns or Rows box read as a grid size: a count above 0, at most max
// (the box is cut to max), otherwise the box is emptied and the count is 1.
int countFromBox(QLineEdit *box, int max)
{
    int n = wholeNumber(box->text());
    if (n <= 0) {
        box->clear();
        return 1;
    }
    if (n > max) {
        n = max;
        box->setText(QString::number(n));
    }
    return n;
}

} // namespace

namespace {

// Replaces the old table attributes with inline styles. There are two lists because CSS sets
// padding and inner lines on the cells, while size, outer border and spacing belong to the table.
QString composeModernTable(const TableFields &f)
{
    QStringList tableCss;
    QStringList cellCss;
    // As with the BORDER attribute, the width applies to the outer frame and the cells get a thin
    // line. Border "5" gives a 5 wide frame and 1px cell lines, "0" gives no cell lines, and an
    // empty box sets neither.
    if (!f.border.isEmpty()) {
        tableCss << QStringLiteral("border:") + cssLength(f.border) + QStringLiteral(" solid");
        if (f.border.trimmed() != QLatin1String("0"))
            cellCss << QStringLiteral("border:1px solid");
    }
    tableCss << cssDeclaration("height", cssLength(f.height)) << cssDeclaration("width", cssLength(f.width));
    if (!f.cellSpacing.isEmpty())
        tableCss << QStringLiteral("border-spacing:") + cssLength(f.cellSpacing);
    cellCss << cssDeclaration("padding", cssLength(f.cellPadding));
    // Built once and repeated on every cell, so it must come after the last addition to cellCss.
    const QString cellStyle = styleAttribute(cellCss);

    QString s = kCrLf + QStringLiteral("<table") + styleAttribute(tableCss) + QLatin1Char('>') + kCrLf;
    if (!f.caption.isEmpty()) {
        // Ignores case because the alignment can be typed freely. Anything but Bottom adds no
        // style, as captions stand on top by default.
        const bool bottom = f.captionAlign.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0;
        s += QStringLiteral("<caption") + (bottom ? QStringLiteral(" style=\"caption-side:bottom\"") : QString())
             + QStringLiteral("> ") + f.caption + QStringLiteral(" </caption>") + kCrLf;
    }
    // Appends one cell to s. A negative row marks the empty corner cell, which has no text to look
    // up.
    auto cellLine = [&](const char *tag, int row, int col) {
        const QString t = QLatin1String(tag);
        s += QStringLiteral("  <") + t + cellStyle + QLatin1Char('>') + (row < 0 ? QString() : cellText(f, row, col))
             + QStringLiteral("</") + t + QLatin1Char('>') + kCrLf;
    };
    const QString trOpen = QStringLiteral("<tr>") + kCrLf;
    const QString trClose = QStringLiteral("</tr>") + kCrLf;
    // With 2 columns, 1 row and both headings on, the first row takes the corner and cells (0,1)
    // and (0,2), the second (1,0), (1,1) and (1,2). Both have three cells.
    if (f.columnHeadings) {
        s += trOpen;
        if (f.rowHeadings)
            cellLine("th", -1, -1);
        for (int i = 1; i <= f.columns; ++i)
            cellLine("th", 0, i);
        s += trClose;
    }
    // Counts from 1 because index 0 is the heading. With zero rows or columns the loops simply
    // write no data cells.
    for (int j = 1; j <= f.rows; ++j) {
        s += trOpen;
        if (f.rowHeadings)
            cellLine("th", j, 0);
        for (int i = 1; i <= f.columns; ++i)
            cellLine("td", j, i);
        s += trClose;
    }
    s += QStringLiteral("</table>") + kCrLf;
    return s;
}

} // namespace

// The leading CR LF starts the table on a line of its own. Cell text is written unchanged, because
// cells may hold markup from the link, image and form object dialogs.
QString composeTable(const TableFields &f)
{
    if (f.style == MarkupStyle::Modern)
        return composeModernTable(f);
    QString s = kCrLf + QStringLiteral("<TABLE");
    s += optionalAttribute("BORDER", f.border);
    s += optionalAttribute("HEIGHT", f.height);
    s += optionalAttribute("WIDTH", f.width);
    s += optionalAttribute("CELLPADDING", f.cellPadding);
    s += optionalAttribute("CELLSPACING", f.cellSpacing);
    s += QLatin1Char('>') + kCrLf;
    // The alignment has no element of its own, so it is dropped when there is no caption.
    if (!f.caption.isEmpty())
        s += QStringLiteral("<CAPTION ALIGN=\"") + f.captionAlign + QStringLiteral("\"> ") + f.caption
             + QStringLiteral(" </CAPTION>") + kCrLf;

    // Same convention as in the Modern version: a negative row stands for the corner cell.
    auto cellLine = [&](const char *tag, int row, int col) {
        const QString t = QLatin1String(tag);
        s += QStringLiteral("  <") + t + QLatin1Char('>') + (row < 0 ? QString() : cellText(f, row, col))
             + QStringLiteral("</") + t + QLatin1Char('>') + kCrLf;
    };
    const QString trOpen = QStringLiteral("<TR>") + kCrLf;
    const QString trClose = QStringLiteral("</TR>") + kCrLf;

    // The heading row has a corner cell only when every data row starts with
    // a row heading, so that all rows hold the same number of cells.
    if (f.columnHeadings) {
        s += trOpen;
        if (f.rowHeadings)
            cellLine("TH", -1, -1);
        for (int i = 1; i <= f.columns; ++i)
            cellLine("TH", 0, i);
        s += trClose;
    }
    for (int j = 1; j <= f.rows; ++j) {
        s += trOpen;
        if (f.rowHeadings)
            cellLine("TH", j, 0);
        for (int i = 1; i <= f.columns; ++i)
            cellLine("TD", j, i);
        s += trClose;
    }
    s += QStringLiteral("</TABLE>") + kCrLf;
    return s;
}

// The closing piece starts with a line break, which puts the end tag on its own line below the
// wrapped cells.
void insertTableRow(MarkupStyle style)
{
    const bool modern = style == MarkupStyle::Modern;
    insertWrapped(modern ? QStringLiteral("<tr>") : QStringLiteral("<TR>"),
                  kCrLf + (modern ? QStringLiteral("</tr>") : QStringLiteral("</TR>")) + kCrLf);
}

// Keeps the cell on one line with the two-space indent that composeTable() uses.
void insertTableColumn(MarkupStyle style)
{
    const bool modern = style == MarkupStyle::Modern;
    insertWrapped(modern ? QStringLiteral("  <td>") : QStringLiteral("  <TD>"),
                  (modern ? QStringLiteral("</td>") : QStringLiteral("</TD>")) + kCrLf);
}

frmTable::frmTable(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Table"));
    buildControls();
    // Stays set for the lifetime of the object, not just while it is visible; the destructor
    // clears it.
    program().tableDialogUp = true;
}

frmTable::~frmTable()
{
    program().tableDialogUp = false;
}

// The dialog lives on the stack, so tableDialogUp drops as soon as this returns, whichever way the
// dialog was closed.
void frmTable::run()
{
    frmTable dlg(dialogParent());
    showDialog(&dlg, true);
}

void frmTable::buildControls()
{
    auto *grpTable = new QGroupBox(QStringLiteral("Table"), this);
    auto *tableLayout = new QGridLayout(grpTable);
    Text1 = namedLineEdit(QStringLiteral("Text1"), grpTable);
    Combo1 = new QComboBox(grpTable);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // What the user types is the alignment as typed: no completion, and the
    // list keeps its two entries.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->addItems({QStringLiteral("Top"), QStringLiteral("Bottom")});
    Combo1->setCurrentIndex(0);
    Text2 = namedLineEdit(QStringLiteral("Text2"), grpTable);
    Text2->setText(QStringLiteral("1"));
    tableLayout->addWidget(fieldLabel(QStringLiteral("Caption"), Text1, grpTable), 0, 0);
    tableLayout->addWidget(Text1, 0, 1);
    tableLayout->addWidget(fieldLabel(QStringLiteral("Caption Alignment"), Combo1, grpTable), 1, 0);
    tableLayout->addWidget(Combo1, 1, 1);
    tableLayout->addWidget(fieldLabel(QStringLiteral("Border"), Text2, grpTable), 2, 0);
    tableLayout->addWidget(Text2, 2, 1);

    auto *grpProperties = new QGroupBox(QStringLiteral("Properties"), this);
    auto *propLayout = new QGridLayout(grpProperties);
    Text3 = namedLineEdit(QStringLiteral("Text3"), grpProperties);
    Text3->setText(QStringLiteral("1"));
    Text4 = namedLineEdit(QStringLiteral("Text4"), grpProperties);
    Text4->setText(QStringLiteral("1"));
    Text5 = namedLineEdit(QStringLiteral("Text5"), grpProperties);
    Text6 = namedLineEdit(QStringLiteral("Text6"), grpProperties);
    Text7 = namedLineEdit(QStringLiteral("Text7"), grpProperties);
    Text8 = namedLineEdit(QStringLiteral("Text8"), grpProperties);
    const std::pair<const char *, QLineEdit *> props[] = {
        {"Columns", Text3}, {"Rows", Text4}, {"Height", Text5},
        {"Width", Text6}, {"Cell Padding", Text7}, {"Cell Spacing", Text8},
    };
    // Fills two columns of three label and box pairs, top to bottom. Index 4, Cell Padding, lands
    // in row 1 with its label in column 2 and its box in column 3.
    for (int i = 0; i < 6; ++i) {
        const int r = i % 3;
        const int c = (i / 3) * 2;
        propLayout->addWidget(fieldLabel(QLatin1String(props[i].first), props[i].second, grpProperties), r, c);
        props[i].second->setFixedWidth(60);
        propLayout->addWidget(props[i].second, r, c + 1);
    }

    auto *grpHeadings = new QGroupBox(QStringLiteral("Headings"), this);
    auto *headLayout = new QHBoxLayout(grpHeadings);
    Check1 = new QCheckBox(QStringLiteral("Column"), grpHeadings);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Rows"), grpHeadings);
    Check2->setObjectName(QStringLiteral("Check2"));
    headLayout->addWidget(Check1);
    headLayout->addWidget(Check2);

    SSCommand1 = pictureButton(QStringLiteral("SSCommand1"), QStringLiteral(":/icons/form-field.svg"),
                               QStringLiteral("Form Object"), this);
    SSCommand2 = pictureButton(QStringLiteral("SSCommand2"), QStringLiteral(":/icons/picture.svg"),
                               QStringLiteral("Image"), this);
    SSCommand3 = pictureButton(QStringLiteral("SSCommand3"), QStringLiteral(":/icons/chain.svg"),
                               QStringLiteral("Hypertext Link"), this);
    auto *pictures = new QHBoxLayout;
    for (QToolButton *b : {SSCommand1, SSCommand2, SSCommand3}) {
        // The tool tip doubles as the visible caption, so the wording is kept in one place.
        b->setText(b->toolTip());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        pictures->addWidget(b);
    }
    pictures->addStretch(1);

    auto *grpValues = new QGroupBox(QStringLiteral("Table Values"), this);
    auto *valuesLayout = new QVBoxLayout(grpValues);
    Grid1 = new Grid(grpValues);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(grpValues->title());
    // Two by two is one heading row and column plus one data cell, matching the "1" preset in the
    // Columns and Rows boxes. Change them together.
    Grid1->setRows(2);
    Grid1->setCols(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    Grid1->horizontalHeader()->setDefaultSectionSize(80);
    // The first cell outside the fixed headings, so typing and the picture buttons have a target
    // from the start.
    Grid1->setCurrentCell(1, 1);
    valuesLayout->addWidget(Grid1);

    QBoxLayout *buttons = okCancelButtons(this, &cmdOK, &cmdCancel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(grpTable, 0, 0);
    layout->addWidget(grpProperties, 0, 1);
    layout->addWidget(grpHeadings, 1, 0);
    layout->addLayout(pictures, 1, 1);
    layout->addWidget(grpValues, 2, 0, 1, 2);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
    resize(QSize(twips(6885), twips(5685)).expandedTo(sizeHint()));

    Text3->installEventFilter(this);
    Text4->installEventFilter(this);
    // clicked reports the user's clicks but not setChecked(), so code that changes a box must call
    // the handler itself.
    connect(Check1, &QCheckBox::clicked, this, &frmTable::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &frmTable::Check2_Click);
    connect(Grid1, &Grid::keyPress, Grid1, &Grid::typeIntoCurrentCell);
    connect(SSCommand1, &QToolButton::clicked, this, [this] { frmFormObjects::run(currentCellSink()); });
    connect(SSCommand2, &QToolButton::clicked, this, [this] { frmImage::run(currentCellSink()); });
    connect(SSCommand3, &QToolButton::clicked, this, [this] { frmLink::run(currentCellSink()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmTable::cmdOK_Click);
}

// Resizing waits until the box loses the focus; on every keystroke, typing 12 would first cut the
// grid to one data column. The event is passed on so that the box still does its own focus
// handling.
bool frmTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text3)
            resizeColumns();
        else if (watched == Text4)
            resizeRows();
    }
    return QDialog::eventFilter(watched, event);
}

// The extra column is the heading column, so 3 in the box gives 4 grid columns. countFromBox() may
// also rewrite the box, which fields() reads later.
void frmTable::resizeColumns()
{
    Grid1->setCols(countFromBox(Text3, kMaxColumns) + 1);
}

// As for columns, one row is added for the headings.
void frmTable::resizeRows()
{
    Grid1->setRows(countFromBox(Text4, kMaxRows) + 1);
}

// Checking the box unfixes row 0 so that headings can be typed there. Unchecking fixes it again,
// and a current cell in that row must then move down to row 1.
void frmTable::Check1_Click()
{
    Grid1->setFixedRows(Check1->isChecked() ? 0 : 1);
    if (Grid1->currentRow() < Grid1->fixedRows())
        Grid1->setRow(Grid1->fixedRows());
}

// The same for column 0 and the row headings, moving the current cell right when its column
// becomes fixed.
void frmTable::Check2_Click()
{
    Grid1->setFixedCols(Check2->isChecked() ? 0 : 1);
    if (Grid1->currentColumn() < Grid1->fixedCols())
        Grid1->setCol(Grid1->fixedCols());
}

// The target is the cell that is current when the markup arrives, not when the sink was made. The
// sink holds this, so it must not outlive the dialog.
MarkupSink frmTable::currentCellSink()
{
    return [this](const QString &markup) { Grid1->setText(markup); };
}

TableFields frmTable::fields() const
{
    TableFields f;
    f.style = currentMarkupStyle();
    f.caption = Text1->text();
    f.captionAlign = Combo1->currentText();
    f.border = Text2->text();
    f.height = Text5->text();
    f.width = Text6->text();
    f.cellPadding = Text7->text();
    f.cellSpacing = Text8->text();
    f.columns = wholeNumber(Text3->text());
    f.rows = wholeNumber(Text4->text());
    f.columnHeadings = Check1->isChecked();
    f.rowHeadings = Check2->isChecked();
    // Copies the headings too, whether or not they are switched on; composeTable() decides what to
    // use. The limits are inclusive because of index 0: with 2 columns, indexes 0 to 2 are copied.
    // The grid's own size bounds the loops as well.
    for (int r = 0; r < Grid1->rows() && r <= f.rows; ++r) {
        QStringList cells;
        for (int c = 0; c < Grid1->cols() && c <= f.columns; ++c)
            cells << Grid1->textMatrix(r, c);
        f.cells << cells;
    }
    return f;
}

void frmTable::cmdOK_Click()
{
    // NOTE: OK pressed with Enter leaves the focus in the Columns or Rows box,
    // so the grid may not have followed it yet; size it first so no cell is lost.
    resizeColumns();
    resizeRows();
    // fields() has to run after both resizes, since they may cut the counts in the boxes to the
    // allowed maximum.
    insertMarkup(composeTable(fields()));
    accept();
}
