#pragma once

#include "dialogs/OneLineDialog.h"

QString composeMarquee(const QString &text);

// Inserts a MARQUEE element with the typed text.
class frmMarquee : public OneLineDialog
{
    Q_OBJECT

public:
    explicit frmMarquee(QWidget *parent = nullptr);

protected:
    void cmdOK_Click() override;
};
