// The Insert menu's entries and the HTML toolbar's buttons, driven on the
// main window: each reaches the command or dialog it names.
#include "TestHarness.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/frmLists.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QDialog>
#include <QRadioButton>
#include <QtTest>

// Each test creates its own TestEnv and starts a main window from it, then triggers an action that
// it finds by object name, by toolbar index or as a member. The two slots with a _data partner run
// once per row of their table, so a new entry needs only a new row.
class TestInsertMenu : public QObject
{
    Q_OBJECT

private slots:
    void rowAndColumnWrapTheSelection_data();
    void rowAndColumnWrapTheSelection();
    void menuAndToolbarOpenTheDialogs_data();
    void menuAndToolbarOpenTheDialogs();
    void toolbarOpensOrdered();
    void toolbarAudioAsksForTheSound();
    void horizontalLine();
};

void TestInsertMenu::rowAndColumnWrapTheSelection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    // These strings go to findChild as object names, so their spelling must match the action's
    // name exactly, "Coloumn" included.
    const QString row = QStringLiteral("mnuInsertTableRow");
    const QString column = QStringLiteral("mnuInsertTableColoumn");
    // The test puts the caret after "ab" in "abcd", so length 0 inserts an empty pair between "ab"
    // and "cd", while length 2 wraps "cd". A row breaks the line before its closing tag; a column
    // stays on one line behind two spaces.
    QTest::newRow("row, nothing selected") << row << 0 << QStringLiteral("ab<TR>\r\n</TR>\r\ncd");
    QTest::newRow("row around the selection") << row << 2 << QStringLiteral("ab<TR>cd\r\n</TR>\r\n");
    QTest::newRow("column around the selection") << column << 2 << QStringLiteral("ab  <TD>cd</TD>\r\n");
    QTest::newRow("column, nothing selected") << column << 0 << QStringLiteral("ab  <TD></TD>\r\ncd");
    QTest::newRow("toolbar Row") << QStringLiteral("Toolbar2_9") << 2 << QStringLiteral("ab<TR>cd\r\n</TR>\r\n");
    QTest::newRow("toolbar Column") << QStringLiteral("Toolbar2_10") << 2 << QStringLiteral("ab  <TD>cd</TD>\r\n");
}

void TestInsertMenu::rowAndColumnWrapTheSelection()
{
    QFETCH(QString, entry);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    TestEnv env;
    frmMDI *mdi = env.start();
    RichTextBox *view = activeCodeView();
    view->setText(QStringLiteral("abcd"));
    view->setSelStart(2);
    view->setSelLength(selLength);
    QAction *action = mdi->findChild<QAction *>(entry);
    // findChild returns null for an unknown name, and QVERIFY leaves the test before the pointer
    // is used.
    QVERIFY(action);
    action->trigger();
    QCOMPARE(view->text(), expected);
    // One Undo has to bring back "abcd", so the opening tag, the selected text and the closing tag
    // must count as a single undo step.
    program().activeSite->Undo();
    QCOMPARE(view->text(), QStringLiteral("abcd"));
}

void TestInsertMenu::menuAndToolbarOpenTheDialogs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("listType");
    // Where a command has both a menu entry and a button, both are listed, so the two routes must
    // end in the same dialog. The three list entries share frmLists and differ only in the
    // listType they expect.
    const struct
    {
        const char *entry;
        const char *dialog;
        const char *listType;
    } rows[] = {
        {"mnuInsertHypertextLink", "frmLink", ""},
        {"Toolbar2_3", "frmLink", ""},
        {"mnuInsertMulitediaObjectsImage", "frmImage", ""},
        {"Toolbar2_5", "frmImage", ""},
        {"mnuInsertTableTableWizard", "frmTable", ""},
        {"Toolbar2_8", "frmTable", ""},
        {"mnuInsertFormDefinition", "frmForm", ""},
        {"Toolbar2_12", "frmForm", ""},
        {"mnuInsertFormObject", "frmFormObjects", ""},
        {"Toolbar2_13", "frmFormObjects", ""},
        {"mnuInsertListOrderedList", "frmLists", "ordered"},
        {"mnuInsertListUnorderedList", "frmLists", "unordered"},
        {"mnuInsertListDefinitionList", "frmLists", "image"},
        {"Toolbar2_15", "frmLists", "ordered"},
        {"Toolbar2_16", "frmLists", "unordered"},
    };
    // Each row is named after its action, so a failure report shows which entry broke.
    for (const auto &r : rows)
        QTest::newRow(r.entry) << QString::fromLatin1(r.entry) << QString::fromLatin1(r.dialog)
                               << QString::fromLatin1(r.listType);
}

void TestInsertMenu::menuAndToolbarOpenTheDialogs()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialog);
    QFETCH(QString, listType);
    TestEnv env;
    frmMDI *mdi = env.start();
    QAction *action = mdi->findChild<QAction *>(entry);
    QVERIFY(action);
    QString shown;
    QString shownType;
    bool modal = false;
    // The callback has to be installed before the trigger, because a modal dialog holds up its
    // caller until it is closed, and reject() here closes it. Results are copied into locals and
    // compared afterwards, since a failing QCOMPARE inside the lambda would leave only the lambda.
    // If no dialog appears, shown stays empty and the comparison fails.
    whenModalShown([&](QWidget *w) {
        shown = w->objectName();
        modal = w->isModal();
        if (auto *lists = qobject_cast<frmLists *>(w))
            shownType = lists->listType;
        qobject_cast<QDialog *>(w)->reject();
    });
    action->trigger();
    QCOMPARE(shown, dialog);
    QVERIFY(modal);
    QCOMPARE(shownType, listType);
}

void TestInsertMenu::toolbarOpensOrdered()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    bool ordered = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLists *>(w);
        // The checked radio button and the stored listType must agree; testing one alone would
        // miss a dialog that sets only the other.
        ordered = dlg->Option1[0]->isChecked() && dlg->listType == QLatin1String("ordered");
        dlg->reject();
    });
    mdi->toolbar2Button(15)->trigger();
    QVERIFY(ordered);
}

void TestInsertMenu::toolbarAudioAsksForTheSound()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // The cancel answer is queued before the trigger, so it is ready when the prompt opens.
    env.dialogs().pushCancel();
    mdi->toolbar2Button(6)->trigger();
    QCOMPARE(env.dialogs().shown.size(), 1);
    QCOMPARE(env.dialogs().shown.first().title, QStringLiteral("Insert an Audio Object ..."));
}

void TestInsertMenu::horizontalLine()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    site->Text1->setText(QStringLiteral("one two"));
    // Position 3 with length 1 selects the space in "one two", which the first rule replaces. The
    // second lands after the first one's line break, so the caret must have moved past the
    // inserted text. The single Undo then removes only the second rule.
    site->Text1->setSelStart(3);
    site->Text1->setSelLength(1);
    mdi->mnuHorizontalLine->trigger();
    QCOMPARE(site->Text1->text(), QStringLiteral("one<HR>\r\ntwo"));
    mdi->toolbar2Button(18)->trigger();   // "Horizontal Line"
    QCOMPARE(site->Text1->text(), QStringLiteral("one<HR>\r\n<HR>\r\ntwo"));
    site->Undo();
    QCOMPARE(site->Text1->text(), QStringLiteral("one<HR>\r\ntwo"));
}

QTEST_MAIN(TestInsertMenu)
#include "tst_insert_menu.moc"
