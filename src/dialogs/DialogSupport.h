#pragma once

#include <QString>

#include "platform/MarkupStyle.h"

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The selected text of the active code view without its leading and
// trailing blanks; empty when nothing is selected.
QString trimmedSelection();

// The window a dialog opens over: the modal dialog that opened it, else
// the main window.
QWidget *dialogParent();

QLineEdit *namedLineEdit(const QString &name, QWidget *parent);
// The label of a field, with the field as its buddy: the label names the
// field to a screen reader and its access key moves the focus there.
QLabel *fieldLabel(const QString &text, QWidget *field, QWidget *parent);
// A picture button showing one of our pictures (":/icons/browse.svg").
QToolButton *pictureButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent);

// The filter of every image picker: the formats the preview shows, every
// file last.
QString imageFileFilter();

// The whole part of the number a box's text starts with (leadingNumber), as
// the boxes that size a grid read it: "2.7" gives 2 for the grid and for the
// markup alike, text that starts with no number 0.
int wholeNumber(const QString &text);

// The markup style the user chose in the options.
MarkupStyle currentMarkupStyle();

// " NAME=\"value\"", or nothing when the value is empty.
QString optionalAttribute(const char *name, const QString &value);

// The dialog's "OK" (default button, cmdOK) and "Cancel" (cmdCancel, closes
// the dialog) in a row, or in a column beside the fields.
QBoxLayout *okCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel,
                            Qt::Orientation orientation = Qt::Horizontal);
