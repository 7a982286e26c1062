/*
 * Tests RichTextBox on very long lines, which its view cuts into display blocks at soft breaks
 * that must not leak into text, positions, colours, clipboard or saved files. The edit tests build
 * a page from a fixed seed, apply the same edits to the box and to a plain string or an unsplit
 * box, and compare the two. setDisplayBlockLength() sets the limit, and 0 turns the splitting off.
 * The tests that open a TestEnv go through a site window, where Text1_MouseUp() carries the code
 * view's text into the current page and the preview file.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "TestSiteHost.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"
#include "site/frmSite.h"

#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <random>

namespace {

// A minified page: tags, words and blanks, no line break anywhere.
QString oneLinePage(int length, unsigned seed)
{
    // The seed and the length alone fix the page, so a failure comes back on each run. Few pieces
    // hold a blank, so long stretches offer no place to wrap, and the final cut may fall inside a
    // tag. The accented letter takes two bytes in UTF-8, so byte and character counts differ.
    static const QStringList pieces = {
        QStringLiteral("<A HREF=\"news.html\">"), QStringLiteral("</A>"), QStringLiteral("<B>"),
        QStringLiteral("</B>"), QStringLiteral("river "), QStringLiteral("garden"), QStringLiteral("<TD>"),
        QStringLiteral("x"), QStringLiteral("<!-- note -->"), QStringLiteral(" "), QStringLiteral("caf\u00e9"),
        QStringLiteral("longwordwithoutanyblanksatall"),
    };
    std::mt19937 rng(seed);
    QString out;
    while (out.size() < length)
        out += pieces.at(int(rng() % pieces.size()));
    out.truncate(length);
    return out;
}

// The plain position where display block n starts, on a page of one line.
int blockStart(const RichTextBox &box, int n)
{
    // Each block boundary takes one document position, but a soft break takes none in the plain
    // text, so n is taken off: if block 3 starts at document position 195, its plain position is
    // 192. Real line breaks before the block would be subtracted as well, hence the limit to one
    // line.
    return box.document()->findBlockByNumber(n).position() - n;
}

// Every block of the view within its bounds, and the view's characters
// those of the text with the soft breaks taken out.
void checkView(const RichTextBox &box, int limit)
{
    QString joined;
    int longest = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        longest = std::max(longest, b.length() - 1);
        joined += b.text();
    }
    // A block may grow past the limit and is accepted up to twice its size, 128 characters for a
    // limit of 64.
    QVERIFY2(longest <= 2 * limit, qPrintable(QStringLiteral("block of %1").arg(longest)));
    QString expected = box.text();
    expected.remove(QStringLiteral("\r\n"));
    QCOMPARE(joined, expected);
}

// Colours the view draws, one per plain position, read from the layouts (a
// real line break, which no layout draws, is given its own colour).
std::vector<quint32> drawnColours(RichTextBox &box)
{
    // repaint() paints before it returns, so the formats read below belong to the current text. It
    // does nothing on a hidden widget: the box has to be shown first.
    box.viewport()->repaint();
    std::vector<quint32> out;
    const QStringView plain = box.plainText();
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        std::vector<quint32> line(size_t(b.length() - 1), RichTextBox::kDefaultColour);
        for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
            const QColor c = r.format.foreground().color();
            // Packed with red in the lowest byte, to compare with docColours(): pure red is
            // 0x0000FF and pure blue 0xFF0000.
            const quint32 v = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
            for (int i = r.start; i < r.start + r.length && i < int(line.size()); ++i)
                line[size_t(i)] = v;
        }
        out.insert(out.end(), line.begin(), line.end());
        // The size of out is the plain position right after the block. If a line feed stands
        // there, the break is real and takes an entry; after a soft break the next block's first
        // character follows directly.
        if (out.size() < size_t(plain.size()) && plain.at(qsizetype(out.size())) == QLatin1Char('\n'))
            out.push_back(box.plainColour(int(out.size())));
    }
    return out;
}

} // namespace

class TestBigPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editsAcrossSoftBreaks_data();
    void editsAcrossSoftBreaks();
    void randomEditsMatchAnUnsplitView();
    void keysMoveOverSoftBreaks();
    void aLetterInADisplayBlockPaintsTheViewOnce();
    void aWrappedLineThatGrowsRepaintsTheRowsBelow();
    void clipboardHoldsTheRealText();
    void findMatchesAcrossSoftBreaks();
    void lineSeparatorsSurviveAndShowAsStandIns();
    void shiftEnterBreaksTheLineAsEnterDoes_data();
    void shiftEnterBreaksTheLineAsEnterDoes();
    void separatorsInAPageSurviveAClick();
    void typedMinifiedPageSavesByteForByte();
    void clickOnAnUnchangedPageWritesNothing();
    void aWidthChangeFitsTheScrollBarsOfAPageOfManyLines_data();
    void aWidthChangeFitsTheScrollBarsOfAPageOfManyLines();
};

// Runs before each test and each data row, so no test can pass on text an earlier one copied.
void TestBigPages::init()
{
    QGuiApplication::clipboard()->clear();
}

// The op "insert" goes through setSelText(), while the others send keys. An offset of -1 is the
// last character before the soft break at the block's start, and a length of -1 stands for the
// whole page.
void TestBigPages::editsAcrossSoftBreaks_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("block");    // display block whose start the edit is at, or -1
    QTest::addColumn<int>("pos");      // plain offset from there
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");

    QTest::newRow("insert at a soft break") << "insert" << 3 << 0 << 0 << "<I>";
    QTest::newRow("insert just before one") << "insert" << 3 << -1 << 0 << "zz";
    QTest::newRow("replace across two breaks") << "insert" << 2 << -5 << 150 << "new";
    QTest::newRow("remove across a break") << "insert" << 4 << -10 << 20 << "";
    QTest::newRow("remove a whole block and more") << "insert" << 1 << 0 << 200 << "";
    QTest::newRow("insert a long line") << "insert" << 2 << 7 << 0 << QString(700, QLatin1Char('q'));
    QTest::newRow("insert lines") << "insert" << 2 << 7 << 0 << "one\r\ntwo\rthree\nfour";
    QTest::newRow("type at a soft break") << "type" << 3 << 0 << 0 << "abc";
    QTest::newRow("type over a selection across a break") << "type" << 3 << -4 << 9 << "Q";
    // The end of block 2 and the start of block 3 are one plain position, so at the same caret
    // Backspace has to take the character before the soft break and Delete the one after it.
    QTest::newRow("backspace at a block start") << "backspace" << 3 << 0 << 0 << "";
    QTest::newRow("delete at a block end") << "delete" << 3 << 0 << 0 << "";
    QTest::newRow("return at a soft break") << "return" << 3 << 0 << 0 << "";
    QTest::newRow("remove everything") << "insert" << -1 << 0 << -1 << "";
}

void TestBigPages::editsAcrossSoftBreaks()
{
    QFETCH(QString, op);
    QFETCH(int, block);
    QFETCH(int, pos);
    QFETCH(int, length);
    QFETCH(QString, text);

    const int limit = 64;
    const QString page = oneLinePage(1500, 7);
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setDisplayBlockLength(limit);
    box.setText(page);
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    box.setSelColor(0x00FF00);
    // Guards the rows, whose block numbers would name nothing on a page with too few blocks. 1500
    // characters in blocks of at most 128 give 12 or more.
    QVERIFY(box.document()->blockCount() > 10);

    const int at = (block >= 0 ? blockStart(box, block) : 0) + pos;
    if (length < 0)
        length = page.size();
    QString expected = page;
    int caret = at;
    box.setSelStart(at);
    box.setSelLength(length);
    if (op == QLatin1String("insert")) {
        box.setSelText(text);
        QString plain = text;
        // The box is expected to turn each kind of line end into CR LF. The pairs are replaced
        // first, or a CR LF would become two breaks. The 19 characters of the "insert lines" row
        // become 21, so the caret lands 21 behind the insertion point.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        expected.replace(at, length, plain);
        caret = at + plain.size();
    } else if (op == QLatin1String("type")) {
        QTest::keyClicks(&box, text);
        expected.replace(at, length, text);
        caret = at + text.size();
    } else if (op == QLatin1String("backspace")) {
        QTest::keyClick(&box, Qt::Key_Backspace);
        expected.remove(at - 1, 1);
        caret = at - 1;
    } else if (op == QLatin1String("delete")) {
        QTest::keyClick(&box, Qt::Key_Delete);
        expected.remove(at, 1);
    } else if (op == QLatin1String("return")) {
        QTest::keyClick(&box, Qt::Key_Return);
        expected.insert(at, QStringLiteral("\r\n"));
        caret = at + 2;
    }
    QCoreApplication::processEvents();

    QCOMPARE(box.text(), expected);
    QCOMPARE(box.textLength(), int(expected.size()));
    QCOMPARE(box.selStart(), caret);
    QCOMPARE(box.selLength(), 0);
    // The untouched text keeps its colour; new text takes the colour before it.
    const std::vector<quint32> colours = box.docColours();
    // Colours are counted per plain position, where a line break is one: after the "return" row
    // the text is 1502 characters long and has 1501 colours.
    QCOMPARE(int(colours.size()), box.plainLength());
    QVERIFY(std::all_of(colours.begin(), colours.end(), [](quint32 c) { return c == 0x00FF00; }));
    checkView(box, limit);
    QVERIFY(drawnColours(box) == colours);
}

void TestBigPages::randomEditsMatchAnUnsplitView()
{
    // The same edits on the same page, with and without display blocks:
    // every position, the text and the colours agree all the way.
    RichTextBox whole;
    // Only this box is shown, as drawnColours() needs a painted view; the other is the model and
    // takes its key events hidden.
    RichTextBox split;
    split.show();
    QVERIFY(QTest::qWaitForWindowExposed(&split));
    whole.setDisplayBlockLength(0);
    split.setDisplayBlockLength(16);
    const QString page = oneLinePage(2500, 3);
    whole.setText(page);
    split.setText(page);
    QVERIFY(split.document()->blockCount() > 100);
    QCOMPARE(whole.document()->blockCount(), 1);

    // The fixed seed gives the same steps in each run, so a reported step number can be found
    // again. One draw more or fewer anywhere changes the steps after it.
    std::mt19937 rng(20);
    // An empty page can make n zero, and a remainder by zero is undefined.
    auto pick = [&](int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); };
    const QStringList inserts = {QStringLiteral("<P>"), QStringLiteral("word "), QStringLiteral("a\r\nb"),
                                 QString(40, QLatin1Char('m')), QString(), QStringLiteral(">>> <")};
    const QList<QPair<int, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Home, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::NoModifier},
        {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_X, Qt::NoModifier},
        {Qt::Key_Greater, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier},
    };
    QStringList snapshots;
    for (int step = 0; step < 1500; ++step) {
        // Kinds 0 to 4 have one chance in ten each; 5 to 9 all send a key, so about half of the
        // steps are keys.
        const int kind = pick(10);
        QString what;
        if (kind == 0) {
            const int at = pick(whole.textLength() + 1);
            const int len = pick(60);
            for (RichTextBox *b : {&whole, &split}) {
                b->setSelStart(at);
                b->setSelLength(len);
            }
            what = QStringLiteral("select %1 %2").arg(at).arg(len);
        } else if (kind == 1) {
            const QString s = inserts.at(pick(int(inserts.size())));
            whole.setSelText(s);
            split.setSelText(s);
            what = QStringLiteral("insert ") + s;
        } else if (kind == 2) {
            const quint32 c = quint32(pick(4)) * 0x3F00u;
            whole.setSelColor(c);
            split.setSelColor(c);
            what = QStringLiteral("colour");
        } else if (kind == 3) {
            // The first eight times a snapshot is taken; from then on it is even odds between
            // another snapshot and going back to an old one. Going back loads the same RTF into
            // both boxes, so that later edits start from an earlier state.
            if (snapshots.size() < 8 || pick(2)) {
                snapshots << whole.textRTF();
                QCOMPARE(split.textRTF(), snapshots.back());
                what = QStringLiteral("snapshot");
            } else {
                const QString rtf = snapshots.at(pick(int(snapshots.size())));
                whole.setTextRTF(rtf);
                split.setTextRTF(rtf);
                what = QStringLiteral("restore");
            }
        } else if (kind == 4) {
            const QString needle = whole.plainText().mid(pick(whole.plainLength()), 1 + pick(30)).toString();
            const int start = pick(whole.textLength());
            QCOMPARE(split.find(needle, start), whole.find(needle, start));
            what = QStringLiteral("find ") + needle;
        } else {
            const auto [key, mods] = keys.at(pick(int(keys.size())));
            const QString text = key == Qt::Key_X ? QStringLiteral("x")
                : key == Qt::Key_Greater          ? QStringLiteral(">")
                : key == Qt::Key_Space            ? QStringLiteral(" ")
                                                  : QString();
            for (RichTextBox *b : {&whole, &split})
                QTest::sendKeyEvent(QTest::Click, b, Qt::Key(key), text, mods);
            what = QStringLiteral("key %1").arg(key, 0, 16);
        }
        QCoreApplication::processEvents();
        const QByteArray where = QStringLiteral("step %1: %2").arg(step).arg(what).toUtf8();
        QVERIFY2(split.text() == whole.text(), where.constData());
        QVERIFY2(split.selStart() == whole.selStart(), where.constData());
        QVERIFY2(split.selLength() == whole.selLength(), where.constData());
        QVERIFY2(split.docColours() == whole.docColours(), where.constData());
        // The costly checks of layout and paint run at steps 0, 100, 200 and so on, fifteen times
        // in all; text, selection and colours are compared after each step.
        if (step % 100 == 0) {
            checkView(split, 16);
            QVERIFY2(drawnColours(split) == split.docColours(), where.constData());
        }
    }
    QCOMPARE(split.textRTF(), whole.textRTF());
}

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    // A filter sees an event before the widget does. Returning false lets the event go on, so the
    // widget still paints; the regions add up to the area painted since the last reset.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted |= static_cast<QPaintEvent *>(e)->region();
        }
        return false;
    }
};

// A letter that leaves the display blocks as they were is painted with the
// key, only its block's rows, and the view is not painted again afterwards.
void TestBigPages::aLetterInADisplayBlockPaintsTheViewOnce()
{
    RichTextBox box;
    box.resize(600, 300);
    box.setDisplayBlockLength(64);
    box.setText(oneLinePage(4000, 9));
    box.show();
    // Near the start of a block, so that the view need not scroll.
    box.setSelStart(blockStart(box, 3) + 2);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    const int blocks = box.document()->blockCount();
    PaintCount shown(box.viewport());
    // The first key after the view is shown paints it whole.
    QTest::keyClick(&box, Qt::Key_X);
    QTRY_VERIFY(shown.paints > 0);
    QCoreApplication::processEvents();
    // From here on only what the second key causes is counted.
    shown.paints = 0;
    shown.painted = QRegion();
    QTest::keyClick(&box, Qt::Key_X);
    QTRY_VERIFY(shown.paints > 0);
    // A second paint might be queued rather than done at once. Three rounds of posted and pending
    // events give it the chance to arrive before the count is read.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QCOMPARE(box.document()->blockCount(), blocks);
    QCOMPARE(shown.paints, 1);
    const int row = box.fontMetrics().height();
    QVERIFY2(shown.painted.boundingRect().height() <= 2 * row,
             qPrintable(QStringLiteral("painted %1 rows").arg(shown.painted.boundingRect().height() / row)));
}

// A letter that makes a wrapped line take one more row moves the rows
// below it: they are painted again too.
void TestBigPages::aWrappedLineThatGrowsRepaintsTheRowsBelow()
{
    RichTextBox box;
    box.resize(300, 300);
    box.setDisplayBlockLength(0);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QString words = QStringLiteral("word ").repeated(40);
    box.setText(QStringLiteral("first\r\n") + words + QStringLiteral("\r\nlast"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // At the end of the wrapped line: words until it takes one more row.
    box.setSelStart(7 + int(words.size()));
    PaintCount shown(box.viewport());
    // The first key may paint the whole view, which would make the final check pass by itself; the
    // region is emptied once that paint is over.
    QTest::keyClick(&box, Qt::Key_Space);
    QTRY_VERIFY(shown.paints > 0);
    QCoreApplication::processEvents();
    shown.painted = QRegion();
    const int rows = box.document()->findBlockByNumber(1).lineCount();
    QVERIFY(rows > 2);
    // Three characters at a time are far less than a row, so the loop stops exactly one row
    // further on. The count of 100 ends it if the line never grows.
    for (int i = 0; i < 100 && box.document()->findBlockByNumber(1).lineCount() == rows; ++i)
        QTest::keyClicks(&box, QStringLiteral("ab "));
    QCOMPARE(box.document()->findBlockByNumber(1).lineCount(), rows + 1);
    const QRectF last = box.shownBlockRect(box.document()->lastBlock());
    QVERIFY(last.bottom() < box.viewport()->height());
    QTRY_VERIFY(shown.painted.contains(QPoint(5, int(last.center().y()))));
}

void TestBigPages::keysMoveOverSoftBreaks()
{
    RichTextBox box;
    box.setDisplayBlockLength(64);
    const QString line = oneLinePage(1000, 5);
    box.setText(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast"));
    const int lineStart = 7;
    const int lineEnd = lineStart + int(line.size());
    // From the middle of the long line, Home and End go to the ends of the real line, not of the
    // display block around the caret.
    box.setSelStart(lineStart + 500);
    QTest::keyClick(&box, Qt::Key_Home);
    QCOMPARE(box.selStart(), lineStart);
    QTest::keyClick(&box, Qt::Key_End);
    QCOMPARE(box.selStart(), lineEnd);
    box.setSelStart(lineStart + 300);
    QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(box.selStart(), lineStart + 300);
    QCOMPARE(box.selLength(), int(line.size()) - 300);

    // A word cut by soft breaks is crossed by one word move, either way.
    {
        RichTextBox whole;
        RichTextBox split;
        whole.setDisplayBlockLength(0);
        split.setDisplayBlockLength(16);
        // The first word alone covers 300 characters and so many blocks of 16. The unsplit box
        // gives the expected stops. Four moves are one more than there are words, so a move
        // against the end of the page is compared as well.
        const QString words = QString(300, QLatin1Char('w')) + QStringLiteral(" next ") + QString(50, QLatin1Char('v'));
        for (RichTextBox *b : {&whole, &split}) {
            b->setText(words);
            b->setSelStart(0);
        }
        QVERIFY(split.document()->blockCount() > 20);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&whole, Qt::Key_Right, Qt::ControlModifier);
            QTest::keyClick(&split, Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(split.selStart(), whole.selStart());
        }
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&whole, Qt::Key_Left, Qt::ControlModifier);
            QTest::keyClick(&split, Qt::Key_Left, Qt::ControlModifier);
            QCOMPARE(split.selStart(), whole.selStart());
        }
    }

    // A double click selects the whole word, across the soft breaks in it.
    {
        RichTextBox split;
        split.setDisplayBlockLength(16);
        split.resize(400, 300);
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        const QString word(60, QLatin1Char('w'));
        split.setText(QStringLiteral("alpha ") + word + QStringLiteral(" omega"));
        QTextCursor at(split.document());
        at.setPosition(split.document()->findBlockByNumber(4).position() + 2);
        QTest::mouseDClick(split.viewport(), Qt::LeftButton, {}, split.cursorRect(at).center());
        QCOMPARE(split.selText(), word);
        QCOMPARE(split.selStart(), 6);
    }

    // Every Right moves by one character of the text, soft break or not.
    box.setSelStart(lineStart);
    // A soft break that cost a key press of its own would leave selStart() where it was and fail
    // at once. The failure message gives the offset within the line, not within the whole text.
    for (int i = 1; i <= int(line.size()); ++i) {
        QTest::keyClick(&box, Qt::Key_Right);
        if (box.selStart() != lineStart + i)
            QFAIL(qPrintable(QStringLiteral("Right %1 reached %2").arg(i).arg(box.selStart() - lineStart)));
    }
    for (int i = int(line.size()) - 1; i >= 0; --i) {
        QTest::keyClick(&box, Qt::Key_Left);
        if (box.selStart() != lineStart + i)
            QFAIL(qPrintable(QStringLiteral("Left to %1 reached %2").arg(i).arg(box.selStart() - lineStart)));
    }
}

void TestBigPages::clipboardHoldsTheRealText()
{
    RichTextBox box;
    box.setDisplayBlockLength(64);
    const QString line = oneLinePage(600, 9);
    box.setText(line);
    // The 400 characters lie across several display blocks, whose breaks would show up as extra
    // line ends if the view's own text were copied. Cut and paste together have to give the page
    // back unchanged.
    box.setSelStart(50);
    box.setSelLength(400);
    box.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), line.mid(50, 400));
    box.cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), line.mid(50, 400));
    QCOMPARE(box.text(), line.left(50) + line.mid(450));
    box.paste();
    QCoreApplication::processEvents();
    QCOMPARE(box.text(), line);
    checkView(box, 64);
}

void TestBigPages::findMatchesAcrossSoftBreaks()
{
    RichTextBox box;
    box.setDisplayBlockLength(64);
    const QString line = oneLinePage(2000, 11);
    box.setText(QStringLiteral("head\r\n") + line);
    // Every stretch that spans a soft break is found where it is.
    for (int n = 1; n < 10; ++n) {
        const int at = blockStart(box, n + 1) - 1 - 6 - 1;   // less the line break and "head"
        const int start = 6 + at - 3;
        const QString needle = box.text().mid(start, 7);
        // The search starts at the needle's own place, so an earlier copy of the same letters
        // cannot be found first and the match has to be exactly at start.
        const int found = box.find(needle, start, -1, RichTextBox::MatchCase);
        QCOMPARE(found, start);
        QCOMPARE(box.selText(), needle);
    }
}

void TestBigPages::lineSeparatorsSurviveAndShowAsStandIns()
{
    RichTextBox box;
    // QTextDocument takes U+2028 as a line break and U+2029 as a paragraph break, and U+FDD0 is a
    // code point that stands for no character. Only the CR LF in this text is a real line end of
    // the page.
    const QString text = QStringLiteral("a\u2028b\u2029c\r\nd\uFDD0e");
    box.setText(text);
    QCOMPARE(box.text(), text);
    QCOMPARE(box.textLength(), int(text.size()));
    // Shown on two lines: the separators are visible characters, no breaks.
    QCOMPARE(box.document()->blockCount(), 2);
    const QString shown = box.document()->toPlainText();
    QVERIFY(!shown.contains(QChar(0x2028)) && !shown.contains(QChar(0x2029)) && !shown.contains(QChar(0xFDD0)));
    // The stand-ins are marked with a background of their own.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.viewport()->repaint();
    QList<int> marked;
    for (const QTextLayout::FormatRange &r : box.document()->firstBlock().layout()->formats())
        if (r.format.hasProperty(QTextFormat::BackgroundBrush))
            marked << r.start;
    QCOMPARE(marked, QList<int>({1, 3}));
    box.setSelStart(1);
    box.setSelLength(3);
    QCOMPARE(box.selText(), QStringLiteral("\u2028b\u2029"));
    box.setSelStart(2);
    QTest::keyClicks(&box, QStringLiteral("X"));
    QCOMPARE(box.text(), QStringLiteral("a\u2028Xb\u2029c\r\nd\uFDD0e"));
    QString rtf = box.textRTF();
    RichTextBox other;
    other.setTextRTF(rtf);
    QCOMPARE(other.text(), box.text());
}

void TestBigPages::shiftEnterBreaksTheLineAsEnterDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
}

void TestBigPages::shiftEnterBreaksTheLineAsEnterDoes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestEnv env;
    env.openSite();
    // The caret at 6 is behind "<P>one", three characters for the tag and three for the word; the
    // CR LF then moves it to 8.
    frmSite *s = activePageWith(QStringLiteral("<P>onetwo</P>"), 6);
    const int before = s->current().undoCount;
    // QPlainTextEdit by itself answers Shift+Enter with a line separator, U+2028, inside the
    // block; here it has to be the CR LF that plain Return gives.
    QTest::keyClick(s->Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>one\r\ntwo</P>"));
    QCOMPARE(s->Text1->selStart(), 8);
    QCOMPARE(s->current().undoCount, before + 1);
    s->Undo();
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>onetwo</P>"));
}

void TestBigPages::separatorsInAPageSurviveAClick()
{
    // A page read with these characters is stored and saved as it was read.
    TestEnv env;
    env.openSite();
    // The literal is broken before b and c because a hex escape reads on as long as hex digits
    // follow: \xA8b would be taken as one number.
    const QByteArray bytes = "<P>a\xE2\x80\xA8" "b\xE2\x80\xA9" "c</P>\r\n";
    const QString file = env.writeFile(QStringLiteral("HTML/s/page.html"), bytes);
    const TextFileContent read = readTextFile(file);
    QVERIFY(read.ok && read.encoding == TextEncoding::Utf8);
    frmSite *s = activePageWith(read.text, 0);
    s->current().pageText = read.text;
    s->current().pageFile = file;
    s->Text1_MouseUp();
    QCOMPARE(s->current().pageText, read.text);
    QVERIFY(writeTextFile(file, s->current().pageText, TextEncoding::Utf8));
    QCOMPARE(TestEnv::readFile(file), bytes);
    QVERIFY(s->Text1->saveFile(file, TextEncoding::Utf8));
    QCOMPARE(TestEnv::readFile(file), bytes);
}

void TestBigPages::typedMinifiedPageSavesByteForByte()
{
    // Typing into a long line through the site window: the stored text is the
    // real one, with no soft break in it.
    TestEnv env;
    env.openSite();
    const QString line = oneLinePage(5000, 13);
    frmSite *s = activePageWith(line, 2500);
    QVERIFY(s->Text1->document()->blockCount() > 5);
    QTest::keyClicks(s->Text1, QStringLiteral("<B>bold</B>"));
    QTest::keyClick(s->Text1, Qt::Key_Backspace);
    s->Text1_MouseUp();
    const QString expected = line.left(2500) + QStringLiteral("<B>bold</B") + line.mid(2500);
    QCOMPARE(s->current().pageText, expected);
    const QString file = env.path(QStringLiteral("out.html"));
    QVERIFY(s->Text1->saveFile(file, TextEncoding::Utf8));
    QCOMPARE(TestEnv::readFile(file), expected.toUtf8());
}

void TestBigPages::clickOnAnUnchangedPageWritesNothing()
{
    TestEnv env;
    env.openSite();
    const QString page = QStringLiteral("<P>one</P>\n<P>two</P>");
    frmSite *s = activePageWith(page, 3);
    s->current().pageText = page;
    s->Text1_MouseUp();
    // The page's own line ends stay until its text changes.
    QCOMPARE(s->current().pageText, page);
    const QString preview = program().previewFile;
    // The preview has CR LF where the stored page still has LF: a difference in line ends alone
    // does not count as a change of the page.
    QCOMPARE(readPreview(preview), QStringLiteral("<P>one</P>\r\n<P>two</P>"));

    // Nothing changed: nothing is stored or written.
    QVERIFY(writeTextFile(preview, QStringLiteral("elsewhere"), TextEncoding::Utf8));
    // The marker in the file tells whether this click writes: a write of the page would replace
    // it.
    s->Text1_MouseUp();
    QCOMPARE(readPreview(preview), QStringLiteral("elsewhere"));
    QCOMPARE(s->current().pageText, page);

    // A typed letter is stored and written at the next click.
    QTest::keyClicks(s->Text1, QStringLiteral("x"));
    s->Text1_MouseUp();
    QCOMPARE(s->current().pageText, QStringLiteral("<P>xone</P>\r\n<P>two</P>"));
    QCOMPARE(readPreview(preview), QStringLiteral("<P>xone</P>\r\n<P>two</P>"));

    // Text put into the page by other means is compared again.
    s->current().pageText = QStringLiteral("other");
    // The view has not changed since the last click, yet the page now differs from it, so the
    // view's text has to be stored again.
    s->Text1_MouseUp();
    QCOMPARE(s->current().pageText, QStringLiteral("<P>xone</P>\r\n<P>two</P>"));

    // Another window wrote the preview file in between: it is written again.
    frmSite *other = env.host()->createSiteWindow();
    other->activate();
    QVERIFY(readPreview(preview) != QStringLiteral("<P>xone</P>\r\n<P>two</P>"));
    s->activate();
    QCOMPARE(readPreview(preview), QStringLiteral("<P>xone</P>\r\n<P>two</P>"));
}

// The class declaration above is enough for the macro, so the test defined below it runs too.
QTEST_MAIN(TestBigPages)
void TestBigPages::aWidthChangeFitsTheScrollBarsOfAPageOfManyLines_data()
{
    // A longLine of 0 means that there is none; otherwise the row numbered at, counted from 0,
    // consists of that many letters.
    QTest::addColumn<int>("longLine");
    QTest::addColumn<int>("at");
    QTest::newRow("short lines only") << 0 << 0;
    QTest::newRow("a long line on top") << 300 << 0;
    QTest::newRow("a long line in the middle") << 300 << 3;
    QTest::newRow("a line as wide as the view") << 60 << 5;
}

// A page of more lines than the view lays out again on a width change ends
// with the same scroll ranges and caret row as a page of a few lines that is
// laid out again whole; so do both after the long line is shortened.
void TestBigPages::aWidthChangeFitsTheScrollBarsOfAPageOfManyLines()
{
    QFETCH(int, longLine);
    QFETCH(int, at);
    auto pageOf = [&](int lines) {
        QStringList rows;
        for (int i = 0; i < lines; ++i)
            rows << (i == at && longLine > 0 ? QString(longLine, QLatin1Char('w')) : QStringLiteral("<P>row %1</P>").arg(i));
        return rows.join(QStringLiteral("\r\n"));
    };
    RichTextBox few;
    RichTextBox many;
    few.setText(pageOf(60));
    many.setText(pageOf(6000));
    QVERIFY(many.document()->blockCount() > 4096);
    // The first 60 rows are the same in both pages, so an offset found in the short page holds for
    // the long one too. The caret goes to the end of the long line, or to column 5 of the first
    // row without one.
    const int caret = longLine > 0 ? few.codeText().lineStart(at) + longLine : 5;
    for (RichTextBox *box : {&few, &many}) {
        box->resize(500, 400);
        box->show();
        box->setSelStart(caret);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&many));
    // The vertical range is left out, as 60 and 6000 lines cannot agree on it; the scroll value
    // and the caret's height in the view can be compared.
    auto same = [&] {
        return few.horizontalScrollBar()->maximum() == many.horizontalScrollBar()->maximum()
            && few.verticalScrollBar()->value() == many.verticalScrollBar()->value()
            && few.cursorRect().y() == many.cursorRect().y();
    };
    auto state = [&] {
        return QStringLiteral("range %1 / %2, caret %3,%4 / %5,%6")
            .arg(few.horizontalScrollBar()->maximum())
            .arg(many.horizontalScrollBar()->maximum())
            .arg(few.cursorRect().x())
            .arg(few.cursorRect().y())
            .arg(many.cursorRect().x())
            .arg(many.cursorRect().y());
    };
    for (int width : {300, 700, 420}) {
        few.resize(width, 400);
        many.resize(width, 400);
        // The layout may follow the resize with a delay, so the check is repeated until it holds
        // or the time runs out.
        QTRY_VERIFY2(same(), qPrintable(QStringLiteral("width %1: ").arg(width) + state()));
    }
    if (longLine > 0) {
        for (RichTextBox *box : {&few, &many}) {
            // Takes out the second half of the line: of 300 letters those from offset 150 on,
            // which leaves 150.
            box->setSelStart(caret - longLine / 2);
            box->setSelLength(longLine / 2);
            box->setSelText(QString());
        }
        few.resize(360, 400);
        many.resize(360, 400);
        QTRY_VERIFY2(same(), qPrintable(QStringLiteral("shortened: ") + state()));
    }
}

#include "tst_bigpages.moc"
