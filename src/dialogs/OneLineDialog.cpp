/*
 * Builds a dialog around a single captioned text box and passes a click on OK to the subclass,
 * which decides what becomes of the text.
 */
#include "dialogs/OneLineDialog.h"

#include "dialogs/DialogSupport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OneLineDialog::OneLineDialog(const QString &objectName, const QString &caption, const QString &panelCaption,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    auto *panel = new QGroupBox(panelCaption, this);
    Text1 = new QLineEdit(panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(320);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(Text1);

    // okCancelButtons() fills in cmdOK, so it has to run before the connect below can use that
    // pointer.
    QBoxLayout *buttons = okCancelButtons(this, &cmdOK, &cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
}
