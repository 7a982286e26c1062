/*
 * Turns an action URL, a method and an encoding type into an empty FORM element. run() shows the
 * dialog; the radio buttons keep the method member current, fields() gathers it with the two
 * boxes, and composeFormDefinition() builds the text without touching a widget. OK passes that
 * text to the sink given at construction, or puts it into the page when there is none.
 */
#include "dialogs/frmForm.h"

#include "dialogs/ModernMarkup.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/frmLink.h"
#include "platform/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

QString composeFormDefinition(const FormFields &f)
{
    const QString crlf = QStringLiteral("\r\n");
    if (f.style == MarkupStyle::Modern)
        return crlf + QStringLiteral("<form") + htmlAttribute("action", f.action)
               + htmlAttribute("method", f.method.toLower()) + htmlAttribute("enctype", f.mimeType)
               + QLatin1Char('>') + crlf + crlf + QStringLiteral("</form>") + crlf;
    // Classic writes all three attributes even when a value is empty: an empty type gives
    // ENCTYPE="".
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
    Text1 = namedLineEdit(QStringLiteral("Text1"), panel);
    SSCommand1 = pictureButton(QStringLiteral("SSCommand1"), QStringLiteral(":/icons/chain.svg"),
                               QStringLiteral("Hypertext Link"), panel);
    Text2 = new QLineEdit(QStringLiteral("application/x-www-form-urlencoded"), panel);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMinimumWidth(220);
    const char *methods[] = {"GET", "POST"};
    auto *methodRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QLatin1String(methods[i]), panel);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        methodRow->addWidget(Option1[size_t(i)]);
        // The method is the button's own caption, without an access key mark.
        const QString value = QLatin1String(methods[i]);
        // toggled also fires for the button going off, so just the one going on sets the method.
        // The caption is captured by value because the local ends with this pass of the loop.
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                method = value;
        });
    }
    methodRow->addStretch(1);
    grid->addWidget(fieldLabel(QStringLiteral("Action"), Text1, panel), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(SSCommand1, 0, 2);
    grid->addWidget(fieldLabel(QStringLiteral("MIME type"), Text2, panel), 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 2);
    grid->addLayout(methodRow, 2, 1, 1, 2);

    QBoxLayout *buttons = okCancelButtons(this, &cmdOK, &cmdCancel, Qt::Vertical);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    resize(QSize(twips(4965), twips(2760)).expandedTo(sizeHint()));

    connect(SSCommand1, &QToolButton::clicked, this, [this] { frmLink::runForUrl(actionSink()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmForm::cmdOK_Click);

    program().formDialogUp = true;
    // This must follow the connections above: the toggled signal it raises is what first fills
    // method, with "GET".
    Option1[0]->setChecked(true);
}

frmForm::~frmForm()
{
    program().formDialogUp = false;
}

void frmForm::run(MarkupSink sink)
{
    frmForm dlg(std::move(sink), dialogParent());
    showDialog(&dlg, true);
}

FormFields frmForm::fields() const
{
    return {Text1->text(), method, Text2->text(), currentMarkupStyle()};
}

MarkupSink frmForm::actionSink()
{
    // The function holds a bare pointer to this dialog, so it must not be called once the dialog
    // is gone.
    return [this](const QString &url) { Text1->setText(url); };
}

void frmForm::cmdOK_Click()
{
    // Without an action OK does nothing and the dialog stays open.
    if (Text1->text().isEmpty())
        return;
    const QString markup = composeFormDefinition(fields());
    // The caret count is 2 + 7 + 2 = 11 in both styles, as "</form>" is as long as "</FORM>". It
    // has to change with the end of the composed text.
    if (m_sink)
        m_sink(markup);
    else
        insertMarkupCaretBack(markup, kFormCaretBack);
    accept();
}
