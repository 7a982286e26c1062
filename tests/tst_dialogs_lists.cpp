/*
 * Checks how typed lines become HTML list markup, first through composeList alone and then through
 * the frmLists dialog, which takes the page's selection as its contents and puts the markup in its
 * place. Dialog tests start by building a TestEnv and opening a site, because site() reads the
 * active one. For a modal run the whenModalShown callback is set up before frmLists::run, and the
 * page is examined after run returns; two tests show the dialog without run and drive it directly.
 * The last test covers insertListItem, which wraps the selection as one item with no dialog.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "ModernRows.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/frmLists.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

Q_DECLARE_METATYPE(ListFields)

class TestListsDialog : public QObject
{
    Q_OBJECT

private slots:
    void composeList_data();
    void composeList();
    void unorderedFromSelection();
    void everyCharacterOfTheSelectionSurvives();
    void imageListPickerAndMemory();
    void keyboardChoiceOpensNoPicker();
    void enterMakesNewLineAndEmptyContentsDoNothing();
    void listItem_data();
    void listItem();
};

namespace {

frmSite *site() { return program().activeSite.data(); }

void releaseOver(QRadioButton *b)
{
    // mouseClick aims at the widget's centre by default, which on a button stretched wider than
    // its label can miss the part that reacts. A point near the left edge aims for the indicator.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

} // namespace

void TestListsDialog::composeList_data()
{
    QTest::addColumn<ListFields>("fields");
    QTest::addColumn<QString>("list");

    // The five initialisers are the list type, the contents, whether pictures are copied, the
    // picture's full path and its file name. Non-image rows leave the last two empty.
    QTest::newRow("ordered, two lines")
        << ListFields {"ordered", "one\r\ntwo", true, "", ""}
        << "<OL>\r\n  <LI>one</LI>\r\n  <LI>two</LI>\r\n</OL>\r\n";
    QTest::newRow("trailing line break: no empty last item")
        << ListFields {"unordered", "one\r\ntwo\r\n", true, "", ""}
        << "<UL>\r\n  <LI>one</LI>\r\n  <LI>two</LI>\r\n</UL>\r\n";
    QTest::newRow("blank line inside, items not trimmed")
        << ListFields {"unordered", " a \r\n\r\nb", true, "", ""}
        << "<UL>\r\n  <LI> a </LI>\r\n  <LI></LI>\r\n  <LI>b</LI>\r\n</UL>\r\n";
    // Just one trailing line break is dropped, so "a" followed by two breaks gives "a" and one
    // empty item.
    QTest::newRow("two line breaks at the end: one empty item")
        << ListFields {"ordered", "a\r\n\r\n", true, "", ""}
        << "<OL>\r\n  <LI>a</LI>\r\n  <LI></LI>\r\n</OL>\r\n";
    QTest::newRow("image, copying on")
        << ListFields {"image", "red\r\ngreen", true, "/pics/dot.gif", "dot.gif"}
        << "<UL>\r\n  <IMG SRC=\"Private/dot.gif\">red<BR>\r\n  <IMG SRC=\"Private/dot.gif\">green<BR>\r\n</UL>\r\n";
    QTest::newRow("image, copying off")
        << ListFields {"image", "red", false, "/pics/dot.gif", "dot.gif"}
        << "<UL>\r\n  <IMG SRC=\"file:///pics/dot.gif\">red<BR>\r\n</UL>\r\n";
    QTest::newRow("image never picked, copying on")
        << ListFields {"image", "red", true, "", ""} << "<UL>\r\n  <IMG SRC=\"Private/\">red<BR>\r\n</UL>\r\n";
    QTest::newRow("image never picked, copying off")
        << ListFields {"image", "red", false, "", ""} << "<UL>\r\n  <IMG SRC=\"file:///\">red<BR>\r\n</UL>\r\n";

    for (const ModernRow<ListFields> &r : modernListRows())
        QTest::newRow(r.name) << r.input << r.expected;
}

void TestListsDialog::composeList()
{
    QFETCH(ListFields, fields);
    QFETCH(QString, list);
    QCOMPARE(::composeList(fields), list);
}

void TestListsDialog::unorderedFromSelection()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = site()->Text1;
    view->setText(QStringLiteral("x  one\r\ntwo  y"));
    view->setSelStart(1);
    view->setSelLength(12);   // "  one\r\ntwo  "
    const int undoBefore = site()->current().undoCount;

    // A failed check inside the callback returns from the callback alone, and the callback might
    // not run at all. The flag set on its last line lets the outer test notice both.
    bool ran = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLists *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Lists"));
        // Spaces at both ends of the selection are trimmed for the dialog, yet they belong to the
        // replaced range, so x and y end up directly against the markup.
        QCOMPARE(dlg->Text1->toPlainText(), QStringLiteral("one\ntwo"));
        QVERIFY(dlg->Option1[1]->isChecked());
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        ran = true;
    });
    frmLists::run(QStringLiteral("unordered"));
    QVERIFY(ran);

    QCOMPARE(view->text(), QStringLiteral("x<UL>\r\n  <LI>one</LI>\r\n  <LI>two</LI>\r\n</UL>\r\ny"));
    QCOMPARE(site()->current().undoCount, undoBefore + 1);
}

void TestListsDialog::everyCharacterOfTheSelectionSurvives()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = site()->Text1;
    // Contains no-break spaces, a tab, an accented letter and an emoji. QTextDocument's plain-text
    // conversion turns no-break spaces into ordinary ones, so contents read back that way would
    // fail here. size() counts UTF-16 units, two for the emoji, which makes the selection 11 long.
    const QString items = QStringLiteral("a\u00A0b\r\n\u00A0\tc\u00E9\U0001F600");
    view->setText(QStringLiteral("x") + items + QStringLiteral("y"));
    view->setSelStart(1);
    view->setSelLength(int(items.size()));

    bool ran = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLists *>(w);
        QVERIFY(dlg);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        ran = true;
    });
    frmLists::run(QStringLiteral("ordered"));
    QVERIFY(ran);

    QCOMPARE(view->text(), QStringLiteral("x<OL>\r\n  <LI>a\u00A0b</LI>\r\n  <LI>\u00A0\tc\u00E9\U0001F600</LI>\r\n</OL>\r\ny"));
}

void TestListsDialog::imageListPickerAndMemory()
{
    TestEnv env;
    env.openSite();
    const QString dot = env.writeFile(QStringLiteral("pics/dot.gif"), "dot");
    site()->Text1->setText(QString());

    // Opening as an image list selects "Image" without asking for a picture.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLists *>(w);
        QVERIFY(dlg->Option1[2]->isChecked());
        QVERIFY(env.dialogs().shown.isEmpty());
        env.dialogs().pushFile(dot);
        // Image is already checked here, so the picker has to react to the click itself and not to
        // a change of the checked state.
        releaseOver(dlg->Option1[2]);
        dlg->Text1->setPlainText(QStringLiteral("a\nb"));
        dlg->cmdOK_Click();
    });
    frmLists::run(QStringLiteral("image"));

    QCOMPARE(env.dialogs().shown.size(), 1);
    // Refers to an entry inside the recorded list. The second run adds to that list and may move
    // its entries, so finish with this reference before then.
    const ShownDialog &shown = env.dialogs().shown.first();
    QCOMPARE(shown.title, QStringLiteral("Select an Image File ..."));
    QCOMPARE(shown.filter, imageFileFilter());
    QCOMPARE(shown.flags, 4100);
    QCOMPARE(site()->Text1->text(),
             QStringLiteral("<UL>\r\n  <IMG SRC=\"Private/dot.gif\">a<BR>\r\n  <IMG SRC=\"Private/dot.gif\">b<BR>\r\n</UL>\r\n"));
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("Private/dot.gif"))), QByteArray("dot"));
    QCOMPARE(site()->pendingCopies(), QStringList({"dot.gif"}));

    // The next image list reuses the picture; a cancelled picker keeps it too.
    site()->Text1->setText(QString());
    // With copying off the expected markup points at the original file, which shows that the full
    // path was remembered and not just the name. The pending copies stay at one entry.
    program().copyToPrivate = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLists *>(w);
        env.dialogs().pushCancel();
        releaseOver(dlg->Option1[2]);
        QVERIFY(dlg->Option1[2]->isChecked());
        QCOMPARE(dlg->listType, QStringLiteral("image"));
        dlg->Text1->setPlainText(QStringLiteral("c"));
        dlg->cmdOK_Click();
    });
    frmLists::run(QStringLiteral("image"));
    QCOMPARE(env.dialogs().shown.size(), 2);
    QCOMPARE(site()->Text1->text(), QStringLiteral("<UL>\r\n  <IMG SRC=\"file://") + dot + QStringLiteral("\">c<BR>\r\n</UL>\r\n"));
    QCOMPARE(site()->pendingCopies(), QStringList({"dot.gif"}));
}

void TestListsDialog::keyboardChoiceOpensNoPicker()
{
    TestEnv env;
    env.openSite();
    site()->Text1->setText(QString());

    frmLists dlg(QStringLiteral("unordered"));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Option1[1]->setFocus();
    // Down moves the check mark within the radio group from entry 1 to entry 2. The list type
    // follows, but no picker opens, unlike with a mouse click on Image.
    QTest::keyClick(dlg.Option1[1], Qt::Key_Down);
    QVERIFY(dlg.Option1[2]->isChecked());
    QVERIFY(env.dialogs().shown.isEmpty());
    QCOMPARE(dlg.listType, QStringLiteral("image"));

    // A click on an option that is not "Image" sets the type and asks nothing.
    releaseOver(dlg.Option1[0]);
    QCOMPARE(dlg.listType, QStringLiteral("ordered"));
    QVERIFY(env.dialogs().shown.isEmpty());
    dlg.Text1->setPlainText(QStringLiteral("x"));
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(site()->Text1->text(), QStringLiteral("<OL>\r\n  <LI>x</LI>\r\n</OL>\r\n"));
}

void TestListsDialog::enterMakesNewLineAndEmptyContentsDoNothing()
{
    TestEnv env;
    env.openSite();
    site()->Text1->setText(QStringLiteral("page"));
    const int undoBefore = site()->current().undoCount;

    frmLists dlg(QStringLiteral("unordered"));
    dlg.show();
    // Were OK the default button, Enter could close the dialog instead of starting a new item.
    QVERIFY(!dlg.cmdOK->isDefault());
    // With empty contents OK leaves the dialog open, the page as it was and the undo count
    // unchanged.
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(site()->current().undoCount, undoBefore);

    QVERIFY(waitUntilActive(&dlg));
    dlg.Text1->setFocus();
    QTest::keyClicks(dlg.Text1, QStringLiteral("a"));
    QTest::keyClick(dlg.Text1, Qt::Key_Return);
    QTest::keyClicks(dlg.Text1, QStringLiteral("b"));
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.Text1->toPlainText(), QStringLiteral("a\nb"));

    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
}

void TestListsDialog::listItem_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("page");

    // In "abcde" start 1 with length 3 covers "bcd". Length 0 is a bare caret, so an empty item
    // goes in behind "a".
    QTest::newRow("selection wrapped") << 1 << 3 << "a  <LI>bcd</LI>\r\ne";
    QTest::newRow("no selection") << 1 << 0 << "a  <LI></LI>\r\nbcde";
}

void TestListsDialog::listItem()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, page);

    TestEnv env;
    env.openSite();
    RichTextBox *view = site()->Text1;
    view->setText(QStringLiteral("abcde"));
    view->setSelStart(start);
    view->setSelLength(length);
    ::insertListItem(program().markupStyle);
    QCOMPARE(view->text(), page);
    site()->Undo();
    QCOMPARE(view->text(), QStringLiteral("abcde"));
}

// The moc include that follows is required because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestListsDialog)
#include "tst_dialogs_lists.moc"
