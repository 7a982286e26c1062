/*
 * Puts small pieces into the active site's code view: coloured text, a horizontal line or the
 * contents of a text file. The commands that open a dialog look for a view first, and change
 * nothing when there is none or the dialog is cancelled.
 */
#include "dialogs/PageCommands.h"

#include "dialogs/ColorHex.h"
#include "dialogs/DialogSupport.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

QString composeTextColor(quint32 colour, const QString &text, MarkupStyle style)
{
    if (style == MarkupStyle::Modern)
        return QStringLiteral("<span style=\"color:#") + colorToHex(colour) + QStringLiteral("\">") + text
               + QStringLiteral("</span>");
    return QStringLiteral("<FONT COLOR=\"#") + colorToHex(colour) + QStringLiteral("\">") + text
        + QStringLiteral("</FONT>");
}

void setTextColor()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    CommonDialog &cd = commonDialog();
    cd.cancelError = true;
    if (!cd.showColor())
        return;
    // The selected text becomes the content of the element, so with nothing selected the element
    // is empty.
    insertMarkup(composeTextColor(cd.color, view->selText(), currentMarkupStyle()));
}

void insertHorizontalLine()
{
    insertMarkup(currentMarkupStyle() == MarkupStyle::Modern ? QStringLiteral("<hr>\r\n") : QStringLiteral("<HR>\r\n"));
}

void importTextFile()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    if (!showOpenFile(QStringLiteral("Import a text file ..."), QStringLiteral("Text Files (*.txt)|*.txt")))
        return;
    WaitCursor wait;
    // showOpenFile() leaves its result in the shared commonDialog(), which is why the name is read
    // from there.
    const TextFileContent file = readTextFile(commonDialog().fileName);
    if (!file.ok)
        return;
    // NOTE: no snapshot: an import is undone together with the change before it.
    view->setSelText(file.text);
}
