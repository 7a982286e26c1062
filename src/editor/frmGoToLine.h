#pragma once

#include <QDialog>

class QLineEdit;
class RichTextBox;

// Edit > Go to Line: the number of a line of the code view, from 1 to its
// last line; OK puts the caret at the start of that line and scrolls it
// into view.
class frmGoToLine : public QDialog
{
    Q_OBJECT

public:
    explicit frmGoToLine(RichTextBox *view, QWidget *parent = nullptr);

    QLineEdit *txtLine = nullptr;

    // Shows the dialog; after OK the caret is at the line.
    static void run(RichTextBox *view, QWidget *parent);

private:
    void accept() override;

    RichTextBox *m_view;
};

// Puts the caret at the start of 1-based line (clamped) and scrolls it into view.
void goToLine(RichTextBox *view, int line);
