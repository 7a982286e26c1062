// The code view's text on its own: positions and lines, edits, colours,
// display blocks, find and the rich-text string, with no widget.

#include "platform/CodeText.h"
#include "platform/RichTextCodec.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using Colour = CodeText::Colour;

// A text whose gap sits in its middle, so that both stored stretches hold
// characters.
void setWithGap(CodeText &t, const QString &crlfText)
{
    // Texts are written in the tests with CR LF breaks but stored in the plain form, where each
    // break is one character. The halves are therefore measured on the plain string.
    const QString plain = CodeText::toPlainForm(crlfText);
    const int half = int(plain.size()) / 2;
    t.setPlain(QStringView(plain).left(half));
    t.replace(half, 0, QStringView(plain).mid(half));
    // This edit removes and inserts nothing; it is there for its position, which leaves characters
    // on both sides of the gap. The 31 plain characters in chunksAndRanges give half = 15 and an
    // edit at 7, and that test checks that front() and back() both hold something.
    t.replace(half / 2, 0, u"");
}

// Joins the pieces in the order they arrive and keeps the size of the longest, so a caller can
// check both the content and the limit it passed as length.
QString chunked(const CodeText &t, int length, int *longest)
{
    QString all;
    *longest = 0;
    t.forEachChunk([&](QStringView piece) {
        all += piece;
        *longest = std::max(*longest, int(piece.size()));
    }, length);
    return all;
}

} // namespace

// Qt Test calls each private slot as a test of its own. A slot whose name ends in _data is not a
// test: it fills the table of rows, and the test of the same name runs once per row, reading it
// with QFETCH.
class TestCodeText : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void lineIndexFollowsEdits();
    void chunksAndRanges_data();
    void chunksAndRanges();
    void find_data();
    void find();
    void coloursFollowEdits();
    void textColoursCountLineBreaksTwice();
    void displayBlocks();
    void changeSignal();
    void codecRoundTrip_data();
    void codecRoundTrip();
    void codecStoredForm();
    void codecChangesOnlyTheMiddle();
    void codecDamaged_data();
    void codecDamaged();
};

// Two ways of counting meet in these rows. A text position counts a line break as two characters,
// CR and LF, whichever way the input wrote it; a plain position counts it as one. In "ab\r\ncd"
// the d is at text position 5 and plain position 4.
void TestCodeText::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("plain");

    QTest::newRow("empty") << QString() << 0 << 0 << 0 << 0;
    QTest::newRow("one line end") << "abc" << 3 << 0 << 3 << 3;
    QTest::newRow("on the CR") << "ab\r\ncd" << 2 << 0 << 2 << 2;
    QTest::newRow("between CR and LF") << "ab\r\ncd" << 3 << 0 << 2 << 2;
    QTest::newRow("after the break") << "ab\r\ncd" << 4 << 1 << 0 << 3;
    QTest::newRow("second line") << "ab\r\ncd" << 5 << 1 << 1 << 4;
    QTest::newRow("lone LF counts two") << "ab\ncd" << 5 << 1 << 1 << 4;
    QTest::newRow("lone CR counts two") << "ab\rcd" << 4 << 1 << 0 << 3;
    QTest::newRow("blank lines") << "\r\n\r\n\r\nx" << 4 << 2 << 0 << 2;
    QTest::newRow("after a final break") << "a\r\n" << 3 << 1 << 0 << 2;
    // Positions outside the text are clamped: 99 acts as the end, text position 4, and -5 in the
    // next row as 0.
    QTest::newRow("past the end") << "a\r\nb" << 99 << 1 << 1 << 3;
    QTest::newRow("before the start") << "a\r\nb" << -5 << 0 << 0 << 0;
}

void TestCodeText::positions()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, plain);

    CodeText t;
    t.setPlain(CodeText::toPlainForm(text));
    QCOMPARE(t.lineColumn(pos), (CodeText::LineColumn {line, column}));
    QCOMPARE(t.toPlain(pos), plain);
    const int back = t.position(line, column);
    QCOMPARE(back, t.toTextPos(plain));
    QCOMPARE(t.lineColumn(back), (CodeText::LineColumn {line, column}));
}

// Every line and position is checked against the plain text itself after each
// of many edits at scattered places, so an entry of the line index left
// behind or shifted twice shows.
void TestCodeText::lineIndexFollowsEdits()
{
    CodeText t;
    QString model = QStringLiteral("first\nsecond\n\nfourth line\nfifth");
    t.setPlain(model);
    // The fixed seed makes every run take the same 400 edits, so a failing step can be repeated.
    QRandomGenerator rng(20240611);
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("ab\ncd\n"),
                              QStringLiteral("\n\n"), QString(), QStringLiteral("long text without a break")};
    for (int step = 0; step < 400; ++step) {
        // bounded() excludes its upper limit, so the + 1 lets an edit fall at the very end. In the
        // next line it lets a removal reach its full limit of 8 characters, or of what is left
        // after pos.
        const int pos = int(rng.bounded(quint32(model.size() + 1)));
        const int removed = int(rng.bounded(quint32(std::min<qsizetype>(8, model.size() - pos) + 1)));
        // The empty piece makes pure removals, and edits that change nothing when removed is 0 as
        // well.
        const QString &inserted = pieces[rng.bounded(quint32(std::size(pieces)))];
        model.replace(pos, removed, inserted);
        t.replace(pos, removed, inserted);

        QCOMPARE(t.plainText(), QStringView(model));
        const QStringList lines = model.split(QLatin1Char('\n'));
        QCOMPARE(t.lineCount(), int(lines.size()));
        // Each break adds one character to the text length, and there is one break fewer than
        // there are lines.
        QCOMPARE(t.textLength(), int(model.size() + lines.size() - 1));
        int start = 0;
        for (int l = 0; l < int(lines.size()); ++l) {
            // start counts plain characters, and each of the l breaks before this line adds one
            // more in text positions. At the outset "second" starts at plain position 6 and text
            // position 7.
            QCOMPARE(t.lineStart(l), start + l);
            QCOMPARE(t.lineLength(l), int(lines[l].size()));
            QCOMPARE(t.plainLine(start), l);
            start += int(lines[l].size()) + 1;
        }
        const int probe = int(rng.bounded(quint32(model.size() + 1)));
        const int breaksBefore = int(QStringView(model).left(probe).count(QLatin1Char('\n')));
        QCOMPARE(t.toTextPos(probe), probe + breaksBefore);
        QCOMPARE(t.toPlain(probe + breaksBefore), probe);
    }
}

void TestCodeText::chunksAndRanges_data()
{
    QTest::addColumn<int>("chunk");
    // A line break alone fills a piece of 2. The text is 37 characters long with its breaks, so
    // the last row's limit never forces a cut.
    QTest::newRow("smallest") << 2;
    QTest::newRow("odd") << 3;
    QTest::newRow("a few") << 7;
    QTest::newRow("larger than the text") << 65536;
}

void TestCodeText::chunksAndRanges()
{
    QFETCH(int, chunk);
    const QString text = QStringLiteral("<p>\r\n\r\nalpha</p>\r\nbeta gamma\r\n\r\nend\r\n");
    CodeText t;
    setWithGap(t, text);
    // Guards the set-up: with one stretch empty, the checks below would pass without ever crossing
    // the gap.
    QVERIFY(!t.front().empty() && !t.back().empty());

    int longest = 0;
    QCOMPARE(chunked(t, chunk, &longest), text);
    QVERIFY(longest <= chunk);
    QCOMPARE(t.text(), text);
    QCOMPARE(t.text(3, 10), text.mid(3, 7));
    // A bound inside a line break stands for its start.
    QCOMPARE(t.text(4, 7), QStringLiteral("\r\n\r\n"));
}

void TestCodeText::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("foundEnd");

    // The line break takes positions 10 and 11, "concat" starts at 12 and the last "cat" spans 25
    // to 28, the end of the text. An end of -1 searches to the end, and flags of 0 ignore case and
    // accept parts of words.
    const QString page = QStringLiteral("<B>Cat</b>\r\nconcat cat_x cat");
    QTest::newRow("any case") << page << "<b>" << 0 << -1 << 0 << 0 << 3;
    QTest::newRow("match case") << page << "<b>" << 0 << -1 << int(CodeText::MatchCase) << -1 << -1;
    QTest::newRow("match case later") << page << "</b>" << 0 << -1 << int(CodeText::MatchCase) << 6 << 10;
    QTest::newRow("after a line break") << page << "concat" << 0 << -1 << 0 << 12 << 18;
    // From 4 the search passes the "cat" in "concat" at 15 and the one in "cat_x" at 19, because
    // an underscore counts as part of a word.
    QTest::newRow("whole word skips joined") << page << "cat" << 4 << -1 << int(CodeText::WholeWord) << 25 << 28;
    QTest::newRow("whole word at a tag") << page << "cat" << 0 << -1 << int(CodeText::WholeWord) << 3 << 6;
    QTest::newRow("from start") << page << "cat" << 4 << -1 << 0 << 15 << 18;
    // A match must fit wholly before the end: "concat" spans 12 to 18, so an end of 17 rejects it
    // and 18 accepts it.
    QTest::newRow("match past the end") << page << "concat" << 0 << 17 << 0 << -1 << -1;
    QTest::newRow("match ends at the end") << page << "concat" << 0 << 18 << 0 << 12 << 18;
    QTest::newRow("across a line break") << page << "b>\r\ncon" << 0 << -1 << 0 << 8 << 15;
    // The needle is compared as given: a break in it has to be CR LF, as in the row above.
    QTest::newRow("lone LF needle") << page << ">\ncon" << 0 << -1 << 0 << -1 << -1;
    QTest::newRow("empty needle") << page << "" << 0 << -1 << 0 << -1 << -1;
    QTest::newRow("start at end") << page << "cat" << 28 << -1 << 0 << -1 << -1;
    // The "clair" at 1 follows an é, which counts as a letter, so only the one at 7 is a whole
    // word.
    QTest::newRow("non-ASCII word") << QStringLiteral("éclair clair") << "clair" << 0 << -1
                                    << int(CodeText::WholeWord) << 7 << 12;
}

void TestCodeText::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, flags);
    QFETCH(int, found);
    QFETCH(int, foundEnd);

    CodeText t;
    setWithGap(t, text);
    const auto match = t.find(needle, start, end, flags);
    QCOMPARE(match ? std::pair(match->first, match->second) : std::pair(-1, -1), std::pair(found, foundEnd));
}

void TestCodeText::coloursFollowEdits()
{
    CodeText t;
    t.setPlain(u"abcdef");
    const Colour red = 0x0000FF;
    const Colour blue = 0xFF0000;
    t.fillColour(0, 3, red);
    t.fillColour(3, 6, blue);
    // Inserted text takes the colour before it; at the very start, the one after.
    t.replace(3, 0, u"XY");
    // Positions refer to the text as it stands after the insertion above, so Z goes in front of
    // "abcXYdef".
    t.replace(0, 0, u"Z");
    QCOMPARE(t.plainText(), u"ZabcXYdef");
    QCOMPARE(t.colours(), (std::vector<Colour> {red, red, red, red, red, red, blue, blue, blue}));
    // A replaced stretch takes the colour before it too.
    t.replace(5, 3, u"Q");
    QCOMPARE(t.colours(2, 7), (std::vector<Colour> {red, red, red, red, blue}));

    // Only the stretch that differs is reported.
    std::vector<Colour> all = t.colours();
    all[3] = blue;
    all[4] = blue;
    // The result is a half-open range of plain positions. When nothing differs, as in the next
    // line, it is empty and lies at the end, 7.
    QCOMPARE(t.assignColours(all), std::pair(3, 5));
    QCOMPARE(t.assignColours(all), std::pair(7, 7));
    // A short list leaves the rest in the default colour.
    QCOMPARE(t.assignColours({red}), std::pair(1, 7));
    QCOMPARE(t.colour(6), CodeText::kDefaultColour);
    QCOMPARE(t.colour(99), CodeText::kDefaultColour);
}

void TestCodeText::textColoursCountLineBreaksTwice()
{
    CodeText t;
    t.setPlain(u"a\nb\nc");
    // Text positions 0 a, 1-2 CR LF, 3 b, 4-5 CR LF, 6 c.
    const auto written = t.setTextColours(0, {1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(written, std::pair(0, 5));
    QCOMPARE(t.colours(), (std::vector<Colour> {1, 2, 4, 5, 7}));
    // A start on the LF skips that entry.
    QCOMPARE(t.setTextColours(2, {9, 8, 8}), std::pair(2, 4));
    QCOMPARE(t.colours(), (std::vector<Colour> {1, 2, 8, 8, 7}));
}

void TestCodeText::displayBlocks()
{
    CodeText t;
    t.setDisplayBlockLength(16);
    // Pieces of 8: a cut goes after the last '>' in the second half of a
    // piece, else after the last space there, else at the piece's end.
    const QString line = QStringLiteral("abcd>f ghijklmnop qrstuvwxyz");
    const QString plain = QStringLiteral("top\n") + line + QStringLiteral("\n") + QChar(0x2028);
    std::vector<int> soft;
    const QString shown = t.buildView(plain, soft);
    t.setPlain(plain, soft);
    // The 4 is the length of "top\n". The first piece is cut after the '>' at 4, although a space
    // follows at 6. The piece from 5 has neither in its second half and is cut at its end, 13; the
    // next is cut after the space at 17, and the last at 26.
    QCOMPARE(soft, (std::vector<int> {4 + 5, 4 + 13, 4 + 18, 4 + 26}));

    // The view's blocks are the real lines with a break at each cut, and a
    // character a document would take as a break shown as its stand-in.
    QString joined = shown;
    QCOMPARE(joined.back(), QChar(0x21B5));
    joined.back() = QChar(0x2028);
    // Break k is at soft[k] + k in the view, as each earlier break adds one character. Going from
    // the last to the first keeps those places right, since a removal shifts only what comes after
    // it.
    for (int k = int(soft.size()) - 1; k >= 0; --k) {
        QCOMPARE(joined.at(soft[size_t(k)] + k), QLatin1Char('\n'));
        joined.remove(soft[size_t(k)] + k, 1);
    }
    QCOMPARE(joined, plain);
    QCOMPARE(t.viewText(0, int(shown.size())).count(QChar(CodeText::kSoftMark)), qsizetype(soft.size()));

    // View positions skip the breaks both ways.
    for (int p = 0; p <= int(plain.size()); ++p) {
        QCOMPARE(t.fromView(t.toView(p)), p);
        QCOMPARE(t.fromView(t.toViewEnd(p)), p);
    }
    // No break comes before the first one, so its view position equals its plain position, 9.
    const int k = t.softAtView(soft[0]);
    QCOMPARE(k, 0);
    QVERIFY(t.isSoftBreakAt(soft[0]));

    // An edit before the breaks moves them; one over a break removes it; the
    // text never holds them.
    const int before = int(soft.size());
    t.replace(0, 3, u"head");
    QCOMPARE(t.softBreaks().front(), soft[0] + 1);
    // soft[0] still holds the old position, 9, while the break has moved to 10. Removing 9 to 11
    // therefore takes the characters on both sides of it.
    t.replace(soft[0], 2, u"");
    QCOMPARE(int(t.softBreaks().size()), before - 1);
    QVERIFY(!t.text().contains(QChar(CodeText::kSoftMark)));
    QCOMPARE(t.lineCount(), 3);
}

void TestCodeText::changeSignal()
{
    CodeText t;
    std::vector<std::array<int, 3>> seen;
    connect(&t, &CodeText::changed, this, [&](int pos, int removed, int added) { seen.push_back({pos, removed, added}); });
    const quint64 first = t.changeCount();
    t.setPlain(u"hello");
    t.replace(1, 3, u"EYYY");
    // Each entry holds the position, the characters removed and those added. Filling the empty
    // text is reported as an insertion at 0.
    QCOMPARE(seen, (std::vector<std::array<int, 3>> {{0, 0, 5}, {1, 3, 4}}));
    QVERIFY(t.changeCount() > first);
    CodeText other;
    QVERIFY(other.changeCount() != t.changeCount());
}

void TestCodeText::codecRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<bool>("bold");

    QTest::newRow("empty") << QString() << "Courier New" << 10.0 << false;
    QTest::newRow("bytes, even length") << "<p>ab</p>\r\n" << "Mono" << 12.0 << true;
    QTest::newRow("bytes, odd length") << "<p>é</p>\r\nx" << "Mono" << 9.5 << false;
    // The first two characters do not fit in a byte, and the last is a surrogate pair, two QChars
    // for one character.
    QTest::newRow("wide characters") << "<p>\u0100\u4E2D \U0001F600</p>" << "Mono" << 10.0 << false;
    // The name is stored behind its length, so separators inside it do not end the field.
    QTest::newRow("separators in the font name") << "x" << "A|b:c" << 10.0 << false;
    QString big;
    for (int i = 0; i < 3000; ++i)
        big += QStringLiteral("<td class=\"c%1\">cell</td>\r\n").arg(i);
    QTest::newRow("many chunks") << big << "Mono" << 10.0 << false;
}

void TestCodeText::codecRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, fontName);
    QFETCH(double, fontSize);
    QFETCH(bool, bold);

    CodeText from;
    setWithGap(from, text);
    // Colours that change every few characters, so there are many runs.
    for (int p = 0; p < from.plainLength(); p += 3)
        from.fillColour(p, p + 2, Colour(0x10 * (p % 7) + 1));
    // The fills above colour two characters and leave the third in the default, which is 0 in the
    // stored form; the + 1 in the colour keeps each fill different from it. The last fill may run
    // past the end, as with the one-character text.
    const QString stored = RichTextCodec::write(from, {fontName, fontSize, bold});

    CodeText to;
    // The target starts with other content, so the read has to replace it and not just fill an
    // empty text.
    to.setPlain(u"something else entirely");
    RichTextCodec::Font font;
    QVERIFY(RichTextCodec::readInto(stored, to, &font));
    QCOMPARE(to.text(), text);
    QCOMPARE(to.colours(), from.colours());
    QCOMPARE(font.name, fontName);
    QCOMPARE(font.size, fontSize);
    QCOMPARE(font.bold, bold);
}

void TestCodeText::codecStoredForm()
{
    // Snapshots and journals hold this form: it must not change.
    CodeText t;
    t.setPlain(u"\u0100b");
    t.fillColour(1, 2, 0xFF);
    // After the marker come the font name behind its length, the size, the bold flag, the text
    // behind its length, the colours in hex and the runs. In a run the letter picks a colour from
    // the list and the number counts characters: a1b1 is one character in 0, then one in ff.
    QCOMPARE(RichTextCodec::write(t, {QStringLiteral("F"), 9, true}), QStringLiteral("PWRTF2|1:F|9|1|2:\u0100b|0,ff|a1b1"));
    t.setPlain(u"abc");
    // Text whose characters all fit in a byte is marked with b and packed two to a QChar, low byte
    // first: a and b become 0x6261, and c is left alone as 0x0063. The length, 3, counts
    // characters, not packed units.
    const QString packed = QStringLiteral("PWRTF2|1:F|9|0|3b:") + QChar(0x6261) + QChar(0x0063) + QStringLiteral("|0|a3");
    QCOMPARE(RichTextCodec::write(t, {QStringLiteral("F"), 9, false}), packed);
}

void TestCodeText::codecChangesOnlyTheMiddle()
{
    CodeText t;
    t.setPlain(u"<p>one two three</p>");
    CodeText other;
    other.setPlain(u"<p>one TWO three</p>");
    other.fillColour(0, 3, 0x00FF00);
    const QString stored = RichTextCodec::write(other, {QStringLiteral("F"), 9, false});
    std::vector<std::array<int, 3>> seen;
    // Connected after the text is set, so seen records only what readInto does.
    connect(&t, &CodeText::changed, this, [&](int pos, int removed, int added) { seen.push_back({pos, removed, added}); });
    QVERIFY(RichTextCodec::readInto(stored, t));
    // "<p>one " and " three</p>" are the same in both, leaving three characters at 7. The green
    // stretch lies outside them, so colours are carried over on their own and add no entry here.
    QCOMPARE(seen, (std::vector<std::array<int, 3>> {{7, 3, 3}}));
    QCOMPARE(t.colours(), other.colours());
    // The same string again changes nothing.
    QVERIFY(RichTextCodec::readInto(stored, t));
    QCOMPARE(seen.size(), size_t(1));
}

void TestCodeText::codecDamaged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    // Without the marker at its front, the string is taken as the text itself, and lone CRs and
    // LFs become line breaks.
    QTest::newRow("plain text") << "a\rb\nc" << true << "a\r\nb\r\nc";
    QTest::newRow("cut in the font") << "PWRTF2|9:F" << false << "keep";
    // The length asks for 9 characters, but only 7 follow the colon.
    QTest::newRow("text longer than stored") << "PWRTF2|1:F|9|0|9:ab|0|a2" << false << "keep";
    QTest::newRow("bad length") << "PWRTF2|1:F|9|0|x:ab|0|a2" << false << "keep";
    QTest::newRow("cut after the text") << "PWRTF2|1:F|9|0|2:ab" << false << "keep";
    // Runs that cover too little or name a missing colour leave the rest in
    // the default colour rather than fail.
    QTest::newRow("short runs") << "PWRTF2|1:F|9|0|2:ab|ff|a1" << true << "ab";
    QTest::newRow("missing colour") << "PWRTF2|1:F|9|0|2:ab|ff|Zz2" << true << "ab";
}

void TestCodeText::codecDamaged()
{
    QFETCH(QString, stored);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    CodeText t;
    t.setPlain(u"keep");
    QCOMPARE(RichTextCodec::readInto(stored, t), ok);
    // A refused string must leave the earlier text, "keep", as it was; a half-finished read would
    // show here.
    QCOMPARE(t.text(), text);
    // There is one colour for each plain character, whether the read succeeded or not.
    QCOMPARE(int(t.colours().size()), t.plainLength());
}

// Supplies a main() with a QCoreApplication, which is enough as no widget is made. The include
// below it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCodeText)
#include "tst_codetext.moc"
