#pragma once

#include <QList>
#include <QString>
#include <utility>

class Grid;
class QGroupBox;
class QWidget;

// One row of a parameter grid: column 0 the name, column 1 the value.
struct ParamRow
{
    QString name;
    QString value;
};

// The PARAM children of an element: for every row with a name, in order,
// CR LF and "  <PARAM NAME=\"name\" VALUE=\"value\"></PARAM>" (VALUE only
// when the row has a value). Rows without a name give nothing.
QString composeParams(const QList<ParamRow> &rows);

// The attribute lines of an applet or object, each CR LF, two blanks and
// NAME="text": first CODEBASE when the code base is included (even with an
// empty text), then every (name, text) pair of the list whose text is not
// empty, in order.
using AttributeList = QList<std::pair<const char *, QString>>;
QString composeAttributeLines(bool includeCodeBase, const QString &codeBase, const AttributeList &attributes);

// The rows of a parameter grid.
QList<ParamRow> gridParams(const Grid *grid);

// A "Parameters" frame holding a 20 by 2 parameter grid named "Params", with
// "Name" and "Value" above its columns, both scroll bars, no fixed cells,
// each column half the grid's width less 170 twips, and the common cell
// typing on key press. The grid is returned in *params.
QGroupBox *makeParametersFrame(QWidget *parent, Grid **params);
