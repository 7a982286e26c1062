#include "editor/InsertMarkup.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

frmSite *activeSiteWindow()
{
    Program &p = program();
    return p.siteCount > 0 ? p.activeSite.data() : nullptr;
}

RichTextBox *activeCodeView()
{
    frmSite *s = activeSiteWindow();
    return s ? s->Text1 : nullptr;
}

bool insertMarkup(const QString &markup)
{
    frmSite *s = activeSiteWindow();
    if (!s)
        return false;
    s->snapShot();
    s->Text1->setSelText(markup);
    return true;
}

bool insertWrapped(const QString &startTag, const QString &endTag)
{
    frmSite *s = activeSiteWindow();
    if (!s)
        return false;
    s->snapShot();
    s->Text1->setSelText(startTag + s->Text1->selText() + endTag);
    return true;
}

bool insertMarkupCaretBack(const QString &markup, int caretBack)
{
    if (!insertMarkup(markup))
        return false;
    RichTextBox *view = activeCodeView();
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
