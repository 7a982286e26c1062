/*
 * Lays 100 characters out in a ten by ten grid and turns the chosen cell into an HTML entity in
 * the page being edited. The constructor asks characterCode for each cell's character and
 * entityName for its tooltip. A click or a key then runs Grid1_Click, which goes the other way:
 * from the cell's text to its code, and from the code to the entity.
 */
#include "reference/frmCharacters.h"

#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/KeyActions.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

#include <array>
#include <cmath>

namespace {

// The 100 cells are the 96 codes from 160 to 255 plus the four in kMarkupCodes; a larger grid
// would make characterCode index past that array.
constexpr int kGridSize = 10;
constexpr int kFirstCode = 160;

// HTML 4.0's ISO 8859-1 entity set, codes 160 to 255.
const std::array<const char *, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The last four cells of row 9.
constexpr std::array<int, 4> kMarkupCodes = {34, 38, 60, 62};

// One tenth of a length in twips less 20, rounded half to even, in pixels.
int cellExtent(int pixels)
{
    // Counts 15 twips to the pixel: 460 pixels are 6900 twips, a tenth is 690, and less 20 that
    // leaves 670. An odd pixel count ends in a half, so 461 gives 671.5, which rounds to 672.
    const double t = std::nearbyint(pixels * 15 / 10.0 - 20);
    return twips(int(t));
}

} // namespace

QString entityName(int code)
{
    // The table starts at kFirstCode, so code 233 reads index 73, "eacute".
    if (code >= kFirstCode && code <= 255)
        return QString::fromLatin1(kLatin1Names[size_t(code - kFirstCode)]);
    switch (code) {
    case 34: return QStringLiteral("quot");
    case 38: return QStringLiteral("amp");
    case 60: return QStringLiteral("lt");
    case 62: return QStringLiteral("gt");
    default: return QString();
    }
}

int characterCode(int row, int col)
{
    if (row < 0 || row >= kGridSize || col < 0 || col >= kGridSize)
        return 0;
    // Row 9, column 5 is cell 95 and gives 255, the last Latin-1 code; column 6 is cell 96 and
    // gives kMarkupCodes[0], which is 34.
    const int cell = row * kGridSize + col;
    const int latin1 = 256 - kFirstCode;
    return cell < latin1 ? kFirstCode + cell : kMarkupCodes[size_t(cell - latin1)];
}

frmCharacters::frmCharacters(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCharacters"));
    setWindowTitle(QStringLiteral("Special Characters"));
    setFixedSize(460, 360);

    Grid1 = new Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("Special characters"));
    Grid1->setRows(kGridSize);
    Grid1->setCols(kGridSize);
    Grid1->setFixedRows(0);
    Grid1->setFixedCols(0);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont cellFont = Grid1->font();
    cellFont.setPointSizeF(cellFont.pointSizeF() * 1.4);
    Grid1->setFont(cellFont);

    // The grid must have its size before the cell extents are taken from it. The dialog's size is
    // fixed, so they are worked out just once.
    Grid1->setGeometry(rect());
    const int w = cellExtent(Grid1->width());
    const int h = cellExtent(Grid1->height());
    for (int i = 0; i < kGridSize; ++i) {
        Grid1->setColWidth(i, w);
        Grid1->setRowHeight(i, h);
    }
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            Grid1->setTextMatrix(r, c, QString(QChar(characterCode(r, c))));
            if (QTableWidgetItem *it = Grid1->item(r, c)) {
                it->setTextAlignment(Qt::AlignCenter);
                const QString entity = QLatin1Char('&') + entityName(characterCode(r, c)) + QLatin1Char(';');
                it->setToolTip(entity);
                // Assistive technology gets the entity as well, since a character such as the
                // no-break space shows nothing to go by.
                it->setData(Qt::AccessibleTextRole, entity);
            }
        }
    }

    connect(Grid1, &QTableWidget::cellClicked, this, &frmCharacters::Grid1_Click);
    // The keyboard chooses too: the arrow keys move, Return or Space inserts.
    Grid1->selectionModel()->setCurrentIndex(Grid1->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    onKeys(Grid1, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}, [this] { Grid1_Click(); });
}

void frmCharacters::Grid1_Click()
{
    // Mouse and keys share this handler, so it takes no row or column: the character in the grid's
    // cell is enough to find the code again.
    const QString cell = Grid1->text();
    const int code = cell.isEmpty() ? 0 : cell.at(0).unicode();
    insertMarkup(QLatin1Char('&') + entityName(code) + QLatin1Char(';'));
    // The focus goes back to the page, so that typing continues there while the dialog stays open.
    if (RichTextBox *view = activeCodeView())
        view->setFocus();
}
