/*
 * Checks the markup and link checker from the bare functions up to the panel, the menus and the
 * command line. The lower tests hand text to checkMarkup(), nestingCutoff(), ProblemTracker or
 * LinkChecker and compare keys and positions. The tests built on TestEnv start a check from the
 * main window, wait for the panel to finish, and then jump, edit or close pages to see that the
 * rows still point at the right tag. Positions come in two forms that must agree: offsets into the
 * decoded text, counted in UTF-16 units, and lines and columns from 1, where a character beyond 16
 * bits is one column.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "check/CheckSettings.h"
#include "check/LinkCheck.h"
#include "check/MarkupCheck.h"
#include "check/ProblemTracker.h"
#include "check/frmProblems.h"
#include "dialogs/MultimediaCommands.h"
#include "dialogs/frmActiveX.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmFrames.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmJava.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmMarquee.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "dialogs/PageCommands.h"
#include "editor/EditingCommands.h"
#include "editor/FormattingCommands.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "reference/frmCharacters.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QStatusBar>
#include <QtTest>

// Lets the enum be a column of test data. It specialises a Qt template, so it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(ProblemSeverity)

namespace {

const QString kHead = QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n");

// The problem of that key at that position, or nullptr.
const MarkupProblem *findProblem(const CheckResult &r, const QString &key, int line, int column)
{
    for (const MarkupProblem &p : r.problems)
        if (p.key == key && p.line == line && p.column == column)
            return &p;
    return nullptr;
}

// Puts the whole result on one line for failure messages, so a wrong key or position can be read
// from the test log.
QString describe(const CheckResult &r)
{
    QStringList out;
    for (const MarkupProblem &p : r.problems)
        out << QStringLiteral("%1:%2 %3 %4").arg(p.line).arg(p.column).arg(severityName(p.severity), p.key);
    return out.join(QStringLiteral("; "));
}

// Puts the markup where the caret stands in a new page, so it is checked within the head and body
// a user would insert it into.
QString intoNewPage(const QString &markup)
{
    const QString page = buildPageTemplate(QStringLiteral("http://www.example.org/"));
    return page.left(kNewPageCaret) + markup + page.mid(kNewPageCaret);
}

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
// for each row of it.
class TestCheck : public QObject
{
    Q_OBJECT

private slots:
    void brokenPages_data();
    void brokenPages();
    void onlyErrorsAndDoctypes();
    void positionsAreValidForAnyBytes_data();
    void positionsAreValidForAnyBytes();
    void deepNestingIsCutNotCrashed();
    void tagExtent_data();
    void tagExtent();
    void trackerFollowsEdits_data();
    void trackerFollowsEdits();
    void dialogMarkupChecksClean_data();
    void dialogMarkupChecksClean();
    void checkPageFillsThePanel();
    void aNewCheckReplacesOneStillRunning();
    void jumpLandsOnTheTag();
    void rowsFollowEditsOrSayTheyCannot();
    void optionsAreStored();
    void commandLine();
    void linkTargets_data();
    void linkTargets();
    void linksOnTheCommandLine();
    void checkSiteChecksEveryPagesMarkupAndLinks();
    void rowsFollowAClosedPage();
    void problemsByKeyboard();
};

void TestCheck::brokenPages_data()
{
    // The input is bytes rather than text, so the decoding of the file is part of what the
    // positions depend on.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("access");
    QTest::addColumn<QString>("key");
    QTest::addColumn<ProblemSeverity>("severity");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("selected");   // the tag the problem selects, empty for none

    const QByteArray head = kHead.toLatin1();
    // "<P>x " is five characters, so the B opens at column 6. The problem points at the tag left
    // open, not at the place where its end tag was missed.
    QTest::newRow("unclosed B") << head + "<P>x <B>bold\r\n<P>y</P>\r\n</BODY></HTML>" << 0
                                << "MISSING_ENDTAG_BEFORE" << ProblemSeverity::Warning << 2 << 6 << "<B>";
    QTest::newRow("P inside B") << head + "<B><P>x</P></B>\r\n</BODY></HTML>" << 0 << "MISSING_ENDTAG_BEFORE"
                                << ProblemSeverity::Warning << 2 << 1 << "<B>";
    QTest::newRow("TABLE without rows") << head + "<TABLE>\r\n</TABLE>\r\n</BODY></HTML>" << 0
                                        << "TRIM_EMPTY_ELEMENT" << ProblemSeverity::Warning << 2 << 1 << "<TABLE>";
    QTest::newRow("unknown attribute") << head + "<P>x <A HREF=\"a.html\" FOO=\"1\">a</A></P>\r\n</BODY></HTML>" << 0
                                       << "PROPRIETARY_ATTRIBUTE" << ProblemSeverity::Warning << 2 << 6
                                       << "<A HREF=\"a.html\" FOO=\"1\">";
    QTest::newRow("duplicate ID") << head + "<P ID=\"a\">1</P>\r\n  <P ID=\"a\">2</P>\r\n</BODY></HTML>" << 0
                                  << "ANCHOR_NOT_UNIQUE" << ProblemSeverity::Warning << 3 << 3 << "<P ID=\"a\">";
    // The one row with accessibility checks switched on; the finding has a severity of its own and
    // is neither an error nor a warning.
    QTest::newRow("IMG without ALT, access on")
        << head + "<P><IMG SRC=\"a.gif\"></P>\r\n</BODY></HTML>" << 1 << "IMG_MISSING_ALT" << ProblemSeverity::Access
        << 2 << 4 << "<IMG SRC=\"a.gif\">";
    QTest::newRow("unknown element is an error") << head + "<P>a <BLINKY>b</BLINKY></P>\r\n</BODY></HTML>" << 0
                                                 << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 2 << 6
                                                 << "<BLINKY>";
    QTest::newRow("LF line ends") << QByteArray("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n\n<P>a <ZAP>b</P>\n")
                                  << 0 << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 3 << 6 << "<ZAP>";
    QTest::newRow("lone CR line ends") << QByteArray("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\r<P>a <ZAP>b</P>\r")
                                       << 0 << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 3 << 6 << "<ZAP>";
    // é is one byte in Windows-1252 and two in UTF-8; either way one column.
    QTest::newRow("Windows-1252 bytes") << head + "<P>caf\xE9 cr\xE8me <ZAP>b</P>\r\n</BODY></HTML>" << 0
                                        << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 2 << 15 << "<ZAP>";
    // "<P>", "café", a space, "crème" and a space are 14 characters, so the tag is at column 15.
    // Counting UTF-8 bytes would give 17.
    QTest::newRow("UTF-8 bytes") << head + "<P>caf\xC3\xA9 cr\xC3\xA8me <ZAP>b</P>\r\n</BODY></HTML>" << 0
                                 << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 2 << 15 << "<ZAP>";
    // The character takes two UTF-16 units but one column: three for "<P>", one for it and one for
    // the space put the tag at 6, not 7.
    QTest::newRow("character beyond 16 bits") << head + "<P>\xF0\x9F\x98\x80 <ZAP>b</P>\r\n</BODY></HTML>" << 0
                                              << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 2 << 6 << "<ZAP>";
    QTest::newRow("a tab is one column") << head + "<P>\t<ZAP>b</P>\r\n</BODY></HTML>" << 0 << "UNKNOWN_ELEMENT"
                                         << ProblemSeverity::Error << 2 << 5 << "<ZAP>";
    QTest::newRow("own DOCTYPE keeps line 1")
        << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n") + kHead.toLatin1()
               + "<ZAP>b\r\n</BODY></HTML>"
        << 0 << "UNKNOWN_ELEMENT" << ProblemSeverity::Error << 3 << 1 << "<ZAP>";
}

void TestCheck::brokenPages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, access);
    QFETCH(QString, key);
    QFETCH(ProblemSeverity, severity);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, selected);
    // Offsets in the result count from the start of this decoded text, so it is also the text the
    // tag is cut from below.
    const QString text = decodeTextFile(bytes).text;
    CheckOptions options;
    options.accessibilityLevel = access;
    const CheckResult r = checkMarkup(text, options);
    // Looked up by exact place, so a right key at a wrong line or column fails too; the message
    // then lists what was found instead.
    const MarkupProblem *p = findProblem(r, key, line, column);
    QVERIFY2(p, qPrintable(describe(r)));
    QCOMPARE(p->severity, severity);
    QVERIFY(!p->message.isEmpty());
    // For a problem with a tag, the start and length must select exactly that tag, from "<" to
    // ">", since this is what a jump to the problem selects.
    QCOMPARE(text.mid(p->tagStart, p->tagLength), selected);
    // Sorted by position, counted by severity.
    for (size_t i = 1; i < r.problems.size(); ++i)
        QVERIFY(r.problems[i - 1].offset <= r.problems[i].offset);
    // Counts again from the list itself, so the totals in the result cannot drift from the
    // problems they sum up.
    const auto count = [&](ProblemSeverity s) {
        return int(std::count_if(r.problems.begin(), r.problems.end(),
                                 [s](const MarkupProblem &q) { return q.severity == s; }));
    };
    QCOMPARE(r.errors, count(ProblemSeverity::Error));
    QCOMPARE(r.warnings, count(ProblemSeverity::Warning));
    QCOMPARE(r.access, count(ProblemSeverity::Access));
    if (access == 0)
        QCOMPARE(r.access, 0);
}

void TestCheck::onlyErrorsAndDoctypes()
{
    const QString page = kHead + QStringLiteral("<CENTER><B>x</CENTER>\r\n<ZAP>y</ZAP>\r\n</BODY></HTML>");
    CheckOptions o;
    const CheckResult all = checkMarkup(page, o);
    QVERIFY(all.warnings > 0);
    // The page has no DOCTYPE, yet that is not reported: the options supply the assumed one.
    QVERIFY(!findProblem(all, QStringLiteral("MISSING_DOCTYPE"), 1, 1));
    QVERIFY(!findProblem(all, QStringLiteral("REMOVED_HTML5"), 2, 1));

    o.showWarnings = false;
    const CheckResult errorsOnly = checkMarkup(page, o);
    QCOMPARE(errorsOnly.warnings, 0);
    // Hiding warnings must filter the list and leave the errors alone, so their number is compared
    // with that of the full run.
    QCOMPARE(errorsOnly.errors, all.errors);
    QVERIFY(findProblem(errorsOnly, QStringLiteral("UNKNOWN_ELEMENT"), 3, 1));

    o.showWarnings = true;
    // CENTER is accepted under the default doctype and reported as removed once HTML5 is assumed.
    o.assumedDoctype = AssumedDoctype::Html5;
    const CheckResult html5 = checkMarkup(page, o);
    QVERIFY2(findProblem(html5, QStringLiteral("REMOVED_HTML5"), 2, 1), qPrintable(describe(html5)));
}

void TestCheck::positionsAreValidForAnyBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(200000, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator gen(19);
    for (char &c : random)
        c = char(gen.bounded(256));
    QByteArray tagSoup;
    // Random order of these pieces gives tags, quotes and comments that open without closing, with
    // mixed line ends between them, which purely random bytes would seldom produce.
    const char *pieces[] = {"<", ">", "</", "<B>", "<P", "\"", "'", "=", "<!--", "-->", "\r\n", "\r", "\n", "\t",
                            "<TABLE>", "<TD>", "&", ";", "<SCRIPT>", "</SCRIPT>", "\xE9", "\0"};
    for (int i = 0; i < 60000; ++i)
        tagSoup += QByteArray(pieces[gen.bounded(int(std::size(pieces)))]);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random bytes") << random;
    QTest::newRow("tag soup") << tagSoup;
    QTest::newRow("one MB of <") << QByteArray(1 << 20, '<');
    QTest::newRow("unterminated comment") << QByteArray("<P>a<!-- never ends\r\n<B>") + QByteArray(50000, 'x');
    QTest::newRow("one long line") << QByteArray("<P><ZAP>x</P>").repeated(5000);
    QTest::newRow("characters beyond 16 bits") << QByteArray("<P>\xF0\x9F\x98\x80<ZAP>\xF0\x9F\x98\x80\r\n").repeated(3000);
    QTest::newRow("unterminated quote") << QByteArray("<P><A HREF=\"x>") + QByteArray(50000, 'y');
}

void TestCheck::positionsAreValidForAnyBytes()
{
    QFETCH(QByteArray, bytes);
    const QString text = decodeTextFile(bytes).text;
    const QString before = text;
    CheckOptions o;
    o.accessibilityLevel = 3;
    const CheckResult r = checkMarkup(text, o);
    // The text is compared with a copy taken before the check, so a check that altered its input
    // would show here.
    QCOMPARE(text, before);
    // Computed here from the text on its own, to judge the reported lines against.
    const std::vector<int> starts = lineStarts(text);
    const int lines = int(starts.size());
    for (const MarkupProblem &p : r.problems) {
        // An offset equal to the size is allowed: it is the end of the text, where a missing end
        // tag may be noticed.
        QVERIFY(p.offset >= 0 && p.offset <= text.size());
        QVERIFY(p.line >= 1 && p.line <= lines);
        QVERIFY(p.column >= 1);
        QVERIFY(p.tagStart >= 0 && p.tagStart + p.tagLength <= text.size());
        // Line and column are turned back into an offset and must give the one reported. This ties
        // both forms together for line ends, tabs and wide characters.
        QCOMPARE(offsetOf(text, starts, p.line, p.column), p.offset);
    }
}

void TestCheck::deepNestingIsCutNotCrashed()
{
    // Tidy's parser recurses once per open element; these would overflow a
    // thread's usual stack.
    for (const char *unit : {"<DIV>", "<Q>", "<TABLE><TR><TD>", "<B><I>"}) {
        // About a million characters in each case: "<DIV>" is five characters long, so it is
        // opened 209715 times.
        const QString page = QString::fromLatin1(unit).repeated((1 << 20) / int(qstrlen(unit)));
        const CheckResult r = checkMarkup(page, CheckOptions());
        const auto cut = std::find_if(r.problems.begin(), r.problems.end(),
                                      [](const MarkupProblem &p) { return p.key == QLatin1String("NESTING_TOO_DEEP"); });
        QVERIFY2(cut != r.problems.end(), unit);
        QCOMPARE(cut->severity, ProblemSeverity::Error);
        // The problem must sit where nestingCutoff() stops the page, so the user is led to the tag
        // at which checking ended.
        QCOMPARE(cut->offset, nestingCutoff(page, kMaxCheckedNesting));
    }
    // Long flat pages with end tags left out are not cut.
    const QString flat = QStringLiteral("<P>para <B>b</B>\r\n<UL><LI>one<LI>two</UL>\r\n<TABLE><TR><TD>a<TD>b</TABLE>\r\n")
                             .repeated(20000);
    // -1 means that the nesting stays within the limit and the whole page can be checked.
    QCOMPARE(nestingCutoff(flat, kMaxCheckedNesting), -1);
    // Elements tidy drops, and anchors (which cannot nest), nest nothing.
    QCOMPARE(nestingCutoff(QStringLiteral("<P><ZAP>x</P>").repeated(20000), kMaxCheckedNesting), -1);
    // A new A ends the one still open, so 20000 of them in a row stay one level deep.
    QCOMPARE(nestingCutoff(QStringLiteral("<A NAME=\"x\">y").repeated(20000), kMaxCheckedNesting), -1);
    // End tags in comments and scripts close nothing.
    // End tags in comments and scripts close nothing: the eleventh open DIV
    // (or the SCRIPT after the tenth) goes beyond a limit of ten.
    QCOMPARE(nestingCutoff(QStringLiteral("<DIV><!-- </DIV> -->").repeated(20), 10), 10 * 20);
    // One unit is 32 characters long. The tenth starts at 9 * 32 = 288 and its DIV is the tenth
    // open element; the SCRIPT five characters later is the eleventh, so the cut is at 293. In the
    // row above the unit is 20 characters and the eleventh DIV starts at 200.
    QCOMPARE(nestingCutoff(QStringLiteral("<DIV><SCRIPT>a='</DIV>'</SCRIPT>").repeated(20), 10), 9 * 32 + 5);
}

void TestCheck::tagExtent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("selected");
    // An offset counts as at the tag when it is on the "<" or directly behind the ">".
    QTest::newRow("at <") << QStringLiteral("ab<IMG SRC=\"a\">cd") << 2 << QStringLiteral("<IMG SRC=\"a\">");
    // The tag covers the offsets 2 to 14, so 15 is the first position after it.
    QTest::newRow("just past >") << QStringLiteral("ab<IMG SRC=\"a\">cd") << 15 << QStringLiteral("<IMG SRC=\"a\">");
    QTest::newRow("quoted >") << QStringLiteral("<A TITLE=\"a>b\">x") << 0 << QStringLiteral("<A TITLE=\"a>b\">");
    // The tag ends at offset 4, so 5 would still belong to it; 6 is inside the text after it and
    // selects nothing.
    QTest::newRow("in text") << QStringLiteral("ab<B>cd") << 6 << QString();
    // Without a closing ">" there is no tag to select, and the length is 0.
    QTest::newRow("unterminated") << QStringLiteral("x<B") << 1 << QString();
    QTest::newRow("end of text") << QStringLiteral("x<B>") << 4 << QStringLiteral("<B>");
}

void TestCheck::tagExtent()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, selected);
    // The leading :: is needed, because the test slot has the same name as the function and would
    // hide it.
    const auto [start, length] = ::tagExtent(text, offset);
    QCOMPARE(text.mid(start, length), selected);
}

void TestCheck::trackerFollowsEdits_data()
{
    // The text "0123<B>89" with one position at the "<" (4); an edit turns
    // the text into `after`, reported as `removed` characters at position
    // replaced by the next `added` characters of `after`.
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("expected");
    QTest::newRow("insert before") << QStringLiteral("0x123<B>89") << 1 << 0 << 1 << 5;
    // Text inserted exactly at the position goes before it: two characters at 4 move it to 6, so
    // it stays on its "<".
    QTest::newRow("insert right at it") << QStringLiteral("0123yy<B>89") << 4 << 0 << 2 << 6;
    QTest::newRow("delete before") << QStringLiteral("03<B>89") << 1 << 2 << 0 << 2;
    QTest::newRow("edit after") << QStringLiteral("0123<B>8xx9") << 8 << 0 << 2 << 4;
    // The characters 2 to 4 go, the "<" among them, so the position falls back to where the
    // removal began.
    QTest::newRow("delete around it") << QStringLiteral("01B>89") << 2 << 3 << 0 << 2;
    // The report claims that the whole text was replaced, though "z" is the one new character. The
    // tracker has to narrow it down by comparing both texts; otherwise the position would be lost
    // at 0.
    QTest::newRow("wide report narrowed") << QStringLiteral("0123<B>8z9") << 0 << 9 << 10 << 4;
    // Position 20 lies beyond the old text of nine characters, so the report must be refused.
    QTest::newRow("report that does not fit") << QStringLiteral("a0123<B>89") << 20 << 5 << 5 << 5;
}

void TestCheck::trackerFollowsEdits()
{
    QFETCH(QString, after);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(int, expected);
    // Placed before the edit, and placed after it (the check still running).
    for (bool placeFirst : {true, false}) {
        ProblemTracker t;
        // The text the positions refer to must be set first; edits are then followed from it.
        t.reset(QStringLiteral("0123<B>89"));
        if (placeFirst)
            t.place({4});
        // 9 is the length of the text set above; a report reaching past it cannot describe an edit
        // of that text.
        const bool fits = position + removed <= 9;
        // The return value says whether the report was taken. A refused one leaves the text as it
        // was, and the one-argument follow() then works the change out from the new text alone.
        QCOMPARE(t.follow(position, removed, QStringView(after).mid(position, added)), fits);
        if (!fits) {
            QCOMPARE(t.text(), QStringLiteral("0123<B>89"));
            t.follow(after);
        }
        if (!placeFirst)
            t.place({4});
        QCOMPARE(t.text(), after);
        QCOMPARE(t.positions().front(), expected);
    }
    ProblemTracker lines;
    lines.reset(QStringLiteral("ab\ncd\r\n\U0001F600x"));
    QCOMPARE(lines.lineOf(9), 3);
    QCOMPARE(lines.columnOf(9), 2);
}

void TestCheck::dialogMarkupChecksClean_data()
{
    QTest::addColumn<QString>("markup");

    // The same fields are changed and used again for the next row. That is fine, as the markup was
    // already composed when the row was added.
    LinkFields link;
    link.url = QStringLiteral("http://www.example.org/a.html");
    link.description = QStringLiteral("A page");
    QTest::newRow("link") << composeAnchor(link);
    link.anchorAttribute = QStringLiteral("NAME");
    link.url = QStringLiteral("top");
    QTest::newRow("link target") << composeAnchor(link);

    ImageFields image;
    image.source = QStringLiteral("a.gif");
    image.alt = QStringLiteral("A picture");
    image.border = QStringLiteral("0");
    image.width = QStringLiteral("20");
    image.height = QStringLiteral("10");
    image.imageAlign = QStringLiteral("LEFT");
    QTest::newRow("image") << composeImage(image);
    image.imageAlign = QStringLiteral("CENTER");
    image.ismap = true;
    QTest::newRow("image centred") << composeImage(image);

    TableFields table;
    table.caption = QStringLiteral("Prices");
    table.captionAlign = QStringLiteral("TOP");
    table.border = QStringLiteral("1");
    table.columns = 2;
    table.rows = 2;
    table.columnHeadings = true;
    table.rowHeadings = true;
    // One row and one column more than the table's size of 2 by 2, because the first of each holds
    // the headings; the corner where they meet is empty.
    table.cells = {{QString(), QStringLiteral("A"), QStringLiteral("B")},
                   {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("y")},
                   {QStringLiteral("2"), QString(), QStringLiteral("z")}};
    QTest::newRow("table") << composeTable(table);
    QTest::newRow("table row") << QStringLiteral("<TABLE>\r\n<TR>\r\n  <TD>a</TD>\r\n</TR>\r\n</TABLE>\r\n");

    // All three kinds get the same fields, the picture included, and the list type decides what is
    // made of them.
    for (const char *type : {"ordered", "unordered", "image"}) {
        ListFields list;
        list.listType = QString::fromLatin1(type);
        list.contents = QStringLiteral("one\r\ntwo");
        list.bulletImagePath = QStringLiteral("/tmp/dot.gif");
        list.bulletImageTitle = QStringLiteral("dot.gif");
        QTest::newRow(qPrintable(QStringLiteral("list %1").arg(list.listType))) << composeList(list);
    }

    FormFields form;
    form.action = QStringLiteral("http://www.example.org/cgi-bin/f");
    form.method = QStringLiteral("POST");
    form.mimeType = QStringLiteral("application/x-www-form-urlencoded");
    const QString formMarkup = composeFormDefinition(form);
    // A field belongs within a form, so each one is put directly before the end tag of an
    // otherwise empty form.
    const int inside = int(formMarkup.indexOf(QStringLiteral("</FORM>")));
    for (const char *type : {"TEXT", "TEXTAREA", "PASSWORD", "SUBMIT", "RESET", "RADIO", "CHECKBOX", "HIDDEN",
                             "IMAGE", "SELECT", "FILE"}) {
        // The fields are filled in for every type alike, including those a type has no use for, so
        // surplus values must not spoil the markup.
        FormFieldFields field;
        field.type = QString::fromLatin1(type);
        field.name = QStringLiteral("f");
        field.value = QStringLiteral("v");
        field.size = QStringLiteral("10");
        field.source = QStringLiteral("b.gif");
        field.rows = QStringLiteral("3");
        field.cols = QStringLiteral("20");
        field.text = QStringLiteral("hello");
        field.entries = {{QStringLiteral("1"), QStringLiteral("One")}, {QStringLiteral("2"), QStringLiteral("Two")}};
        QTest::newRow(qPrintable(QStringLiteral("form %1").arg(field.type)))
            << formMarkup.left(inside) + composeFormField(field) + formMarkup.mid(inside);
    }

    JavaFields applet;
    applet.name = QStringLiteral("clock");
    applet.code = QStringLiteral("Clock.class");
    applet.alternative = QStringLiteral("A clock");
    applet.width = QStringLiteral("100");
    applet.height = QStringLiteral("50");
    applet.params = {{QStringLiteral("speed"), QStringLiteral("2")}};
    QTest::newRow("applet") << composeApplet(applet);

    ActiveXFields object;
    object.control = {QStringLiteral("{11111111-2222-3333-4444-555555555555}"), QStringLiteral("Calendar")};
    object.name = QStringLiteral("cal");
    object.width = QStringLiteral("100");
    object.height = QStringLiteral("50");
    object.params = {{QStringLiteral("Day"), QStringLiteral("1")}};
    QTest::newRow("activex") << composeObject(object);

    ScriptFields script;
    script.script = QStringLiteral("document.write(\"<B>hi</B>\");");
    QTest::newRow("script") << composeScript(script);
    QTest::newRow("marquee") << composeMarquee(QStringLiteral("News"));
    for (MediaCommand m : {MediaCommand::Audio, MediaCommand::Video, MediaCommand::Shockwave,
                           MediaCommand::EmbedObject, MediaCommand::BackgroundSound})
        QTest::newRow(qPrintable(QStringLiteral("media %1").arg(int(m))))
            << composeMediaMarkup(m, QStringLiteral("Private/a.wav"), true);
    QTest::newRow("text colour") << composeTextColor(0x0000FF, QStringLiteral("red"));
    // The lookups below are dereferenced without a test, so each number in these loops must have
    // its pair of tags. The ranges are the headings 1 to 6 and the indexes 0 to 14.
    for (int level = 1; level <= 6; ++level)
        QTest::newRow(qPrintable(QStringLiteral("heading %1").arg(level)))
            << wrapInTags(*headingTags(level), QStringLiteral("Title"));
    for (int i = 0; i < 15; ++i) {
        QTest::newRow(qPrintable(QStringLiteral("text format %1").arg(i)))
            << wrapInTags(*textFormatTags(i), QStringLiteral("text"));
        QTest::newRow(qPrintable(QStringLiteral("font size %1").arg(i)))
            << wrapInTags(*fontSizeTags(i), QStringLiteral("text"));
    }
    for (int button : {5, 6, 7, 13, 14, 15, 17, 18, 19, 25})
        QTest::newRow(qPrintable(QStringLiteral("format button %1").arg(button)))
            << *composeFormatButton(button, QStringLiteral("text"));
    QTest::newRow("horizontal line") << QStringLiteral("<HR>\r\n");
    QTest::newRow("comment") << composeComment(QStringLiteral("old text\r\n"));
    // The name comes without its "&" and ";", so both are added here.
    QTest::newRow("special character") << QLatin1Char('&') + entityName(233) + QLatin1Char(';');
}

void TestCheck::dialogMarkupChecksClean()
{
    QFETCH(QString, markup);
    const CheckResult r = checkMarkup(intoNewPage(markup), CheckOptions());
    // Errors alone count as a failure. Warnings are let through, and the message lists what was
    // found.
    QVERIFY2(r.errors == 0, qPrintable(describe(r)));
}

void TestCheck::checkPageFillsThePanel()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    // The panel exists and has its dock place from the start, but stays hidden until a check is
    // asked for.
    QCOMPARE(mdi->dockWidgetArea(panel), Qt::BottomDockWidgetArea);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Markup Problems"));

    const QString page = kHead + QStringLiteral("<P>one <ZAP>two</P>\r\n<B><P>x</P></B>\r\n</BODY></HTML>");
    frmSite *s = activePageWith(page, 0);
    mdi->mnuSetCheckPage->trigger();
    // The check works in the background. Reading rows or header before it has finished would show
    // an earlier state.
    QTRY_VERIFY(!panel->checking());
    QVERIFY(panel->isVisible());
    // A check must leave the page as it was.
    QCOMPARE(s->Text1->text(), page);
    QVERIFY(panel->rowCount() >= 2);
    QVERIFY2(panel->header->text().startsWith(QStringLiteral("Page 1: 1 error, ")), qPrintable(panel->header->text()));
    QAbstractItemModel *model = panel->list->model();
    QCOMPARE(model->rowCount(), panel->rowCount());
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Severity"));
    int previous = 0;
    bool sawError = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The model's columns are severity, line, column and message. Lines may repeat from row to
        // row but must not go back.
        const int line = model->index(row, 1).data().toInt();
        QVERIFY(line >= previous);
        previous = line;
        if (model->index(row, 0).data().toString() == QLatin1String("error")) {
            sawError = true;
            QCOMPARE(line, 2);
            QCOMPARE(model->index(row, 2).data().toInt(), 8);
            QCOMPARE(model->index(row, 3).data().toString(), QStringLiteral("<zap> is not recognized!"));
        }
    }
    // Without this the test would pass if the loop met no error row at all.
    QVERIFY(sawError);

    activePageWith(kHead + QStringLiteral("<P>fine</P>\r\n</BODY>\r\n</HTML>\r\n"), 0);
    mdi->mnuSetCheckPage->trigger();
    QTRY_VERIFY(!panel->checking());
    QCOMPARE(panel->header->text(), QStringLiteral("Page 1: No problems found"));
    QCOMPARE(panel->rowCount(), 0);

    // The site window's end empties the panel.
    env.dialogs().pushMessage(MsgResult::No);
    s->parentWidget()->close();
    // Polled, since the window may end only when later events are handled.
    QTRY_COMPARE(panel->header->text(), QStringLiteral("No page checked"));
}

void TestCheck::aNewCheckReplacesOneStillRunning()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    // Set up before the first check, so that a signal from the check being replaced would be
    // counted too.
    QSignalSpy finished(panel, &frmProblems::checkFinished);
    // A big page with many problems, then at once a small clean one.
    activePageWith(kHead + QStringLiteral("<P><ZAP>x</P>\r\n").repeated(40000), 0);
    mdi->checkPage();
    // No event loop runs between the two calls, so the first check cannot deliver its result
    // before the second one starts.
    activePageWith(kHead + QStringLiteral("<P>fine</P>\r\n</BODY>\r\n</HTML>\r\n"), 0);
    mdi->checkPage();
    QTRY_VERIFY(!panel->checking());
    // Two checks were started and one signal came: the replaced check must not announce itself.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(panel->header->text(), QStringLiteral("Page 1: No problems found"));
    // The first check's late result changes nothing.
    QTRY_VERIFY(panel->findChildren<QThread *>().isEmpty());
    QCOMPARE(panel->rowCount(), 0);

    // The main window closed while a check runs (at the end of the test)
    // waits for it, then ends cleanly.
    activePageWith(kHead + QStringLiteral("<P><ZAP>x</P>\r\n").repeated(40000), 0);
    mdi->checkPage();
    QVERIFY(panel->checking());
}

void TestCheck::jumpLandsOnTheTag()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    frmSite *first = activePageWith(QStringLiteral("other site"), 0);
    // The first site is checked too, so that the panel has already belonged to a window other than
    // the one jumped to later.
    mdi->checkPage();
    QTRY_VERIFY(!panel->checking());
    mdi->newSite();
    // Page 2 of the second site, with a character beyond 16 bits on the line.
    frmSite *s = program().activeSite;
    QVERIFY(s != first);
    const QString page = kHead + QStringLiteral("<P>caf\u00E9\r\n<P>\U0001F600 a <ZAP CLASS=\"x\">b</P>\r\n</BODY></HTML>");
    addTestPage(s, 2, page);
    // Page 2 is the tab with index 1.
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(s->currentPage, 2);
    mdi->checkPage();
    QTRY_VERIFY(!panel->checking());
    int row = -1;
    for (int i = 0; i < panel->rowCount(); ++i)
        if (panel->problem(i).key == QLatin1String("UNKNOWN_ELEMENT"))
            row = i;
    QVERIFY(row >= 0);
    QCOMPARE(panel->lineOf(row), 3);
    QCOMPARE(panel->columnOf(row), 8);
    // Counted in UTF-16 units, in which the wide character is two. positionOf() must use the same
    // count, since the text box selects by it.
    const int at = int(page.indexOf(QStringLiteral("<ZAP")));
    QCOMPARE(panel->positionOf(row), at);

    // From another tab of the other site window: the jump brings both back.
    s->Tab1->setCurrentIndex(0);
    // Makes the other site's window active, so the jump has to change the window as well as the
    // tab.
    mdi->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    QTRY_COMPARE(program().activeSite.data(), first);
    // Through the list itself: the row made current, then Return.
    panel->list->setCurrentIndex(panel->list->model()->index(row, 0));
    // The key goes to the list, so the link between the list and the jump is tested along with the
    // jump itself.
    QTest::keyClick(panel->list, Qt::Key_Return);
    QTRY_COMPARE(program().activeSite.data(), s);
    QCOMPARE(mdi->mdiArea()->activeSubWindow()->widget(), s);
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(s->Text1->text(), page);
    QCOMPARE(s->Text1->selStart(), at);
    QCOMPARE(s->Text1->selText(), QStringLiteral("<ZAP CLASS=\"x\">"));

    // The end of the site window checked before keeps these rows.
    const int rows = panel->rowCount();
    const QPointer<frmSite> gone = first;
    env.dialogs().pushMessage(MsgResult::No);
    first->parentWidget()->close();
    // The pointer turns null when the window is really destroyed. Counting the rows before that
    // would not test what its end does to them.
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(panel->rowCount(), rows);
    QVERIFY(panel->header->text().startsWith(QStringLiteral("Page 2: 1 error")));
}

void TestCheck::rowsFollowEditsOrSayTheyCannot()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    const QString page = kHead + QStringLiteral("<P>a\r\n<P>b <ZAP>c</P>\r\n</BODY></HTML>");
    frmSite *s = activePageWith(page, 0);
    RichTextBox *view = s->Text1;
    mdi->checkPage();
    // A line typed above it before the result is in: the result comes back
    // to this thread only after this.
    view->setSelStart(int(kHead.size()));
    view->setSelText(QStringLiteral("new line\r\n"));
    QTRY_VERIFY(!panel->checking());
    int row = -1;
    for (int i = 0; i < panel->rowCount(); ++i)
        if (panel->problem(i).key == QLatin1String("UNKNOWN_ELEMENT"))
            row = i;
    QVERIFY(row >= 0);
    QCOMPARE(panel->lineOf(row), 4);

    // Another new line above it, and text removed from its own line.
    view->setSelStart(int(kHead.size()));
    view->setSelText(QStringLiteral("and one more\r\n"));
    view->setSelStart(int(view->text().indexOf(QStringLiteral("<P>b "))));
    view->setSelLength(3);
    view->setSelText(QString());
    QCOMPARE(panel->lineOf(row), 5);
    QCOMPARE(panel->columnOf(row), 3);
    // A tab switch and back does not move it.
    addTestPage(s, 2, QStringLiteral("<P>page two"));
    // Switching tabs puts other text into the same text box, which must not be taken for an edit
    // of the checked page.
    s->Tab1->setCurrentIndex(1);
    s->Tab1->setCurrentIndex(0);
    QVERIFY(panel->jumpTo(row));
    QCOMPARE(view->selText(), QStringLiteral("<ZAP>"));
    QCOMPARE(view->selStart(), int(view->text().indexOf(QStringLiteral("<ZAP>"))));

    // A change the rows did not see: they are dropped, with a note.
    s->Tab1->setCurrentIndex(1);
    // Changes the stored text while page 2 is shown, so no edit is reported by the text box. The
    // jump has to compare the page with the text it followed, and refuse.
    s->site.page(1).pageText.prepend(QStringLiteral("x"));
    QVERIFY(!panel->jumpTo(row));
    QCOMPARE(panel->rowCount(), 0);
    QCOMPARE(panel->header->text(), QStringLiteral("Page 1: page changed since the check"));
}

void TestCheck::optionsAreStored()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Nothing has been stored yet, so these are the values used when the settings are missing.
    const CheckOptions defaults = readCheckOptions();
    QCOMPARE(defaults.accessibilityLevel, 0);
    QVERIFY(defaults.showWarnings);
    QCOMPARE(defaults.assumedDoctype, AssumedDoctype::Html401Transitional);

    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmOptions *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->cmbCheckAccessibility->currentText(), QStringLiteral("Off"));
        QVERIFY(dlg->chkCheckWarnings->isChecked());
        QCOMPARE(dlg->cmbCheckDoctype->currentText(), QStringLiteral("HTML 4.01 Transitional"));
        dlg->cmbCheckAccessibility->setCurrentIndex(2);
        // The click is aimed at the box on the left edge. The middle of the widget could lie
        // beyond its label, where a click does nothing.
        QTest::mouseClick(dlg->chkCheckWarnings, Qt::LeftButton, {}, QPoint(6, dlg->chkCheckWarnings->height() / 2));
        dlg->cmbCheckDoctype->setCurrentIndex(1);
        dlg->cmdOK->click();
    });
    mdi->mnuSetOptions->trigger();
    const QString o = QStringLiteral("Options");
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Check Accessibility Level")), QStringLiteral("2"));
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Check Shows Warnings")), QStringLiteral("False"));
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Check Assumed Doctype")), QStringLiteral("HTML5"));
    // The other keys are written as before.
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Experience Level")), QStringLiteral("Expert"));
    // Read back through the same function the check uses, so the dialog's texts and the reader's
    // must match.
    const CheckOptions stored = readCheckOptions();
    QCOMPARE(stored.accessibilityLevel, 2);
    QVERIFY(!stored.showWarnings);
    QCOMPARE(stored.assumedDoctype, AssumedDoctype::Html5);

    // The dialog opens a second time to show that it loads the stored values, not just its first
    // state, and is left without saving.
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmOptions *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->cmbCheckAccessibility->currentText(), QStringLiteral("Level 2"));
        QVERIFY(!dlg->chkCheckWarnings->isChecked());
        QCOMPARE(dlg->cmbCheckDoctype->currentText(), QStringLiteral("HTML5"));
        dlg->reject();
    });
    mdi->mnuSetOptions->trigger();

    // Unknown stored values read as the defaults.
    SettingsStore::saveSetting(o, QStringLiteral("Check Accessibility Level"), QStringLiteral("9"));
    SettingsStore::saveSetting(o, QStringLiteral("Check Assumed Doctype"), QStringLiteral("XHTML"));
    QCOMPARE(readCheckOptions().accessibilityLevel, 0);
    QCOMPARE(readCheckOptions().assumedDoctype, AssumedDoctype::Html401Transitional);
}

void TestCheck::commandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is closed when the helper returns, so its bytes are on disk before the program is
    // started.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray head = kHead.toLatin1();
    write("clean.html", head + "<P>fine</P>\r\n</BODY>\r\n</HTML>\r\n");
    write("warn.html", head + "<P>a <B>b\r\n</BODY></HTML>");
    write("bad.html", head + "<P>caf\xE9 <ZAP>b</P>\r\n</BODY></HTML>");

    // Gives the program's exit code, -1 if it did not start or end within a minute, and -2 if it
    // crashed; neither can be mistaken for an expected code.
    const auto run = [&](const QStringList &args, QByteArray *out, QByteArray *err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display of any kind.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Points the settings at the temporary folder, so what the user has stored on this machine
        // cannot change the outcome.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(PAGEWHIRL_BINARY), QStringList {QStringLiteral("--check")} + args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    };
    QByteArray out, err;
    QCOMPARE(run({QStringLiteral("clean.html")}, &out, &err), 0);
    // A page without problems prints nothing at all.
    QCOMPARE(out, QByteArray());
    // Warnings are printed but leave the exit code at 0.
    QCOMPARE(run({QStringLiteral("warn.html"), QStringLiteral("clean.html")}, &out, &err), 0);
    QVERIFY2(out.contains("warn.html:2:6: warning: missing </b> before </body>\n"), out.constData());
    for (const QByteArray &line : out.trimmed().split('\n'))
        QVERIFY2(QRegularExpression(QStringLiteral("^warn\\.html:\\d+:\\d+: warning: .+$")).match(QString::fromUtf8(line)).hasMatch(),
                 line.constData());
    // One page with an error is enough for exit code 1, whatever the others hold. "<P>café " is
    // eight characters, so the tag is at column 9, with the é read from its single byte.
    QCOMPARE(run({QStringLiteral("clean.html"), QStringLiteral("bad.html")}, &out, &err), 1);
    QVERIFY2(out.contains("bad.html:2:9: error: <zap> is not recognized!\n"), out.constData());
    // A file that cannot be read counts as a failure and is named on the error output, apart from
    // the problem lines.
    QCOMPARE(run({QStringLiteral("missing.html")}, &out, &err), 1);
    QVERIFY2(err.contains("missing.html"), err.constData());
    // Without files there is nothing to check: code 2 and a hint on the use of the option.
    QCOMPARE(run({}, &out, &err), 2);
    QVERIFY(err.contains("--check"));

    // The options stored for the panel apply here too.
    QDir().mkpath(dir.filePath(QStringLiteral("config/Pagewhirl")));
    write("config/Pagewhirl/Pagewhirl.ini", "[Options]\nCheck%20Shows%20Warnings=False\n");
    QCOMPARE(run({QStringLiteral("warn.html"), QStringLiteral("bad.html")}, &out, &err), 1);
    // Compared as a whole, so warnings from either page would show.
    QCOMPARE(out, QByteArray("bad.html:2:9: error: <zap> is not recognized!\n"));
}

void TestCheck::linkTargets_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("problems");   // "LINE:COLUMN message" joined by "|", or empty

    // The page is /site/sub/page.htm; the lookup below holds these files.
    QTest::newRow("relative, there") << "<A HREF=\"about.htm\">" << "";
    // The column is that of the value, not of the tag: <A HREF=" is nine characters, so the name
    // starts at 10.
    QTest::newRow("relative, missing") << "<A HREF=\"gone.htm\">" << "1:10 \"gone.htm\" not found";
    // From /site/sub the first leads to /site/top.gif, which exists, and the second to /top.gif,
    // which does not.
    QTest::newRow("parent folder") << "<IMG SRC=\"../top.gif\"><IMG SRC='../../top.gif'>"
                                   << "1:33 \"../../top.gif\" not found";
    QTest::newRow("absolute path") << "<A HREF=/site/top.gif><A HREF=/elsewhere.gif>"
                                   << "1:31 \"/elsewhere.gif\" not found";
    QTest::newRow("file URL") << "<A HREF=\"file:///site/top.gif\"><A HREF=\"file:///x.gif\">"
                              << "1:41 \"file:///x.gif\" not found";
    QTest::newRow("letter case counts") << "<A HREF=\"About.htm\">" << "1:10 \"About.htm\" not found";
    // Both spellings must find "my file.htm": the encoded one is decoded, the plain one taken as
    // it is.
    QTest::newRow("percent-encoding") << "<A HREF=\"my%20file.htm\"><A HREF=\"my file.htm\">" << "";
    // What follows "?" or "#" is not part of the file name, so both links lead to about.htm. The
    // fragment "team" must also exist there.
    QTest::newRow("query string and fragment") << "<FORM ACTION=\"about.htm?q=1&amp;r=2\"><A HREF=\"about.htm?x#team\">"
                                               << "";
    QTest::newRow("anchor by name and id") << "<A HREF=\"about.htm#team\"><A HREF=\"about.htm#boss\">" << "";
    QTest::newRow("missing anchor") << "<A HREF=\"about.htm#nobody\">"
                                    << "1:10 \"about.htm#nobody\": no anchor \"nobody\" there";
    // The page links to itself by name. The lookup has no text for page.htm, so its anchors have
    // to come from the markup being checked.
    QTest::newRow("own anchors") << "<A NAME=here><A HREF=\"page.htm#here\"><A HREF=page.htm#away>"
                                 << "1:46 \"page.htm#away\": no anchor \"away\" there";
    // None of these names a file to look up, so no problem may be made of them.
    QTest::newRow("other schemes and fragments alone are left")
        << "<A HREF=\"http://x/y\"><A HREF=\"https://x\"><A HREF=\"mailto:a@b\"><A HREF=\"javascript:go()\">"
           "<A HREF=\"#top\"><A HREF=\"//host/p\"><A HREF=\"\">"
        << "";
    QTest::newRow("every link attribute")
        << "<BODY BACKGROUND=bg.gif>\n<SCRIPT SRC=s.js></SCRIPT><OBJECT DATA=d.swf><FORM ACTION=go.cgi>"
        << "1:18 \"bg.gif\" not found|2:13 \"s.js\" not found|2:40 \"d.swf\" not found|2:59 \"go.cgi\" not found";
    // The first class is sought in the "java" folder, where it exists. The second applet has no
    // codebase, so its class is sought beside the page and is missing.
    QTest::newRow("applet code in its codebase") << "<APPLET CODEBASE=\"java\" CODE=\"Clock.class\"><APPLET CODE=Clock>"
                                                 << "1:57 \"Clock\" not found";
    QTest::newRow("comments and scripts are skipped")
        << "<!-- <A HREF=gone.htm> -->\n<SCRIPT>x='<IMG SRC=gone.gif>'</SCRIPT>" << "";
    QTest::newRow("line and column on a later line") << "<P>\r\n  <IMG SRC=\"none.png\">" << "2:13 \"none.png\" not found";
}

void TestCheck::linkTargets()
{
    QFETCH(QString, markup);
    QFETCH(QString, problems);
    // Stands in for the disk, folders included, so the result does not depend on real files and
    // letter case counts everywhere.
    const QSet<QString> files = {"/site", "/site/top.gif", "/site/sub/about.htm", "/site/sub/my file.htm",
                                 "/site/sub/page.htm", "/site/sub/java", "/site/sub/java/Clock.class"};
    LinkLookup lookup;
    int reads = 0;
    lookup.exists = [&](const QString &path) { return files.contains(path); };
    // An empty result means a page whose text cannot be had; about.htm is the one target with text
    // here.
    lookup.pageText = [&](const QString &path) -> std::optional<QString> {
        ++reads;
        if (path == "/site/sub/about.htm")
            return QString("<H1 ID=\"boss\"><A NAME=team></A>");
        return std::nullopt;
    };
    LinkChecker checker(lookup);
    QStringList seen;
    // Takes the markup, the folder that relative links start from, and the page's own path, by
    // which links to itself are recognised.
    for (const MarkupProblem &p : checker.check(markup, "/site/sub", "/site/sub/page.htm")) {
        QCOMPARE(p.severity, ProblemSeverity::Link);
        seen << QString("%1:%2 %3").arg(p.line).arg(p.column).arg(p.message);
    }
    QCOMPARE(seen.join('|'), problems);
    // A target page is read once however often it is named.
    QVERIFY(reads <= 1);
}

void TestCheck::linksOnTheCommandLine()
{
    QTemporaryDir dir;
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray head = kHead.toLatin1();
    write("a.html", head + "<P><A HREF=\"b.html#end\">b</A> <A HREF=\"c.html\">c</A></P>\r\n</BODY>\r\n</HTML>\r\n");
    write("b.html", head + "<P><A NAME=\"end\">end</A></P>\r\n</BODY>\r\n</HTML>\r\n");
    // Works like the helper in commandLine(), but leaves the error output aside.
    const auto run = [&](const QStringList &args, QByteArray *out) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(PAGEWHIRL_BINARY), QStringList {QStringLiteral("--check")} + args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    };
    const int line = kHead.count('\n') + 1;
    const QByteArray missing = "a.html:" + QByteArray::number(line) + ":40: link: \"c.html\" not found\n";
    QByteArray out;
    // A missing link is printed but does not fail the run. The option in the next call changes the
    // exit code and leaves the output the same.
    QCOMPARE(run({"a.html", "b.html"}, &out), 0);
    QCOMPARE(out, missing);
    QCOMPARE(run({"--links-are-errors", "a.html", "b.html"}, &out), 1);
    QCOMPARE(out, missing);
    // b.html has no missing links, so the option alone must not cause a failure.
    QCOMPARE(run({"--links-are-errors", "b.html"}, &out), 0);
    // Off in the stored options: no link lines at all.
    QDir().mkpath(dir.filePath(QStringLiteral("config/Pagewhirl")));
    write("config/Pagewhirl/Pagewhirl.ini", "[Options]\nCheck%20Links=False\n");
    QCOMPARE(run({"--links-are-errors", "a.html"}, &out), 0);
    QCOMPARE(out, QByteArray());
}

void TestCheck::checkSiteChecksEveryPagesMarkupAndLinks()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    const QString folder = env.path("HTML/Links");
    env.writeFile("HTML/Links/there.gif", "GIF89a");
    // Links in the pages are resolved from the site's folder, so it is set to the one that holds
    // there.gif.
    s->site.siteDir = folder;
    // Valid in itself, with a DOCTYPE, language and title, so the rows that appear come from what
    // is put in place of %1.
    const QString clean = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"en\"><head><title>t</title></head>\r\n<body>%1</body></html>");
    s->Text1->setText(clean.arg("<img src=\"there.gif\" alt=\"\"><img src=\"gone.gif\" alt=\"\">"));
    addTestPage(s, 2, clean.arg("<p>\r\n<a href=\"nowhere.htm\">x</a>"));
    addTestPage(s, 3, clean.arg("<p>fine</p>"));
    addTestPage(s, 4, clean.arg("\r\n<p><b>unclosed</p>"));
    QCOMPARE(mdi->mnuSet->actions().indexOf(mdi->mnuSetCheckSite), mdi->mnuSet->actions().indexOf(mdi->mnuSetCheckPage) + 1);
    // Unlike Check Page, the site check is done when trigger() returns; the rows are read right
    // after it without waiting.
    mdi->mnuSetCheckSite->trigger();
    frmProblems *panel = mdi->problemsPanel();
    QVERIFY(panel->isVisible());
    const QAbstractItemModel *model = panel->list->model();
    QStringList rows;
    // The first and last columns, severity and message. For a site check the message starts with
    // the page it belongs to.
    for (int row = 0; row < panel->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + QLatin1Char(' ') + model->index(row, 3).data().toString();
    const QString all = rows.join(QLatin1Char('\n'));
    QVERIFY2(rows.size() == 3, qPrintable(all));
    QCOMPARE(rows[0], QString("link Page 1: \"gone.gif\" not found"));
    QCOMPARE(rows[1], QString("link Page 2: \"nowhere.htm\" not found"));
    QCOMPARE(rows[2], QString("warning Page 4: missing </b> before </p>"));
    // Four pages were checked, but page 3 has no problems; the header counts the three pages that
    // have some.
    QCOMPARE(panel->header->text(), QString("Site: 0 errors, 1 warning, 0 access findings, 2 missing links in 3 pages"));
    QCOMPARE(QPoint(panel->lineOf(1), panel->columnOf(1)), QPoint(4, 10));
    // A row of a page not shown jumps to it: a link, then a markup row.
    QVERIFY(panel->jumpTo(1));
    QCOMPARE(s->currentPage, 2);
    // A link row leads to the link's value, whereas the markup row below selects the whole tag.
    QCOMPARE(s->Text1->selStart(), int(s->Text1->text().indexOf("nowhere.htm")));
    QVERIFY(panel->jumpTo(2));
    QCOMPARE(s->currentPage, 4);
    QCOMPARE(s->Text1->selText(), QString("<b>"));
    // A clean site says so.
    // (The jump left page 4 shown.)
    s->Text1->setText(clean.arg("<p>four</p>"));
    // Page 3 was already clean, so pages 1 and 2 are the ones left to replace.
    for (int page : {1, 2})
        addTestPage(s, page, clean.arg("<p>one or two</p>"));
    mdi->mnuSetCheckSite->trigger();
    QCOMPARE(panel->rowCount(), 0);
    QCOMPARE(panel->header->text(), QString("Site: No problems found in 4 pages"));
    // Check Page adds the links of the shown page to tidy's rows.
    s->Text1->setText("<P>\r\n<A HREF=\"nowhere.htm\">x</A>");
    mdi->mnuSetCheckPage->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->checking(), 30000);
    bool linkRow = false;
    // For a single page the message has no page in front of it.
    for (int row = 0; row < panel->rowCount(); ++row)
        linkRow = linkRow || panel->problem(row).message == QString("\"nowhere.htm\" not found");
    QVERIFY(linkRow);
    QVERIFY2(panel->header->text().endsWith(", 1 missing link"), qPrintable(panel->header->text()));
}

void TestCheck::rowsFollowAClosedPage()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    frmSite *s = activePageWith(kHead + QStringLiteral("<P>one</P></BODY></HTML>"), 0);
    addTestPage(s, 2, kHead + QStringLiteral("<P>two</P></BODY></HTML>"));
    const QString three = kHead + QStringLiteral("<P>three <ZAP>x</ZAP></P></BODY></HTML>");
    addTestPage(s, 3, three);
    // The third tab is page 3, which holds the unknown tag.
    s->Tab1->setCurrentIndex(2);
    mdi->checkPage();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->checking(), 30000);
    int row = -1;
    for (int i = 0; i < panel->rowCount(); ++i)
        if (panel->problem(i).key == QLatin1String("UNKNOWN_ELEMENT"))
            row = i;
    QVERIFY(row >= 0);

    // A page before the checked one closes: the checked page is now the
    // second, and its rows still jump into it.
    env.dialogs().pushMessage(MsgResult::No);
    // The pages after the closed one take the next lower numbers, so the panel has to renumber the
    // page its rows belong to.
    QVERIFY(s->closePage(1));
    // Shows the other page first, so that the jump must switch pages and not merely select.
    s->Tab1->setCurrentIndex(0);
    QVERIFY(panel->jumpTo(row));
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(s->Text1->selText(), QStringLiteral("<ZAP>"));

    // The checked page itself closes: its rows go.
    env.dialogs().pushMessage(MsgResult::No);
    QVERIFY(s->closePage(2));
    QCOMPARE(panel->rowCount(), 0);

    // Site rows: those of the closed page go, the later page's move down.
    addTestPage(s, 2, three);
    addTestPage(s, 3, three);
    mdi->mnuSetCheckSite->trigger();
    const auto rowPages = [panel] {
        QList<int> pages;
        for (int i = 0; i < panel->rowCount(); ++i)
            pages << panel->pageOf(i);
        return pages;
    };
    const QList<int> before = rowPages();
    QVERIFY(before.count(2) > 0);
    QCOMPARE(before.count(3), before.count(2));
    env.dialogs().pushMessage(MsgResult::No);
    QVERIFY(s->closePage(2));
    // Page 1 keeps its rows, page 2 now has those of the former page 3, and none may be left under
    // the old number.
    QCOMPARE(rowPages().count(1), before.count(1));
    QCOMPARE(rowPages().count(2), before.count(3));
    QCOMPARE(rowPages().count(3), 0);
    int last = -1;
    for (int i = 0; i < panel->rowCount(); ++i)
        if (panel->pageOf(i) == 2 && panel->problem(i).key == QLatin1String("UNKNOWN_ELEMENT"))
            last = i;
    QVERIFY(last >= 0);
    // The jump has to lead from page 1 to the renumbered page, which shows that the rows moved
    // along with their page.
    s->Tab1->setCurrentIndex(0);
    QVERIFY(panel->jumpTo(last));
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(s->Text1->selText(), QStringLiteral("<ZAP>"));
}

void TestCheck::problemsByKeyboard()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmProblems *panel = mdi->problemsPanel();
    const QString page = kHead + QStringLiteral("<P>a <ZAP>x</ZAP>\r\n<P>b <ZOP>y</ZOP>\r\n<P>c <ZIP>z</ZIP>\r\n</BODY></HTML>");
    frmSite *s = activePageWith(page, 0);
    mdi->activateWindow();
    // Keys reach a widget only when it has the focus, so the test waits for the window to become
    // active.
    QTRY_VERIFY(s->Text1->hasFocus());
    mdi->mnuSetCheckPage->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->checking(), 30000);
    // The panel takes the keyboard: Down and Return go to the second row.
    QTRY_VERIFY(panel->list->hasFocus());
    QCOMPARE(panel->list->currentIndex().row(), 0);
    QList<int> tags;   // the rows of the three unknown tags, in page order
    for (int i = 0; i < panel->rowCount(); ++i)
        if (panel->problem(i).key == QLatin1String("UNKNOWN_ELEMENT"))
            tags << i;
    QCOMPARE(tags.size(), 3);
    const int rows = panel->rowCount();
    QTest::keyClick(panel->list, Qt::Key_Down);
    QTest::keyClick(panel->list, Qt::Key_Return);
    // Down moves from row 0 to row 1 and Return jumps to it.
    QCOMPARE(s->Text1->selStart(), panel->positionOf(1));
    // The Return must not reach the text box, where it would add a line.
    QCOMPARE(s->Text1->text(), page);

    // F8 and Shift+F8 from the code view, with the panel closed, wrapping.
    panel->hide();
    // The caret is put directly before the first unknown tag. F8 has to take a problem at the
    // caret itself, not just one after it.
    s->Text1->setSelStart(int(page.indexOf(QStringLiteral("<ZAP>"))));
    s->Text1->setFocus();
    QTRY_VERIFY(s->Text1->hasFocus());
    QTest::keyClick(s->Text1, Qt::Key_F8);
    QCOMPARE(s->Text1->selText(), QStringLiteral("<ZAP>"));
    QCOMPARE(panel->list->currentIndex().row(), tags[0]);
    // Each further F8 is the next row, rows at one tag in turn.
    const int zop = tags[1];
    // One tag may have several rows. Going on by caret position alone would skip them or stick at
    // the first, so the walk is checked row by row.
    for (int row = tags[0] + 1; row <= zop; ++row) {
        QTest::keyClick(s->Text1, Qt::Key_F8);
        QCOMPARE(panel->list->currentIndex().row(), row);
        QCOMPARE(s->Text1->selStart(), panel->positionOf(row));
    }
    QCOMPARE(s->Text1->selText(), QStringLiteral("<ZOP>"));
    QCOMPARE(mdi->statusBar()->currentMessage(),
             QStringLiteral("Problem %1 of %2, line 3, column 6: %3").arg(zop + 1).arg(rows).arg(panel->problem(zop).message));
    QCOMPARE(panel->list->currentIndex().row(), zop);
    // With the caret at the end no problem follows, so F8 starts over at the first row; Shift+F8
    // from there goes round to the last.
    s->Text1->setSelStart(s->Text1->textLength());
    QTest::keyClick(s->Text1, Qt::Key_F8);
    QCOMPARE(s->Text1->selStart(), panel->positionOf(0));
    QVERIFY(mdi->statusBar()->currentMessage().startsWith(QStringLiteral("Problem 1 of %1,").arg(rows)));
    QTest::keyClick(s->Text1, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(s->Text1->selStart(), panel->positionOf(rows - 1));
    // The focus stays in the code view throughout, so the user can go on typing after each jump.
    QVERIFY(s->Text1->hasFocus());
    QCOMPARE(s->Text1->text(), page);

    // Another page has no rows: the status bar says how to get them.
    addTestPage(s, 2, QStringLiteral("<P>two"));
    s->Tab1->setCurrentIndex(1);
    // The rows belong to page 1, so F8 on page 2 must neither jump there nor change this page's
    // text.
    QTest::keyClick(s->Text1, Qt::Key_F8);
    QCOMPARE(mdi->statusBar()->currentMessage(),
             QStringLiteral("No problems listed for this page: Check Page (Ctrl+Shift+K) lists them."));
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>two"));
}

QTEST_MAIN(TestCheck)
#include "tst_check.moc"
