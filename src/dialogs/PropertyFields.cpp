/*
 * Adds labelled boxes to a property grid that the caller owns. Every helper starts at the grid's
 * current row count, so the order of the calls is the order on screen, and the widgets become
 * children of the grid's parent widget.
 */
#include "dialogs/PropertyFields.h"

#include "dialogs/NumberBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit *addPropertyField(QGridLayout *grid, const QString &label, const QString &objectName, bool numberOnly)
{
    // The layout must already be installed on a widget, since that widget becomes the parent of
    // the box and its label.
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(160);
    auto *caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (numberOnly)
        makeNumberOnly(edit);
    return edit;
}

SizeFields addSizeFields(QGridLayout *grid)
{
    SizeFields f;
    f.width = addPropertyField(grid, QStringLiteral("Width"), QStringLiteral("Text2"), true);
    f.height = addPropertyField(grid, QStringLiteral("Height"), QStringLiteral("Text3"), true);
    f.vspace = addPropertyField(grid, QStringLiteral("Vertical Space"), QStringLiteral("Text4"), true);
    f.hspace = addPropertyField(grid, QStringLiteral("Horizontal Space"), QStringLiteral("Text5"), true);
    // The stretch goes to the row after the last box and takes up spare height, so these fields
    // belong at the end of a grid.
    grid->setRowStretch(grid->rowCount(), 1);
    return f;
}

QCheckBox *addCodeBaseFields(QGridLayout *grid, QLineEdit **text8)
{
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    auto *check = new QCheckBox(QStringLiteral("Include Code Base:"), parent);
    check->setObjectName(QStringLiteral("Check1"));
    auto *edit = new QLineEdit(QStringLiteral("http://"), parent);
    edit->setObjectName(QStringLiteral("Text8"));
    // toggled is sent only when the state changes, so the box has to start disabled to match the
    // clear check box.
    edit->setEnabled(false);
    QObject::connect(check, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);
    grid->addWidget(check, row, 0, 1, 2);
    grid->addWidget(edit, row + 1, 0, 1, 2);
    *text8 = edit;
    return check;
}
