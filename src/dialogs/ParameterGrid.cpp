/*
 * Builds the parameter grid and turns its contents, along with an element's attributes, into lines
 * of markup. gridParams() reads the cells as text and composeParams() makes PARAM elements of
 * them, so the composing half works without any widget.
 */
#include "dialogs/ParameterGrid.h"

#include "platform/Grid.h"
#include "platform/Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Each piece begins with its own line break, so the result can follow a ">" directly and an empty
// grid adds no blank line. A row ("speed", "5") gives <PARAM NAME="speed" VALUE="5"></PARAM>.
QString composeParams(const QList<ParamRow> &rows)
{
    QString out;
    for (const ParamRow &row : rows) {
        if (row.name.isEmpty())
            continue;
        out += QStringLiteral("\r\n  <PARAM NAME=\"") + row.name + QLatin1Char('"');
        if (!row.value.isEmpty())
            out += QStringLiteral(" VALUE=\"") + row.value + QLatin1Char('"');
        out += QStringLiteral("></PARAM>");
    }
    return out;
}

QString composeAttributeLines(bool includeCodeBase, const QString &codeBase, const AttributeList &attributes)
{
    QString out;
    if (includeCodeBase)
        out += QStringLiteral("\r\n  CODEBASE=\"") + codeBase + QLatin1Char('"');
    for (const auto &[start, text] : attributes) {
        if (!text.isEmpty())
            out += QStringLiteral("\r\n  ") + QLatin1String(start) + QStringLiteral("=\"") + text + QLatin1Char('"');
    }
    return out;
}

// Blank rows are copied too; composeParams() is what drops them.
QList<ParamRow> gridParams(const Grid *grid)
{
    QList<ParamRow> rows;
    for (int r = 0; r < grid->rows(); ++r)
        rows.append({grid->textMatrix(r, 0), grid->textMatrix(r, 1)});
    return rows;
}

QGroupBox *makeParametersFrame(QWidget *parent, Grid **params)
{
    auto *frame = new QGroupBox(QStringLiteral("Parameters"), parent);
    auto *grid = new Grid(frame);
    grid->setObjectName(QStringLiteral("Params"));
    grid->setAccessibleName(frame->title());
    grid->setRows(20);
    grid->setCols(2);
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setFixedSize(twips(4950), twips(3000));
    // Reads the grid's width, so the fixed size must be set first. At 15 twips to a pixel this is
    // 330 / 2 - 11 = 154 pixels.
    const int columnWidth = grid->width() / 2 - twips(170);
    grid->setColWidth(0, columnWidth);
    grid->setColWidth(1, columnWidth);
    QObject::connect(grid, &Grid::keyPress, grid, &Grid::typeIntoCurrentCell);

    auto *headings = new QHBoxLayout;
    headings->setSpacing(0);
    for (const char *text : {"Name", "Value"}) {
        auto *l = new QLabel(QLatin1String(text), frame);
        l->setFixedWidth(columnWidth);
        headings->addWidget(l);
    }
    headings->addStretch();

    auto *box = new QVBoxLayout(frame);
    box->addLayout(headings);
    box->addWidget(grid);
    box->addStretch();
    *params = grid;
    return frame;
}
