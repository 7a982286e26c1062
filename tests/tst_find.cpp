#include "TestHarness.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/frmFind.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

QString buttonStates(const frmFind &dlg)
{
    QString s;
    for (const QPushButton *b : {dlg.Command1, dlg.Command2, dlg.Command3})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

void setFlags(frmFind &dlg, int flags)
{
    dlg.Check1[0]->setChecked(flags & 2);
    dlg.Check1[1]->setChecked(flags & 4);
}

} // namespace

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
};

void TestFind::laysOutTheControls()
{
    TestEnv env;
    env.start();
    activePageWith("", 0);
    frmFind dlg;
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("Find And Replace"));
    QCOMPARE(dlg.Check1[0]->text(), QString("Find Whole Word Only"));
    QCOMPARE(dlg.Check1[1]->text(), QString("Match Case"));
    QCOMPARE(dlg.Command1->text(), QString("Find Next"));
    QCOMPARE(dlg.Command2->text(), QString("Replace"));
    QCOMPARE(dlg.Command3->text(), QString("Replace All"));
    QCOMPARE(dlg.Check1[2]->text(), QString("Regular e&xpression"));
    QCOMPARE(dlg.cmdFindAll->text(), QString("Find &All"));
    // The scope and direction show, at the current page and "All".
    QVERIFY(dlg.Option1[0]->isChecked());
    QCOMPARE(dlg.Option1[1]->text(), QString("Current Site"));
    QCOMPARE(dlg.Option1[2]->text(), QString("All Sites"));
    QCOMPARE(dlg.Combo1->currentText(), QString("All"));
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
    QTest::newRow("after the selection") << "cat Cat" << 0 << 3 << "cat" << 0 << 4 << 3;
    QTest::newRow("inside a word") << "concat cat" << 0 << 0 << "cat" << 0 << 3 << 3;
    QTest::newRow("whole word") << "concat cat" << 0 << 0 << "cat" << 2 << 7 << 3;
    QTest::newRow("match case") << "Cat cat" << 0 << 0 << "cat" << 4 << 4 << 3;
    QTest::newRow("whole word and case") << "Cat cats cat" << 0 << 0 << "cat" << 6 << 9 << 3;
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
    QCOMPARE(dlg.findFlags(), flags);
    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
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
    const QString page = "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>";
    frmSite *site = activePageWith(page, 14, 0);
    const int undoBefore = site->current().undoCount;

    QString said;
    QPoint selection;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmFind *>(w);
        QVERIFY(dlg);
        QVERIFY(dlg->lblNotFound->text().isEmpty());
        QTest::keyClicks(dlg->Text1, "zzzz");
        QTest::mouseClick(dlg->Command1, Qt::LeftButton);
        said = dlg->lblNotFound->text();
        selection = QPoint(site->Text1->selStart(), site->Text1->selLength());
        QVERIFY(dlg->lblNotFound->isVisible());
        QTest::keyClick(dlg->Text1, Qt::Key_Backspace);
        QVERIFY(dlg->lblNotFound->text().isEmpty());
        dlg->close();
    });
    mdi->mnuEditFind->trigger();
    QCOMPARE(said, QString("\"zzzz\" was not found."));
    QCOMPARE(selection, QPoint(14, 0));
    QVERIFY(env.dialogs().messages().isEmpty());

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

    QTest::newRow("three occurrences, caret at the end")
        << "<P>cat, cat\r\ncat</P>" << 20 << "cat" << "dog" << 0 << "<P>dog, dog\r\ndog</P>" << 3 << 16;
    QTest::newRow("caret in the middle") << "-cat cat cat" << 6 << "CAT" << "cow" << 0 << "-cow cow cow" << 3 << 8;
    QTest::newRow("whole words only") << "-cat concat cat" << 0 << "cat" << "dog" << 2 << "-dog concat dog" << 2 << 15;
    QTest::newRow("match case") << "-cat Cat cat" << 0 << "cat" << "dog" << 4 << "-dog Cat dog" << 2 << 12;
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
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Text1->setText("first");
    dlg.Text2->setText("second");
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

QTEST_MAIN(TestFind)
#include "tst_find.moc"
