#pragma once

#include <QString>
#include <QStyle>

class QBoxLayout;
class QDialog;
class QPushButton;
class QToolButton;
class QWidget;

// Small rules the insertion dialogs share.

// The whole part of the number a box's text starts with (leadingNumber), as
// the boxes that size a grid read it: "2.7" gives 2 for the grid and for the
// markup alike, text that starts with no number 0.
int wholeNumber(const QString &text);

// " NAME=\"value\"", or nothing when the value is empty.
QString optionalAttribute(const char *name, const QString &value);

// The window a dialog opens over: the modal dialog that opened it, else the
// main window.
QWidget *dialogOwner();

// The dialog's "OK" (default button, cmdOK) and "Cancel" (cmdCancel, closes
// the dialog) in a row, or in a column beside the fields.
QBoxLayout *okCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel,
                            Qt::Orientation orientation = Qt::Horizontal);

// A picture button: the theme's icon (or the style's), a tool tip and, when
// given, a caption beside the icon. It takes the focus on a click, so the box
// being left loses it first.
QToolButton *pictureButton(const char *objectName, const QString &toolTip, const QString &themeIcon,
                           QStyle::StandardPixmap fallback, QWidget *parent, const QString &caption = {});
