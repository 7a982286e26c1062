#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/EditingCommands.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBrowser>
#include <QtTest>

namespace {

int snapshots(frmSite *site)
{
    return site->current().undoCount - 1;
}

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Keys by name, as the tables below spell them.
void press(QWidget *w, const QString &keys)
{
    for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (k == QLatin1String("Return"))
            QTest::keyClick(w, Qt::Key_Return);
        else if (k == QLatin1String("KeypadEnter"))
            QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        else if (k == QLatin1String("Space"))
            QTest::keyClick(w, Qt::Key_Space);
        else if (k == QLatin1String("Backspace"))
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (k == QLatin1String("Delete"))
            QTest::keyClick(w, Qt::Key_Delete);
        else if (k == QLatin1String("Tab"))
            QTest::keyClick(w, Qt::Key_Tab);
        else if (k == QLatin1String("Shift"))
            QTest::keyClick(w, Qt::Key_Shift);
        else if (k == QLatin1String("Left"))
            QTest::keyClick(w, Qt::Key_Left);
        else
            QTest::keyClicks(w, k);
    }
}

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void keyRules_data();
    void keyRules();
    void autoLineBreakEnterSnapshotsTheSameStateTwice();
    void autoLineBreakEntryTurnsOver();
    void ctrlBPopsUpTheInsertMenu();
    void rightClickShowsTheEditMenu();
    void clipboardCommands_data();
    void clipboardCommands();
    void clipboardShortcutsInTheCodeView();
    void commentOut_data();
    void commentOut();
    void selectAllCountsLineBreaksAsTwo();
    void mouseUp_data();
    void mouseUp();
    void commandsWithoutASiteWindowDoNothing();
};

// Starting from "abc" with the caret at its end.
void TestEditing::keyRules_data()
{
    QTest::addColumn<bool>("autoLineBreak");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("snapshots");

    QTest::newRow("Enter, auto line-break off") << false << "Return" << "abc\r\n" << 1;
    QTest::newRow("Space") << false << "Space" << "abc " << 1;
    QTest::newRow("Backspace") << false << "Backspace" << "ab" << 1;
    QTest::newRow("a letter takes no snapshot") << false << "x" << "abcx" << 0;
    QTest::newRow("Delete and Tab take none") << false << "Left Delete Tab" << "ab\t" << 0;
    QTest::newRow("Enter, auto line-break on") << true << "Return" << "abc<BR>\r\n" << 2;
    QTest::newRow("keypad Enter, auto line-break on") << true << "KeypadEnter" << "abc<BR>\r\n" << 2;
    QTest::newRow("Enter twice: empty line, then <P>") << true << "Return Return" << "abc<BR>\r\n\r\n<P>\r\n" << 4;
    QTest::newRow("Enter, Shift, Enter: <BR> again") << true << "Return Shift Return" << "abc<BR>\r\n<BR>\r\n" << 4;
    QTest::newRow("Enter, a letter, Enter") << true << "Return x Return" << "abc<BR>\r\nx<BR>\r\n" << 4;
    QTest::newRow("Enter three times") << true << "Return Return Return"
                                       << "abc<BR>\r\n\r\n<P>\r\n\r\n<P>\r\n" << 6;
}

void TestEditing::keyRules()
{
    QFETCH(bool, autoLineBreak);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, snapshots);

    TestEnv env;
    env.start();
    program().autoLineBreak = autoLineBreak;
    frmSite *site = activePageWith(QStringLiteral("abc"), 3);
    press(site->Text1, keys);

    QCOMPARE(site->Text1->text(), text);
    QCOMPARE(::snapshots(site), snapshots);
    if (text.endsWith(QLatin1String("\r\n")))
        QCOMPARE(site->Text1->selStart(), int(text.size()));
}

void TestEditing::autoLineBreakEnterSnapshotsTheSameStateTwice()
{
    TestEnv env;
    env.start();
    program().autoLineBreak = true;
    frmSite *site = activePageWith(QStringLiteral("abc"), 3);
    const QString before = site->Text1->textRTF();
    QTest::keyClick(site->Text1, Qt::Key_Return);
    QCOMPARE(site->current().undoText[1], before);
    QCOMPARE(site->current().undoText[2], before);
    site->Undo();
    QCOMPARE(site->Text1->text(), QStringLiteral("abc"));
}

void TestEditing::autoLineBreakEntryTurnsOver()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(!program().autoLineBreak);
    QVERIFY(!mdi->mnuWindowAutoLineBreak->isChecked());
    mdi->mnuWindowAutoLineBreak->trigger();
    QVERIFY(program().autoLineBreak);
    QVERIFY(mdi->mnuWindowAutoLineBreak->isChecked());
    mdi->mnuWindowAutoLineBreak->trigger();
    QVERIFY(!program().autoLineBreak);
    QVERIFY(!mdi->mnuWindowAutoLineBreak->isChecked());
}

void TestEditing::ctrlBPopsUpTheInsertMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("abc"), 1);
    site->Text1->setFocus();
    QTest::keyClick(site->Text1, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(mdi->mnuInsert->isVisible());
    QCOMPARE(site->Text1->text(), QStringLiteral("abc"));
    QCOMPARE(snapshots(site), 0);
    mdi->mnuInsert->close();
}

void TestEditing::rightClickShowsTheEditMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("abc"), 1);
    QWidget *viewport = site->Text1->viewport();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &e);
    QTRY_VERIFY(mdi->mnuEdit->isVisible());
    mdi->mnuEdit->close();
}

// Each command from its menu entry and from its toolbar button, on the page
// "Say word here" with "word" or nothing selected.
void TestEditing::clipboardCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::addColumn<int>("snapshots");
    QTest::addColumn<bool>("enabled");

    const QString page = QStringLiteral("Say word here");
    QTest::newRow("cut word") << "mnuEditCut" << 9 << 4 << "old" << "Say  here" << "word" << 1 << true;
    QTest::newRow("cut nothing: clipboard empty, snapshot taken")
        << "mnuEditCut" << 9 << 0 << "old" << page << "" << 1 << false;
    QTest::newRow("copy word") << "mnuEditCopy" << 10 << 4 << "old" << page << "word" << 0 << true;
    QTest::newRow("copy nothing: clipboard empty") << "mnuEditCopy" << 10 << 0 << "old" << page << "" << 0 << false;
    QTest::newRow("paste over word") << "mnuEditPaste" << 11 << 4 << "one\ntwo" << "Say one\r\ntwo here"
                                     << "one\ntwo" << 1 << true;
    QTest::newRow("paste at the caret") << "mnuEditPaste" << 11 << 0 << "X" << "Say Xword here" << "X" << 1 << true;
    QTest::newRow("paste an empty clipboard removes the selection")
        << "mnuEditPaste" << 11 << 4 << "" << "Say  here" << "" << 1 << false;
}

void TestEditing::clipboardCommands()
{
    QFETCH(QString, entry);
    QFETCH(int, button);
    QFETCH(int, selLength);
    QFETCH(QString, clipboardBefore);
    QFETCH(QString, text);
    QFETCH(QString, clipboardAfter);
    QFETCH(int, snapshots);
    QFETCH(bool, enabled);

    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = QStringLiteral("Say word here");
    for (QAction *command : {mdi->findChild<QAction *>(entry), mdi->toolbar1Button(button)}) {
        QVERIFY(command);
        frmSite *site = activePageWith(page, 4, selLength);
        site->current().undoCount = 1;
        clipboard()->setText(clipboardBefore);
        // A command that cannot act is disabled; its routine still does
        // what it always did when called.
        QCOMPARE(command->isEnabled(), enabled);
        if (enabled)
            command->trigger();
        else if (entry == QLatin1String("mnuEditCut"))
            mdi->cutText();
        else if (entry == QLatin1String("mnuEditCopy"))
            mdi->copyText();
        else
            mdi->pasteText();
        QCOMPARE(site->Text1->text(), text);
        QCOMPARE(clipboard()->text(), clipboardAfter);
        QCOMPARE(::snapshots(site), snapshots);
        if (snapshots > 0) {
            site->Undo();
            QCOMPARE(site->Text1->text(), page);
        }
    }
}

void TestEditing::clipboardShortcutsInTheCodeView()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("Say word here"), 4, 4);
    site->Text1->setFocus();
    QTest::keyClick(site->Text1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard()->text(), QStringLiteral("word"));
    QTest::keyClick(site->Text1, Qt::Key_End);
    QTest::keyClick(site->Text1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("Say word hereword"));
    QCOMPARE(snapshots(site), 1);
    site->Text1->setSelStart(0);
    site->Text1->setSelLength(4);
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("word hereword"));
    QCOMPARE(clipboard()->text(), QStringLiteral("Say "));
    QCOMPARE(snapshots(site), 2);

    // The editor's own Shift+Delete and Shift+Insert are undoable too.
    site->Text1->setSelStart(0);
    site->Text1->setSelLength(5);
    QTest::keyClick(site->Text1, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("hereword"));
    QCOMPARE(snapshots(site), 3);
    QTest::keyClick(site->Text1, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(snapshots(site), 4);
    mdi->mnuEditUndo->trigger();
    mdi->mnuEditUndo->trigger();
    QCOMPARE(site->Text1->text(), QStringLiteral("word hereword"));
}

void TestEditing::commentOut_data()
{
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing selected") << 0 << "ab<!-- \r\n-->cd";
    QTest::newRow("two characters") << 2 << "ab<!-- \r\ncd-->";
}

void TestEditing::commentOut()
{
    QFETCH(int, selLength);
    QFETCH(QString, text);

    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("abcd"), 2, selLength);
    mdi->mnuInsertComment->trigger();
    QCOMPARE(site->Text1->text(), text);
    QCOMPARE(site->Text1->selStart(), int(text.size()) - (selLength ? 0 : 2));
    QCOMPARE(snapshots(site), 1);
    site->Undo();
    QCOMPARE(site->Text1->text(), QStringLiteral("abcd"));
}

void TestEditing::selectAllCountsLineBreaksAsTwo()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("<P>\r\nOne\r\ntwo"), 5);
    mdi->mnuEditSelectAll->trigger();
    QCOMPARE(site->Text1->selStart(), 0);
    QCOMPARE(site->Text1->selLength(), 13);
    QCOMPARE(site->Text1->selText(), QStringLiteral("<P>\r\nOne\r\ntwo"));
    QCOMPARE(snapshots(site), 0);
}

void TestEditing::mouseUp_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("autoRefresh");
    QTest::addColumn<int>("modified");

    QTest::newRow("plain click") << "" << true << -1;
    QTest::newRow("auto refresh off") << "" << false << -1;
    QTest::newRow("during a tab switch") << "tabSwitching" << true << 0;
    QTest::newRow("while a site file is read") << "siteLoading" << true << 0;
    QTest::newRow("while colouring") << "colouringBusy" << true << 0;
}

void TestEditing::mouseUp()
{
    QFETCH(QString, flag);
    QFETCH(bool, autoRefresh);
    QFETCH(int, modified);

    TestEnv env;
    frmMDI *mdi = env.start();
    const QString text = QStringLiteral("<P>Marker 4711</P>");
    frmSite *site = activePageWith(text, 0);
    site->current().modified = 0;
    program().autoRefresh = autoRefresh;
    auto *viewer = mdi->viewerWindow()->findChild<QTextBrowser *>(QStringLiteral("Webster1"));
    QVERIFY(viewer);
    viewer->clear();
    site->tabSwitching = flag == QLatin1String("tabSwitching");
    program().siteLoading = flag == QLatin1String("siteLoading");
    program().colouringBusy = flag == QLatin1String("colouringBusy");

    QTest::mouseClick(site->Text1->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    site->tabSwitching = false;
    program().siteLoading = false;
    program().colouringBusy = false;

    QCOMPARE(site->current().pageText, text);
    QCOMPARE(int(site->current().modified), modified);
    QCOMPARE(readPreview(program().previewFile), text);
    QCOMPARE(viewer->toPlainText().contains(QLatin1String("Marker 4711")), autoRefresh);
    QCOMPARE(snapshots(site), 0);
}

void TestEditing::commandsWithoutASiteWindowDoNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().activeSite->parentWidget()->close();
    QCOMPARE(program().siteCount, 0);
    clipboard()->setText(QStringLiteral("kept"));
    cutText();
    copyText();
    pasteText();
    commentOutRegion();
    selectAllText();
    mdi->formatCommand(5);
    QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
