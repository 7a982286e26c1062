// The code view's commands on the main window: the View menu's gutter and
// wrap entries, Go To Line and Matching Tag, the caret panel of the status
// bar, the Cut key, Color HTML Code with the colouring switch and its
// status panel, and Undo and Redo when every change is a step.
#include "TestHarness.h"

#include "app/Program.h"
#include "app/Settings.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "editor/EditHistory.h"
#include "editor/InsertMarkup.h"
#include "editor/UndoEveryChange.h"
#include "editor/frmFind.h"
#include "editor/frmGoToLine.h"
#include "platform/LineNumberGutter.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace {

QAction *action(frmMDI *mdi, const char *name)
{
    return mdi->findChild<QAction *>(QString::fromLatin1(name));
}

// The text with its '|' taken out, and where the '|' stood.
std::pair<QString, int> withCaret(const QString &marked)
{
    // Only the first '|' is taken out, so a marked text needs exactly one: "x<B>|</B>y" gives
    // "x<B></B>y" and 4. Without one the place would be -1.
    const int at = int(marked.indexOf(QLatin1Char('|')));
    QString text = marked;
    text.remove(at, 1);
    return {text, at};
}

// The text with a '|' where the caret stands.
QString marked(RichTextBox *view)
{
    // Goes by selStart, so with a selection the '|' stands at its start and the length does not
    // show: "bc" selected in "abcd" reads "a|bcd".
    return view->text().insert(view->selStart(), QLatin1Char('|'));
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here; a slot ending in _data
// fills the rows for the test of the same name, which then runs once for each row. Each test makes
// its own TestEnv and starts its own main window.
class TestCodeCommands : public QObject
{
    Q_OBJECT

private slots:
    void lineNumbersOptionAndMenu();
    void caretPanelFollowsClicksAndKeys();
    void goToLineBounds_data();
    void goToLineBounds();
    void goToMatchingTagMovesTheCaret();
    void cutKeyWithNothingSelectedDoesNothing();
    void undoEveryChangeRuns_data();
    void undoEveryChangeRuns();
    void undoEveryChangeCommandsAreOneStep();
    void undoEveryChangeMenuStatesAndSwitching();

    void triggersColourWhenColouringIsOn();
    void triggersDoNothingWhenColouringIsOff();
    void openedSiteShowsItsFirstPageUncoloured();
    void switchTurnsColouringOverAndColoursNothing();
};

void TestCodeCommands::lineNumbersOptionAndMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QAction *numbers = action(mdi, "mnuViewLineNumbers");
    QAction *wrap = action(mdi, "mnuViewWordWrap");
    QCOMPARE(numbers->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(wrap->shortcut(), QKeySequence(Qt::Key_F10));
    // Absent from the store: numbers on, wrap off.
    QVERIFY(numbers->isChecked());
    QVERIFY(!wrap->isChecked());
    frmSite *site = activePageWith(QStringLiteral("<P>a</P>"), 0);
    numbers->trigger();
    QVERIFY(!site->lineNumbers()->isShown());
    // With the numbers off the text gets the whole width back: the gutter must ask for 0 pixels,
    // not just stay unpainted.
    QCOMPARE(site->Text1->gutterWidth(), 0);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Line Numbers")), QStringLiteral("False"));
    wrap->trigger();
    QCOMPARE(site->Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap")), QStringLiteral("True"));
    numbers->trigger();
    QVERIFY(site->lineNumbers()->isShown());
    QVERIFY(site->Text1->gutterWidth() > 0);
}

void TestCodeCommands::caretPanelFollowsClicksAndKeys()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Focus and key events need an active window; without the wait the keys below could come
    // before the window is ready for them.
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("<HTML>\r\n<BODY>\r\n\tHello\r\n</BODY>"), 0);
    RichTextBox *view = site->Text1;
    auto *panel = mdi->findChild<QLabel *>(QStringLiteral("CaretPosition"));
    QVERIFY(panel);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    // The third line is a tab and "Hello", six characters, so the caret after them is in column 7:
    // the tab counts as one column.
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 7"));
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    // Two steps left with Shift select "lo"; the column shown is that of the selection's start, 7
    // - 2 = 5.
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 5, Sel 2"));
    // A click at the start of the second line.
    QTextCursor c(view->document());
    c.setPosition(view->document()->findBlockByNumber(1).position());
    // The click lands two pixels left of the middle of the caret's rectangle, so the nearest place
    // for the caret is before the '<' and not after it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center() - QPoint(2, 0));
    QTRY_COMPARE(panel->text(), QStringLiteral("Ln 2, Col 1"));
}

void TestCodeCommands::goToLineBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");

    // "a\r\nbb\r\nccc": lines start at 0, 3 and 7.
    QTest::newRow("first line") << "1" << 0;
    QTest::newRow("a middle line") << "2" << 3;
    QTest::newRow("the last line") << "3" << 7;
    QTest::newRow("beyond the last goes to the last") << "99" << 7;
}

// The command opens a modal dialog, so trigger() does not return until it is closed; the typing
// has to be queued beforehand and runs inside the dialog's own event loop.
void TestCodeCommands::goToLineBounds()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    TestEnv env;
    frmMDI *mdi = env.start();
    // Caret 1 is none of the expected places, so a command that did nothing would fail in each
    // row, the first line's too.
    frmSite *site = activePageWith(QStringLiteral("a\r\nbb\r\nccc"), 1);
    QAction *go = action(mdi, "mnuEditGoToLine");
    QCOMPARE(go->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    // A QVERIFY that fails in the lambda leaves only the lambda; this flag tells the test itself
    // that the dialog was found.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<frmGoToLine *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = true;
        QCOMPARE(dlg->txtLine->text(), QStringLiteral("1"));
        dlg->txtLine->selectAll();
        QTest::keyClicks(dlg->txtLine, typed);
        QTest::keyClick(dlg->txtLine, Qt::Key_Return);
    });
    go->trigger();
    QVERIFY(seen);
    QCOMPARE(site->Text1->selStart(), caret);
    QCOMPARE(site->Text1->selLength(), 0);
}

// Either jump lands on the '<' of the partner: from 1, inside the first tag, to 31, and from there
// to 0, not back to the 1 it came from.
void TestCodeCommands::goToMatchingTagMovesTheCaret()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString text = QStringLiteral("<TABLE>\r\n<TR><TD>xy</TD></TR>\r\n</TABLE>");
    frmSite *site = activePageWith(text, 1);
    QAction *go = action(mdi, "mnuEditMatchingTag");
    QCOMPARE(go->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), int(text.indexOf(QLatin1String("</TABLE>"))));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), 0);
    // Between tags there is nothing to go to: the caret stays.
    site->Text1->setSelStart(int(text.indexOf(QLatin1Char('y'))));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), int(text.indexOf(QLatin1Char('y'))));
}

void TestCodeCommands::cutKeyWithNothingSelectedDoesNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("keep"), 2);
    // Known contents on the clipboard show whether the key wrote to it: a cut of nothing must not
    // wipe what was held.
    QGuiApplication::clipboard()->setText(QStringLiteral("held"));
    const int undos = site->current().undoCount;
    site->Text1->setFocus();
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held"));
    QCOMPARE(site->current().undoCount, undos);
    QCOMPARE(site->Text1->text(), QStringLiteral("keep"));
    // With a selection the key cuts.
    site->Text1->setSelStart(0);
    site->Text1->setSelLength(2);
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ke"));
    QCOMPARE(site->Text1->text(), QStringLiteral("ep"));
}

// Each row gives a text with its caret, and what one and two Undos must show. Where afterOne and
// afterTwo are the same, the second Undo finds nothing left and must change nothing.
void TestCodeCommands::undoEveryChangeRuns_data()
{
    // Steps: "t:" types the rest, "pause" waits past a run's pause, "left",
    // "right", "bs", "del" and "enter" press that key.
    QTest::addColumn<bool>("everyChange");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("afterOne");
    QTest::addColumn<QString>("afterTwo");

    QTest::newRow("snapshots: letters take none") << false << "x|" << QStringList {"t:ABC"} << "xABC|" << "xABC|";
    // The blank takes a snapshot of "xA" before it goes in; the letters after it take none, so
    // Undo removes " BC" as one.
    QTest::newRow("snapshots: space takes one") << false << "x|" << QStringList {"t:A BC"} << "xA|" << "xA|";
    QTest::newRow("one run") << true << "x|" << QStringList {"t:ABC"} << "x|" << "x|";
    QTest::newRow("blanks and breaks go on with the run")
        << true << "x|" << QStringList {"t:A B", "enter", "t:C"} << "x|" << "x|";
    QTest::newRow("a pause ends the run") << true << "x|" << QStringList {"t:AB", "pause", "t:C"} << "xAB|" << "x|";
    // Left and right bring the caret back to where it was; having moved at all is what ends the
    // run.
    QTest::newRow("a caret move ends the run")
        << true << "x|" << QStringList {"t:AB", "left", "right", "t:C"} << "xAB|" << "x|";
    // Deleting after typing is another kind of change: the first Undo brings back "BC", the second
    // takes away all of "ABC".
    QTest::newRow("typing, then deleting") << true << "x|" << QStringList {"t:ABC", "bs", "bs"} << "xABC|" << "x|";
    QTest::newRow("backspaces are one run") << true << "abcd|" << QStringList {"bs", "bs", "bs"} << "abcd|" << "abcd|";
    QTest::newRow("deletes are one run") << true << "|abcd" << QStringList {"del", "del"} << "|abcd" << "|abcd";
    // The square brackets mark a selection. Taking "bc" away and typing "XY" count as one step, so
    // a single Undo restores "abcd".
    QTest::newRow("typing over a selection") << true << "a[bc]d" << QStringList {"t:XY"} << "a|bcd" << "a|bcd";
}

void TestCodeCommands::undoEveryChangeRuns()
{
    QFETCH(bool, everyChange);
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, afterOne);
    QFETCH(QString, afterTwo);
    TestEnv env;
    frmMDI *mdi = env.start();
    // The test's own clock in milliseconds, handed to the histories: "pause" adds kRunPauseMs + 1
    // to it, which ends a run without any real waiting.
    qint64 now = 1000;
    if (everyChange)
        undoingEveryChange(now);
    QString text = start;
    // In the selection form "a[bc]d" the brackets are at 1 and 4, so 4 - 1 - 1 = 2 characters are
    // selected from 1 on. Both places are read before the brackets are taken out, as removing them
    // shifts the text.
    const int from = int(text.indexOf(QLatin1Char('[')));
    int caret = from;
    int selected = 0;
    if (from >= 0) {
        selected = int(text.indexOf(QLatin1Char(']'))) - from - 1;
        text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    } else {
        caret = int(text.indexOf(QLatin1Char('|')));
        text.remove(QLatin1Char('|'));
    }
    frmSite *site = activePageWith(text, caret, selected);
    RichTextBox *view = site->Text1;
    // The page as set up is where its history starts.
    if (everyChange)
        site->undoEveryChange()->history(site->currentPage).clear();
    const QHash<QString, Qt::Key> keys {{"left", Qt::Key_Left}, {"right", Qt::Key_Right}, {"bs", Qt::Key_Backspace},
                                        {"del", Qt::Key_Delete}, {"enter", Qt::Key_Return}};
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("t:")))
            QTest::keyClicks(view, step.mid(2));
        else if (step == QLatin1String("pause"))
            now += EditHistory::kRunPauseMs + 1;
        else
            QTest::keyClick(view, keys.value(step));
    }
    QAction *undo = action(mdi, "mnuEditUndo");
    undo->trigger();
    QCOMPARE(marked(view), afterOne);
    undo->trigger();
    QCOMPARE(marked(view), afterTwo);
}

void TestCodeCommands::undoEveryChangeCommandsAreOneStep()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    qint64 now = 1000;
    frmSite *site = undoingEveryChange(now);
    RichTextBox *view = site->Text1;
    QAction *undo = action(mdi, "mnuEditUndo");
    QAction *redo = action(mdi, "mnuEditRedo");
    program().closeTags = true;
    // Sets the page up with the caret at the '|', runs the command, and asks for three states:
    // after it, after one Undo with the caret back, and after one Redo.
    const auto check = [&](const QString &before, const std::function<void()> &command, const QString &after) {
        const auto [text, caret] = withCaret(before);
        activePageWith(text, caret);
        // The text set here is a step of its own; what the command does is the next.
        QTest::keyClick(view, Qt::Key_End);
        view->setSelStart(caret);
        command();
        const QString done = marked(view);
        QCOMPARE(done, after);
        undo->trigger();
        QCOMPARE(marked(view), before);
        redo->trigger();
        // Redo is held to the text alone; where it leaves the caret is not checked.
        QCOMPARE(view->text(), withCaret(after).first);
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("<HR>\r\n<HR>"));
    check("a|b", [&] { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); }, "a<HR>\r\n<HR>|b");
    check("a|bcd", [&] {
        view->setSelLength(2);
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    }, "a|d");
    // The 4 is the length of "</B>": the caret goes back that far from the end of the insertion, 1
    // + 7 - 4 = 4, between the tags.
    check("x|y", [&] { QVERIFY(insertMarkupCaretBack(QStringLiteral("<B></B>"), 4)); }, "x<B>|</B>y");
    // Close Tags: the typed tag is typing, the end tag a step of its own.
    activePageWith(QStringLiteral("x"), 1);
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClicks(view, QStringLiteral("<i>"));
    QCOMPARE(marked(view), QStringLiteral("x<i>|</i>"));
    // The end tag came last and goes first; the three typed characters stay, as they are a run of
    // their own.
    undo->trigger();
    QCOMPARE(marked(view), QStringLiteral("x<i>|"));
    undo->trigger();
    QCOMPARE(marked(view), QStringLiteral("x|"));
    redo->trigger();
    redo->trigger();
    QCOMPARE(view->text(), QStringLiteral("x<i></i>"));
    // Replace All through the dialog's own button: every replacement, one step.
    frmFind dlg;
    dlg.show();
    dlg.Text1->setText(QStringLiteral("cat"));
    dlg.Text2->setText(QStringLiteral("dog"));
    // All three words change in one step: a single Undo must give back every "cat" and put the
    // caret at 0.
    check("|cat cat, cat", [&] { QTest::mouseClick(dlg.Command3, Qt::LeftButton); }, "dog dog, dog|");
}

// Follows the Undo and Redo entries through a switch of the undo option and back, and checks that
// the steps of one way of undoing are not left for the other.
void TestCodeCommands::undoEveryChangeMenuStatesAndSwitching()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("<P>"), 3);
    RichTextBox *view = site->Text1;
    QAction *undo = action(mdi, "mnuEditUndo");
    QAction *redo = action(mdi, "mnuEditRedo");
    // A snapshot first, then the option through the dialog's own box: the
    // switch starts the page's history afresh, whatever it held.
    QVERIFY(insertMarkup(QStringLiteral("<BR>")));
    // The entries may take their state only after the change is over, so the test keeps the event
    // loop running until it shows.
    QTRY_VERIFY(undo->isEnabled());
    {
        frmOptions dlg;
        QVERIFY(!dlg.chkUndoEveryChange->isChecked());
        QTest::mouseClick(dlg.chkUndoEveryChange, Qt::LeftButton);
        dlg.cmdOK_Click();
    }
    QVERIFY(program().undoEveryChange);
    QCOMPARE(SettingsStore::getSetting("Options", "Undo Every Change"), QStringLiteral("True"));
    QTRY_VERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(site->current().undoCount, qint16(1));
    site->Undo();
    QCOMPARE(view->text(), QStringLiteral("<P><BR>"));

    QTest::keyClicks(view, QStringLiteral("ab"));
    QTRY_VERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QTRY_VERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QTRY_VERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(view->text(), QStringLiteral("<P><BR>ab"));

    // Back to snapshots: the steps go, the text stays, the snapshot rule holds.
    program().undoEveryChange = false;
    site->applyCodeViewOptions();
    QTRY_VERIFY(!undo->isEnabled());
    site->Undo();
    QCOMPARE(view->text(), QStringLiteral("<P><BR>ab"));
    // The blank takes the snapshot that the letter alone would not, so there is something to undo.
    QTest::keyClicks(view, QStringLiteral(" c"));
    QTRY_VERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(view->text(), QStringLiteral("<P><BR>ab"));
}

void TestCodeCommands::triggersColourWhenColouringIsOn()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const Program &p = program();
    frmSite *s = p.activeSite;
    RichTextBox *v = s->Text1;
    // Site window load: the skeleton is coloured.
    QCOMPARE(v->text().left(6), QStringLiteral("<HTML>"));
    QCOMPARE(v->colourAt(0), p.tagsColor);
    QCOMPARE(v->colourAt(1), p.tagsColor);

    // Edit "Color HTML Code", Ctrl+D.
    QCOMPARE(mdi->mnuEditColorCode->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    v->setText(QStringLiteral("<B>x</B>"));
    // Text set from code starts plain, which makes the command's effect visible on the same text.
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    mdi->mnuEditColorCode->trigger();
    QCOMPARE(v->colourAt(0), p.tagsColor);

    // Tab switch: the new page's text is coloured once loaded.
    addTestPage(s, 2, QStringLiteral("<I SRC=\"q\">"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(v->text(), QStringLiteral("<I SRC=\"q\">"));
    // In <I SRC="q"> place 1 is the name, 3 the "S" of the attribute and 7 the opening quote,
    // which has the value's colour.
    QCOMPARE(v->colourAt(1), p.tagsColor);
    QCOMPARE(v->colourAt(3), p.attributesColor);
    QCOMPARE(v->colourAt(7), p.valuesColor);
    QVERIFY(!p.colouringBusy);
}

void TestCodeCommands::triggersDoNothingWhenColouringIsOff()
{
    TestEnv env;
    // The option is saved as off before the window exists, so even the colouring at load has to
    // leave the first page plain.
    program().colorCoding = false;
    saveSettings();
    frmMDI *mdi = env.start();
    const Program &p = program();
    QVERIFY(!p.colorCoding);
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    frmSite *s = p.activeSite;
    RichTextBox *v = s->Text1;
    // True when each entry is the default colour, and for no entries at all, so the text is
    // compared as well once another page is shown.
    auto uncoloured = [v] {
        const auto &c = v->docColours();
        return std::all_of(c.begin(), c.end(), [](quint32 x) { return x == RichTextBox::kDefaultColour; });
    };
    QVERIFY(uncoloured());
    mdi->mnuEditColorCode->trigger();
    QVERIFY(uncoloured());
    addTestPage(s, 2, QStringLiteral("<B>x</B>"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(v->text(), QStringLiteral("<B>x</B>"));
    QVERIFY(uncoloured());
}

// Opening a site is the exception: colouring is on, yet the first page shows plain until the
// command is given.
void TestCodeCommands::openedSiteShowsItsFirstPageUncoloured()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    program().workingSite = s->site;
    program().workingSite.page(1).pageText = QStringLiteral("<B>from the file</B>");
    s->initOpenedSite();
    RichTextBox *v = s->Text1;
    QCOMPARE(v->text(), QStringLiteral("<B>from the file</B>"));
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    mdi->mnuEditColorCode->trigger();
    QCOMPARE(v->colourAt(0), program().tagsColor);
}

void TestCodeCommands::switchTurnsColouringOverAndColoursNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    RichTextBox *v = p.activeSite->Text1;
    QVERIFY(p.colorCoding);
    QVERIFY(mdi->mnuWindowAutoCodeColoring->isChecked());
    QCOMPARE(mdi->statusPanels[1]->text(), QStringLiteral("Color Syntax Highlighting"));
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    // A copy, not a reference, as the view's colours are compared with it after the switch.
    const std::vector<quint32> before = v->docColours();
    const QString settingsBefore = QString::fromUtf8(TestEnv::readFile(SettingsStore::fileName()));

    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(!p.colorCoding);
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    QVERIFY(v->docColours() == before);

    // Typed text is not coloured anew: on the empty line after <BODY> it
    // stays plain, names and brackets too.
    v->setSelStart(kNewPageCaret);
    QTest::keyClicks(v, QStringLiteral("<B>table"));
    QCOMPARE(v->text().mid(kNewPageCaret, 8), QStringLiteral("<B>table"));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(v->colourAt(kNewPageCaret + i), RichTextBox::kDefaultColour);
    // Three places back is the '>' of <BODY>, before the CR and LF: what was coloured earlier
    // keeps its colour.
    QCOMPARE(v->colourAt(kNewPageCaret - 3), p.tagsColor);

    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(p.colorCoding);
    QVERIFY(mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    // Turning the switch off and on again leaves no trace in the store, neither in the file's text
    // nor as a key.
    QCOMPARE(QString::fromUtf8(TestEnv::readFile(SettingsStore::fileName())), settingsBefore);
    QVERIFY(!SettingsStore::hasSetting(QStringLiteral("Options"), QStringLiteral("Color Coding")));
}

QTEST_MAIN(TestCodeCommands)
#include "tst_code_commands.moc"
