/*
 * Builds a SCRIPT element from a typed script, a language choice and a grid of extra attributes,
 * and inserts it into the page. On OK, fields() takes one snapshot of the controls and
 * composeScript() turns it into text without touching the dialog.
 */
#include "dialogs/frmScript.h"

#include "dialogs/DialogSupport.h"
#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString composeScript(const ScriptFields &f)
{
    if (f.style == MarkupStyle::Modern) {
        // JavaScript needs no type attribute in HTML5, as it is the default language.
        QString tag = QStringLiteral("<script") + (f.javaScript ? QString() : QStringLiteral(" type=\"text/vbscript\""));
        for (const ParamRow &row : f.params) {
            // Escaping turns a double quote in the value into an entity, so it cannot end the
            // attribute early.
            if (!row.name.isEmpty() && !row.value.isEmpty())
                tag += QLatin1Char(' ') + row.name + QStringLiteral("=\"") + row.value.toHtmlEscaped() + QLatin1Char('"');
        }
        return tag + QLatin1Char('>') + kCrLf + f.script + kCrLf + QStringLiteral("</script>") + kCrLf;
    }
    QString tag = QStringLiteral("<SCRIPT LANGUAGE=")
        + (f.javaScript ? QStringLiteral("\"JavaScript\"") : QStringLiteral("\"VBScript\""));
    for (const ParamRow &row : f.params) {
        if (!row.name.isEmpty() && !row.value.isEmpty())
            tag += QLatin1Char(' ') + row.name + QStringLiteral("=\"") + row.value + QLatin1Char('"');
    }
    // The HTML comment hides the script text from browsers that do not know the SCRIPT element.
    tag += QStringLiteral("><!--");
    // In JavaScript the line that ends the comment needs a leading //, or the engine would try to
    // run it.
    const QString close = f.javaScript ? QStringLiteral("//--></SCRIPT>") : QStringLiteral("--></SCRIPT>");
    // The break after the opening matters: JavaScript ignores the rest of a line that starts an
    // HTML comment, so script text there would be lost.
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
    Text1->setAccessibleName(QStringLiteral("Script"));

    // The two options share a parent and so exclude each other. fields() reads just this one, and
    // unchecked means VBScript.
    Option2 = new QRadioButton(QStringLiteral("JAVA Script"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    Option1 = new QRadioButton(QStringLiteral("VB Script"), this);
    Option1->setObjectName(QStringLiteral("Option1"));

    QGroupBox *frame = makeParametersFrame(this, &Params);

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
    f.style = currentMarkupStyle();
    f.script = Text1->text();
    f.javaScript = Option2->isChecked();
    f.params = gridParams(Params);
    return f;
}

// QDialog would close on Escape, losing the script. Keys arrive here when the focused control has
// not used them; those other than Escape keep their usual handling.
void frmScript::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Parameters without a script are not enough: the dialog stays open and inserts nothing.
void frmScript::cmdOK_Click()
{
    const ScriptFields f = fields();
    if (f.script.isEmpty())
        return;
    insertMarkup(composeScript(f));
    accept();
}
