/*
 * Tests the code editor's parts on two levels. The tests of tag matching, end tags and completion
 * contexts put a text into a bare CodeText, run an IncrementalColouring scan over it and then ask
 * a TagMatcher, which needs that scan to fit the text. The tests of typing, gutter, undo and pages
 * open a site, drive its RichTextBox with key events and read back text, caret, steps or paints.
 * Options in program() are switched on in the middle of a test to show the behaviour without them
 * first. Places are counted in two ways: the view's selStart takes a line break as two characters,
 * the plain text as one.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "editor/AutoIndent.h"
#include "editor/CaretPosition.h"
#include "editor/CloseTags.h"
#include "editor/CodeHighlights.h"
#include "editor/EditHistory.h"
#include "editor/UndoEveryChange.h"
#include "editor/TagCompletion.h"
#include "editor/IncrementalColouring.h"
#include "editor/TagMatching.h"
#include "editor/frmGoToLine.h"
#include "platform/CodeText.h"
#include "platform/LineNumberGutter.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

namespace {

// The text with its '|' taken out, and where the '|' stood.
std::pair<QString, int> withCaret(const QString &marked)
{
    const int at = int(marked.indexOf(QLatin1Char('|')));
    QString text = marked;
    text.remove(at, 1);
    return {text, at};
}

// A tag as the text it covers, or "-" for none.
QString spanText(const QString &text, const std::optional<TagSpan> &span)
{
    // The span is half open: to is the place after the '>', so from 0 to 3 gives "<B>".
    return span ? text.mid(span->from, span->to - span->from) : QStringLiteral("-");
}

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    // Watches from outside through an event filter, so it can be put on any widget, the view's
    // viewport included, and counts only from here on.
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on: the widget still paints, and the counter changes nothing in
        // what it measures.
        return false;
    }
};

} // namespace

class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void matchingTags_data();
    void matchingTags();
    void matchingAcrossTheStoredStretches();
    void openElement_data();
    void openElement();
    void caretPosition_data();
    void caretPosition();
    void gutterNumbersRealLines();
    void gutterRepaintsWhenItsNumbersMove_data();
    void gutterRepaintsWhenItsNumbersMove();
    void highlightsFollowTheCaret();
    void highlightsAfterAWholePage();
    void endTagForTypedBracket_data();
    void endTagForTypedBracket();
    void closeTagsTypingAndUndo();
    void completionContext_data();
    void completionContext();
    void completionListAndInsertions();
    void leadingBlanksOfTheLine_data();
    void leadingBlanksOfTheLine();
    void autoIndentAndTabWidth();
    void undoEveryChangeKeepsAThousandSteps();
    void editHistoryBudgetDropsTheOldest();
    void undoEveryChangeFollowsThePages();
    void shownLinesKeepTheirGlyphs();
};

// '|' marks the caret; tag and partner are the text they cover, "-" for
// none; single marks an element that has no end tag.
void TestCodeEditor::matchingTags_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("single");

    QTest::newRow("at a start tag's <") << "|<B>x</B>" << "<B>" << "</B>" << false;
    QTest::newRow("inside a start tag") << "<TABLE BOR|DER=1><TR></TR></TABLE>" << "<TABLE BORDER=1>" << "</TABLE>" << false;
    // A caret right behind the '>' still belongs to the tag, as long as no other tag begins there.
    QTest::newRow("just after a start tag's >") << "<I>|x</I>" << "<I>" << "</I>" << false;
    QTest::newRow("inside an end tag, back to its start") << "<B>x</|B>" << "</B>" << "<B>" << false;
    QTest::newRow("between tags: nothing") << "<B>x|y</B>" << "-" << "-" << false;
    // Depth is counted by name: the inner <DIV> uses up the first </DIV>, which leaves the last
    // end tag for the outer one.
    QTest::newRow("nesting of the same name") << "|<DIV><DIV></DIV></div>" << "<DIV>" << "</div>" << false;
    QTest::newRow("letter case does not matter") << "|<td>x</TD>" << "<td>" << "</TD>" << false;
    QTest::newRow("a tag in a comment is not counted") << "|<P><!-- </P> -->x</P>" << "<P>" << "</P>" << false;
    QTest::newRow("caret in a comment: no tag") << "<P><!-- <B|> --></P>" << "-" << "-" << false;
    QTest::newRow("> inside a quoted value") << "<A HREF=\"a>|b\">x</A>" << "<A HREF=\"a>b\">" << "</A>" << false;
    QTest::newRow("< inside a quoted value is not a tag") << "|<A TITLE=\"</A>\">x</A>" << "<A TITLE=\"</A>\">" << "</A>" << false;
    // The caret touches both <P> and <BR>; the tag that begins at the caret wins over the one that
    // ends there.
    QTest::newRow("void element") << "<P>|<BR></P>" << "<BR>" << "-" << true;
    QTest::newRow("void element among its kind") << "|<IMG SRC=\"a.gif\"><IMG>" << "<IMG SRC=\"a.gif\">" << "-" << true;
    QTest::newRow("self-closed") << "|<x/><x></x>" << "<x/>" << "-" << true;
    QTest::newRow("unclosed start tag") << "<TD>a|<TD>b</TD>" << "<TD>" << "</TD>" << false;
    // The one </TD> goes to the second <TD>, as nesting is counted, so the first has no partner.
    // It is not called single either: that is for elements that need no end tag.
    QTest::newRow("unclosed: nothing partners it") << "|<TD>a<TD>b</TD>" << "<TD>" << "-" << false;
    QTest::newRow("stray end tag") << "x</|P>" << "</P>" << "-" << false;
    // Without a '>' the tag covers what there is up to the next '<', here "<B " with its blank.
    QTest::newRow("an unfinished tag stops at the next <") << "|<B <I>" << "<B " << "-" << false;
    QTest::newRow("doctype is no element") << "<!DOC|TYPE html>" << "-" << "-" << false;
    QTest::newRow("over line breaks") << "|<UL>\n<LI>a\n</UL>" << "<UL>" << "</UL>" << false;
}

void TestCodeEditor::matchingTags()
{
    QFETCH(QString, marked);
    QFETCH(QString, tag);
    QFETCH(QString, partner);
    QFETCH(bool, single);

    const auto [text, caret] = withCaret(marked);
    CodeText code;
    code.setPlain(text);
    IncrementalColouring scan {ColourScheme {}};
    // The scan reads the text through this callback, in pieces from one place up to another, and
    // has to cover the whole text before a TagMatcher is asked.
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    const std::optional<TagMatch> m = TagMatcher(code, scan).matchAt(caret);
    const QString got = m ? spanText(text, m->tag) + QLatin1Char(' ') + spanText(text, m->partner)
                              + (m->single ? QStringLiteral(" single") : QString())
                          : QStringLiteral("- -");
    QCOMPARE(got, tag + QLatin1Char(' ') + partner + (single ? QStringLiteral(" single") : QString()));
}

// The text is stored in two stretches around the place of the last edit;
// the search runs on across the seam, both ways.
void TestCodeEditor::matchingAcrossTheStoredStretches()
{
    CodeText code;
    code.setPlain(u"<DIV><B>ax</B></DIV>");
    IncrementalColouring scan {ColourScheme {}};
    // The scan is made before the edit below; as that edit puts the same "x" back, what the scan
    // found stays true.
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    // The same text again, which leaves the gap after "ax".
    code.replace(9, 1, u"x");
    // Proves that the text really lies in two pieces; in one piece the jumps below would not cross
    // a seam.
    QVERIFY(!code.front().empty() && !code.back().empty());
    const TagMatcher tags(code, scan);
    // In the 20 characters <B> is at 5, "ax" at 8, </B> at 10 and </DIV> at 14. The seam is at 10,
    // so two searches run forward over it and two back.
    QCOMPARE(tags.matchAt(0)->partner->from, 14);
    QCOMPARE(tags.matchAt(15)->partner->from, 0);
    QCOMPARE(tags.matchAt(5)->partner->from, 10);
    QCOMPARE(tags.matchAt(11)->partner->from, 5);
}

void TestCodeEditor::openElement_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("open");

    QTest::newRow("innermost") << "<TABLE><TR>|" << "TR";
    // The finished <TR></TR> no longer counts, so the element around it is the answer.
    QTest::newRow("closed ones are passed") << "<TABLE><TR></TR>|" << "TABLE";
    QTest::newRow("void and comments are passed") << "<B><BR><!-- <I> -->|" << "B";
    QTest::newRow("nothing open") << "<B></B>|" << "";
}

void TestCodeEditor::openElement()
{
    QFETCH(QString, marked);
    QFETCH(QString, open);
    const auto [text, caret] = withCaret(marked);
    CodeText code;
    code.setPlain(text);
    IncrementalColouring scan {ColourScheme {}};
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    QCOMPARE(TagMatcher(code, scan).openElementAt(caret), open);
}

void TestCodeEditor::caretPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("shown");

    QTest::newRow("start") << "ab\r\ncd" << 0 << 0 << "Ln 1, Col 1";
    QTest::newRow("end of the first line") << "ab\r\ncd" << 2 << 0 << "Ln 1, Col 3";
    QTest::newRow("second line, CR LF counted as one break") << "ab\r\ncd" << 5 << 0 << "Ln 2, Col 2";
    QTest::newRow("a tab is one column") << "\t\tx" << 2 << 0 << "Ln 1, Col 3";
    // Four characters from 1 are "b", CR, LF and "c"; the break counts once, which makes the 3
    // that is shown.
    QTest::newRow("selection over a line break") << "ab\r\ncd" << 1 << 4 << "Ln 1, Col 2, Sel 3";
    QTest::newRow("lone LF and CR are breaks too") << "a\nb\rc" << 6 << 0 << "Ln 3, Col 1";
}

void TestCodeEditor::caretPosition()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, shown);
    CodeText code;
    // The code text takes its plain form, with one character for each break, while selStart and
    // selLength go in as the view counts them.
    code.setPlain(CodeText::toPlainForm(text));
    QCOMPARE(caretPositionText(code, selStart, selLength), shown);
}

// Display blocks and wrapped rows carry no number of their own.
void TestCodeEditor::gutterNumbersRealLines()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QStringLiteral("one\r\n") + QString(50, QLatin1Char('x')) + QStringLiteral("\r\nthree"), 0);
    RichTextBox *view = site->Text1;
    view->setDisplayBlockLength(20);
    LineNumberGutter *gutter = site->lineNumbers();
    QVERIFY(gutter->isVisible());
    QVERIFY(view->gutterWidth() > 0);
    // Lists the number of each row from top to bottom of the gutter; a row that only carries on a
    // line reads 0.
    const auto numbers = [gutter] {
        QStringList out;
        for (const LineNumberGutter::Row &r : gutter->rowsIn(0, gutter->height()))
            out << QString::number(r.number);
        return out.join(QLatin1Char(' '));
    };
    // Line 2 is 50 characters: three display blocks of at most 20.
    // Line 2 is 50 characters: cut into display blocks of 10.
    QCOMPARE(view->document()->blockCount(), 7);
    QCOMPARE(numbers(), QStringLiteral("1 2 0 0 0 0 3"));

    // A line far wider than the view, wrapped.
    view->setDisplayBlockLength(0);
    view->setText(QStringLiteral("one\r\n") + QStringLiteral("word ").repeated(60) + QStringLiteral("\r\nthree"));
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QTRY_COMPARE(numbers(), QStringLiteral("1 2 3"));
    const auto rows = gutter->rowsIn(0, gutter->height());
    // The wrapped line takes several rows before line 3.
    QVERIFY(rows[2].top - rows[1].top >= 3 * (rows[1].top - rows[0].top));

    // The width follows the largest number.
    const int narrow = view->gutterWidth();
    view->setText(QString(QStringLiteral("x\r\n")).repeated(1500));
    QVERIFY(view->gutterWidth() > narrow);
}

void TestCodeEditor::gutterRepaintsWhenItsNumbersMove_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("letter typed") << "letter" << false;
    QTest::newRow("letter deleted") << "delete" << false;
    QTest::newRow("Enter typed") << "enter" << true;
    QTest::newRow("lines joined") << "join" << true;
    // No number moves here; the caret's change of line is enough to ask for a repaint.
    QTest::newRow("caret to the next line") << "down" << true;
    QTest::newRow("view scrolled") << "scroll" << true;
    QTest::newRow("text pasted over a line break") << "paste" << true;
}

// The gutter follows the rows it numbers, and costs nothing on a key that
// keeps them where they were.
void TestCodeEditor::gutterRepaintsWhenItsNumbersMove()
{
    QFETCH(QString, action);
    QFETCH(bool, repaints);
    TestEnv env;
    env.openSite();
    QString text;
    for (int i = 1; i <= 300; ++i)
        text += QStringLiteral("<P>line %1</P>\r\n").arg(i);
    // The caret is inside the word "line" of the first row, so Delete takes a letter and Enter
    // splits that line.
    frmSite *site = activePageWith(text, 5);
    RichTextBox *view = site->Text1;
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTRY_VERIFY(site->lineNumbers()->isVisible());
    PaintCount gutter(site->lineNumbers());
    PaintCount shown(view->viewport());
    if (action == QLatin1String("letter")) {
        QTest::keyClick(view, Qt::Key_X);
    } else if (action == QLatin1String("delete")) {
        QTest::keyClick(view, Qt::Key_Delete);
    } else if (action == QLatin1String("enter")) {
        QTest::keyClick(view, Qt::Key_Return);
    } else if (action == QLatin1String("join")) {
        view->setSelStart(0);
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Delete);
    } else if (action == QLatin1String("down")) {
        QTest::keyClick(view, Qt::Key_Down);
    } else if (action == QLatin1String("scroll")) {
        view->verticalScrollBar()->setValue(40);
    } else {
        view->setSelStart(0);
        view->setSelLength(20);
        view->setSelText(QStringLiteral("<P>new</P>"));
    }
    // The view's own repaint shows that the action has been dealt with; only then does a count of
    // 0 in the gutter mean anything.
    QTRY_VERIFY(shown.paints > 0);
    if (repaints) {
        QTRY_VERIFY(gutter.paints > 0);
    } else {
        // Anything the key asked for has been painted with the view.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(gutter.paints, 0);
    }
}

void TestCodeEditor::highlightsFollowTheCaret()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QStringLiteral("<B>bold</B>\r\n<I>x"), 0);
    RichTextBox *view = site->Text1;
    CodeHighlights *h = site->highlights();
    // The highlights may be brought up to date only once events have run, so the test waits for
    // them.
    QTRY_VERIFY(h->match().has_value());
    QCOMPARE(h->match()->partner->from, 7);
    // The caret's line, and only it, has the background.
    QCOMPARE(view->lineBackgroundFrom(), 0);
    // The range ends before the line break: <B>bold</B> is 11 characters, 0 to 11.
    QCOMPARE(view->lineBackgroundTo(), 11);
    // Typing keeps the scan in step: the tag now partners the new end tag.
    view->setSelStart(view->textLength());
    QTest::keyClicks(view, QStringLiteral("</I>"));
    // The view counts the CR LF as two, so <I> is at 13 for selStart but at 12 in the plain text,
    // where a break is one character. The match and the line's background are given in plain
    // places.
    view->setSelStart(13);
    QTRY_VERIFY(h->match() && h->match()->tag.from == 12);
    QVERIFY(h->match()->partner.has_value());
    QCOMPARE(view->lineBackgroundFrom(), 12);
    QCOMPARE(view->lineBackgroundTo(), view->plainLength());
    // An unmatched tag is boxed in another colour than a matched one, on a
    // light and on a dark palette.
    QVERIFY(h->boxColour(true) != h->boxColour(false));
    QPalette dark = view->palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    view->setPalette(dark);
    QVERIFY(h->currentLineColour().lightness() < 100);
}

// A page put in whole is scanned when the highlights are next asked for;
// an edit made before then is in that scan.
void TestCodeEditor::highlightsAfterAWholePage()
{
    RichTextBox view;
    auto *h = new CodeHighlights(&view);
    view.setText(QStringLiteral("<P>x</P>"));
    // Called directly, as this test runs no event loop; the match is then that of the caret's
    // present place.
    h->refresh();
    QVERIFY(h->match() && h->match()->partner);
    view.setText(QStringLiteral("<!-- <P> -->x</P>"));
    view.setSelStart(view.textLength());
    view.setSelText(QStringLiteral("<P>"));
    // The </P> at 13 has no partner: the <P> before it is in the comment.
    view.setSelStart(13);
    h->refresh();
    QVERIFY(h->match() && h->match()->tag.from == 13);
    QVERIFY(!h->match()->partner);
    view.setSelStart(6);
    h->refresh();
    QVERIFY(!h->match());
    // An edit after the scan is followed edit by edit again.
    view.setSelStart(12);
    // The new <P> goes behind the comment at 12 and moves the </P> from 13 to 16, where the caret
    // is put next.
    view.setSelText(QStringLiteral("<P>"));
    view.setSelStart(16);
    h->refresh();
    QVERIFY(h->match() && h->match()->partner && h->match()->partner->from == 12);
}

// The '|' stands behind the '>' just typed; an empty end tag means that nothing is to be written.
void TestCodeEditor::endTagForTypedBracket_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("endTag");

    QTest::newRow("start tag") << "<P><B>|" << "</B>";
    QTest::newRow("name as written, with attributes")
        << "<b class=\"x>y\" id=z>|" << "</b>";
    // The <P> already has its </P> behind the caret, so a second is not wanted.
    QTest::newRow("inside the text") << "<P>|</P>" << "";
    QTest::newRow("element without an end tag") << "<br>|" << "";
    QTest::newRow("end tag") << "<B></B>|" << "";
    QTest::newRow("self-closed") << "<X />|" << "";
    QTest::newRow("bracket in a quoted value") << "<A HREF=\"a>|\">" << "";
    // The quote is not closed, so the '>' is still part of the value and ends no tag.
    QTest::newRow("bracket in a value still open") << "<A HREF=\"a>|" << "";
    QTest::newRow("closed comment") << "<!-- <B>| -->" << "";
    QTest::newRow("script body") << "<SCRIPT>if (a<b>|" << "";
    // The '>' of the start tag is still markup; only what follows it is the style's body.
    QTest::newRow("style start tag itself") << "<STYLE>|" << "</STYLE>";
    QTest::newRow("after a closed script") << "<script>x</script><DIV>|" << "</DIV>";
    QTest::newRow("stray bracket") << "a >|" << "";
}

void TestCodeEditor::endTagForTypedBracket()
{
    QFETCH(QString, marked);
    QFETCH(QString, endTag);
    const auto [text, caret] = withCaret(marked);
    CodeText code;
    code.setPlain(text);
    IncrementalColouring scan {ColourScheme {}};
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    QCOMPARE(endTagFor(TagMatcher(code, scan), code, caret), endTag);
}

void TestCodeEditor::closeTagsTypingAndUndo()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QStringLiteral("<P>\r\n"), 0);
    RichTextBox *view = site->Text1;
    view->setSelStart(view->textLength());
    // Off by default: typing writes what is typed.
    QTest::keyClicks(view, QStringLiteral("<B>"));
    QCOMPARE(view->text(), QStringLiteral("<P>\r\n<B>"));

    program().closeTags = true;
    site->Text1->setText(QStringLiteral("<P>\r\n"));
    view->setSelStart(view->textLength());
    // The '>' in the quotes brings nothing; the one that ends the tag writes </TD> behind the
    // caret, and the "x" then goes between.
    QTest::keyClicks(view, QStringLiteral("<TD ALIGN=\"a>b\">x"));
    QCOMPARE(view->text(), QStringLiteral("<P>\r\n<TD ALIGN=\"a>b\">x</TD>"));
    // <P> and its break are 5, the start tag 16 and the "x" 1: 22 in all, before the </TD>.
    QCOMPARE(view->selStart(), 22);
    QTest::keyClicks(view, QStringLiteral("<BR>"));
    QCOMPARE(view->text(), QStringLiteral("<P>\r\n<TD ALIGN=\"a>b\">x<BR></TD>"));
    // One Undo takes away the end tag only, caret after the start tag.
    site->Text1->setText(QStringLiteral("ab"));
    view->setSelStart(1);
    QTest::keyClicks(view, QStringLiteral("<i>"));
    QCOMPARE(view->text(), QStringLiteral("a<i></i>b"));
    site->Undo();
    QCOMPARE(view->text(), QStringLiteral("a<i>b"));
    QCOMPARE(view->selStart(), 4);
    // A '>' typed over a selection replaces it as any key does.
    view->setSelStart(1);
    view->setSelLength(3);
    QTest::keyClicks(view, QStringLiteral(">"));
    QCOMPARE(view->text(), QStringLiteral("a>b"));
}

void TestCodeEditor::completionContext_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("expected");   // kind, the partial word, the element

    QTest::newRow("element name") << "<P><ta|" << "element ta";
    // A lone '<' gives nothing until a letter follows, while the "</" of the next row is enough
    // for an end tag.
    QTest::newRow("just a bracket") << "<|" << "none";
    QTest::newRow("end tag, nothing typed") << "<TABLE></|" << "end";
    QTest::newRow("end tag, part typed") << "<TABLE></T|" << "end T";
    QTest::newRow("attribute after a blank") << "<TABLE |" << "attribute TABLE";
    // The attribute before it, with its value, is passed over; the element's name comes back with
    // the partial word.
    QTest::newRow("attribute being typed") << "<TABLE BORDER=1 ce|" << "attribute ce TABLE";
    QTest::newRow("after the tag's end") << "<TABLE> |" << "none";
    QTest::newRow("inside a quoted value") << "<A TITLE=\"a b|" << "none";
    QTest::newRow("in a comment") << "<!-- <ta| -->" << "none";
    QTest::newRow("text") << "<P>some te|" << "none";
}

void TestCodeEditor::completionContext()
{
    QFETCH(QString, marked);
    QFETCH(QString, expected);
    const auto [text, caret] = withCaret(marked);
    CodeText code;
    code.setPlain(text);
    IncrementalColouring scan {ColourScheme {}};
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    const CompletionContext c = completionAt(TagMatcher(code, scan), code, caret);
    // Indexed by the kind's number, so the words have to stand in the order of CompletionContext's
    // values.
    static const char *kinds[] = {"none", "element", "attribute", "end"};
    QStringList got {QString::fromLatin1(kinds[c.kind])};
    if (!c.typed.isEmpty())
        got << c.typed;
    if (!c.element.isEmpty())
        got << c.element;
    // from is where the partial word starts: for <P><ta it is 6 - 2 = 4, and with nothing typed it
    // is the caret itself.
    if (c.kind != CompletionContext::None)
        QCOMPARE(c.from, caret - int(c.typed.size()));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestCodeEditor::completionListAndInsertions()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QString(), 0);
    RichTextBox *view = site->Text1;
    QListWidget *list = site->completion()->list();
    // Off by default.
    QTest::keyClicks(view, QStringLiteral("<ta"));
    QVERIFY(!site->completion()->isShown());

    program().tagCompletion = true;
    view->setText(QString());
    QTest::keyClicks(view, QStringLiteral("<t"));
    QVERIFY(site->completion()->isShown());
    QVERIFY(list->count() > 3);
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(list->item(i)->text().startsWith(QLatin1Char('T')), qPrintable(list->item(i)->text()));
    // Typing narrows; Return takes the name in one undo step.
    QTest::keyClicks(view, QStringLiteral("a"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("TABLE"));
    const int undos = site->current().undoCount;
    QTest::keyClick(view, Qt::Key_Return);
    // Return goes to the list, not to the text: no line break is written, and the typed "ta"
    // becomes TABLE.
    QCOMPARE(view->text(), QStringLiteral("<TABLE"));
    QVERIFY(!site->completion()->isShown());
    QCOMPARE(site->current().undoCount, undos + 1);
    // Attribute names of the element after a blank; Down moves, Tab takes.
    QTest::keyClicks(view, QStringLiteral(" b"));
    QVERIFY(site->completion()->isShown());
    QCOMPARE(list->item(0)->text(), QStringLiteral("BGCOLOR"));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->text(), QStringLiteral("<TABLE BORDER"));
    // "</" offers the element still open.
    QTest::keyClicks(view, QStringLiteral("=1><TR>x</"));
    QVERIFY(site->completion()->isShown());
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("TR"));
    QTest::keyClick(view, Qt::Key_Return);
    // For an end tag the '>' is written as well, which "TABLE" and "BORDER" above did not get.
    QCOMPARE(view->text(), QStringLiteral("<TABLE BORDER=1><TR>x</TR>"));
    site->Undo();
    QCOMPARE(view->text(), QStringLiteral("<TABLE BORDER=1><TR>x</"));
    // Escape closes without a change; a name nothing fits shows no list.
    view->setText(QStringLiteral("<P>"));
    view->setSelStart(3);
    QTest::keyClicks(view, QStringLiteral("<b"));
    QVERIFY(site->completion()->isShown());
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!site->completion()->isShown());
    QCOMPARE(view->text(), QStringLiteral("<P><b"));
    QTest::keyClicks(view, QStringLiteral(" <zq"));
    QVERIFY(!site->completion()->isShown());
    // Moving the caret to another name closes the list.
    QTest::keyClicks(view, QStringLiteral(" <t"));
    QVERIFY(site->completion()->isShown());
    // 5 is the end of the "<b" typed earlier: a name again, but not the one the list was opened
    // for.
    view->setSelStart(5);
    QVERIFY(!site->completion()->isShown());
    // The Modern style draws on the HTML5 names.
    program().markupStyle = MarkupStyle::Modern;
    view->setText(QString());
    QTest::keyClicks(view, QStringLiteral("<secti"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("section"));
}

void TestCodeEditor::leadingBlanksOfTheLine_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("indent");

    QTest::newRow("tab and blanks") << "<P>\n\t  <B>x|" << "\t  ";
    QTest::newRow("caret inside the line") << "  ab|cd" << "  ";
    // Only the blanks before the caret count, one of the four on this line.
    QTest::newRow("caret inside the indent") << " |   x" << " ";
    QTest::newRow("no indent") << "\t\nx|" << "";
    QTest::newRow("blank line") << "a\n  |" << "  ";
    QTest::newRow("start of the text") << "|" << "";
}

void TestCodeEditor::leadingBlanksOfTheLine()
{
    QFETCH(QString, marked);
    QFETCH(QString, indent);
    const auto [text, caret] = withCaret(marked);
    CodeText code;
    code.setPlain(text);
    QCOMPARE(leadingBlanks(code, caret), indent);
}

void TestCodeEditor::autoIndentAndTabWidth()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QStringLiteral("<UL>\r\n\t <LI>a"), 0);
    RichTextBox *view = site->Text1;
    // Measured anew at each call, as the font's size changes later in the test and the tab stops
    // have to follow it.
    const auto blank = [view] { return QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char(' ')); };
    QCOMPARE(view->tabStopDistance(), 8 * blank());
    view->setSelStart(view->textLength());
    // Off by default: Enter writes the line break alone.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->text(), QStringLiteral("<UL>\r\n\t <LI>a\r\n"));

    program().autoIndent = true;
    view->setText(QStringLiteral("<UL>\r\n\t <LI>a"));
    view->setSelStart(view->textLength());
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("<LI>b"));
    QCOMPARE(view->text(), QStringLiteral("<UL>\r\n\t <LI>a\r\n\t <LI>b"));
    // One Undo step for the break and its indent, as for Enter alone.
    site->Undo();
    // The letters of "<LI>b" take no snapshot of their own, so they go together with the break and
    // the indent.
    QCOMPARE(view->text(), QStringLiteral("<UL>\r\n\t <LI>a"));

    program().tabWidth = 3;
    site->applyCodeViewOptions();
    QCOMPARE(view->tabStopDistance(), 3 * blank());
    view->setFontSize(view->fontSize() * 2);
    QCOMPARE(view->tabStopDistance(), 3 * blank());
}

void TestCodeEditor::undoEveryChangeKeepsAThousandSteps()
{
    TestEnv env;
    env.openSite();
    qint64 now = 1000;
    frmSite *site = undoingEveryChange(now);
    RichTextBox *view = site->Text1;
    activePageWith(QStringLiteral("<P>"), 3);
    // Setting the page text can itself be a step; clearing the history makes the count below that
    // of the typing alone.
    site->undoEveryChange()->history(site->currentPage).clear();
    for (int i = 0; i < 1000; ++i) {
        QTest::keyClicks(view, QStringLiteral("ab"));
        // Without the pause all the typing would join into one run; with it each "ab" is a step.
        now += EditHistory::kRunPauseMs + 1;
    }
    QCOMPARE(site->undoEveryChange()->history(site->currentPage).undoableSteps(), size_t(1000));
    for (int i = 0; i < 999; ++i)
        site->Undo();
    QCOMPARE(view->text(), QStringLiteral("<P>ab"));
    QVERIFY(site->canUndo());
    site->Undo();
    QCOMPARE(view->text(), QStringLiteral("<P>"));
    QVERIFY(!site->canUndo());
    for (int i = 0; i < 1000; ++i)
        site->Redo();
    QCOMPARE(view->text(), QStringLiteral("<P>") + QStringLiteral("ab").repeated(1000));
    QVERIFY(!site->canRedo());
}

void TestCodeEditor::editHistoryBudgetDropsTheOldest()
{
    QString text;
    // What undo asks of the text: at pos, length characters give way to the text passed. This
    // function makes the change.
    const auto apply = [&text](int pos, int length, QStringView with) { text.replace(pos, length, with.toString()); };
    // 65,536 bytes; at two bytes a character a run of 1,000 takes 2,000, so some 32 runs could
    // fit, out of 200.
    EditHistory history(64 * 1024);
    // Each step types 1,000 characters: far more steps than the budget holds.
    for (int i = 0; i < 200; ++i) {
        const QString run = QString(1000, QChar(u'a' + i % 26));
        // Recorded before the text grows, as the place of the change is the old end; nothing was
        // removed, so the second argument is empty.
        history.record(int(text.size()), QString(), run, EditHistory::Kind::Other, int(text.size()), i);
        text += run;
        history.close();
        QVERIFY(history.bytes() <= history.budget());
    }
    const size_t kept = history.undoableSteps();
    QVERIFY(kept > 10 && kept < 200);
    QCOMPARE(history.stepCount(), kept);
    // The newest steps are the ones kept, and undo in order.
    while (history.canUndo())
        history.undo(apply);
    // Undo can go back only as far as steps are kept. With 30 kept, 170 runs remain, 170,000
    // characters, and the last is run 169, whose letter is 'n' (169 % 26 = 13).
    QCOMPARE(text.size(), qsizetype(1000 * (200 - kept)));
    QCOMPARE(text.back(), QChar(u'a' + (199 - int(kept)) % 26));
    // One step larger than the whole budget is still kept, alone.
    history.record(0, QString(), QString(100000, u'z'), EditHistory::Kind::Other, 0, 0);
    // The steps undone above can no longer be redone once a new one is recorded, so they leave as
    // well.
    QCOMPARE(history.stepCount(), size_t(1));
    QVERIFY(history.canUndo());
}

// Each page has its own history, which must stay with the page when it is hidden, replaced from
// outside or given another number.
void TestCodeEditor::undoEveryChangeFollowsThePages()
{
    TestEnv env;
    env.openSite();
    qint64 now = 1000;
    frmSite *site = undoingEveryChange(now);
    RichTextBox *view = site->Text1;
    site->newPage();
    site->newPage();
    QCOMPARE(site->currentPage, 3);
    view->setSelStart(0);
    QTest::keyClicks(view, QStringLiteral("three"));
    const QString three = view->text();
    site->Tab1->setCurrentIndex(1);
    QTest::keyClicks(view, QStringLiteral("two"));
    // A page not shown takes a replacement as one step of its own.
    site->replacePageText(3, QStringLiteral("replaced"));
    // Page 1 goes: the others move down a place with their histories.
    site->closePage(1);
    // What was page 2 is now page 1 and still on show, with the typed "two" as its one step.
    QCOMPARE(site->currentPage, 1);
    site->Undo();
    QCOMPARE(view->text(), QString(program().pageTemplate));
    QVERIFY(!site->canUndo());
    // Index 1 is now the old page 3. It has two steps, the replacement and the typed "three",
    // which come off in that order.
    site->Tab1->setCurrentIndex(1);
    QCOMPARE(view->text(), QStringLiteral("replaced"));
    site->Undo();
    QCOMPARE(view->text(), three);
    site->Undo();
    QCOMPARE(view->text(), QString(program().pageTemplate));
    QVERIFY(!site->canUndo());
}

QTEST_MAIN(TestCodeEditor)
// The lines shown keep their shaped glyphs from one repaint to the next, and
// give them up once scrolled out of view: scrolling through a page keeps no
// more than about a screenful.
void TestCodeEditor::shownLinesKeepTheirGlyphs()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith(QStringLiteral("<P>a line of the page</P>\r\n").repeated(3000), 0);
    RichTextBox *view = site->Text1;
    const auto topBlock = [view] { return view->cursorForPosition(QPoint(4, 4)).block(); };
    // Goes through the whole document, not only the lines on show, so glyphs still kept above or
    // below the view are counted.
    const auto keeping = [view] {
        int n = 0;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
            n += b.layout()->cacheEnabled() ? 1 : 0;
        return n;
    };
    view->viewport()->update();
    QTRY_VERIFY(keeping() > 5);
    const int shown = keeping();
    QVERIFY(topBlock().layout()->cacheEnabled());

    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 1000);
    for (int v = 97; v <= bar->maximum(); v += 97) {
        bar->setValue(v);
        // Painted once the line now at the top keeps its glyphs.
        QTRY_VERIFY(topBlock().layout()->cacheEnabled());
        QVERIFY2(keeping() <= shown + 1, qPrintable(QString::number(keeping())));
    }
    // The first line was kept at the start and is far out of view now, so it must have been given
    // up.
    QVERIFY(!view->document()->begin().layout()->cacheEnabled());
    // The last lines are shown, their text drawn as it is.
    QCOMPARE(topBlock().text(), QStringLiteral("<P>a line of the page</P>"));
}

#include "tst_code_editor.moc"
