#include "dialogs/frmForm.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "platform/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QString composeFormDefinition(const FormFields &f)
{
    const QString crlf = QStringLiteral("\r\n");
    return crlf + QStringLiteral("<FORM ACTION=\"") + f.action + QStringLiteral("\" METHOD=\"") + f.method
           + QStringLiteral("\" ENCTYPE=\"") + f.mimeType + QStringLiteral("\">") + crlf + crlf
           + QStringLiteral("</FORM>") + crlf;
}

frmForm::frmForm(MarkupSink sink, QWidget *parent)
    : QDialog(parent)
    , m_sink(std::move(sink))
{
    setObjectName(QStringLiteral("frmForm"));
    setWindowTitle(QStringLiteral("Form Definition"));

    auto *panel = new QGroupBox(QStringLiteral("Form definition"), this);
    auto *grid = new QGridLayout(panel);
    Text1 = new QLineEdit(panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    SSCommand1 = new QToolButton(panel);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setIcon(QIcon::fromTheme(QStringLiteral("insert-link"), style()->standardIcon(QStyle::SP_DirLinkIcon)));
    SSCommand1->setToolTip(QStringLiteral("Hypertext Link"));
    SSCommand1->setFocusPolicy(Qt::StrongFocus);
    Text2 = new QLineEdit(QStringLiteral("application/x-www-form-urlencoded"), panel);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMinimumWidth(220);
    const char *methods[] = {"GET", "POST"};
    auto *methodRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QLatin1String(methods[i]), panel);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        methodRow->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                method = Option1[size_t(i)]->text();
        });
    }
    methodRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Action"), panel), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(SSCommand1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("MIME type"), panel), 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 2);
    grid->addLayout(methodRow, 2, 1, 1, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    resize(QSize(twips(4965), twips(2760)).expandedTo(sizeHint()));

    connect(SSCommand1, &QToolButton::clicked, this, &frmForm::SSCommand1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    program().formDialogUp = true;
    Option1[0]->setChecked(true);
}

frmForm::~frmForm()
{
    program().formDialogUp = false;
}

void frmForm::run(MarkupSink sink)
{
    frmForm dlg(std::move(sink), dialogOwner());
    showDialog(&dlg, true);
}

FormFields frmForm::fields() const
{
    return {Text1->text(), method, Text2->text()};
}

void frmForm::SSCommand1_Click()
{
}

void frmForm::cmdOK_Click()
{
    if (Text1->text().isEmpty())
        return;
    const QString markup = composeFormDefinition(fields());
    if (m_sink)
        m_sink(markup);
    else
        insertMarkupCaretBack(markup, kFormCaretBack);
    accept();
}
