/*
 * Drives the find dialog, the search patterns and the list of results against pages in a test
 * environment, and compares selections, texts, messages and undo counts with expected values. A
 * test starts a TestEnv, fills a page or opens a saved site, then builds the dialog, which takes
 * its find text from the selection present at that moment. Dialogs built without an argument run
 * the two-pass replace on the current page; those given the main window's SiteSearch are used for
 * patterns, direction and whole sites. The pattern tests call SearchPattern without a window.
 * Positions are zero-based offsets in which CR LF counts as two characters.
 */
#include "TestHarness.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/SearchEngine.h"
#include "editor/SiteSearch.h"
#include "editor/frmFind.h"
#include "editor/frmSearchResults.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Packs the enabled state of Find Next, Replace and Replace All, in that order, into three digits,
// so that one comparison covers them. "100" means that Find Next alone can be clicked.
QString buttonStates(const frmFind &dlg)
{
    QString s;
    for (const QPushButton *b : {dlg.Command1, dlg.Command2, dlg.Command3})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

// Uses the bits that findFlags() is expected to return: 2 for whole word and 4 for match case, so
// 6 ticks both. Both boxes are set on each call, so 0 clears a tick left from before. The regular
// expression box is not touched.
void setFlags(frmFind &dlg, int flags)
{
    dlg.Check1[0]->setChecked(flags & 2);
    dlg.Check1[1]->setChecked(flags & 4);
}

// "ww", "mc", "re" as letters in flags.
SearchOptions options(const QString &text, const QString &flags)
{
    // Other letters have no effect here, so patternFinds can put "b" for backwards in the same
    // string. "rw" gives a pattern with whole word on and match case off.
    SearchOptions o;
    o.text = text;
    o.wholeWord = flags.contains("w");
    o.matchCase = flags.contains("c");
    o.regex = flags.contains("r");
    return o;
}

// Names the page that the window shows now, which is how the site tests see whether a search has
// changed tabs.
QString tabCaption(frmSite *s)
{
    return s->site.page(s->currentPage).pageCaption;
}

// A saved site of three pages: a UTF-8 one, a Windows-1252 one and a
// plain one, each holding "cat" where the test expects it.
frmSite *openThreePageSite(TestEnv &env)
{
    const QString name = QStringLiteral("Pets");
    const QString siteDir = env.appDir() + QStringLiteral("/HTML/") + name;
    const QString siteFile = env.appDir() + QStringLiteral("/WebSites/") + name + QStringLiteral(".sit");
    // The lone byte E9 before a CR is not valid UTF-8, which lets the second page be told apart as
    // Windows-1252. The third page has no match for "cat" or "café", so searches have to pass over
    // it.
    const QList<QPair<QString, QByteArray>> pages = {
        {"one.html", QString("<P>Café cat</P>\r\n").toUtf8()},
        {"two.html", QByteArray("<P>Caf\xe9\r\nblack cat, CAT</P>\r\n")},
        {"three.html", QByteArray("<P>no pets</P>\r\n")},
    };
    // The site file starts with a line of site folder, private folder, site file and name; a line
    // of path and caption follows for each page. The caption is the file name up to its first dot,
    // so "two.html" becomes "two", which the expected messages and rows rely on.
    QString text = siteDir + ',' + siteDir + "/Private/," + siteFile + ',' + name + "\r\n";
    for (const auto &[title, bytes] : pages) {
        const QString path = env.writeFile(siteDir + '/' + title, bytes);
        text += path + ',' + title.section('.', 0, 0) + "\r\n";
    }
    env.writeFile(siteFile, text.toUtf8());
    // The answer to the file dialog has to be queued before the command is triggered, because the
    // command asks for the file while it runs. The site it opens is then the active one, and that
    // is what the caller gets.
    env.dialogs().pushFile(siteFile);
    env.mdi()->mnuFileOpenSite->trigger();
    return program().activeSite;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the rows for
// the test of the same name, which then runs once per row. The window tests create their TestEnv
// as a local, so no page or dialog carries over from one row to the next.
class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheControls();
    void prefillsFromTheSelection_data();
    void prefillsFromTheSelection();
    void buttonsFollowTheTwoBoxes();
    void findNextSelectsTheNextMatch_data();
    void findNextSelectsTheNextMatch();
    void findNextRestartsAtOneAfterAFailure();
    void failedFindLeavesTheCaretAndSaysSo();
    void replaceComparesIgnoringCase_data();
    void replaceComparesIgnoringCase();
    void replaceAllRunsTwoPasses_data();
    void replaceAllRunsTwoPasses();
    void focusSelectsTheWholeBox();
    void worksFromTheMenu();
    void patternFinds_data();
    void patternFinds();
    void patternReplaces_data();
    void patternReplaces();
    void invalidPatternIsNamedAndNothingMoves();
    void messageLineShowsTheTextAsTyped();
    void directionDownAndUpStopAtTheEnds();
    void findNextAndPreviousWithTheDialogClosed();
    void siteFindNextVisitsPagesNotShown();
    void siteReplaceAllTakesOneUndoPerPage();
    void allSitesFindAllAndJump();
    void resultRowsFollowEdits();
};

void TestFind::laysOutTheControls()
{
    TestEnv env;
    env.start();
    activePageWith("", 0);
    frmFind dlg;
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("Find And Replace"));
    QCOMPARE(dlg.Check1[0]->text(), QString("Find &Whole Word Only"));
    QCOMPARE(dlg.Check1[1]->text(), QString("&Match Case"));
    QCOMPARE(dlg.Command1->text(), QString("&Find Next"));
    QCOMPARE(dlg.Command2->text(), QString("&Replace"));
    QCOMPARE(dlg.Command3->text(), QString("Replace A&ll"));
    QCOMPARE(dlg.Check1[2]->text(), QString("Regular e&xpression"));
    QCOMPARE(dlg.cmdFindAll->text(), QString("Find &All"));
    // The scope and direction show, at the current page and "All".
    QVERIFY(dlg.Option1[0]->isChecked());
    QCOMPARE(dlg.Option1[1]->text(), QString("Current &Site"));
    QCOMPARE(dlg.Option1[2]->text(), QString("All Si&tes"));
    QCOMPARE(dlg.Combo1->currentText(), QString("All"));
    // mapTo() gives the position in dialog coordinates even for a control nested in a frame, so
    // the comparison with dlg.rect() catches a control cut off at the edge. isVisible() is true
    // only because the dialog was shown first. The list type is spelled out since the pointers are
    // of different classes.
    for (QWidget *w : std::initializer_list<QWidget *>{dlg.Text1, dlg.Text2, dlg.Check1[0], dlg.Check1[1],
                                                       dlg.Check1[2], dlg.Frame1, dlg.Combo1, dlg.Command1,
                                                       dlg.Command2, dlg.Command3, dlg.cmdFindAll})
        QVERIFY2(w->isVisible() && dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
}

void TestFind::prefillsFromTheSelection_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("findWhat");
    QTest::addColumn<QString>("buttons");
    // In "abc  word  def" offset 3 with length 8 covers the word and two spaces on either side,
    // and the box must get it trimmed. With a find text but no replacement the buttons are "100";
    // with an empty find box they are "000", also when the selection was just spaces.
    QTest::newRow("word with spaces around") << 3 << 8 << "word" << "100";
    QTest::newRow("nothing selected") << 5 << 0 << "" << "000";
    QTest::newRow("spaces only") << 3 << 2 << "" << "000";
}

void TestFind::prefillsFromTheSelection()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, findWhat);
    QFETCH(QString, buttons);

    TestEnv env;
    env.start();
    activePageWith("abc  word  def", selStart, selLength);
    frmFind dlg;
    QCOMPARE(dlg.Text1->text(), findWhat);
    QCOMPARE(buttonStates(dlg), buttons);
}

void TestFind::buttonsFollowTheTwoBoxes()
{
    TestEnv env;
    env.start();
    activePageWith("x", 0);
    frmFind dlg;
    dlg.show();
    QStringList states;
    // The replacement is typed first to show that it enables nothing by itself. The states
    // recorded are replacement alone, both boxes, find text alone and replacement alone again.
    // Typing, clear() and setText() are mixed, so the buttons must follow changes made by code as
    // well as by keys.
    QTest::keyClicks(dlg.Text2, "new");
    states << buttonStates(dlg);
    QTest::keyClicks(dlg.Text1, "old");
    states << buttonStates(dlg);
    dlg.Text2->clear();
    states << buttonStates(dlg);
    dlg.Text2->setText("n");
    dlg.Text1->clear();
    states << buttonStates(dlg);
    QCOMPARE(states, QStringList({"000", "111", "100", "000"}));
}

void TestFind::findNextSelectsTheNextMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("findWhat");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("foundAt");
    QTest::addColumn<int>("foundLength");

    QTest::newRow("at the caret") << "cat Cat" << 0 << 0 << "cat" << 0 << 0 << 3;
    // The match already selected must be skipped, or repeated clicks would stay on it: with 0 to 2
    // selected, the next one is at 4.
    QTest::newRow("after the selection") << "cat Cat" << 0 << 3 << "cat" << 0 << 4 << 3;
    QTest::newRow("inside a word") << "concat cat" << 0 << 0 << "cat" << 0 << 3 << 3;
    QTest::newRow("whole word") << "concat cat" << 0 << 0 << "cat" << 2 << 7 << 3;
    QTest::newRow("match case") << "Cat cat" << 0 << 0 << "cat" << 4 << 4 << 3;
    QTest::newRow("whole word and case") << "Cat cats cat" << 0 << 0 << "cat" << 6 << 9 << 3;
    // The first line and its CR LF take 0 to 3 and the second takes 4 to 7, so the last "ab"
    // starts at 8. The caret at 1 is already past the start of the first "ab", which is therefore
    // not found.
    QTest::newRow("beyond a line break") << "ab\r\ncd\r\nab" << 1 << 0 << "AB" << 0 << 8 << 2;
    QTest::newRow("nothing found: the selection stays") << "abc" << 1 << 1 << "x" << 0 << 1 << 1;
}

void TestFind::findNextSelectsTheNextMatch()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, findWhat);
    QFETCH(int, flags);
    QFETCH(int, foundAt);
    QFETCH(int, foundLength);

    TestEnv env;
    env.start();
    frmSite *site = activePageWith(text, selStart, selLength);
    frmFind dlg;
    dlg.show();
    dlg.Text1->setText(findWhat);
    setFlags(dlg, flags);
    // Checked before the click, so that a wrong selection below can be put down to the search and
    // not to the tick boxes.
    QCOMPARE(dlg.findFlags(), flags);
    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    // QPoint serves as a plain pair of start and length here, so one comparison covers both and a
    // failure prints both.
    QCOMPARE(QPoint(site->Text1->selStart(), site->Text1->selLength()), QPoint(foundAt, foundLength));
    QCOMPARE(site->Text1->text(), text);
}

void TestFind::findNextRestartsAtOneAfterAFailure()
{
    TestEnv env;
    env.start();
    frmSite *site = activePageWith("ab xab ab", 0);
    frmFind dlg;
    dlg.Text1->setText("ab");

    QList<QPoint> selections;
    QStringList said;
    // The matches are at 0, 4 and 7, so five searches cover all three, the failure after the last
    // one and the restart. The click handler is called directly, so the dialog need not be shown.
    for (int i = 0; i < 5; ++i) {
        dlg.Command1_Click();
        selections << QPoint(site->Text1->selStart(), site->Text1->selLength());
        said << dlg.lblNotFound->text();
    }
    // The failure leaves the last match selected; the search after it starts
    // at 1, so the occurrence at 0 is found from the very start only.
    QCOMPARE(selections, QList<QPoint>({{0, 2}, {4, 2}, {7, 2}, {7, 2}, {4, 2}}));
    QCOMPARE(said, QStringList({"", "", "", "\"ab\" was not found.", ""}));
}

// A search that finds nothing must not move the caret into the page's first
// tag, where the next insertion would split it.
void TestFind::failedFindLeavesTheCaretAndSaysSo()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // "<HTML>" with its CR LF takes 0 to 7 and "<BODY>" takes 8 to 13, so the caret at 14 stands
    // right behind the body tag.
    const QString page = "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>";
    frmSite *site = activePageWith(page, 14, 0);
    const int undoBefore = site->current().undoCount;

    QString said;
    QPoint selection;
    // The menu command does not return until the dialog is closed, so the steps have to be handed
    // over before it is triggered. A failed QVERIFY in the lambda leaves just the lambda, which is
    // why the message and the selection are kept in locals and compared afterwards.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmFind *>(w);
        QVERIFY(dlg);
        QVERIFY(dlg->lblNotFound->text().isEmpty());
        QTest::keyClicks(dlg->Text1, "zzzz");
        QTest::mouseClick(dlg->Command1, Qt::LeftButton);
        said = dlg->lblNotFound->text();
        selection = QPoint(site->Text1->selStart(), site->Text1->selLength());
        QVERIFY(dlg->lblNotFound->isVisible());
        // The message speaks of the text that was searched for, so editing the find box has to
        // clear it.
        QTest::keyClick(dlg->Text1, Qt::Key_Backspace);
        QVERIFY(dlg->lblNotFound->text().isEmpty());
        dlg->close();
    });
    mdi->mnuEditFind->trigger();
    QCOMPARE(said, QString("\"zzzz\" was not found."));
    QCOMPARE(selection, QPoint(14, 0));
    QVERIFY(env.dialogs().messages().isEmpty());

    // The insertion shows where the caret really is: the new tag must land between the body tag
    // and its line break. Neither the failed search nor this direct change of the control may add
    // to the undo count.
    site->Text1->setSelText("<P>");
    QCOMPARE(site->Text1->text(), QString("<HTML>\r\n<BODY><P>\r\n</BODY>\r\n</HTML>"));
    QCOMPARE(site->current().undoCount, undoBefore);
}

void TestFind::replaceComparesIgnoringCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("findWhat");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");

    // Replace acts when the whole selection equals the find text. Case is ignored even with match
    // case ticked, as "WORD" against "word" shows. A selection one space longer, 1 to 5, or an
    // empty one leaves the page alone.
    QTest::newRow("same text") << "a Word b" << 2 << 4 << "Word" << false << "a new b";
    QTest::newRow("other case, match case ticked") << "a WORD b" << 2 << 4 << "word" << true << "a new b";
    QTest::newRow("selection is not the text") << "a Wore b" << 2 << 4 << "Word" << false << "a Wore b";
    QTest::newRow("selection longer") << "a Word b" << 1 << 5 << "Word" << false << "a Word b";
    QTest::newRow("nothing selected") << "a Word b" << 2 << 0 << "Word" << false << "a Word b";
}

void TestFind::replaceComparesIgnoringCase()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, findWhat);
    QFETCH(bool, matchCase);
    QFETCH(QString, result);

    TestEnv env;
    env.start();
    frmSite *site = activePageWith(text, selStart, selLength);
    const int before = site->current().undoCount;
    frmFind dlg;
    dlg.show();
    dlg.Text1->setText(findWhat);
    dlg.Text2->setText("new");
    dlg.Check1[1]->setChecked(matchCase);
    QTest::mouseClick(dlg.Command2, Qt::LeftButton);
    QCOMPARE(site->Text1->text(), result);
    // A replacement adds one undo step and a refused one adds none, so the expected count follows
    // from whether the row changes the text.
    QCOMPARE(site->current().undoCount, before + (result == text ? 0 : 1));
}

void TestFind::replaceAllRunsTwoPasses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("findWhat");
    QTest::addColumn<QString>("replaceWith");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("replacements");
    QTest::addColumn<int>("caretAfter");

    // The first pass goes from the caret to the end, the second over the page from position 1.
    // With the caret at 20 the first pass finds nothing and the second replaces all three. The
    // last one starts at 13, so the caret ends at 16.
    QTest::newRow("three occurrences, caret at the end")
        << "<P>cat, cat\r\ncat</P>" << 20 << "cat" << "dog" << 0 << "<P>dog, dog\r\ndog</P>" << 3 << 16;
    // The caret at 6 is inside the middle "cat", so the first pass replaces the one at 9. The
    // second pass then takes those at 1 and 5, which leaves the caret at 8 and not at the end of
    // the page.
    QTest::newRow("caret in the middle") << "-cat cat cat" << 6 << "CAT" << "cow" << 0 << "-cow cow cow" << 3 << 8;
    QTest::newRow("whole words only") << "-cat concat cat" << 0 << "cat" << "dog" << 2 << "-dog concat dog" << 2 << 15;
    QTest::newRow("match case") << "-cat Cat cat" << 0 << "cat" << "dog" << 4 << "-dog Cat dog" << 2 << 12;
    // The first pass has nothing left after 7. The second starts at 1, so it reaches the "cat" at
    // 4 but not the one at 0.
    QTest::newRow("occurrence at position 0 stays") << "cat cat" << 7 << "cat" << "dog" << 0 << "cat dog" << 1 << 7;
    // Each pass doubles the a's: the second pass works on the first pass's result.
    QTest::newRow("replacement holds the find text") << "xa xa" << 0 << "a" << "aa" << 0 << "xaaaa xaaaa" << 6 << 11;
    QTest::newRow("nothing to replace: the caret stays") << "abc" << 2 << "z" << "y" << 0 << "abc" << 0 << 2;
}

void TestFind::replaceAllRunsTwoPasses()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, findWhat);
    QFETCH(QString, replaceWith);
    QFETCH(int, flags);
    QFETCH(QString, result);
    QFETCH(int, replacements);
    QFETCH(int, caretAfter);

    TestEnv env;
    env.start();
    frmSite *site = activePageWith(text, caret);
    const int before = site->current().undoCount;
    frmFind dlg;
    dlg.show();
    dlg.Text1->setText(findWhat);
    dlg.Text2->setText(replaceWith);
    setFlags(dlg, flags);
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    QCOMPARE(site->Text1->text(), result);
    // This form of the dialog adds an undo step per replacement, so in the row that replaces "a"
    // by "aa" the count goes up by 6: 2 in the first pass and 4 in the second.
    QCOMPARE(site->current().undoCount, before + replacements);
    // The caret stays after the last replacement, or where it was.
    QCOMPARE(site->Text1->selStart(), caretAfter);
    QCOMPARE(dlg.lblNotFound->text(), replacements > 0 ? QString("%1 replaced.").arg(replacements)
                                                      : QString("\"%1\" was not found.").arg(findWhat));
}

void TestFind::focusSelectsTheWholeBox()
{
    TestEnv env;
    env.start();
    activePageWith("", 0);
    frmFind dlg;
    dlg.show();
    // Widgets get focus events only in the active window, so the test activates the dialog and
    // waits before it clicks.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Text1->setText("first");
    dlg.Text2->setText("second");
    // A click near the left edge would by itself put the caret there and select nothing, so the
    // selection has to outlast the click. Text2 goes first, which makes the later click on Text1 a
    // real change of focus. QTRY_COMPARE keeps events running in case the selection comes after
    // the click.
    QTest::mouseClick(dlg.Text2, Qt::LeftButton, {}, QPoint(4, dlg.Text2->height() / 2));
    QTRY_COMPARE(dlg.Text2->selectedText(), QString("second"));
    QTest::mouseClick(dlg.Text1, Qt::LeftButton, {}, QPoint(4, dlg.Text1->height() / 2));
    QTRY_COMPARE(dlg.Text1->selectedText(), QString("first"));
}

void TestFind::worksFromTheMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith("<B>old</B> old", 3, 3);
    QCOMPARE(mdi->mnuEditFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));

    QString title;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmFind *>(w);
        QVERIFY(dlg);
        title = dlg->windowTitle() + "|" + dlg->Text1->text();
        // The selected "old" is already in the find box, so the first Replace changes it without a
        // search. Find Next then selects the one at 11, and the second Replace changes that.
        QTest::keyClicks(dlg->Text2, "new");
        QTest::mouseClick(dlg->Command2, Qt::LeftButton);
        QTest::mouseClick(dlg->Command1, Qt::LeftButton);
        QTest::mouseClick(dlg->Command2, Qt::LeftButton);
        dlg->close();
    });
    mdi->mnuEditFind->trigger();
    QCOMPARE(title, QString("Find And Replace|old"));
    QCOMPARE(site->Text1->text(), QString("<B>new</B> new"));
}

void TestFind::patternFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("flags");   // w whole word, c match case, r pattern, b backwards
    QTest::addColumn<int>("from");        // forwards: start; backwards: the limit
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // In these rows a start of -1 with length 0 stands for no match.
    QTest::newRow("literal ignores case") << "a CAT" << "cat" << "" << 0 << 2 << 3;
    QTest::newRow("literal matches case") << "Cat cat" << "cat" << "c" << 0 << 4 << 3;
    QTest::newRow("whole word at the page start") << "cat concat" << "cat" << "w" << 0 << 0 << 3;
    QTest::newRow("whole word at the page end") << "concat cat" << "cat" << "w" << 1 << 7 << 3;
    QTest::newRow("whole word inside a word only") << "concatenate" << "cat" << "w" << 0 << -1 << 0;
    QTest::newRow("whole word, punctuation bounds") << "(cat)" << "cat" << "w" << 0 << 1 << 3;
    // The length is that of the whole match and not of the group: "HREF=x" has 6 characters, while
    // the group holds just "x".
    QTest::newRow("pattern with groups") << "<A HREF=x>" << "HREF=(\\w+)" << "r" << 0 << 3 << 6;
    QTest::newRow("pattern ignores case") << "<img>" << "IMG" << "r" << 0 << 1 << 3;
    QTest::newRow("pattern matches case") << "IMG img" << "img" << "rc" << 0 << 4 << 3;
    QTest::newRow("pattern, whole word") << "catalog cat" << "ca\\w" << "rw" << 0 << 8 << 3;
    // The anchors have to work at line breaks inside the text. The "cat" at 4 shares its line with
    // "b", while the one at 8 fills its own line.
    QTest::newRow("pattern, line anchors") << "a\nb cat\ncat" << "^cat$" << "r" << 0 << 8 << 3;
    // "x*" matches the empty string at 0. Such a match has to count as none, since there would be
    // nothing to select.
    QTest::newRow("an empty match finds nothing") << "abc" << "x*" << "r" << 0 << -1 << 0;
    // A match has to end at or before the limit. With a limit of 8 the "cat" at 4 ends at 7 and is
    // taken, while the one at 8 is not. In the next row the limit 2 cuts through the match at 0,
    // so there is none.
    QTest::newRow("backwards: the last before the limit") << "cat cat cat" << "cat" << "b" << 8 << 4 << 3;
    QTest::newRow("backwards: none before") << "cat cat" << "cat" << "b" << 2 << -1 << 0;
    QTest::newRow("backwards, whole word") << "cat concat x" << "cat" << "bw" << 12 << 0 << 3;
    QTest::newRow("backwards pattern") << "a1 b2 c3" << "[a-z]\\d" << "br" << 8 << 6 << 2;
}

void TestFind::patternFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, flags);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(int, length);
    const SearchPattern pattern(options(find, flags));
    QVERIFY(pattern.isValid());
    // The direction is not part of the options; the letter "b" picks the method here, and with it
    // the meaning of "from".
    const TextMatch m = flags.contains('b') ? pattern.findBackward(text, from) : pattern.findForward(text, from);
    QCOMPARE(QPoint(m.start, m.length), QPoint(start, length));
}

void TestFind::patternReplaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // The doubled backslashes are C++ escapes, so the replacement reads \2=\1. The groups are
    // filled in anew for each match: "a=1" becomes "1=a" and "b=2" becomes "2=b".
    QTest::newRow("groups swapped") << "a=1; b=2" << "(\\w)=(\\d)" << "r" << "\\2=\\1" << "1=a; 2=b" << 2;
    QTest::newRow("whole match, backslash, line break")
        << "x y" << "\\w" << "r" << "[\\0\\\\]\\n" << "[x\\]\n [y\\]\n" << 2;
    QTest::newRow("a missing group is empty") << "ab" << "(a)" << "r" << "<\\1\\5>" << "<a>b" << 1;
    // Without the pattern option the replacement is plain text, so \1 goes into the page as it
    // stands.
    QTest::newRow("literal keeps backslashes") << "cat cat" << "cat" << "" << "\\1" << "\\1 \\1" << 2;
    // A single pass that does not search its own output gives 2 replacements, where the two passes
    // of replaceAllRunsTwoPasses would double the letters again.
    QTest::newRow("replacement holding the find text, once")
        << "a a" << "a" << "" << "aa" << "aa aa" << 2;
    QTest::newRow("whole words only") << "cat concat cat" << "cat" << "w" << "dog" << "dog concat dog" << 2;
    QTest::newRow("nothing matches") << "abc" << "z" << "" << "y" << "abc" << 0;
}

void TestFind::patternReplaces()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, flags);
    QFETCH(QString, with);
    QFETCH(QString, result);
    QFETCH(int, count);
    const SearchPattern pattern(options(find, flags));
    // replaceAll() changes the string it is given and returns the number of replacements, so it
    // needs a copy that can be written to.
    QString t = text;
    QCOMPARE(pattern.replaceAll(t, with), count);
    QCOMPARE(t, result);
}

void TestFind::invalidPatternIsNamedAndNothingMoves()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith("(a) (b)", 2, 0);
    QVERIFY(!SearchPattern(options("(", "r")).isValid());
    QVERIFY(!SearchPattern(options("(", "r")).error().isEmpty());
    frmFind dlg(mdi->siteSearch());
    dlg.show();
    dlg.Check1[2]->setChecked(true);
    dlg.Text1->setText("(");
    dlg.Text2->setText("x");
    // The label is emptied before each click, so a message left by the button before cannot
    // satisfy the check. Text and caret are compared in the loop too, because a refused pattern
    // must not change either.
    for (QPushButton *b : {dlg.Command1, dlg.Command3, dlg.cmdFindAll}) {
        dlg.lblNotFound->clear();
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(dlg.lblNotFound->text().startsWith("Invalid regular expression: "), qPrintable(b->objectName()));
        QCOMPARE(site->Text1->text(), QString("(a) (b)"));
        QCOMPARE(QPoint(site->Text1->selStart(), site->Text1->selLength()), QPoint(2, 0));
    }
    // A valid pattern on the same page: the groups go into the replacement.
    dlg.Text1->setText("\\((\\w)\\)");
    // The pattern matches a word character between literal parentheses and captures just the
    // character, so "(a)" becomes "[a]".
    dlg.Text2->setText("[\\1]");
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    QCOMPARE(site->Text1->text(), QString("[a] [b]"));
    QCOMPARE(dlg.lblNotFound->text(), QString("2 replaced."));
    // Replace All through SiteSearch makes one undo step for the page, so a single Undo takes back
    // both replacements.
    mdi->mnuEditUndo->trigger();
    QCOMPARE(site->Text1->text(), QString("(a) (b)"));
}

void TestFind::messageLineShowsTheTextAsTyped()
{
    TestEnv env;
    env.start();
    activePageWith("nothing here", 0);
    frmFind dlg;
    dlg.show();
    for (const QString &typed : {QString("<b>bold</b>"), QString("<HTML>")}) {
        dlg.Text1->setText(typed);
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
        // text() returns the string as set whatever the format, so the format needs its own check.
        // With a QLabel's automatic detection "<b>bold</b>" would be drawn in bold and without its
        // tags.
        QCOMPARE(dlg.lblNotFound->textFormat(), Qt::PlainText);
        QCOMPARE(dlg.lblNotFound->text(), "\"" + typed + "\" was not found.");
    }
}

void TestFind::directionDownAndUpStopAtTheEnds()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // The matches are at 0, 5 and 9. The caret at 6 is inside the second one, which ends after the
    // caret and so is passed over on the way up.
    frmSite *site = activePageWith("cat\r\ncat cat", 6, 0);
    frmFind dlg(mdi->siteSearch());
    dlg.show();
    dlg.Text1->setText("cat");
    dlg.Combo1->setCurrentIndex(2);   // Up
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
        // The "!" marks a search that left a message, so each entry tells both where the selection
        // is and whether the search failed.
        seen << QString::number(site->Text1->selStart()) + (dlg.lblNotFound->text().isEmpty() ? "" : "!");
    }
    // From position 6 up: the match at 0, then nothing (no wrap).
    QCOMPARE(seen, (QStringList {"0", "0!", "0!"}));
    dlg.Combo1->setCurrentIndex(1);   // Down
    seen.clear();
    // The searches go on from the match at 0 that the last upward one left selected. They find 5
    // and 9, then fail twice with the selection still at 9.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
        seen << QString::number(site->Text1->selStart()) + (dlg.lblNotFound->text().isEmpty() ? "" : "!");
    }
    QCOMPARE(seen, (QStringList {"5", "9", "9!", "9!"}));
    // Replace All downwards from the caret replaces what follows it only.
    site->Text1->setSelStart(4);
    // The "cat" at 0 lies before the caret and stays, while those at 5 and 9 are replaced.
    dlg.Text2->setText("dog");
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    QCOMPARE(site->Text1->text(), QString("cat\r\ndog dog"));
    QCOMPARE(dlg.lblNotFound->text(), QString("2 replaced."));
}

void TestFind::findNextAndPreviousWithTheDialogClosed()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith("one cat\r\ntwo Cat", 0, 0);
    QCOMPARE(mdi->mnuEditFindNext->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(mdi->mnuEditFindPrevious->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QVERIFY(mdi->mnuEdit->actions().contains(mdi->mnuEditFindNext));

    // The dialog sets the search; it is closed before F3.
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmFind *>(w);
        QVERIFY(dlg);
        dlg->Text1->setText("cat");
        QTest::mouseClick(dlg->Command1, Qt::LeftButton);
        dlg->close();
    });
    mdi->mnuEditFind->trigger();
    QCOMPARE(site->Text1->selStart(), 4);
    QStringList seen;
    for (QAction *a : {mdi->mnuEditFindNext, mdi->mnuEditFindNext, mdi->mnuEditFindPrevious, mdi->mnuEditFindPrevious}) {
        // Cleared before each command, so that "~" tells of a message from this command and not
        // from an earlier one.
        mdi->StatusBar1->clearMessage();
        a->trigger();
        seen << QString("%1%2").arg(site->Text1->selStart()).arg(mdi->StatusBar1->currentMessage().isEmpty() ? "" : "~");
    }
    // Wrapping at either end says so in the status bar.
    QCOMPARE(seen, (QStringList {"13", "4~", "13~", "4"}));

    // The search set in the dialog stays in force after it is closed. With no dialog open, the
    // failure is reported in the status bar.
    site->Text1->setText("nothing");
    mdi->mnuEditFindNext->trigger();
    QCOMPARE(mdi->StatusBar1->currentMessage(), QString("\"cat\" was not found."));
}

void TestFind::siteFindNextVisitsPagesNotShown()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = openThreePageSite(env);
    QVERIFY(site);
    // If the page were read in another encoding, its E9 byte would not become "é" and the search
    // below could not find it there.
    QCOMPARE(site->site.page(2).encoding, TextEncoding::Windows1252);
    QCOMPARE(tabCaption(site), QString("one"));
    site->Text1->setSelStart(0);
    frmFind dlg(mdi->siteSearch());
    dlg.show();
    dlg.Text1->setText("caf\u00e9");
    dlg.Option1[1]->setChecked(true);
    QStringList seen;
    // "Café" follows "<P>" on both pages, hence 3 each time. The third click has to pass over page
    // three before it comes back to page one, and the tab changes along with the match.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
        seen << tabCaption(site) + ":" + QString::number(site->Text1->selStart()) + ":" + site->Text1->selText();
    }
    // One on each of the first two pages, then around to the first again.
    QCOMPARE(seen, (QStringList {"one:3:Café", "two:3:Caf\u00e9", "one:3:Café"}));
    QCOMPARE(dlg.lblNotFound->text(), QString("Went on from the other end."));
}

void TestFind::siteReplaceAllTakesOneUndoPerPage()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = openThreePageSite(env);
    // File content and undo count are taken before the replacement, as the values to compare with
    // later.
    const QByteArray onDisk = TestEnv::readFile(site->site.page(2).pageFile);
    const int undoBefore = site->site.page(2).undoCount;
    frmFind dlg(mdi->siteSearch());
    dlg.show();
    dlg.Text1->setText("cat");
    dlg.Text2->setText("dog");
    dlg.Option1[1]->setChecked(true);
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    QCOMPARE(dlg.lblNotFound->text(), QString("3 replaced in 2 pages (one: 1, two: 2)."));
    QCOMPARE(site->Text1->text(), QString("<P>Café dog</P>\r\n"));
    // Page two is not the one in the edit box, so its text is read from the site's own page
    // record.
    QCOMPARE(site->site.page(2).pageText, QString("<P>Caf\u00e9\r\nblack dog, dog</P>\r\n"));
    // Both replacements on this page go into one undo step.
    QCOMPARE(site->site.page(2).undoCount, undoBefore + 1);
    // In this field -1 marks a changed page and 0 an unchanged one. Page three had no match, so it
    // must not be marked.
    QCOMPARE(site->site.page(2).modified, qint16(-1));
    QCOMPARE(site->site.page(3).modified, qint16(0));
    QVERIFY(site->isSiteModified());
    // Nothing is written until the site is saved; then the Windows-1252
    // page keeps its encoding.
    QCOMPARE(TestEnv::readFile(site->site.page(2).pageFile), onDisk);
    // The file ends with one CR LF more than the page text, because saving adds a line break, and
    // "é" goes back to the single byte E9.
    mdi->mnuFileSaveSite->trigger();
    QCOMPARE(TestEnv::readFile(site->site.page(2).pageFile),
             QByteArray("<P>Caf\xe9\r\nblack dog, dog</P>\r\n\r\n"));

    // One Undo on the page not shown brings its text back.
    site->Tab1->setCurrentIndex(1);
    // Undo acts on the page shown, so the tab is changed first. Tab indexes count from 0 and
    // page() from 1, so index 1 is page two. The undo step has to outlast the save.
    mdi->mnuEditUndo->trigger();
    QCOMPARE(site->Text1->text(), QString("<P>Caf\u00e9\r\nblack cat, CAT</P>\r\n"));
    site->Tab1->setCurrentIndex(0);
    mdi->mnuEditUndo->trigger();
    QCOMPARE(site->Text1->text(), QString("<P>Café cat</P>\r\n"));
}

void TestFind::allSitesFindAllAndJump()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Taken before the second site is opened, since opening one changes activeSite.
    frmSite *first = program().activeSite;
    first->Text1->setText("a cat\r\nand a cat");
    frmSite *pets = openThreePageSite(env);
    QVERIFY(pets != first);
    pets->Text1->setSelStart(0);
    frmFind dlg(mdi->siteSearch());
    // The dialog hands over its hits by this signal, and the test makes the link itself; without
    // it the results window would get no rows.
    connect(&dlg, &frmFind::foundAll, mdi->searchResults(), &frmSearchResults::showHits);
    dlg.show();
    dlg.Text1->setText("cat");
    dlg.Check1[0]->setChecked(true);
    dlg.Option1[2]->setChecked(true);
    QTest::mouseClick(dlg.cmdFindAll, Qt::LeftButton);
    QCOMPARE(dlg.lblNotFound->text(), QString("5 found."));
    frmSearchResults *results = mdi->searchResults();
    QVERIFY(results->isVisible());
    QCOMPARE(results->header->text(), QString("\"cat\": 5 in 3 pages"));
    QStringList rows;
    for (int i = 0; i < results->rowCount(); ++i) {
        const SearchHit &h = results->hit(i);
        rows << QString("%1 %2:%3 %4").arg(h.caption).arg(h.line).arg(h.column).arg(h.lineText);
    }
    // Lines and columns count from 1: in "and a cat" the match is at offset 6, so column 7. The
    // rows go by site window, then page, then position.
    QCOMPARE(rows, (QStringList {"Page 1 1:3 a cat", "Page 1 2:7 and a cat", "one 1:9 <P>Café cat</P>",
                                 "two 2:7 black cat, CAT</P>", "two 2:12 black cat, CAT</P>"}));
    // The tree has a top-level item for each page with hits, so page three has none, while hit()
    // and itemOf() number the hits straight through.
    QCOMPARE(results->list->topLevelItemCount(), 3);
    QCOMPARE(results->list->topLevelItem(2)->text(0), QString("two (2)"));

    // Activating a row of a page not shown shows it and selects the match.
    emit results->list->itemActivated(results->itemOf(4), 0);
    QCOMPARE(program().activeSite.data(), pets);
    QCOMPARE(tabCaption(pets), QString("two"));
    QCOMPARE(pets->Text1->selText(), QString("CAT"));
    // The first line with its CR LF takes 9 characters and "CAT" starts 11 into the second, which
    // gives 20.
    QCOMPARE(pets->Text1->selStart(), 20);
    // And a row in the other site window brings that one forward.
    QVERIFY(results->jumpTo(1));
    QCOMPARE(program().activeSite.data(), first);
    // The first line with its CR LF takes 7 characters and the match is 6 into the second, which
    // gives 13.
    QCOMPARE(first->Text1->selStart(), 13);
}

void TestFind::resultRowsFollowEdits()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith("cat\r\ncat\r\ncat", 0, 0);
    SiteSearch *search = mdi->siteSearch();
    SearchRequest r;
    r.options.text = "cat";
    search->setRequest(r);
    frmSearchResults *results = mdi->searchResults();
    // The hits start at 0, 5 and 10. showHits() gets the request as well as the hits, so the same
    // one is used for both.
    results->showHits(search->findAll(), r);
    QCOMPARE(results->rowCount(), 3);
    // A new line before them moves the last two; an edit inside the first
    // makes it stale.
    site->Text1->setSelStart(5);
    site->Text1->setSelText("new\r\n");
    site->Text1->setSelStart(1);
    site->Text1->setSelText("o");
    QVERIFY(results->isStale(0));
    QVERIFY(!results->jumpTo(0));
    QCOMPARE(QPoint(results->hit(1).line, results->hit(1).column), QPoint(3, 1));
    QVERIFY(results->jumpTo(2));
    QCOMPARE(site->Text1->selStart(), 16);
    QCOMPARE(site->Text1->selText(), QString("cat"));
    // A stale row stays in the list and keeps its number, so the indexes of the other rows do not
    // shift.
    QCOMPARE(results->itemOf(0)->text(0), QString("1 (stale)"));
    // A page changed behind the rows' back is found out on activation.
    site->Text1->setText("dog\r\ndog\r\ndog\r\ndog");
    QVERIFY(!results->jumpTo(1));
}

// The macro supplies main() with an application object. The moc file is included below because a
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestFind)
#include "tst_find.moc"
