/*
 * Moves the caret of a code view to the start of a line given by number. run() shows a modal
 * dialog that starts with the caret's present line, and its accept() passes the number typed to
 * goToLine(), which can also be called without the dialog.
 */
#include "editor/frmGoToLine.h"

#include "editor/CaretPosition.h"
#include "platform/RichTextBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpressionValidator>

void goToLine(RichTextBox *view, int line)
{
    // The caret must move first, because ensureCursorVisible() scrolls to wherever it is.
    view->setSelStart(lineStartPosition(view->codeText(), line));
    view->ensureCursorVisible();
    view->setFocus();
}

frmGoToLine::frmGoToLine(RichTextBox *view, QWidget *parent)
    : QDialog(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("frmGoToLine"));
    setWindowTitle(QStringLiteral("Go to Line"));
    const int lines = view->codeText().lineCount();
    txtLine = new QLineEdit(this);
    txtLine->setObjectName(QStringLiteral("txtLine"));
    // Digits only; a number beyond the last line is taken as the last.
    txtLine->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), txtLine));
    // lineColumn() counts lines from 0 and the dialog from 1.
    txtLine->setText(QString::number(view->codeText().lineColumn(view->selStart()).line + 1));
    txtLine->selectAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Line number (1 - %1):").arg(lines), txtLine);
    form->addRow(buttons);
}

void frmGoToLine::accept()
{
    // Nine digits fit in an int. OK can be pressed with the box empty, which gives 0 and leaves it
    // to goToLine() to clamp the number.
    goToLine(m_view, txtLine->text().toInt());
    QDialog::accept();
}

void frmGoToLine::run(RichTextBox *view, QWidget *parent)
{
    frmGoToLine dialog(view, parent);
    dialog.exec();
}
