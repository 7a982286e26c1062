#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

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
