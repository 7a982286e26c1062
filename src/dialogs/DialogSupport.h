#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// The selected text of the active code view without its leading and
// trailing blanks; empty when nothing is selected.
QString trimmedSelection();

// The window a dialog opens over: the modal dialog that opened it, else
// the main window.
QWidget *dialogParent();

QLineEdit *namedLineEdit(const QString &name, QWidget *parent);
// A picture button showing an icon of the resources (":/icons/browse.svg").
QToolButton *pictureButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent);
