/*
 * Finds the title text inside a page and swaps it for the typed one, keeping the caret beside the
 * same text. The OK handler looks up the span, selects and replaces it, then works out the caret
 * from the span's start and both lengths. An empty title keeps the dialog open; a page without a
 * usable title is left unchanged, but the dialog still closes.
 */
#include "dialogs/frmTitle.h"

#include "app/Program.h"
#include "editor/EditTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QLineEdit>

#include <algorithm>

TitleSpan findTitleSpan(const QString &pageText)
{
    const int open = int(pageText.indexOf(QStringLiteral("<TITLE"), 0, Qt::CaseInsensitive));
    if (open < 0)
        return {};
    const int close = int(pageText.indexOf(QStringLiteral("</TITLE"), open, Qt::CaseInsensitive));
    // The title starts behind the ">" of the start tag: "<TITLE>" itself, or
    // a start tag that carries attributes.
    const int startTagEnd = int(pageText.indexOf(QLatin1Char('>'), open));
    // An empty title element passes this test and gives length 0, so a title can be put in.
    if (close < 0 || startTagEnd < 0 || startTagEnd >= close)
        return {};
    return {startTagEnd + 1, close - startTagEnd - 1};
}

// With a title at 7, 5 long, replaced by 8 characters, caret 20 becomes 23 and caret 10 stays;
// replaced by 2, caret 10 is cut to 9.
int caretAfterTitleChange(int caret, int titleStart, int oldLength, int newLength)
{
    if (caret >= titleStart + oldLength)
        return caret + newLength - oldLength;
    if (caret <= titleStart)
        return caret;
    return std::min(caret, titleStart + newLength);
}

frmTitle::frmTitle(QWidget *parent)
    : OneLineDialog(QStringLiteral("frmTitle"), QStringLiteral("Document Title"), QStringLiteral("Document title"),
                    parent)
{
}

void frmTitle::cmdOK_Click()
{
    const QString title = Text1->text();
    if (title.isEmpty())
        return;
    if (EditTarget *site = program().editTarget()) {
        RichTextBox *view = site->codeView();
        const int caret = view->selStart();
        const TitleSpan span = findTitleSpan(view->text());
        if (span.start >= 0) {
            site->snapShot();   // before selecting the title, so that Undo restores the caret
            view->setSelStart(span.start);
            view->setSelLength(span.length);
            const int oldLength = int(view->selText().size());
            view->setSelText(title);
            view->setSelStart(caretAfterTitleChange(caret, span.start, oldLength, int(title.size())));
        }
        view->setFocus();
    }
    accept();
}
