/*
 * Moves text between the clipboard and the selection of the active code view, and changes the page
 * by setting the selected text. Cut and paste call snapShot before setSelText, because the
 * snapshot has to hold the text as it was for undo. Commenting out composes its text here and
 * leaves the writing to insertMarkup.
 */
#include "editor/EditingCommands.h"

#include "app/Program.h"
#include "editor/EditTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

} // namespace

QString composeComment(const QString &selected)
{
    // NOTE: no line break before "-->" and none after it.
    return QStringLiteral("<!-- \r\n") + selected + QStringLiteral("-->");
}

void cutText()
{
    EditTarget *s = program().editTarget();
    if (!s)
        return;
    if (QClipboard *c = clipboard())
        c->setText(s->codeView()->selText());
    s->snapShot();
    s->codeView()->setSelText(QString());
}

void copyText()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    QClipboard *c = clipboard();
    if (!c)
        return;
    c->clear();
    c->setText(view->selText());
}

void pasteText(QClipboard::Mode mode)
{
    EditTarget *s = program().editTarget();
    if (!s)
        return;
    const QClipboard *c = clipboard();
    // Without a clipboard the text is empty, so the paste ends just as it does for an empty
    // clipboard.
    const QString text = c ? c->text(mode) : QString();
    // Nothing to paste: no snapshot, and the selection stays.
    if (text.isEmpty())
        return;
    s->snapShot();
    s->codeView()->setSelText(text);
}

void commentOutRegion()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    insertMarkup(composeComment(view->selText()));
}

void selectAllText()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    view->setSelStart(0);
    view->setSelLength(view->textLength());
}
