#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/AutoIndent.h"
#include "editor/CaretPosition.h"
#include "editor/CloseTags.h"
#include "editor/CodeHighlights.h"
#include "editor/TagCompletion.h"
#include "editor/IncrementalColouring.h"
#include "editor/TagMatching.h"
#include "editor/frmGoToLine.h"
#include "platform/CodeText.h"
#include "platform/LineNumberGutter.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QAction>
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
    return span ? text.mid(span->from, span->to - span->from) : QStringLiteral("-");
}

QAction *action(frmMDI *mdi, const char *name)
{
    return mdi->findChild<QAction *>(QString::fromLatin1(name));
}

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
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
    void lineNumbersOptionAndMenu();
    void caretPanelFollowsClicksAndKeys();
    void goToLineBounds_data();
    void goToLineBounds();
    void goToMatchingTagMovesTheCaret();
    void highlightsFollowTheCaret();
    void cutKeyWithNothingSelectedDoesNothing();
    void endTagForTypedBracket_data();
    void endTagForTypedBracket();
    void closeTagsTypingAndUndo();
    void completionContext_data();
    void completionContext();
    void completionListAndInsertions();
    void leadingBlanksOfTheLine_data();
    void leadingBlanksOfTheLine();
    void autoIndentAndTabWidth();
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
    QTest::newRow("just after a start tag's >") << "<I>|x</I>" << "<I>" << "</I>" << false;
    QTest::newRow("inside an end tag, back to its start") << "<B>x</|B>" << "</B>" << "<B>" << false;
    QTest::newRow("between tags: nothing") << "<B>x|y</B>" << "-" << "-" << false;
    QTest::newRow("nesting of the same name") << "|<DIV><DIV></DIV></div>" << "<DIV>" << "</div>" << false;
    QTest::newRow("letter case does not matter") << "|<td>x</TD>" << "<td>" << "</TD>" << false;
    QTest::newRow("a tag in a comment is not counted") << "|<P><!-- </P> -->x</P>" << "<P>" << "</P>" << false;
    QTest::newRow("caret in a comment: no tag") << "<P><!-- <B|> --></P>" << "-" << "-" << false;
    QTest::newRow("> inside a quoted value") << "<A HREF=\"a>|b\">x</A>" << "<A HREF=\"a>b\">" << "</A>" << false;
    QTest::newRow("< inside a quoted value is not a tag") << "|<A TITLE=\"</A>\">x</A>" << "<A TITLE=\"</A>\">" << "</A>" << false;
    QTest::newRow("void element") << "<P>|<BR></P>" << "<BR>" << "-" << true;
    QTest::newRow("void element among its kind") << "|<IMG SRC=\"a.gif\"><IMG>" << "<IMG SRC=\"a.gif\">" << "-" << true;
    QTest::newRow("self-closed") << "|<x/><x></x>" << "<x/>" << "-" << true;
    QTest::newRow("unclosed start tag") << "<TD>a|<TD>b</TD>" << "<TD>" << "</TD>" << false;
    QTest::newRow("unclosed: nothing partners it") << "|<TD>a<TD>b</TD>" << "<TD>" << "-" << false;
    QTest::newRow("stray end tag") << "x</|P>" << "</P>" << "-" << false;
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
    scan.reset(code.plainLength(), [&](int from, int to) { return code.plainSpan(from, to); });
    // The same text again, which leaves the gap after "ax".
    code.replace(9, 1, u"x");
    QVERIFY(!code.front().empty() && !code.back().empty());
    const TagMatcher tags(code, scan);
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
    code.setPlain(CodeText::toPlainForm(text));
    QCOMPARE(caretPositionText(code, selStart, selLength), shown);
}

// Display blocks and wrapped rows carry no number of their own.
void TestCodeEditor::gutterNumbersRealLines()
{
    TestEnv env;
    env.start();
    frmSite *site = activePageWith(QStringLiteral("one\r\n") + QString(50, QLatin1Char('x')) + QStringLiteral("\r\nthree"), 0);
    RichTextBox *view = site->Text1;
    view->setDisplayBlockLength(20);
    LineNumberGutter *gutter = site->lineNumbers();
    QVERIFY(gutter->isVisible());
    QVERIFY(view->gutterWidth() > 0);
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
    env.start();
    QString text;
    for (int i = 1; i <= 300; ++i)
        text += QStringLiteral("<P>line %1</P>\r\n").arg(i);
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

void TestCodeEditor::lineNumbersOptionAndMenu()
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
    QCOMPARE(site->Text1->gutterWidth(), 0);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Line Numbers")), QStringLiteral("False"));
    wrap->trigger();
    QCOMPARE(site->Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap")), QStringLiteral("True"));
    numbers->trigger();
    QVERIFY(site->lineNumbers()->isShown());
    QVERIFY(site->Text1->gutterWidth() > 0);
}

void TestCodeEditor::caretPanelFollowsClicksAndKeys()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("<HTML>\r\n<BODY>\r\n\tHello\r\n</BODY>"), 0);
    RichTextBox *view = site->Text1;
    auto *panel = mdi->findChild<QLabel *>(QStringLiteral("CaretPosition"));
    QVERIFY(panel);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 7"));
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 5, Sel 2"));
    // A click at the start of the second line.
    QTextCursor c(view->document());
    c.setPosition(view->document()->findBlockByNumber(1).position());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center() - QPoint(2, 0));
    QTRY_COMPARE(panel->text(), QStringLiteral("Ln 2, Col 1"));
}

void TestCodeEditor::goToLineBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");

    // "a\r\nbb\r\nccc": lines start at 0, 3 and 7.
    QTest::newRow("first line") << "1" << 0;
    QTest::newRow("a middle line") << "2" << 3;
    QTest::newRow("the last line") << "3" << 7;
    QTest::newRow("beyond the last goes to the last") << "99" << 7;
}

void TestCodeEditor::goToLineBounds()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("a\r\nbb\r\nccc"), 1);
    QAction *go = action(mdi, "mnuEditGoToLine");
    QCOMPARE(go->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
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

void TestCodeEditor::goToMatchingTagMovesTheCaret()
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

void TestCodeEditor::highlightsFollowTheCaret()
{
    TestEnv env;
    env.start();
    frmSite *site = activePageWith(QStringLiteral("<B>bold</B>\r\n<I>x"), 0);
    RichTextBox *view = site->Text1;
    CodeHighlights *h = site->highlights();
    QTRY_VERIFY(h->match().has_value());
    QCOMPARE(h->match()->partner->from, 7);
    // The caret's line, and only it, has the background.
    QCOMPARE(view->lineBackgroundFrom(), 0);
    QCOMPARE(view->lineBackgroundTo(), 11);
    // Typing keeps the scan in step: the tag now partners the new end tag.
    view->setSelStart(view->textLength());
    QTest::keyClicks(view, QStringLiteral("</I>"));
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

void TestCodeEditor::cutKeyWithNothingSelectedDoesNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("keep"), 2);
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

void TestCodeEditor::endTagForTypedBracket_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("endTag");

    QTest::newRow("start tag") << "<P><B>|" << "</B>";
    QTest::newRow("name as written, with attributes")
        << "<b class=\"x>y\" id=z>|" << "</b>";
    QTest::newRow("inside the text") << "<P>|</P>" << "";
    QTest::newRow("element without an end tag") << "<br>|" << "";
    QTest::newRow("end tag") << "<B></B>|" << "";
    QTest::newRow("self-closed") << "<X />|" << "";
    QTest::newRow("bracket in a quoted value") << "<A HREF=\"a>|\">" << "";
    QTest::newRow("bracket in a value still open") << "<A HREF=\"a>|" << "";
    QTest::newRow("closed comment") << "<!-- <B>| -->" << "";
    QTest::newRow("script body") << "<SCRIPT>if (a<b>|" << "";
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
    env.start();
    frmSite *site = activePageWith(QStringLiteral("<P>\r\n"), 0);
    RichTextBox *view = site->Text1;
    view->setSelStart(view->textLength());
    // Off by default: typing writes what is typed.
    QTest::keyClicks(view, QStringLiteral("<B>"));
    QCOMPARE(view->text(), QStringLiteral("<P>\r\n<B>"));

    program().closeTags = true;
    site->Text1->setText(QStringLiteral("<P>\r\n"));
    view->setSelStart(view->textLength());
    QTest::keyClicks(view, QStringLiteral("<TD ALIGN=\"a>b\">x"));
    QCOMPARE(view->text(), QStringLiteral("<P>\r\n<TD ALIGN=\"a>b\">x</TD>"));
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
    QTest::newRow("just a bracket") << "<|" << "none";
    QTest::newRow("end tag, nothing typed") << "<TABLE></|" << "end";
    QTest::newRow("end tag, part typed") << "<TABLE></T|" << "end T";
    QTest::newRow("attribute after a blank") << "<TABLE |" << "attribute TABLE";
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
    static const char *kinds[] = {"none", "element", "attribute", "end"};
    QStringList got {QString::fromLatin1(kinds[c.kind])};
    if (!c.typed.isEmpty())
        got << c.typed;
    if (!c.element.isEmpty())
        got << c.element;
    if (c.kind != CompletionContext::None)
        QCOMPARE(c.from, caret - int(c.typed.size()));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestCodeEditor::completionListAndInsertions()
{
    TestEnv env;
    env.start();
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
    env.start();
    frmSite *site = activePageWith(QStringLiteral("<UL>\r\n\t <LI>a"), 0);
    RichTextBox *view = site->Text1;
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
    QCOMPARE(view->text(), QStringLiteral("<UL>\r\n\t <LI>a"));

    program().tabWidth = 3;
    site->applyCodeViewOptions();
    QCOMPARE(view->tabStopDistance(), 3 * blank());
    view->setFontSize(view->fontSize() * 2);
    QCOMPARE(view->tabStopDistance(), 3 * blank());
}

QTEST_MAIN(TestCodeEditor)
#include "tst_code_editor.moc"
