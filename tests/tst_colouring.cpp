/*
 * Checks the colouring of HTML source by running two implementations side by side: computeColours
 * and computeClasses work on a plain string, while literalColorCode colours a RichTextBox that is
 * then read back position by position. Hand-written rows fix the expected result for small pages,
 * and fixtures, seeded random pages and extreme inputs check that both implementations agree. The
 * last four tests drive frmSite::colorCode itself and look at its effects on the view, the
 * selection, the cursor and the font. Name tables and colours live in the shared program state, so
 * initHTMLArray() has to run before anything is coloured.
 */
#include "LiteralColouring.h"
#include "TestHarness.h"
#include "TestSiteHost.h"

#include "app/Program.h"
#include "editor/Colouring.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QtTest>
#include <random>

namespace {

// One letter per character: '.' plain, 't' tag, 'a' attribute, 'v' value,
// 'c' comment, '?' any other colour.
QString classLetters(const std::vector<quint32> &colours, const ColourScheme &s)
{
    // The tests go from top to bottom and the first equal colour wins, so two classes that shared
    // a colour in the scheme would both show as the earlier letter.
    QString out;
    out.reserve(qsizetype(colours.size()));
    for (quint32 c : colours) {
        out += c == s.plain ? QLatin1Char('.')
            : c == s.tags ? QLatin1Char('t')
            : c == s.attributes ? QLatin1Char('a')
            : c == s.values ? QLatin1Char('v')
            : c == s.comments ? QLatin1Char('c')
                              : QLatin1Char('?');
    }
    return out;
}

// The literal passes run on a code view holding page; one colour per CR LF position.
std::vector<quint32> literalColours(const QString &page, int B, int E, const ColourScheme &s)
{
    RichTextBox view;
    RichTextBox scratch;
    view.setText(page);
    // A negative E stands for the end of the view. The length is taken from the view and not from
    // page, because a lone CR or LF in page takes two positions once it is in the view.
    literalColorCode(view, scratch, B, E < 0 ? view.textLength() : E, s);
    std::vector<quint32> out(size_t(view.textLength()));
    for (int p = 0; p < view.textLength(); ++p)
        out[size_t(p)] = view.colourAt(p);
    return out;
}

// Empty when equal; else where and how the two first differ.
QString firstDifference(const QString &text, const std::vector<quint32> &fast,
                        const std::vector<quint32> &literal, const ColourScheme &s)
{
    // Different lengths are reported first, since the loop below indexes both vectors with the
    // same i.
    if (fast.size() != literal.size())
        return QStringLiteral("lengths differ: %1 and %2").arg(fast.size()).arg(literal.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        if (fast[i] == literal[i])
            continue;
        // The report shows up to 30 positions before the difference and 30 from it on, clamped to
        // the text. With a difference at 10 in a text of 25 the window is 0 to 25. The same bounds
        // cut the colour vectors, so text must be the string the colours were computed for, one
        // colour per character.
        const int from = std::max(0, int(i) - 30);
        const int to = std::min(int(text.size()), int(i) + 30);
        std::vector<quint32> f(fast.begin() + from, fast.begin() + to);
        std::vector<quint32> l(literal.begin() + from, literal.begin() + to);
        // CR and LF are each replaced by one ~, which keeps the text on one line and its columns
        // above the matching letters. The last three strings go into a single arg() call, so a %3
        // that happens to stand in the page text is not taken for a placeholder.
        return QStringLiteral("position %1:\n  text    %2\n  fast    %3\n  literal %4")
            .arg(i)
            .arg(text.mid(from, to - from).replace(QLatin1Char('\r'), QLatin1Char('~')).replace(QLatin1Char('\n'), QLatin1Char('~')),
                 classLetters(f, s), classLetters(l, s));
    }
    return {};
}

// Starts from a reset program, fills the name tables and reads the scheme last, so settings left
// by an earlier test cannot reach the colours compared here.
ColourScheme testScheme()
{
    resetProgram();
    initHTMLArray();
    return ColourScheme::fromProgram();
}

// Gives an empty string when the file cannot be opened. Callers that compare two results have to
// rule that out first, because two empty results would agree.
QString fixture(const QString &name)
{
    QFile f(QStringLiteral(PAGEWHIRL_FIXTURES "/colouring/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Random mixes of everything the passes look at.
QString randomPage(unsigned seed, int tokens)
{
    // The seed fixes the page, so a seed named in a failure message brings the same page back.
    // This holds for one standard library only, as the standard leaves the algorithm of
    // uniform_int_distribution open.
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Entries listed twice, the quote and the single blank, are drawn twice as often. The list
    // also holds characters that join to a word, such as the underscore, the digit and é, and two
    // that fold to S and K.
    static const QStringList pieces = {
        "<", ">", "</", "=", "\"", "\"", "<!--", "-->", "--", "!", "-", " ", " ", "  ", "\r\n", "\n", "\r", "\t",
        "_", "2", "é", "ſ", "\u212A", "ß", "'", ",", ".", "<!-->", "=\"", "\"=",
    };
    // Real names stand here in mixed case beside near misses such as tables and srcs, so that
    // matching part of a word shows up as a difference.
    static const QStringList words = {
        "a", "A", "b", "B", "img", "IMG", "src", "Src", "alt", "table", "tables", "TD", "td2", "tr", "href",
        "HREF", "name", "code", "Code", "link", "LINK", "text", "http-equiv", "HTTP-EQUIV", "http", "equiv",
        "ol li", "OL  LI", "ol", "li", "h1", "H6", "h7", "value", "values", "border", "bordercolorlight",
        "html", "body", "font", "size", "walk", "river", "x", "lighthouse", "srcs", "nowrap", "id", "classid",
        "language", "embed", "script", "object", "noframes", "u", "i", "p", "pre", "comment",
    };
    QString out;
    for (int i = 0; i < tokens; ++i) {
        // About one token in 200 becomes one word repeated 100 to 399 times, with no line break
        // inside the stretch.
        if (pick(200) == 0) {
            // A long line of one piece.
            const QString w = words.at(pick(words.size())) + QLatin1Char(' ');
            out += w.repeated(100 + pick(300));
            continue;
        }
        // A third of the tokens are pieces and the rest are words, and only a third are followed
        // by a blank. Neighbours therefore often run together: a and b drawn in a row give ab,
        // which must be looked up as one word.
        out += pick(3) == 0 ? pieces.at(pick(pieces.size())) : words.at(pick(words.size()));
        if (pick(3) == 0)
            out += QLatin1Char(' ');
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test of its own: it
// fills the rows that the slot of the same name fetches with QFETCH, so the two names have to
// change together.
class TestColouring : public QObject
{
    Q_OBJECT

private slots:
    void tablesHoldTheNamesCellByCell_data();
    void tablesHoldTheNamesCellByCell();
    void tablesHaveTheirEmptyAndDoubledCells();

    void coloursOfThePages_data();
    void coloursOfThePages();
    void fastMatchesLiteralOnFixtures_data();
    void fastMatchesLiteralOnFixtures();
    void fastMatchesLiteralOnGeneratedPages();
    void longPagesAreColouredToTheEnd();
    void pathologicalInputsEnd();

    void colorCodeIsTheLiteralPassOnTheCodeView();
    void colorCodeKeepsTheSelectionAndClearsOldColours();
    void colorCodeIsBusyAndWaitsOnlyWhileItRuns();
    void colorCodeGivesTheCodeViewTheScratchFont();
};

// Cells are counted from 1, and the tags column chooses between the two tables. The rows marked
// again pin the second NAME and the second HREF.
void TestColouring::tablesHoldTheNamesCellByCell_data()
{
    QTest::addColumn<bool>("tags");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("name");
    QTest::newRow("tag 1") << true << 1 << "A";
    QTest::newRow("tag 2") << true << 2 << "U";
    QTest::newRow("tag 19") << true << 19 << "COMMENT";
    QTest::newRow("tag 55 two words") << true << 55 << "OL LI";
    QTest::newRow("tag 56") << true << 56 << "OL";
    QTest::newRow("tag 80") << true << 80 << "NOFRAMES";
    QTest::newRow("tag 83") << true << 83 << "EMBED";
    QTest::newRow("attribute 1") << false << 1 << "ACTION";
    QTest::newRow("attribute 33") << false << 33 << "HTTP-EQUIV";
    QTest::newRow("attribute 45") << false << 45 << "NAME";
    QTest::newRow("attribute 64") << false << 64 << "TEXT";
    QTest::newRow("attribute 66") << false << 66 << "TOPMARGIN";
    QTest::newRow("attribute 77") << false << 77 << "ID";
    QTest::newRow("attribute 79 again") << false << 79 << "NAME";
    QTest::newRow("attribute 80 again") << false << 80 << "HREF";
    QTest::newRow("attribute 81") << false << 81 << "LANGUAGE";
}

void TestColouring::tablesHoldTheNamesCellByCell()
{
    QFETCH(bool, tags);
    QFETCH(int, cell);
    QFETCH(QString, name);
    TestEnv env;
    initHTMLArray();
    const auto &table = tags ? program().tagNames : program().attributeNames;
    QCOMPARE(table[size_t(cell)], name);
}

// Guards the shape of the tables: which cells are empty and which names occur twice. Adding,
// moving or tidying up an entry makes this test fail.
void TestColouring::tablesHaveTheirEmptyAndDoubledCells()
{
    TestEnv env;
    initHTMLArray();
    const Program &p = program();
    // 86 elements give the cells 0 to 85. The loop below starts at 1, so cell 0 is not looked at.
    QCOMPARE(p.tagNames.size(), size_t(86));
    QCOMPARE(p.attributeNames.size(), size_t(86));
    QStringList emptyTags, emptyAttributes;
    for (int i = 1; i <= 85; ++i) {
        if (p.tagNames[size_t(i)].isEmpty())
            emptyTags << QString::number(i);
        if (p.attributeNames[size_t(i)].isEmpty())
            emptyAttributes << QString::number(i);
    }
    QCOMPARE(emptyTags.join(','), QStringLiteral("84,85"));
    QCOMPARE(emptyAttributes.join(','), QStringLiteral("65,82,83,84,85"));
    QCOMPARE(std::count(p.attributeNames.begin(), p.attributeNames.end(), QStringLiteral("NAME")), 2);
    QCOMPARE(std::count(p.attributeNames.begin(), p.attributeNames.end(), QStringLiteral("HREF")), 2);
    QCOMPARE(p.attributeNames[31], QStringLiteral("HREF"));
    // The end iterator is exclusive, so this copies cells 1 to 83. If 83 names are left after the
    // duplicates are removed, no tag name occurs twice.
    QStringList tagSet(p.tagNames.begin() + 1, p.tagNames.begin() + 84);
    tagSet.removeDuplicates();
    QCOMPARE(tagSet.size(), 83);
}

// Letters per CR LF position: '.' plain, 't' tag, 'a' attribute, 'v' value, 'c' comment.
void TestColouring::coloursOfThePages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty page") << "" << "";
    // The slash of a closing tag stays plain: the last four positions, </B>, read t, plain, t, t.
    QTest::newRow("word in bold") << "<B>word</B>" << "ttt....t.tt";
    QTest::newRow("bold tag around a name") << "<B>table</B>" << "ttttttttt.tt";
    // B is a tag name, yet inside the quotes it keeps the value colour. The quotes belong to the
    // value, so "B" gives three v.
    QTest::newRow("image with a one-letter value")
        << "<IMG SRC=\"a.gif\" ALT=\"B\">" << "tttt.aaa.vvvvvvv.aaa.vvvt";
    QTest::newRow("comment holding a bold tag") << "x<!-- <B> -->y" << ".cccccccccccc.";
    // Without a closing --> there is no comment. The < counts as a tag character on its own, and
    // the <B> further on is coloured as usual.
    QTest::newRow("comment never closed") << "<!-- <B>" << "t....ttt";
    // The equals sign after WIDTH finds no quote next to it, so it takes the next quoted stretch,
    // even beyond the > and in the running text.
    QTest::newRow("unquoted value colours the next quotes")
        << "<P WIDTH=50>x \"q\"" << "tt.aaaaa...t..vvv";
    QTest::newRow("names in the text, whole words only") << "a table, tables" << "t.ttttt........";
    QTest::newRow("attribute wins over tag") << "CODE link" << "aaaa.aaaa";
    // The name OL LI contains its blank, so all five positions are coloured. In the next row the
    // second blank breaks that name, and ol and li match separately.
    QTest::newRow("names with a hyphen and a blank") << "http-equiv ol li" << "aaaaaaaaaa.ttttt";
    QTest::newRow("two blanks are not the name OL LI") << "ol  li" << "tt..tt";
    // The first --> ends the comment whatever was opened in between, which makes 17 positions. Of
    // the remaining six only the final > is coloured.
    QTest::newRow("comments overlap") << "<!-- a <!-- b --> c -->" << QString(17, QLatin1Char('c')) + ".....t";
    // The closing --> may share its dashes with the opening <!--, so the five characters <!--> are
    // already a whole comment.
    QTest::newRow("shortest comments") << "<!--> <!--->" << "ccccc.cccccc";
    QTest::newRow("value across a line break") << "A=\"x\r\ny\"" << "t.vvvvvv";
    // The page has five characters but the expected string has seven letters, because each lone
    // break becomes CR LF in the view.
    QTest::newRow("lone CR and LF are line breaks") << "B\rB\nB" << "t..t..t";
    QTest::newRow("quote without a partner") << "<A HREF=\"x>y" << "tt.aaaa...t.";
    // The equals sign at 0 takes the value at 1 to 4, and the one at 3 lies inside that value and
    // is skipped. The next quotes have no equals sign left, so the b between them is an ordinary
    // tag name.
    QTest::newRow("equals inside a value starts nothing") << "=\"a=\"\"b\"" << ".vvvv.t.";
    QTest::newRow("letters joined to names") << "éB Bé B_ B2 _B 2B" << ".................";
    // The long s matches S and the Kelvin sign matches K, so names have to be compared by case
    // folding and not by ASCII letters alone.
    QTest::newRow("case folding of long s and kelvin") << "ſrc LIN\u212A" << "aaa.aaaa";
}

void TestColouring::coloursOfThePages()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    const ColourScheme s = testScheme();
    RichTextBox view;
    view.setText(page);
    // The fast side gets view.text() and not page, because only the view's text has its line
    // breaks as CR LF, the form in which the expected letters are counted.
    QCOMPARE(classLetters(computeColours(view.text(), 0, view.textLength(), s), s), expected);
    QCOMPARE(classLetters(literalColours(page, 0, -1, s), s), expected);
}

void TestColouring::fastMatchesLiteralOnFixtures_data()
{
    // B is the first position searched and E the one after the last. An E of -1 means up to the
    // end of the page.
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("B");
    QTest::addColumn<int>("E");
    for (const char *name : {"page.html", "tricky.html", "script.html"}) {
        const QString page = fixture(QString::fromLatin1(name));
        QTest::newRow(name) << page << 0 << -1;
        QTest::newRow(qPrintable(QStringLiteral("%1 from 100 to 700").arg(name))) << page << 100 << 700;
    }
    // Ranges that start or end inside a word, a comment or a value.
    const QString tricky = fixture(QStringLiteral("tricky.html"));
    for (int b : {1, 15, 16, 17, 83, 129})
        QTest::newRow(qPrintable(QStringLiteral("tricky from %1").arg(b))) << tricky << b << -1;
    for (int e : {2, 20, 84, 133, 330})
        QTest::newRow(qPrintable(QStringLiteral("tricky to %1").arg(e))) << tricky << 0 << e;
}

void TestColouring::fastMatchesLiteralOnFixtures()
{
    QFETCH(QString, page);
    QFETCH(int, B);
    QFETCH(int, E);
    // fixture() returns an empty string for a file it cannot open, so this turns a missing file
    // into a failure.
    QVERIFY(!page.isEmpty());
    const ColourScheme s = testScheme();
    RichTextBox view;
    view.setText(page);
    const QString text = view.text();
    const QString diff = firstDifference(text, computeColours(text, B, E, s), literalColours(page, B, E, s), s);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestColouring::fastMatchesLiteralOnGeneratedPages()
{
    const ColourScheme s = testScheme();
    // A separate generator with a fixed seed picks the ranges, so they too are the same on each
    // run.
    std::mt19937 rng(7);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Page sizes cycle through 20 to 380 tokens: seed 10 gives 10 % 7 = 3, so 20 + 180 = 200
        // tokens.
        const QString page = randomPage(seed, 20 + int(seed % 7) * 60);
        RichTextBox view;
        view.setText(page);
        const QString text = view.text();
        int B = 0;
        int E = view.textLength();
        // Every fifth page is coloured in part only. B falls in the first half and E anywhere from
        // B to the end, so the range may also be empty.
        if (seed % 5 == 0 && E > 2) {
            B = std::uniform_int_distribution<int>(0, E / 2)(rng);
            E = std::uniform_int_distribution<int>(B, E)(rng);
        }
        const QString diff = firstDifference(text, computeColours(text, B, E, s), literalColours(page, B, E, s), s);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("seed %1, B %2, E %3: %4").arg(seed).arg(B).arg(E).arg(diff)));
    }
}

void TestColouring::longPagesAreColouredToTheEnd()
{
    const ColourScheme s = testScheme();
    // Every kind of stretch lies far beyond position 32767 here.
    const QString line = QStringLiteral("<P ALIGN=\"left\">walk <!-- c --></P>\r\n");
    const QString page = line.repeated(1200) + QStringLiteral("<!-- last --> <A HREF=\"end\">");
    RichTextBox view;
    view.setText(page);
    const QString text = view.text();
    // Makes sure the page really is long: 1200 lines of 37 positions plus a tail of 28 are 44428.
    QVERIFY(text.size() > 40000);
    const std::vector<quint32> fast = computeColours(text, 0, int(text.size()), s);
    const QString diff = firstDifference(text, fast, literalColours(page, 0, -1, s), s);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    const QString letters = classLetters(fast, s);
    QCOMPARE(letters.right(28), QStringLiteral("ccccccccccccc.tt.aaaa.vvvvvt"));
    // Start of the last repeated line: 44428 - 28 - 37 = 44363. Comparing its letters with a
    // written string matters because agreement alone would not show an error that both
    // implementations share.
    const int lastLine = int(text.size()) - 28 - int(line.size());
    QVERIFY(lastLine > 32767);
    QCOMPARE(letters.mid(lastLine, int(line.size())), QStringLiteral("tt.aaaaa.vvvvvvt.....cccccccccct.tt.."));

    // A long random page too.
    const QString random = randomPage(4242, 9000);
    view.setText(random);
    QVERIFY(view.textLength() > 40000);
    const QString randomDiff = firstDifference(view.text(), computeColours(view.text(), 0, view.textLength(), s),
                                               literalColours(random, 0, -1, s), s);
    QVERIFY2(randomDiff.isEmpty(), qPrintable(randomDiff));
}

// Feeds pages on which careless searching gets slow. With 30000 openings and no closing, a search
// to the end from each one would pass over 60000 characters on average, 1.8 billion in all.
void TestColouring::pathologicalInputsEnd()
{
    const ColourScheme s = testScheme();
    const QString word = QString(QLatin1Char('b')).repeated(200000);
    struct Case
    {
        const char *name;
        QString page;
    } cases[] = {
        {"quotes only", QString(100000, QLatin1Char('"'))},
        {"equals and quote", QStringLiteral("=\"").repeated(50000)},
        {"openings only", QStringLiteral("<!--").repeated(30000)},
        {"closings only", QStringLiteral("-->").repeated(30000)},
        {"one huge word", word},
        {"names everywhere", QStringLiteral("a ").repeated(50000)},
        {"one long line", QStringLiteral("<TD ALIGN=left>x</TD>").repeated(8000)},
    };
    for (const Case &c : cases) {
        QElapsedTimer t;
        t.start();
        // Only this call is timed. The page goes in without a view, which is fine here since none
        // of the cases contains a line break.
        const std::vector<CodeClass> classes = computeClasses(c.page, 0, int(c.page.size()), s);
        QVERIFY2(t.elapsed() < 5000, c.name);
        QCOMPARE(classes.size(), size_t(c.page.size()));
        // The comparison uses the first 4000 characters only, so that the literal pass does not
        // have to work through the huge page.
        const QString part = c.page.left(4000);
        const QString diff = firstDifference(part, computeColours(part, 0, -1, s), literalColours(part, 0, -1, s), s);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.name, diff)));
    }
    // A word of 200,000 letters is no name.
    const std::vector<CodeClass> big = computeClasses(word, 0, -1, s);
    // The word is made of the letter b alone, which is a tag name by itself, so this also shows
    // that no single letter of a long word is matched.
    QVERIFY(std::all_of(big.begin(), big.end(), [](CodeClass c) { return c == CodeClass::Plain; }));
}

void TestColouring::colorCodeIsTheLiteralPassOnTheCodeView()
{
    TestEnv env;
    initHTMLArray();
    // Read directly and not through testScheme(), which would reset the program while the TestEnv
    // is in use.
    const ColourScheme s = ColourScheme::fromProgram();
    frmSite site;
    site.load();
    QStringList pages = {fixture(QStringLiteral("page.html")), fixture(QStringLiteral("tricky.html")),
                         fixture(QStringLiteral("script.html"))};
    for (unsigned seed = 500; seed < 530; ++seed)
        pages << randomPage(seed, 300);
    // One site serves all 33 pages in turn, so colours left over from one page would show up as a
    // difference on the next.
    for (const QString &page : pages) {
        site.Text1->setText(page);
        site.colorCode(0, site.Text1->textLength());

        RichTextBox view;
        RichTextBox scratch;
        view.setText(page);
        literalColorCode(view, scratch, 0, view.textLength(), s);
        QCOMPARE(site.Text1->text(), view.text());
        QVERIFY(site.Text1->docColours() == view.docColours());
    }
}

void TestColouring::colorCodeKeepsTheSelectionAndClearsOldColours()
{
    TestEnv env;
    initHTMLArray();
    frmSite site;
    site.load();
    RichTextBox *v = site.Text1;
    v->setText(QString());
    // An empty page with an empty range must pass through without moving the cursor.
    site.colorCode(0, 0);
    QCOMPARE(v->text(), QString());
    QCOMPARE(v->selStart(), 0);

    v->setText(QStringLiteral("plain words <B>bold</B>\r\nmore"));
    v->setSelStart(0);
    v->setSelLength(5);
    v->setSelColor(0x123456);

    // A selection made backwards, from 20 down to 14.
    QTextCursor c = v->textCursor();
    c.setPosition(v->toDocPos(20));
    c.setPosition(v->toDocPos(14), QTextCursor::KeepAnchor);
    v->setTextCursor(c);
    site.colorCode(0, v->textLength());

    // The start is reported as the lower end whichever way the selection was made: 14, with a
    // length of 20 - 14 = 6.
    QCOMPARE(v->selStart(), 14);
    QCOMPARE(v->selLength(), 6);
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    // Position 12 is the < of <B>, right after the twelve characters of "plain words ".
    QCOMPARE(v->colourAt(12), program().tagsColor);
    QCOMPARE(v->text(), QStringLiteral("plain words <B>bold</B>\r\nmore"));

    // Only [B, E) is searched, yet the whole view loses its old colours.
    v->setSelStart(0);
    v->setSelLength(v->textLength());
    v->setSelColor(0x123456);
    site.colorCode(12, 15);
    const ColourScheme s = ColourScheme::fromProgram();
    std::vector<quint32> got;
    for (int p = 0; p < v->textLength(); ++p)
        got.push_back(v->colourAt(p));
    // Only <B> at 12 to 14 lies in the range. The closing </B> is outside it and has to be plain,
    // and an old colour that survived would show as a question mark.
    QCOMPARE(classLetters(got, s), QString(12, QLatin1Char('.')) + QStringLiteral("ttt") + QString(14, QLatin1Char('.')));
}

void TestColouring::colorCodeIsBusyAndWaitsOnlyWhileItRuns()
{
    TestEnv env;
    initHTMLArray();
    frmSite site;
    site.load();
    site.Text1->setText(QStringLiteral("<HTML><BODY>text</BODY></HTML>"));
    bool sawBusy = false;
    bool sawWait = false;
    // The view is told of the new colours as a change of the whole view or
    // of the one block that holds them.
    const auto probe = [&] {
        // Each flag stays true once it has been seen. overrideCursor() is null while no override
        // is set, so it is tested before its shape is read.
        sawBusy = sawBusy || program().colouringBusy;
        sawWait = sawWait || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };
    // These signals reach the probe as direct calls in the same thread, so it looks at the program
    // in the middle of colorCode(), with no event loop needed.
    QAbstractTextDocumentLayout *layout = site.Text1->document()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::update, this, probe);
    connect(layout, &QAbstractTextDocumentLayout::updateBlock, this, probe);
    QVERIFY(!program().colouringBusy);
    site.colorCode(0, site.Text1->textLength());
    QVERIFY(sawBusy);
    QVERIFY(sawWait);
    QVERIFY(!program().colouringBusy);
    // Override cursors are stacked, so null here proves that each one set during the run was also
    // taken back.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestColouring::colorCodeGivesTheCodeViewTheScratchFont()
{
    TestEnv env;
    frmSite *s = env.openSite();
    RichTextBox *scratch = env.host()->scratchBuffer();
    scratch->setFontName(QStringLiteral("Courier"));
    scratch->setFontSize(14);
    // The two boxes start with different names and opposite bold settings, so the checks below can
    // tell where each setting came from.
    scratch->setFontBold(false);
    s->Text1->setFontName(QStringLiteral("Helvetica"));
    s->Text1->setFontBold(true);
    s->colorCode(0, s->Text1->textLength());
    QCOMPARE(s->Text1->fontName(), QStringLiteral("Courier"));
    QCOMPARE(s->Text1->fontSize(), 14.0);
    // Bold does not follow the name and the size: the scratch buffer started without it, yet both
    // boxes end up bold.
    QVERIFY(s->Text1->fontBold());
    QVERIFY(scratch->fontBold());
}

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included after
// it.
QTEST_MAIN(TestColouring)
#include "tst_colouring.moc"
