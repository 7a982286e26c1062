// The format commands on the main window: the format buttons, the text
// format, font size and heading lists of the toolbar and the heading menu
// entries, each on the page with its snapshot and Undo.
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The page the cases work on; "word" is what gets selected.
const QString kPage = QStringLiteral("<BODY>\r\nSay word here\r\n</BODY>");
// The offset of "word" in kPage: 6 characters of "<BODY>", 2 of CR LF and 4 of "Say " make 12. The
// CR LF counts as two, and a change to kPage has to be followed here.
const int kWordAt = 12;
const QString kWord = QStringLiteral("word");

} // namespace

// Every case starts a TestEnv and a main window of its own, so undo counts and list captions do
// not carry over from one case to the next.
class TestFormattingToolbar : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandOnThePage_data();
    void everyCommandOnThePage();
    void listShowsItsTextAgainAfterAChoice();
    void choiceOutsideTheListOnlySnapshots();
    void headingLevelOutOfRangeOnlySnapshots();
    void keyboardChoiceInTheListKeepsFocusThere();
    void closedListInsertsNothing_data();
    void closedListInsertsNothing();
};

// Every format command through its real control, with and without a
// selection: the page text, the caret after the insertion, one snapshot,
// and one Undo bringing the page back.
void TestFormattingToolbar::everyCommandOnThePage_data()
{
    QTest::addColumn<QString>("control");   // "button", "text", "size", "headings", "menu"
    // What the number means depends on control: a toolbar button number, a zero-based list entry,
    // or the level in a menu entry's name. So "headings" 0 and "menu" 1 both give <H1>.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("inserted");

    // withWord is the text that replaces the selected word, empty the text that goes in at a bare
    // caret.
    struct Row { const char *name; const char *control; int index; const char *withWord; const char *empty; };
    // Three shapes of insertion are covered. Tag pairs go around the word, the VALIGN attributes
    // go before it with no closing part, and the line break replaces it, so its two columns are
    // equal.
    const Row rows[] = {
        {"Bold", "button", 5, "<B>word</B>", "<B></B>"},
        {"Italic", "button", 6, "<I>word</I>", "<I></I>"},
        {"Underline", "button", 7, "<U>word</U>", "<U></U>"},
        {"Align Left", "button", 13, "<P ALIGN=\"LEFT\">word</P>", "<P ALIGN=\"LEFT\"></P>"},
        {"Align Center", "button", 14, "<P ALIGN=\"CENTER\">word</P>", "<P ALIGN=\"CENTER\"></P>"},
        {"Align Right", "button", 15, "<P ALIGN=\"RIGHT\">word</P>", "<P ALIGN=\"RIGHT\"></P>"},
        {"Align Top", "button", 17, " VALIGN=\"TOP\"word", " VALIGN=\"TOP\""},
        {"Align Middle", "button", 18, " VALIGN=\"MIDDLE\"word", " VALIGN=\"MIDDLE\""},
        {"Align Bottom", "button", 19, " VALIGN=\"BOTTOM\"word", " VALIGN=\"BOTTOM\""},
        {"Insert Line Break", "button", 25, "<BR>\r\n", "<BR>\r\n"},
        {"Text format Big", "text", 0, "<BIG>word</BIG>", "<BIG></BIG>"},
        {"Text format Blink", "text", 14, "<BLINK>word</BLINK>", "<BLINK></BLINK>"},
        {"Font size Size 7", "size", 0, "<FONT SIZE=\"7\">word</FONT>", "<FONT SIZE=\"7\"></FONT>"},
        {"Font size Size -2", "size", 9, "<FONT SIZE=\"-2\">word</FONT>", "<FONT SIZE=\"-2\"></FONT>"},
        {"Headings Heading 1", "headings", 0, "<H1>word</H1>", "<H1></H1>"},
        {"Headings Heading 6", "headings", 5, "<H6>word</H6>", "<H6></H6>"},
        {"H&1 menu entry", "menu", 1, "<H1>word</H1>", "<H1></H1>"},
        {"H&4 menu entry", "menu", 4, "<H4>word</H4>", "<H4></H4>"},
        {"H&6 menu entry", "menu", 6, "<H6>word</H6>", "<H6></H6>"},
    };
    // Each row becomes two cases, which makes 38 from the 19 rows.
    for (const Row &r : rows) {
        QTest::addRow("%s, word selected", r.name) << r.control << r.index << true << QString::fromLatin1(r.withWord);
        QTest::addRow("%s, nothing selected", r.name) << r.control << r.index << false << QString::fromLatin1(r.empty);
    }
}

void TestFormattingToolbar::everyCommandOnThePage()
{
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(bool, select);
    QFETCH(QString, inserted);

    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    RichTextBox *view = site->Text1;
    view->setText(kPage);
    view->setSelStart(kWordAt);
    view->setSelLength(select ? kWord.size() : 0);
    // Counted after the page is set up, so that snapshots taken by the setup itself do not matter.
    const int countBefore = site->current().undoCount;

    if (control == QLatin1String("button")) {
        mdi->toolbar1Button(index)->trigger();
    } else if (control == QLatin1String("menu")) {
        // The index ends up in the object name: 4 finds mnuInsertHeadingH4.
        mdi->findChild<QAction *>(QStringLiteral("mnuInsertHeadingH%1").arg(index))->trigger();
    } else {
        QComboBox *box = control == QLatin1String("text") ? mdi->cmbTextFormat
                         : control == QLatin1String("size") ? mdi->cmbFontSize
                                                             : mdi->cmbHeadings;
        // Qt sends activated for a user's choice and not for setCurrentIndex, so emitting it runs
        // the handler without opening the popup.
        emit box->activated(index);
    }

    // Bold with the word selected gives the first 12 characters, "<B>word</B>" and the page from
    // 16 on. With nothing selected the rest starts at 12, so "word" follows the empty pair.
    const QString expected = kPage.left(kWordAt) + inserted + kPage.mid(kWordAt + (select ? kWord.size() : 0));
    QCOMPARE(view->text(), expected);
    // The caret stands behind the whole insertion: 12 + 11 = 23 for Bold on the word, 12 + 6 = 18
    // for the line break, whose CR LF counts as two.
    QCOMPARE(view->selStart(), kWordAt + int(inserted.size()));
    QCOMPARE(view->selLength(), 0);
    QCOMPARE(site->current().undoCount, countBefore + 1);

    // The one snapshot has to hold the caret as well as the text, so Undo puts it back at 12.
    site->Undo();
    QCOMPARE(view->text(), kPage);
    QCOMPARE(view->selStart(), kWordAt);
    // One more Undo must not take the page back past the text it was set up with.
    site->Undo();
    QCOMPARE(view->text(), kPage);
}

void TestFormattingToolbar::listShowsItsTextAgainAfterAChoice()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // For two of the lists the caption changes from "Text Format" to "Text format" and from "Font
    // Size" to "Font size" after the first choice. The comparison is case sensitive, so both forms
    // are kept here.
    struct Case { QComboBox *box; const char *atStart; const char *afterChoice; };
    const Case cases[] = {{mdi->cmbTextFormat, "Text Format", "Text format"},
                          {mdi->cmbFontSize, "Font Size", "Font size"},
                          {mdi->cmbHeadings, "Headings", "Headings"}};
    for (const Case &c : cases) {
        QCOMPARE(c.box->currentIndex(), -1);
        QCOMPARE(c.box->placeholderText(), QString::fromLatin1(c.atStart));
        emit c.box->activated(2);
        // The list works as a menu: going back to index -1 keeps it from showing an entry as if it
        // were a state, and Qt draws the placeholder text only while no entry is current.
        QCOMPARE(c.box->currentIndex(), -1);
        QCOMPARE(c.box->currentText(), QString());
        QCOMPARE(c.box->placeholderText(), QString::fromLatin1(c.afterChoice));
    }
}

void TestFormattingToolbar::choiceOutsideTheListOnlySnapshots()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    site->Text1->setText(kPage);
    site->Text1->setSelStart(kWordAt);
    site->Text1->setSelLength(4);
    const int countBefore = site->current().undoCount;

    // The handlers are called directly, as a list could not send these indexes itself: 15 follows
    // the entry 14 used above, 6 follows heading entry 5, and -1 is no entry.
    mdi->textFormatChosen(15);
    mdi->fontSizeChosen(-1);
    mdi->headingChosen(6);

    QCOMPARE(site->Text1->text(), kPage);
    // A snapshot is taken even when nothing is inserted, so the three calls add three.
    QCOMPARE(site->current().undoCount, countBefore + 3);
    // The captions change after such a choice too. Headings is left out, since its caption is the
    // same before and after.
    QCOMPARE(mdi->cmbTextFormat->placeholderText(), QStringLiteral("Text format"));
    QCOMPARE(mdi->cmbFontSize->placeholderText(), QStringLiteral("Font size"));
}

void TestFormattingToolbar::headingLevelOutOfRangeOnlySnapshots()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    site->Text1->setText(kPage);
    const int countBefore = site->current().undoCount;
    // 0 and 7 are the nearest values outside the levels 1 to 6.
    mdi->insertHeading(0);
    mdi->insertHeading(7);
    QCOMPARE(site->Text1->text(), kPage);
    QCOMPARE(site->current().undoCount, countBefore + 2);
}

void TestFormattingToolbar::keyboardChoiceInTheListKeepsFocusThere()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Keyboard focus is reported only in an active window, so the focus check at the end depends
    // on this wait.
    QVERIFY(waitUntilActive(mdi));
    frmSite *site = program().activeSite;
    site->Text1->setText(kPage);
    site->Text1->setSelStart(kWordAt);
    site->Text1->setSelLength(4);

    // An arrow key opens the closed list; Return on an entry chooses it.
    mdi->cmbFontSize->setFocus();
    QTest::keyClick(mdi->cmbFontSize, Qt::Key_Down);
    QAbstractItemView *list = mdi->cmbFontSize->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(site->Text1->text(), kPage);
    // This moves the highlight to the first entry, Size 7, and chooses nothing yet; the Return key
    // does that.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);

    QCOMPARE(site->Text1->text(), QStringLiteral("<BODY>\r\nSay <FONT SIZE=\"7\">word</FONT> here\r\n</BODY>"));
    QCOMPARE(mdi->cmbFontSize->currentIndex(), -1);
    QCOMPARE(mdi->cmbFontSize->placeholderText(), QStringLiteral("Font size"));
    // Focus may return only after the popup's closing events have run, so the check retries. The
    // cast gives both sides the same type, which the macro needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mdi->cmbFontSize));
}

void TestFormattingToolbar::closedListInsertsNothing_data()
{
    QTest::addColumn<QString>("list");
    // The sign is the direction, negative for down, and the size is the number of events sent. A
    // key of 0 means that no key is pressed.
    QTest::addColumn<int>("wheelNotches");
    QTest::addColumn<int>("key");
    QTest::newRow("two wheel notches down over Font Size") << "cmbFontSize" << -2 << 0;
    QTest::newRow("a wheel notch up over Headings") << "cmbHeadings" << 1 << 0;
    QTest::newRow("three wheel notches over Text Format") << "cmbTextFormat" << -3 << 0;
    QTest::newRow("a letter on Text Format") << "cmbTextFormat" << 0 << int(Qt::Key_S);
    QTest::newRow("End on Font Size") << "cmbFontSize" << 0 << int(Qt::Key_End);
}

// A plain QComboBox changes its entry and sends activated on a wheel turn, a letter or End while
// it is closed. Here that would put a tag into the page by accident.
void TestFormattingToolbar::closedListInsertsNothing()
{
    QFETCH(QString, list);
    QFETCH(int, wheelNotches);
    QFETCH(int, key);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    site->Text1->setText(kPage);
    site->Text1->setSelStart(kWordAt);
    site->Text1->setSelLength(4);
    const int undoBefore = site->current().undoCount;
    auto *box = mdi->findChild<QComboBox *>(list);
    QVERIFY(box);

    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    for (int i = 0; i < qAbs(wheelNotches); ++i) {
        // One notch is 120 in Qt's units, so -2 sends two events of -120 each.
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, wheelNotches < 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    if (key)
        QTest::keyClick(box, Qt::Key(key), Qt::NoModifier);

    QCOMPARE(site->Text1->text(), kPage);
    // Not even a snapshot is allowed, unlike for a choice outside the list.
    QCOMPARE(site->current().undoCount, undoBefore);
    QCOMPARE(box->currentIndex(), -1);
    // Closes the popup, should the key have opened it, before the window goes.
    box->hidePopup();
}

QTEST_MAIN(TestFormattingToolbar)
#include "tst_formatting_toolbar.moc"
