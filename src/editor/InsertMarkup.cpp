/*
 * Inserts markup into the code view of the program's edit target, whose snapshot is taken before
 * the text changes and so holds the page without the new markup.
 */
#include "editor/InsertMarkup.h"

#include "app/Program.h"
#include "editor/EditTarget.h"
#include "platform/RichTextBox.h"

RichTextBox *activeCodeView()
{
    const EditTarget *s = program().editTarget();
    return s ? s->codeView() : nullptr;
}

bool insertMarkup(const QString &markup)
{
    EditTarget *s = program().editTarget();
    if (!s)
        return false;
    s->snapShot();
    s->codeView()->setSelText(markup);
    return true;
}

bool insertWrapped(const QString &startTag, const QString &endTag)
{
    EditTarget *s = program().editTarget();
    if (!s)
        return false;
    s->snapShot();
    // The argument is built first, so selText still reads the old selection.
    s->codeView()->setSelText(startTag + s->codeView()->selText() + endTag);
    return true;
}

bool insertMarkupCaretBack(const QString &markup, int caretBack)
{
    if (!insertMarkup(markup))
        return false;
    RichTextBox *view = activeCodeView();
    // Inserting 7 characters at 10 with caretBack 4 takes the caret from 17 to 13.
    view->setSelStart(view->selStart() - caretBack);
    return true;
}

bool deliverMarkup(const MarkupSink &sink, const QString &markup)
{
    if (sink) {
        sink(markup);
        return true;
    }
    return insertMarkup(markup);
}
