/*
 * Checks the wizard that builds HTML frame sets, from the functions that turn field values into
 * markup up to the dialog that puts this markup on a new page of the active site. The markup tests
 * are table driven and need no window: a data slot fills rows, and its partner fetches them and
 * compares exact text, line ends and indentation included. The dialog tests set up a TestEnv and
 * open a site before they create the dialog, then find widgets by object name and drive them with
 * simulated clicks and keys.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "app/Program.h"
#include "dialogs/frmFrames.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Follows the last frame or inner frame set in each expected result, so it starts by closing the
// outer FRAMESET. There is no line end after the closing NOFRAME tag, and the comparisons are
// exact.
const QString tail = QStringLiteral("</FRAMESET>\r\n\r\n<BODY>\r\n<NOFRAME>\r\n"
                                    "Insert here HTML code for browsers that DO NOT support frames.\r\n</NOFRAME>");

// Gives each row a different source so that the expected markup shows which row landed where.
// Everything else keeps its default apart from the layout number.
FramesFields withSources(int layout)
{
    FramesFields f;
    f.frameLayout = layout;
    f.rows[0].source = QStringLiteral("a.html");
    f.rows[1].source = QStringLiteral("b.html");
    f.rows[2].source = QStringLiteral("c.html");
    return f;
}

} // namespace

// QTest keeps column values in QVariant, so both structs must be registered before addColumn and
// QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FrameRow)
Q_DECLARE_METATYPE(FramesFields)

class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs a slot ending in _data first and then calls its namesake once for each row, so
    // the two names must stay in step.
    void sizeList_data();
    void sizeList();
    void frameLine_data();
    void frameLine();
    void frameSet_data();
    void frameSet();
    void layoutVisibility_data();
    void layoutVisibility();
    void dialogDefaults();
    void scrollingIsWrittenAsTyped_data();
    void scrollingIsWrittenAsTyped();
    void pagePicker();
    void okWithoutSourceKeepsDialogOpen();
    void wizardBuildsNewPage();
    void hiddenRowSourceSatisfiesGuard();
    void fullSiteGetsNoPage();
};

// Only a pair that is empty on both sides falls back to "*,*". With one side empty the comma stays
// and the gap is kept, so "100" and "" give "100,". Other text passes through unchecked, blanks
// included.
void TestFrames::sizeList_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("list");
    QTest::newRow("defaults") << "*" << "*" << "*,*";
    QTest::newRow("both empty") << "" << "" << "*,*";
    QTest::newRow("second empty") << "100" << "" << "100,";
    QTest::newRow("first empty") << "" << "30%" << ",30%";
    QTest::newRow("typed as is") << "1 0" << "x" << "1 0,x";
}

void TestFrames::sizeList()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, list);
    QCOMPARE(frameSizeList(x, y), list);
}

void TestFrames::frameLine_data()
{
    QTest::addColumn<FrameRow>("row");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("line");

    // SRC is written even when empty, while the other attributes vanish at their default values.
    // The number is the count of leading spaces.
    QTest::newRow("defaults, empty source") << FrameRow() << 2 << "  <FRAME SRC=\"\">\r\n";

    FrameRow all;
    all.source = QStringLiteral("menu.html");
    all.name = QStringLiteral("left");
    all.scrolling = QStringLiteral("no");
    all.marginWidth = QStringLiteral("5");
    all.marginHeight = QStringLiteral("7");
    all.noResize = true;
    QTest::newRow("every attribute in order")
        << all << 8
        << "        <FRAME SRC=\"menu.html\" NAME=\"left\" SCROLLING=\"no\" MARGINWIDTH=\"5\" MARGINHEIGHT=\"7\" NORESIZE>\r\n";

    // The margin is left out because it equals its default, not because it is empty: clearing the
    // field makes it differ, so MARGINWIDTH="" appears while the untouched height stays out.
    FrameRow emptied;
    emptied.source = QStringLiteral("x.htm");
    emptied.marginWidth.clear();
    QTest::newRow("emptied margin is written empty") << emptied << 4 << "    <FRAME SRC=\"x.htm\" MARGINWIDTH=\"\">\r\n";

    FrameRow typed;
    typed.source = QStringLiteral("\"q\".html");
    typed.scrolling = QStringLiteral("sometimes");
    // The width must not show up in the FRAME line, since sizes belong to the ROWS or COLS list of
    // the enclosing frame set.
    typed.width = QStringLiteral("100");
    QTest::newRow("typed scrolling, quotes unescaped, sizes not in line")
        << typed << 0 << "<FRAME SRC=\"\"q\".html\" SCROLLING=\"sometimes\">\r\n";
}

void TestFrames::frameLine()
{
    QFETCH(FrameRow, row);
    QFETCH(int, indent);
    QFETCH(QString, line);
    QCOMPARE(composeFrameLine(row, indent), line);
}

void TestFrames::frameSet_data()
{
    QTest::addColumn<FramesFields>("fields");
    QTest::addColumn<QString>("markup");

    // The letter in each name is the row and the digit its indent: A sits directly in the outer
    // set at 4 spaces, B and C in the inner set at 8.
    const QString a4 = QStringLiteral("    <FRAME SRC=\"a.html\">\r\n");
    const QString b8 = QStringLiteral("        <FRAME SRC=\"b.html\">\r\n");
    const QString c8 = QStringLiteral("        <FRAME SRC=\"c.html\">\r\n");

    QTest::newRow("layout 1 defaults")
        << withSources(1)
        << "<FRAMESET COLS=\"*,*\">\r\n" + a4 + "    <FRAMESET ROWS=\"*,*\">\r\n" + b8 + c8 + "    </FRAMESET>\r\n" + tail;

    // 999 and 777 are decoys. This layout takes only A's width for the outer columns and the
    // heights of B and C for the inner rows, so neither number may reach the markup. C's cleared
    // height turns the inner list into "40%,".
    FramesFields l1 = withSources(1);
    l1.rows[0].width = QStringLiteral("150");
    l1.rows[0].height = QStringLiteral("999");
    l1.rows[1].height = QStringLiteral("40%");
    l1.rows[2].height.clear();
    l1.rows[1].width = QStringLiteral("777");
    QTest::newRow("layout 1 sizes: A's width, B and C heights")
        << l1
        << "<FRAMESET COLS=\"150,*\">\r\n" + a4 + "    <FRAMESET ROWS=\"40%,\">\r\n" + b8 + c8 + "    </FRAMESET>\r\n" + tail;

    FramesFields l2 = withSources(2);
    l2.rows[0].height = QStringLiteral("80");
    l2.rows[1].width.clear();
    l2.rows[2].width.clear();
    QTest::newRow("layout 2: A's height, empty inner list is *,*")
        << l2
        << "<FRAMESET ROWS=\"80,*\">\r\n" + a4 + "    <FRAMESET COLS=\"*,*\">\r\n" + b8 + c8 + "    </FRAMESET>\r\n" + tail;

    // A comes after the inner set here, so its height moves to the second place of the outer list:
    // 60 gives "*,60", where layout 2 would give "60,*".
    FramesFields l3 = withSources(3);
    l3.rows[0].height = QStringLiteral("60");
    l3.rows[1].width = QStringLiteral("25%");
    l3.rows[2].width = QStringLiteral("75%");
    QTest::newRow("layout 3: A second, its height second")
        << l3
        << "<FRAMESET ROWS=\"*,60\">\r\n    <FRAMESET COLS=\"25%,75%\">\r\n" + b8 + c8 + "    </FRAMESET>\r\n" + a4
               + tail;

    // Two frames need no inner set, so both lines are indented by 2 and both sizes come from the
    // rows themselves. Row C has a source and a name, yet neither may be written.
    FramesFields l4 = withSources(4);
    l4.rows[0].height = QStringLiteral("100");
    l4.rows[1].height.clear();
    l4.rows[2].name = QStringLiteral("never");
    QTest::newRow("layout 4: heights of A and B, row C left out")
        << l4
        << "<FRAMESET ROWS=\"100,\">\r\n  <FRAME SRC=\"a.html\">\r\n  <FRAME SRC=\"b.html\">\r\n" + tail;

    FramesFields l5;
    l5.frameLayout = 5;
    l5.rows[0].source = QStringLiteral("nav.html");
    l5.rows[0].scrolling = QStringLiteral("no");
    l5.rows[1].source = QStringLiteral("main.html");
    l5.rows[1].name = QStringLiteral("content");
    QTest::newRow("layout 5 example")
        << l5
        << "<FRAMESET COLS=\"*,*\">\r\n  <FRAME SRC=\"nav.html\" SCROLLING=\"no\">\r\n"
               "  <FRAME SRC=\"main.html\" NAME=\"content\">\r\n" + tail;
}

void TestFrames::frameSet()
{
    QFETCH(FramesFields, fields);
    QFETCH(QString, markup);
    QCOMPARE(composeFrameSet(fields), markup);
}

void TestFrames::layoutVisibility_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("shown");   // per row: W width, H height, - hidden row
    QTest::newRow("1") << 1 << "WHH";
    QTest::newRow("2") << 2 << "HWW";
    QTest::newRow("3") << 3 << "HWW";
    QTest::newRow("4") << 4 << "HH-";
    QTest::newRow("5") << 5 << "WW-";
}

// Each code letter stands for one row. With "WW-" the first two rows show the width field and hide
// the height field, and the third row hides everything.
void TestFrames::layoutVisibility()
{
    QFETCH(int, layout);
    QFETCH(QString, shown);
    TestEnv env;
    env.openSite();
    frmFrames dlg;
    // isVisible() stays false for children of a window that is not shown, so the checks below need
    // this call.
    dlg.show();
    // Filled in before the layout changes, because layouts 4 and 5 hide this row and must not wipe
    // what was typed there.
    dlg.findChild<QLineEdit *>("Text2_2")->setText(QStringLiteral("kept"));
    QTest::mouseClick(dlg.findChild<QToolButton *>(QStringLiteral("SSCommand%1").arg(layout)), Qt::LeftButton);
    QCOMPARE(dlg.frameLayout, layout);
    for (int i = 0; i < 3; ++i) {
        const QChar s = shown.at(i);
        const bool rowShown = s != QLatin1Char('-');
        for (const QString &name : {QStringLiteral("Label1"), QStringLiteral("Text1"), QStringLiteral("SSCommand6"),
                                    QStringLiteral("Text2"), QStringLiteral("Check1"), QStringLiteral("Combo1"),
                                    QStringLiteral("Text5"), QStringLiteral("Text6")}) {
            QWidget *w = dlg.findChild<QWidget *>(QStringLiteral("%1_%2").arg(name).arg(i));
            // Stops with the missing name before the pointer is used.
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->isVisible(), rowShown);
        }
        // A hidden row carries neither W nor H, so both size fields are expected to be hidden as
        // well.
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("Text3_%1").arg(i))->isVisible(), s == QLatin1Char('W'));
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("Text4_%1").arg(i))->isVisible(), s == QLatin1Char('H'));
    }
    QCOMPARE(dlg.findChild<QLineEdit *>("Text2_2")->text(), QStringLiteral("kept"));
}

void TestFrames::dialogDefaults()
{
    TestEnv env;
    env.openSite();
    frmFrames dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Frame Wizard"));
    QCOMPARE(dlg.findChild<QLabel *>("Label8")->text(), QStringLiteral("Margin\r\nWidth"));
    QCOMPARE(dlg.findChild<QLabel *>("Label9")->text(), QStringLiteral("Margin\r\nHeight"));
    QCOMPARE(dlg.findChild<QLabel *>("Label1_1")->text(), QStringLiteral("B"));
    QVERIFY(dlg.findChild<QLabel *>("Label1_1")->font().bold());
    // The row letters use the dialogs' own font family, not a serif one.
    QCOMPARE(dlg.findChild<QLabel *>("Label1_1")->font().family(), dlg.cmdOK->font().family());
    QVERIFY(dlg.cmdOK->isDefault());
    QComboBox *scrolling = dlg.findChild<QComboBox *>("Combo1_0");
    QCOMPARE(scrolling->count(), 3);
    // Joining the entries checks their texts and their order in one comparison.
    QCOMPARE(scrolling->itemText(0) + scrolling->itemText(1) + scrolling->itemText(2), QStringLiteral("autoyesno"));
    QCOMPARE(scrolling->currentText(), QString());
    QVERIFY(scrolling->isEditable());
    const FramesFields f = dlg.fields();
    QCOMPARE(f.frameLayout, 1);
    // Joined in the order width, height, margin width, margin height: sizes start as "*" and
    // margins as "0".
    QCOMPARE(f.rows[2].width + f.rows[2].height + f.rows[2].marginWidth + f.rows[2].marginHeight,
             QStringLiteral("**00"));
}

// An editable QComboBox by default completes inline and ignores case, which would turn "a" into
// "auto". These inputs are the ones such completion would alter, plus one that matches no entry.
void TestFrames::scrollingIsWrittenAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a prefix of auto") << "a";
    QTest::newRow("a capital prefix of no") << "N";
    QTest::newRow("an entry's text in capitals") << "YES";
    QTest::newRow("a word of its own") << "sometimes";
}

void TestFrames::scrollingIsWrittenAsTyped()
{
    QFETCH(QString, typed);
    TestEnv env;
    env.openSite();
    frmFrames dlg;
    dlg.show();
    // A widget gets keyboard focus only in the active window, so the typing has to wait for this.
    QVERIFY(waitUntilActive(&dlg));
    auto *scrolling = dlg.findChild<QComboBox *>("Combo1_0");
    scrolling->setFocus();
    QTRY_VERIFY(scrolling->hasFocus());
    QTest::keyClicks(scrolling, typed);
    QCOMPARE(scrolling->currentText(), typed);
    // Enter is the wizard's OK, which stays open without a source.
    QTest::keyClick(scrolling, Qt::Key_Return);
    QCOMPARE(scrolling->currentText(), typed);
    // Return in an editable combo box normally adds unknown text to the list; a count of 3 shows
    // that the list was left alone.
    QCOMPARE(scrolling->count(), 3);
    QCOMPARE(dlg.fields().rows[0].scrolling, typed);
}

void TestFrames::pagePicker()
{
    TestEnv env;
    env.openSite();
    program().activeSite->site.siteDir = env.path("HTML/mysite");
    frmFrames dlg;
    // The queued answers are used up in order, one per click. The cancel comes second so that
    // there is already a name in the field which it must leave untouched.
    env.dialogs().pushFile(env.path("elsewhere/menu.html"));
    env.dialogs().pushCancel();
    QTest::mouseClick(dlg.findChild<QToolButton *>("SSCommand6_1"), Qt::LeftButton);
    // Only the file name is kept, although the chosen file lies outside the site folder.
    QCOMPARE(dlg.findChild<QLineEdit *>("Text1_1")->text(), QStringLiteral("menu.html"));
    QTest::mouseClick(dlg.findChild<QToolButton *>("SSCommand6_1"), Qt::LeftButton);
    QCOMPARE(dlg.findChild<QLineEdit *>("Text1_1")->text(), QStringLiteral("menu.html"));

    QCOMPARE(env.dialogs().shown.size(), 2);
    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.kind, QStringLiteral("open"));
    QCOMPARE(d.title, QStringLiteral("Insert an HTML Page ..."));
    QCOMPARE(d.filter, QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm"));
    QCOMPARE(d.flags, 4100);
    QCOMPARE(d.initDir, env.path("HTML/mysite"));
    QVERIFY(commonDialog().cancelError);
}

// With all three sources empty, OK has no effect: the dialog stays up and the site gets neither a
// new tab nor changed text.
void TestFrames::okWithoutSourceKeepsDialogOpen()
{
    TestEnv env;
    env.openSite();
    frmFrames dlg;
    dlg.show();
    const QString before = program().activeSite->Text1->text();
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(program().activeSite->Tab1->count(), 1);
    QCOMPARE(program().activeSite->Text1->text(), before);
}

void TestFrames::wizardBuildsNewPage()
{
    TestEnv env;
    env.openSite();
    frmSite *s = program().activeSite;
    const QString page1 = s->Text1->text();
    bool ran = false;
    // Has to be registered before showModal, which blocks until the dialog closes. The flag proves
    // that the callback ran; without it, its checks could be skipped unnoticed.
    whenModalShown([&](QWidget *w) {
        ran = true;
        auto *dlg = qobject_cast<frmFrames *>(w);
        QVERIFY(dlg);
        QTest::mouseClick(dlg->findChild<QToolButton *>("SSCommand5"), Qt::LeftButton);
        QTest::keyClicks(dlg->findChild<QLineEdit *>("Text1_0"), QStringLiteral("nav.html"));
        QTest::keyClicks(dlg->findChild<QLineEdit *>("Text1_1"), QStringLiteral("main.html"));
        QTest::keyClicks(dlg->findChild<QLineEdit *>("Text2_1"), QStringLiteral("content"));
        // Index 2 is "no", the last entry after "auto" and "yes".
        dlg->findChild<QComboBox *>("Combo1_0")->setCurrentIndex(2);
        QTest::mouseClick(dlg->findChild<QCheckBox *>("Check1_1"), Qt::LeftButton);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmFrames>();
    QVERIFY(ran);

    QCOMPARE(s->Tab1->count(), 2);
    QCOMPARE(s->currentPage, 2);
    const QString frameSet = QStringLiteral("<FRAMESET COLS=\"*,*\">\r\n  <FRAME SRC=\"nav.html\" SCROLLING=\"no\">\r\n"
                                            "  <FRAME SRC=\"main.html\" NAME=\"content\" NORESIZE>\r\n") + tail;
    QString expected = program().pageTemplate;
    // The new page starts as the template, and the frame set takes the place of the six characters
    // at offset 388.
    expected.replace(388, 6, frameSet);
    QCOMPARE(s->Text1->text(), expected);
    QCOMPARE(s->site.page(1).pageText, page1);

    // One undo step removes the whole frame set but not the page, and puts the cursor back where
    // the insertion began.
    s->Undo();
    QCOMPARE(s->Text1->text(), program().pageTemplate);
    QCOMPARE(s->Text1->selStart(), 388);
}

// The check for a source covers all rows, including hidden ones. C's source is typed under the
// starting layout, then layout 4 hides that row: OK still goes through, but the page gets two
// frames with empty sources and no trace of c.html.
void TestFrames::hiddenRowSourceSatisfiesGuard()
{
    TestEnv env;
    env.openSite();
    frmSite *s = program().activeSite;
    frmFrames dlg;
    dlg.show();
    QTest::keyClicks(dlg.findChild<QLineEdit *>("Text1_2"), QStringLiteral("c.html"));
    QTest::mouseClick(dlg.findChild<QToolButton *>("SSCommand4"), Qt::LeftButton);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(s->currentPage, 2);
    QVERIFY(s->Text1->text().contains(QStringLiteral("<FRAMESET ROWS=\"*,*\">\r\n  <FRAME SRC=\"\">\r\n  <FRAME SRC=\"\">\r\n</FRAMESET>")));
    QVERIFY(!s->Text1->text().contains(QStringLiteral("c.html")));
}

void TestFrames::fullSiteGetsNoPage()
{
    TestEnv env;
    env.openSite();
    frmSite *s = program().activeSite;
    // Marks each slot after the first as taken, and page 1 is already in use by the open site, so
    // no room is left for the wizard's page.
    for (int i = 2; i <= kMaxPages; ++i)
        s->site.page(i).freeSlot = 0;
    const QString before = s->Text1->text();
    frmFrames dlg;
    dlg.show();
    QTest::keyClicks(dlg.findChild<QLineEdit *>("Text1_0"), QStringLiteral("a.html"));
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().first().contains(QStringLiteral("128 pages")));
    QCOMPARE(s->currentPage, 1);
    QCOMPARE(s->Tab1->count(), 1);
    QCOMPARE(s->Text1->text(), before);
    // The undo count shows that the refused page did not touch the history of page 1 either. The
    // cast is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(s->site.page(1).undoCount, qint16(1));
}

// Creates the application object that the widgets need and runs the slots. The moc output is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestFrames)
#include "tst_dialogs_frames.moc"
