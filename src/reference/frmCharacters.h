#pragma once

#include <QDialog>
#include <QString>

class Grid;

// The HTML 4.0 entity name of a character code: the Latin-1 codes 160 to
// 255 and the four markup characters " & < >; empty for any other code.
QString entityName(int code);

// The character the grid cell (row, col) holds: codes 160 to 255 row by row,
// then ", &, < and > in the last four cells of row 9.
int characterCode(int row, int col);

// The special characters grid. A click on a cell puts its character's
// entity at the caret of the active site's page; the dialog stays open.
class frmCharacters : public QDialog
{
    Q_OBJECT

public:
    explicit frmCharacters(QWidget *parent = nullptr);

    void Grid1_Click();

    Grid *Grid1 = nullptr;
};
