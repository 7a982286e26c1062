#pragma once

#include <QString>

class QWidget;

// Small rules the insertion dialogs share.

// The number a box's text starts with, as the boxes that size a grid read
// it: leading blanks skipped, then an optional sign, digits and a fraction;
// 0 when the text starts with anything else. Only the whole part counts, so
// "2.7" gives 2 for the grid and for the markup alike.
int wholeNumber(const QString &text);

// " NAME=\"value\"", or nothing when the value is empty.
QString optionalAttribute(const char *name, const QString &value);

// The window a dialog opens over: the modal dialog that opened it, else the
// main window.
QWidget *dialogOwner();
