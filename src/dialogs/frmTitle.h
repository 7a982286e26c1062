#pragma once

#include "dialogs/OneLineDialog.h"

// Where the title of a page lies: the text between the end of its TITLE
// start tag and the following "</TITLE".
struct TitleSpan
{
    int start = -1;    // -1: the page has no usable TITLE element
    int length = 0;
};
TitleSpan findTitleSpan(const QString &pageText);

// Where the caret goes once the old title (at titleStart, oldLength long) has
// been replaced by one newLength long: text behind the title keeps the caret
// behind the same text.
int caretAfterTitleChange(int caret, int titleStart, int oldLength, int newLength);

// Replaces the text between the page's TITLE tags.
class frmTitle : public OneLineDialog
{
    Q_OBJECT

public:
    explicit frmTitle(QWidget *parent = nullptr);

protected:
    void cmdOK_Click() override;
};
