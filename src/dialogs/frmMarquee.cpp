/*
 * Wraps the text from a one-line dialog in a MARQUEE element and inserts it into the page; empty
 * text inserts nothing and leaves the dialog open.
 */
#include "dialogs/frmMarquee.h"

#include "editor/InsertMarkup.h"

#include <QLineEdit>

QString composeMarquee(const QString &text)
{
    return QStringLiteral("<MARQUEE>") + text + QStringLiteral("</MARQUEE>\r\n");
}

frmMarquee::frmMarquee(QWidget *parent)
    : OneLineDialog(QStringLiteral("frmMarquee"), QStringLiteral("Marquee"), QStringLiteral("Marquee Text"), parent)
{
}

void frmMarquee::cmdOK_Click()
{
    if (Text1->text().isEmpty())
        return;
    insertMarkup(composeMarquee(Text1->text()));
    accept();
}
