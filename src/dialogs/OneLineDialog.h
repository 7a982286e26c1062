#pragma once

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

// "OK" (cmdOK, the default button) and "Cancel" (cmdCancel, closes the
// dialog) at the right of a row; the caller connects OK.
QHBoxLayout *okCancelRow(QDialog *dialog, QPushButton **ok, QPushButton **cancel);

// A dialog of one text box in a captioned panel, "OK" (the default button)
// and "Cancel" (the Escape button). Subclasses handle OK.
class OneLineDialog : public QDialog
{
    Q_OBJECT

public:
    OneLineDialog(const QString &objectName, const QString &caption, const QString &panelCaption,
                  QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    virtual void cmdOK_Click() = 0;
};
