#include "dialogs/frmScript.h"

#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString composeScript(const ScriptFields &f)
{
    QString tag = QStringLiteral("<SCRIPT LANGUAGE=")
        + (f.javaScript ? QStringLiteral("\"JavaScript\"") : QStringLiteral("\"VBScript\""));
    for (const auto &[name, value] : f.params) {
        if (!name.isEmpty() && !value.isEmpty())
            tag += QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
    }
    tag += QStringLiteral("><!--");
    const QString close = f.javaScript ? QStringLiteral("//--></SCRIPT>") : QStringLiteral("--></SCRIPT>");
    return tag + kCrLf + f.script + kCrLf + close + kCrLf;
}

frmScript::frmScript(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QStringLiteral("Script"));

    Text1 = new RichTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumSize(480, 200);

    Option2 = new QRadioButton(QStringLiteral("JAVA Script"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    Option1 = new QRadioButton(QStringLiteral("VB Script"), this);
    Option1->setObjectName(QStringLiteral("Option1"));

    auto *frame = new QGroupBox(QStringLiteral("Parameters"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Params = new Grid(frame);
    Params->setObjectName(QStringLiteral("Params"));
    Params->setRows(20);
    Params->setCols(2);
    Params->setFixedRows(0);
    Params->setFixedCols(0);
    Params->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Params->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Params->setMinimumSize(300, 150);
    connect(Params, &Grid::keyPress, Params, &Grid::typeIntoCurrentCell);

    auto *labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("Name"), frame), 1);
    labels->addWidget(new QLabel(QStringLiteral("Value"), frame), 1);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(labels);
    frameLayout->addWidget(Params);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // NOTE: neither button is the default or the cancel button: Enter and
    // Escape belong to the script box and the grid.
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmScript::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *language = new QVBoxLayout;
    language->addWidget(Option2);
    language->addWidget(Option1);
    language->addStretch(1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);

    auto *lower = new QHBoxLayout;
    lower->addLayout(language);
    lower->addWidget(frame, 1);
    lower->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text1, 1);
    layout->addLayout(lower);
}

ScriptFields frmScript::fields() const
{
    ScriptFields f;
    f.script = Text1->text();
    f.javaScript = Option2->isChecked();
    for (int r = 0; r < Params->rows(); ++r)
        f.params.append({Params->textMatrix(r, 0), Params->textMatrix(r, 1)});
    return f;
}

void frmScript::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_columnsSet) {
        m_columnsSet = true;
        const int half = Params->width() / 2 - twips(170);
        Params->setColWidth(0, half);
        Params->setColWidth(1, half);
    }
}

void frmScript::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmScript::cmdOK_Click()
{
    const ScriptFields f = fields();
    if (f.script.isEmpty())
        return;
    insertMarkup(composeScript(f));
    accept();
}
