/*
 * Checks how a script, its language and a grid of attribute pairs become one SCRIPT block.
 * composeScript is tested alone with a table of fields; then the frmScript dialog is driven by
 * typing and clicks in a callback, which is registered before showModal because that call returns
 * after the dialog closes. Flags noted inside the callback are checked outside it, and the page's
 * text, caret and undo state show what the dialog did.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "ModernRows.h"
#include "app/Program.h"
#include "dialogs/frmScript.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using Params = QList<ParamRow>;

class TestScriptDialog : public QObject
{
    Q_OBJECT

private slots:
    void composeScript_data();
    void composeScript();
    void insertsThroughTheDialog();
    void emptyScriptAndCancelChangeNothing();
};

void TestScriptDialog::composeScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("javaScript");
    QTest::addColumn<Params>("params");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("expected");

    const MarkupStyle classic = MarkupStyle::Classic;

    QTest::newRow("javascript, one line, no parameters")
        << "alert(1);" << true << Params {} << classic
        << "<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\nalert(1);\r\n//--></SCRIPT>\r\n";
    // In JavaScript the two slashes turn the closing --> into a script comment. They do not start
    // a comment in VBScript, so there the marker stands alone.
    QTest::newRow("vbscript closes without the slashes")
        << "MsgBox 1" << false << Params {} << classic
        << "<SCRIPT LANGUAGE=\"VBScript\"><!--\r\nMsgBox 1\r\n--></SCRIPT>\r\n";
    QTest::newRow("parameters in row order, name then value")
        << "x" << true << Params {{"ID", "s1"}, {"DEFER", "yes"}} << classic
        << "<SCRIPT LANGUAGE=\"JavaScript\" ID=\"s1\" DEFER=\"yes\"><!--\r\nx\r\n//--></SCRIPT>\r\n";
    // A row needs both a name and a value. ID has no value and "lost" has no name, so SRC is the
    // one attribute left.
    QTest::newRow("half-filled rows add nothing")
        << "x" << false << Params {{"ID", ""}, {"", "lost"}, {"SRC", "a.vbs"}} << classic
        << "<SCRIPT LANGUAGE=\"VBScript\" SRC=\"a.vbs\"><!--\r\nx\r\n--></SCRIPT>\r\n";
    QTest::newRow("multi-line script keeps its lines")
        << "var a;\r\nvar b;" << true << Params {} << classic
        << "<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\nvar a;\r\nvar b;\r\n//--></SCRIPT>\r\n";
    // Blanks count as contents and are wrapped unchanged; an empty script, by contrast, makes OK
    // do nothing in the dialog.
    QTest::newRow("spaces only is a script")
        << "   " << true << Params {} << classic
        << "<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\n   \r\n//--></SCRIPT>\r\n";
    QTest::newRow("comment end and closing tag in the script are kept")
        << "a('-->');</SCRIPT>" << true << Params {} << classic
        << "<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\na('-->');</SCRIPT>\r\n//--></SCRIPT>\r\n";
    // These rows bring their own markup style, while the rows above all use Classic.
    for (const ModernRow<ScriptFields> &r : modernScriptRows())
        QTest::newRow(r.name) << r.input.script << r.input.javaScript << r.input.params << r.input.style << r.expected;
}

void TestScriptDialog::composeScript()
{
    QFETCH(QString, script);
    QFETCH(bool, javaScript);
    QFETCH(Params, params);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, expected);
    ScriptFields f;
    f.script = script;
    f.javaScript = javaScript;
    f.params = params;
    f.style = style;
    QCOMPARE(::composeScript(f), expected);
}

void TestScriptDialog::insertsThroughTheDialog()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = program().activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    bool sawDefaults = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmScript *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Script"));
        // JavaScript is preselected through Option2. The click on Option1 further down is what
        // switches the result to VBScript.
        sawDefaults = dlg->Option2->isChecked() && !dlg->Option1->isChecked() && dlg->Text1->text().isEmpty()
            && dlg->Params->rows() == 20 && dlg->Params->cols() == 2;
        QTest::keyClicks(dlg->Text1, QStringLiteral("MsgBox 1"));
        QTest::mouseClick(dlg->Option1, Qt::LeftButton);
        dlg->Params->setCurrentCell(0, 0);
        QTest::keyClicks(dlg->Params, QStringLiteral("IDX"));
        // Backspace cuts "IDX" to "ID", so the attribute name in the markup also proves that the
        // grid edits cell text. Column 0 holds names and column 1 values.
        QTest::keyClick(dlg->Params, Qt::Key_Backspace);
        dlg->Params->setCurrentCell(0, 1);
        QTest::keyClicks(dlg->Params, QStringLiteral("s1"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmScript>();

    QVERIFY(sawDefaults);
    const QString markup = QStringLiteral("<SCRIPT LANGUAGE=\"VBScript\" ID=\"s1\"><!--\r\nMsgBox 1\r\n--></SCRIPT>\r\n");
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, markup));
    // The caret ends directly behind the inserted markup, and a single Undo then restores the
    // earlier text.
    QCOMPARE(view->selStart(), kNewPageCaret + int(markup.size()));
    program().activeSite->Undo();
    QCOMPARE(view->text(), before);
}

void TestScriptDialog::emptyScriptAndCancelChangeNothing()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    const QString before = site->Text1->text();

    bool stayedOpen = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmScript *>(w);
        QVERIFY(dlg);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        // QDialog closes on Escape by default. This dialog has to stay open after both the OK
        // click on an empty script and Escape.
        QTest::keyClick(dlg, Qt::Key_Escape);
        stayedOpen = dlg->isVisible();
        QTest::keyClicks(dlg->Text1, QStringLiteral("x"));
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    showModal<frmScript>();

    QVERIFY(stayedOpen);
    QCOMPARE(site->Text1->text(), before);
    // A count of one means that neither the refused OK nor the cancelled text left an undo
    // snapshot.
    QCOMPARE(site->current().undoCount, qint16(1));
}

QTEST_MAIN(TestScriptDialog)
#include "tst_dialogs_script.moc"
