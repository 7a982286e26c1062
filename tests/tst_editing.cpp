/*
 * Drives the program's code editor with simulated keys, menu entries, toolbar buttons, clicks and
 * drops, then checks the resulting text, caret, clipboard and number of undo snapshots. The usual
 * path is the same: a test starts its own TestEnv, activePageWith() puts a known page with a caret
 * or selection into a site's Text1, the input is sent, and the outcome is compared. Where a
 * snapshot was expected, a call to Undo() often follows, to show that one step brings the old page
 * back. Tests with several cases take their rows from the slot of the same name ending in _data.
 * The expected texts spell line breaks as CR LF, and caret positions count them as two characters.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/EditingCommands.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Counts the snapshots taken since the page was set up. An untouched page already has an undoCount
// of 1, so that first entry is subtracted and a fresh page gives 0.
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
    // A token that matches no name below is typed as literal characters, so "x" types an x, and a
    // misspelt key name would end up in the page as text. Because the split drops blanks, a space
    // has to be written as "Space".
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

// QtTest runs the private slots as tests, and calls a slot ending in _data first to fill the table
// for its namesake. The namesake then runs once per row and reads the columns by name with QFETCH,
// so a column name and its C++ type must agree in both slots.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void menuAndToolbarUndoAndRedoTheActiveSite();
    void keyRules_data();
    void keyRules();
    void autoLineBreakEnterSnapshotsTheSameStateTwice();
    void autoLineBreakEntryTurnsOver();
    void ctrlBPopsUpTheInsertMenu();
    void rightClickShowsTheEditMenu();
    void clipboardCommands_data();
    void clipboardCommands();
    void clipboardShortcutsInTheCodeView();
    void everyPasteIsTheProgramsPaste_data();
    void everyPasteIsTheProgramsPaste();
    void editsOverASelectionAreOneUndoStep_data();
    void editsOverASelectionAreOneUndoStep();
    void dropsAreOneUndoStep_data();
    void dropsAreOneUndoStep();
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

    // With auto line-break off, Enter adds a bare line break and takes one snapshot, as Space and
    // Backspace do.
    QTest::newRow("Enter, auto line-break off") << false << "Return" << "abc\r\n" << 1;
    QTest::newRow("Space") << false << "Space" << "abc " << 1;
    QTest::newRow("Backspace") << false << "Backspace" << "ab" << 1;
    QTest::newRow("a letter takes no snapshot") << false << "x" << "abcx" << 0;
    // Traced from "abc": Left puts the caret before the c, Delete removes it, and Tab adds a tab
    // character, giving "ab\t". With nothing selected, none of the three keys takes a snapshot.
    QTest::newRow("Delete and Tab take none") << false << "Left Delete Tab" << "ab\t" << 0;
    // With auto line-break on, an Enter takes two snapshots, so the counts in the following rows
    // are twice the number of Enters: 2, 4 and 6.
    QTest::newRow("Enter, auto line-break on") << true << "Return" << "abc<BR>\r\n" << 2;
    QTest::newRow("keypad Enter, auto line-break on") << true << "KeypadEnter" << "abc<BR>\r\n" << 2;
    // An Enter directly after another Enter adds "\r\n<P>\r\n" in place of "<BR>\r\n". A third one
    // in a row adds the same again, as the last row shows.
    QTest::newRow("Enter twice: empty line, then <P>") << true << "Return Return" << "abc<BR>\r\n\r\n<P>\r\n" << 4;
    // A key between two Enters, even Shift, which types nothing, ends the run, so the second Enter
    // adds "<BR>\r\n" again. The rule thus depends on the previous key and not on the text before
    // the caret.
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
    // The leading :: is needed because the fetched variable snapshots hides the function of the
    // same name.
    QCOMPARE(::snapshots(site), snapshots);
    // After an Enter the caret must stand behind everything inserted, which here is the end of the
    // page: for "abc\r\n" that is position 5, with the break counted as two.
    if (text.endsWith(QLatin1String("\r\n")))
        QCOMPARE(site->Text1->selStart(), int(text.size()));
}

// Shows where the two snapshots per Enter come from: both hold the page as it was before the key,
// markup and line break not yet added. Entry 0 belongs to the untouched page, so the new ones are
// entries 1 and 2. A single Undo() must still lead back to "abc".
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

// The menu entry's check mark and the program's flag have to change together in both directions,
// starting from off in a fresh environment.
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
    // Text1 can hold the keyboard focus only while its window is active, so the test waits for
    // that before setting focus and sending the key.
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("abc"), 1);
    site->Text1->setFocus();
    QTest::keyClick(site->Text1, Qt::Key_B, Qt::ControlModifier);
    // QTRY_VERIFY keeps the event loop running while it polls, so the menu may also open some time
    // after the key was handled. The text and snapshot checks that follow make sure Ctrl+B left
    // the page alone.
    QTRY_VERIFY(mdi->mnuInsert->isVisible());
    QCOMPARE(site->Text1->text(), QStringLiteral("abc"));
    QCOMPARE(snapshots(site), 0);
    // An open popup menu grabs mouse and keyboard, so it is closed before the test ends.
    mdi->mnuInsert->close();
}

void TestEditing::rightClickShowsTheEditMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("abc"), 1);
    // A scroll area gets its mouse and context menu events through its viewport, so the event goes
    // there and not to Text1 itself. It carries the same point twice, in viewport and in screen
    // coordinates.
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
    // Position 4 with length 4 selects "word". Cutting it leaves the blanks on both sides, hence
    // the two spaces in "Say  here".
    QTest::newRow("cut word") << "mnuEditCut" << 9 << 4 << "old" << "Say  here" << "word" << 1 << true;
    QTest::newRow("cut nothing: clipboard empty, snapshot taken")
        << "mnuEditCut" << 9 << 0 << "old" << page << "" << 1 << false;
    QTest::newRow("copy word") << "mnuEditCopy" << 10 << 4 << "old" << page << "word" << 0 << true;
    QTest::newRow("copy nothing: clipboard empty") << "mnuEditCopy" << 10 << 0 << "old" << page << "" << 0 << false;
    // The lone LF from the clipboard becomes CR LF in the page, while the clipboard keeps its text
    // as it was.
    QTest::newRow("paste over word") << "mnuEditPaste" << 11 << 4 << "one\ntwo" << "Say one\r\ntwo here"
                                     << "one\ntwo" << 1 << true;
    QTest::newRow("paste at the caret") << "mnuEditPaste" << 11 << 0 << "X" << "Say Xword here" << "X" << 1 << true;
    // Even with "word" selected, an empty clipboard must not delete the selection, and no snapshot
    // is taken.
    QTest::newRow("paste an empty clipboard changes nothing")
        << "mnuEditPaste" << 11 << 4 << "" << page << "" << 0 << false;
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
    // The row runs twice in one environment, first through the menu entry and then through the
    // toolbar button, so page, selection, undo count and clipboard are set anew in each round.
    for (QAction *command : {mdi->findChild<QAction *>(entry), mdi->toolbar1Button(button)}) {
        QVERIFY(command);
        frmSite *site = activePageWith(page, 4, selLength);
        // Puts the count back to that of an untouched page. Otherwise the button's round could
        // still include the snapshot from the menu entry's round.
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
        // Applies to the cut with nothing selected too: its snapshot equals the page, so Undo()
        // must leave the same text.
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
    // End moves the caret behind "here" and drops the selection, so the paste that follows adds
    // "word" at the end instead of replacing the selected one.
    QTest::keyClick(site->Text1, Qt::Key_End);
    QTest::keyClick(site->Text1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("Say word hereword"));
    QCOMPARE(snapshots(site), 1);
    // Selects "Say " with its blank. The cut puts exactly these four characters on the clipboard
    // and brings the count from 1 to 2.
    site->Text1->setSelStart(0);
    site->Text1->setSelLength(4);
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("word hereword"));
    QCOMPARE(clipboard()->text(), QStringLiteral("Say "));
    QCOMPARE(snapshots(site), 2);

    // The editor's own Shift+Delete and Shift+Insert are undoable too.
    site->Text1->setSelStart(0);
    // The five characters are "word ", so "hereword" remains. Shift+Insert then puts them back at
    // the caret, and each of the two keys adds one snapshot.
    site->Text1->setSelLength(5);
    QTest::keyClick(site->Text1, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("hereword"));
    QCOMPARE(snapshots(site), 3);
    QTest::keyClick(site->Text1, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(snapshots(site), 4);
    // The first undo takes back the paste and leaves "hereword"; the second takes back the
    // deletion.
    mdi->mnuEditUndo->trigger();
    mdi->mnuEditUndo->trigger();
    QCOMPARE(site->Text1->text(), QStringLiteral("word hereword"));
}

// The code view's own paste keys, with or without the menu entry that
// normally takes Ctrl+V, paste plain text as one undo step; a clipboard with
// no text changes nothing.
void TestEditing::everyPasteIsTheProgramsPaste_data()
{
    // Key and modifiers travel as plain int, a type the test table can store without further
    // registration, and are cast back to the Qt types when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("menuEntryOn");
    QTest::addColumn<QString>("clip");   // "" empty, "<image>" a picture only
    QTest::addColumn<QString>("text");

    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    const QString page = QStringLiteral("Say word here");
    QTest::newRow("Shift+Insert, text") << int(Qt::Key_Insert) << shift << true << "new" << "Say new here";
    QTest::newRow("Shift+Insert, empty") << int(Qt::Key_Insert) << shift << true << "" << page;
    QTest::newRow("Shift+Insert, a picture only") << int(Qt::Key_Insert) << shift << true << "<image>" << page;
    QTest::newRow("Ctrl+V without the menu entry, text")
        << int(Qt::Key_V) << ctrl << false << "one\r\ntwo" << "Say one\r\ntwo here";
    QTest::newRow("Ctrl+V without the menu entry, empty") << int(Qt::Key_V) << ctrl << false << "" << page;
    QTest::newRow("Ctrl+V without the menu entry, a picture only")
        << int(Qt::Key_V) << ctrl << false << "<image>" << page;
    // The entry is switched on here although the clipboard is empty, a state in which
    // clipboardCommands expects it to be disabled. The paste routine itself must therefore cope
    // with having nothing to paste.
    QTest::newRow("Ctrl+V, empty") << int(Qt::Key_V) << ctrl << true << "" << page;
}

void TestEditing::everyPasteIsTheProgramsPaste()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, menuEntryOn);
    QFETCH(QString, clip);
    QFETCH(QString, text);
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(waitUntilActive(mdi));
    const QString page = QStringLiteral("Say word here");
    frmSite *site = activePageWith(page, 4, 4);
    site->Text1->setFocus();
    if (clip == QLatin1String("<image>")) {
        // The clipboard takes ownership of the object passed to setMimeData(), so it is created
        // with new and not deleted here. It offers an image format and no text.
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n"));
        clipboard()->setMimeData(data);
    } else if (clip.isEmpty()) {
        clipboard()->clear();
    } else {
        clipboard()->setText(clip);
    }
    // Set only after the clipboard has been filled, because the clipboard's content decides
    // whether the entry is enabled. A disabled entry no longer claims Ctrl+V, so the key press
    // reaches the editor itself.
    mdi->mnuEditPaste->setEnabled(menuEntryOn);
    QTest::keyClick(site->Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(site->Text1->text(), text);
    // The expected count follows from the text: a row whose result equals the page must not leave
    // a snapshot behind.
    QCOMPARE(snapshots(site), text == page ? 0 : 1);
    if (text != page) {
        site->Undo();
        QCOMPARE(site->Text1->text(), page);
    }
}

// Starting from "Say word here" with the given selection.
void TestEditing::editsOverASelectionAreOneUndoStep_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("snapshots");

    // The page is 13 characters long, so this replaces all of it. A letter normally takes no
    // snapshot; it takes one here because it deletes the selected text.
    QTest::newRow("a letter over the whole page") << 0 << 13 << "x" << "x" << 1;
    QTest::newRow("Delete on a selection") << 4 << 4 << "Delete" << "Say  here" << 1;
    QTest::newRow("Tab over a selection") << 4 << 4 << "Tab" << "Say \t here" << 1;
    // These keys take their snapshot by the key rule, and no second one.
    QTest::newRow("Backspace on a selection") << 4 << 4 << "Backspace" << "Say  here" << 1;
    QTest::newRow("Space over a selection") << 4 << 4 << "Space" << "Say   here" << 1;
    QTest::newRow("Enter over a selection") << 4 << 4 << "Return" << "Say \r\n here" << 1;
    // Without a selection the key rule alone holds.
    QTest::newRow("a letter at the caret") << 4 << 0 << "x" << "Say xword here" << 0;
    QTest::newRow("Delete at the caret") << 4 << 0 << "Delete" << "Say ord here" << 0;
}

void TestEditing::editsOverASelectionAreOneUndoStep()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, snapshots);
    TestEnv env;
    env.start();
    const QString page = QStringLiteral("Say word here");
    frmSite *site = activePageWith(page, selStart, selLength);
    press(site->Text1, keys);
    QCOMPARE(site->Text1->text(), text);
    QCOMPARE(::snapshots(site), snapshots);
    // Undo must also bring back the position, with the caret or selection starting where it was
    // before the key.
    if (snapshots > 0) {
        site->Undo();
        QCOMPARE(site->Text1->text(), page);
        QCOMPARE(site->Text1->selStart(), selStart);
    }
}

void TestEditing::dropsAreOneUndoStep_data()
{
    QTest::addColumn<bool>("withText");
    QTest::newRow("text dropped") << true;
    QTest::newRow("a picture only") << false;
}

void TestEditing::dropsAreOneUndoStep()
{
    QFETCH(bool, withText);
    TestEnv env;
    env.start();
    const QString page = QStringLiteral("Say word here");
    frmSite *site = activePageWith(page, 4, 4);
    // The events only point to the data and do not own it, so a local object that outlives both of
    // them is enough.
    QMimeData data;
    if (withText)
        data.setText(QStringLiteral("<B>"));
    else
        data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n"));
    // Dragged in and dropped at the very start of the view.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drag has to be announced with an enter event before the drop. Whether it is accepted
    // already tells text from a picture.
    QApplication::sendEvent(site->Text1->viewport(), &enter);
    QCOMPARE(enter.isAccepted(), withText);
    // Sent even when the drag was refused, to show that a drop without text changes nothing and
    // takes no snapshot.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(site->Text1->viewport(), &drop);
    // "word" is selected before the drop and must survive it: the text goes in at the drop point
    // and does not replace the selection.
    QCOMPARE(site->Text1->text(), withText ? QStringLiteral("<B>Say word here") : page);
    QCOMPARE(snapshots(site), withText ? 1 : 0);
    if (withText) {
        site->Undo();
        QCOMPARE(site->Text1->text(), page);
    }
}

void TestEditing::commentOut_data()
{
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");

    // With nothing selected, the comment's opening, a line break and its end go in at the caret,
    // between "ab" and "cd". With "cd" selected, the same pieces enclose it.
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
    // The caret ends up right behind "-->". Both results are 14 characters long: with a selection
    // that is the end of the page, 14; without one, "cd" still follows, so it is 12.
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
    // Three characters each for "<P>", "One" and "two" plus two line breaks of two characters make
    // 13. Counting a break as one would give 11.
    QCOMPARE(site->Text1->selLength(), 13);
    QCOMPARE(site->Text1->selText(), QStringLiteral("<P>\r\nOne\r\ntwo"));
    QCOMPARE(snapshots(site), 0);
}

void TestEditing::mouseUp_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("autoRefresh");
    QTest::addColumn<int>("modified");

    // A click marks the page as modified with -1 although its text is unchanged. While one of the
    // three flags is set, the mark stays at 0.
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
    // Starts from an unmodified page, so a -1 found later can only come from the click.
    site->current().modified = 0;
    program().autoRefresh = autoRefresh;
    auto *viewer = mdi->viewerWindow()->findChild<QTextBrowser *>(QStringLiteral("Webster1"));
    QVERIFY(viewer);
    // Emptied first, so that the marker text can appear in the viewer only through a refresh
    // caused by the click.
    viewer->clear();
    // At most one of the three flags is set per row, and none when the column is empty. The first
    // belongs to the site window, the other two to the whole program.
    site->tabSwitching = flag == QLatin1String("tabSwitching");
    program().siteLoading = flag == QLatin1String("siteLoading");
    program().colouringBusy = flag == QLatin1String("colouringBusy");

    QTest::mouseClick(site->Text1->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    // The flags are meant to cover only the click, so they are cleared before the results are
    // examined.
    site->tabSwitching = false;
    program().siteLoading = false;
    program().colouringBusy = false;

    // The page text is stored and the preview file written in every row, whatever the flags or the
    // refresh setting. Auto refresh decides only whether the viewer shows the result.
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
    // Text1's site sits inside a parent window, and closing that parent is what brings siteCount
    // down to 0.
    program().activeSite->parentWidget()->close();
    QCOMPARE(program().siteCount, 0);
    // With a site open, cutting or copying with nothing selected empties the clipboard. The text
    // surviving to the end shows that the commands stop before touching it when there is no site.
    clipboard()->setText(QStringLiteral("kept"));
    cutText();
    copyText();
    pasteText();
    commentOutRegion();
    selectAllText();
    mdi->formatCommand(5);
    QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
}

void TestEditing::menuAndToolbarUndoAndRedoTheActiveSite()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RichTextBox *v = program().activeSite->Text1;
    QCOMPARE(mdi->mnuEditUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(mdi->mnuEditRedo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QAction *undoButton = nullptr;
    QAction *redoButton = nullptr;
    // The toolbar buttons are found by object name prefix and tooltip, so renaming the actions or
    // changing the tooltips makes the check after the loop fail.
    for (QAction *a : mdi->findChildren<QAction *>()) {
        if (a->objectName().startsWith(QLatin1String("Toolbar1_")) && a->toolTip() == QLatin1String("Undo"))
            undoButton = a;
        if (a->objectName().startsWith(QLatin1String("Toolbar1_")) && a->toolTip() == QLatin1String("Redo"))
            redoButton = a;
    }
    QVERIFY(undoButton && redoButton);

    // Two insertions give three states: initial, after "<P>" and after "<BR>". Menu and button are
    // then mixed on purpose: two undos reach the initial text, one redo returns to the middle
    // state, and another undo and redo pair ends there again. Both ways must therefore work on the
    // same history.
    const QString initial = v->text();
    QVERIFY(insertMarkup(QStringLiteral("<P>")));
    const QString afterFirst = v->text();
    QVERIFY(insertMarkup(QStringLiteral("<BR>")));
    mdi->mnuEditUndo->trigger();
    QCOMPARE(v->text(), afterFirst);
    undoButton->trigger();
    QCOMPARE(v->text(), initial);
    mdi->mnuEditRedo->trigger();
    QCOMPARE(v->text(), afterFirst);
    undoButton->trigger();
    redoButton->trigger();
    QCOMPARE(v->text(), afterFirst);
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
