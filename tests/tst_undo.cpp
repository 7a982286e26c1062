/*
 * Drives real site windows and bare snapshot storage through Qt Test to pin down how page edits
 * are undone, redone and inserted. The expected values describe one model: a change stores the
 * view in the cell numbered undoCount and then raises the count, Undo lowers the count and
 * restores that cell, and Redo moves up only if the next cell holds something. Window tests start
 * from a new Started, so no history passes between them, and they record a view, change it, step
 * through the history and compare. Tests of SnapshotCells skip the window and check the cells
 * against whole strings, since cells may share storage with their neighbours.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "editor/InsertMarkup.h"
#include "platform/CodeText.h"
#include "platform/RichTextBox.h"
#include "platform/RichTextCodec.h"
#include "site/SnapshotCells.h"
#include "site/frmSite.h"

#include <QTabBar>
#include <QtTest>

namespace {

// What a snapshot holds: text, every character's colour, caret.
struct ViewState
{
    // Positions are those of the RichTextBox, where a CR LF pair counts as two characters.
    QString text;
    std::vector<quint32> colours;
    int caret = 0;
};

// Takes copies, so the result stays valid as the view changes. Only the start of the selection is
// recorded, so two states that differ just in selection length count as equal.
ViewState stateOf(RichTextBox *v)
{
    return {v->text(), v->docColours(), v->selStart()};
}

bool sameState(const ViewState &a, const ViewState &b)
{
    return a.text == b.text && a.colours == b.colours && a.caret == b.caret;
}

// A fresh program and its untitled site window.
struct Started
{
    // Members are initialised in the order they are declared: env must exist before s can be
    // opened from it, and s before v can be read. Destruction runs the other way, so env goes
    // last.
    TestEnv env;
    frmSite *s = env.openSite();
    RichTextBox *v = s->Text1;
};

// A change the way commands make one: snapshot, then the markup at the caret.
void change(const QString &markup)
{
    // insertMarkup is given no window and finds the current code view itself, so a site must be
    // open. QVERIFY returns from this helper only: a failed insertion is recorded as a test
    // failure, but the calling test continues.
    QVERIFY(insertMarkup(markup));
}

// A page of n characters of tag-like text, every tenth line coloured.
QString bigPlain(int n, QChar extra = QLatin1Char('x'))
{
    // The result is exactly n characters: the loop may overshoot by part of a line and truncate
    // cuts that off, so the last line is often incomplete. Because extra appears in every full
    // line, passing a character above 0xFF spreads wide characters over the whole page.
    QString out;
    out.reserve(n);
    for (int line = 0; out.size() < n; ++line)
        out += QStringLiteral("<P CLASS=\"row%1\">line %1 %2</P>\n").arg(line).arg(extra);
    out.truncate(n);
    return out;
}

// The rich-text string of plain with [from, to) in one colour.
QString richOf(const QString &plain, int from = 0, int to = 0)
{
    // The range is half open, and an empty one such as the default 0, 0 adds no colour. Equal
    // arguments give equal strings, which lets the tests use the result as the expected content of
    // a cell.
    CodeText text;
    text.setPlain(plain);
    if (from < to)
        text.fillColour(from, to, 0x0000FF);
    return RichTextCodec::write(text, {QStringLiteral("Monospace"), 10, false});
}

// Takes s by value so that the caller's page stays unchanged and can serve as the base for several
// variants.
QString inserted(QString s, qsizetype at, const QString &what)
{
    return s.insert(at, what);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the rows for the test of the same name, which then runs once per
// row.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void freshWindowUndoAndRedoDoNothing();
    void oneChangeUndoneBringsBackTextColoursAndCaret();
    void twoChangesUndoneRedoBringsBackOnlyTheFirst();
    void sixteenChangesKeepFifteenSnapshots();
    void newSnapshotAfterUndoKeepsTheCellsAbove();
    void eachPageKeepsItsOwnHistory();
    void undoAfterColouringRestoresTheOldColours();
    void undoLeavesStoredPageAndColouringAlone();
    void caretBeyond32767IsRestored();
    void snapshotsHoldEveryCharacter_data();
    void snapshotsHoldEveryCharacter();
    void cellsReadBackWhatWasWritten_data();
    void cellsReadBackWhatWasWritten();
    void cellsRestoreTheViewAsTheirStringDoes_data();
    void cellsRestoreTheViewAsTheirStringDoes();
    void cellsOverwrittenAndShiftedKeepTheirNeighbours();
    void snapshotsOfABigPageShareOneCopy();

    void insertMarkupSnapshotsThenReplacesTheSelection();
    void insertWrappedWrapsTheSelection_data();
    void insertWrappedWrapsTheSelection();
    void insertMarkupCaretBackMovesIntoTheElement();
    void insertionColoursNothingAndLeavesTheStoredPage();
    void deliveringIntoAFieldTakesNoSnapshot();
    void withoutASiteWindowNothingIsInserted();
};

void TestUndo::freshWindowUndoAndRedoDoNothing()
{
    Started w;
    frmSite *s = w.s;
    // Pages are numbered from 1, unlike the tabs. A count of 1 means no snapshot, because cell 0
    // is never used for one. QCOMPARE needs both sides to have the same type, hence the qint16
    // casts.
    for (int i = 1; i <= kMaxPages; ++i) {
        const PageRecord &page = s->site.page(i);
        QCOMPARE(page.undoCount, qint16(1));
        for (int c = 0; c < kUndoCells; ++c)
            QVERIFY(page.undoText[size_t(c)].isEmpty());
    }
    const ViewState before = stateOf(s->Text1);
    s->Undo();
    QVERIFY(sameState(stateOf(s->Text1), before));
    s->Redo();
    QVERIFY(sameState(stateOf(s->Text1), before));
    QCOMPARE(s->current().undoCount, qint16(1));
}

// The change puts the old view in cell 1 and raises the count to 2; Undo returns to 1 and restores
// cell 1. A further Undo finds nothing lower, and Redo finds cell 2 empty, because the changed
// view itself was never stored.
void TestUndo::oneChangeUndoneBringsBackTextColoursAndCaret()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    QCOMPARE(v->selStart(), kNewPageCaret);
    const ViewState before = stateOf(v);
    QCOMPARE(v->colourAt(0), program().tagsColor);

    change(QStringLiteral("<HR>\r\n"));
    QVERIFY(v->text() != before.text);
    // The markup is four characters plus CR LF, so the caret moves by 6.
    QCOMPARE(v->selStart(), kNewPageCaret + 6);
    QCOMPARE(s->current().undoCount, qint16(2));

    s->Undo();
    QVERIFY(sameState(stateOf(v), before));
    QCOMPARE(s->current().undoCount, qint16(1));
    s->Undo();
    QVERIFY(sameState(stateOf(v), before));
    s->Redo();
    QVERIFY(sameState(stateOf(v), before));
    QCOMPARE(s->current().undoCount, qint16(1));
}

// Cell 1 holds the initial view and cell 2 the view after the first change, with the count at 3.
// Two Undo steps restore cells 2 and 1, and Redo restores cell 2 again. The view after the second
// change was in no cell, so the last Redo stops at count 2.
void TestUndo::twoChangesUndoneRedoBringsBackOnlyTheFirst()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    const ViewState initial = stateOf(v);
    change(QStringLiteral("<P>"));
    const ViewState afterFirst = stateOf(v);
    change(QStringLiteral("<BR>"));

    s->Undo();
    QVERIFY(sameState(stateOf(v), afterFirst));
    s->Undo();
    QVERIFY(sameState(stateOf(v), initial));
    s->Redo();
    QVERIFY(sameState(stateOf(v), afterFirst));
    s->Redo();
    QVERIFY(sameState(stateOf(v), afterFirst));
    QCOMPARE(s->current().undoCount, qint16(2));
}

void TestUndo::sixteenChangesKeepFifteenSnapshots()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    const QString initial = v->text();
    QStringList after;   // after[i]: the text after change i + 1
    // The count rises from 2 after the first change to 16 after the fifteenth, when cells 1 to 15
    // are full. The sixteenth drops the oldest snapshot and moves the others down, so the count
    // stays at 16.
    for (int i = 1; i <= 16; ++i) {
        // Padding to two digits keeps every inserted piece the same length and makes each text
        // distinct, so a cell restored out of order cannot match by accident.
        change(QStringLiteral("<P>%1").arg(i, 2, 10, QLatin1Char('0')));
        after << v->text();
        QCOMPARE(s->current().undoCount, qint16(std::min(i + 1, 16)));
    }
    // The cells at both ends stay empty even with a full history: snapshots occupy 1 to 15 only.
    QVERIFY(s->current().undoText[16].isEmpty());
    QVERIFY(s->current().undoText[0].isEmpty());
    for (int i = 0; i < 15; ++i) {
        s->Undo();
        // The first Undo brings back the text after change 15, at index 14, and the fifteenth
        // brings back the text after change 1, at index 0.
        QCOMPARE(v->text(), after.at(14 - i));
    }
    // Back at the state before the second change; the one before the first is gone.
    QCOMPARE(v->text(), after.at(0));
    s->Undo();
    QCOMPARE(v->text(), after.at(0));
    QVERIFY(v->text() != initial);
    QCOMPARE(s->current().undoCount, qint16(1));
}

// After A, B and C, cells 1 to 3 hold the initial view, the view after A and the view after B. Two
// Undo steps leave the count at 2, so the snapshot for D goes into cell 2 and raises the count to
// 3. A new change does not clear the higher cells, which is why Redo can still reach the view
// after B.
void TestUndo::newSnapshotAfterUndoKeepsTheCellsAbove()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    change(QStringLiteral("A"));
    const QString afterA = v->text();
    change(QStringLiteral("B"));
    const QString afterB = v->text();
    change(QStringLiteral("C"));
    s->Undo();
    s->Undo();
    QCOMPARE(v->text(), afterA);

    change(QStringLiteral("D"));   // overwrites cell 2 only
    const QString afterD = v->text();
    s->Redo();                      // cell 4 was never written
    QCOMPARE(v->text(), afterD);
    s->Undo();
    QCOMPARE(v->text(), afterA);
    s->Redo();                      // cell 3 still holds the state after B
    QCOMPARE(v->text(), afterB);
}

void TestUndo::eachPageKeepsItsOwnHistory()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    addTestPage(s, 2, QStringLiteral("<P>two</P>"));
    const QString pageOne = v->text();
    change(QStringLiteral("<HR>"));
    const QString pageOneChanged = v->text();
    // Kept to prove later that snapshots and Undo on page 2 do not write into the cells of page 1.
    const QString pageOneSnapshot = s->site.page(1).undoText[1];

    // Tab positions start at 0 and pages at 1, so index 1 shows page 2. The Undo that follows must
    // do nothing: page 2 has no snapshot, although page 1 has one.
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(v->text(), QStringLiteral("<P>two</P>"));
    s->Undo();
    QCOMPARE(v->text(), QStringLiteral("<P>two</P>"));
    v->setSelStart(3);
    change(QStringLiteral("<B>"));
    QCOMPARE(v->text(), QStringLiteral("<P><B>two</P>"));
    s->Undo();
    QCOMPARE(v->text(), QStringLiteral("<P>two</P>"));
    QCOMPARE(s->site.page(1).undoCount, qint16(2));
    QCOMPARE(s->site.page(1).undoText[1], pageOneSnapshot);

    s->Tab1->setCurrentIndex(0);
    QCOMPARE(v->text(), pageOneChanged);
    s->Undo();
    QCOMPARE(v->text(), pageOne);
    QCOMPARE(s->site.page(2).undoCount, qint16(1));
    // Undo lowers the count but leaves the cell filled.
    QVERIFY(!s->site.page(2).undoText[1].isEmpty());
}

void TestUndo::undoAfterColouringRestoresTheOldColours()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    v->setText(QStringLiteral("<B>x</B> <!-- note -->"));
    v->setSelStart(4);
    const ViewState uncoloured = stateOf(v);
    // The snapshot is taken by hand before colouring, since colorCode is called here directly and
    // not through a command that stores the view first.
    s->snapShot();
    s->colorCode(0, v->textLength());
    QCOMPARE(v->colourAt(0), program().tagsColor);
    // Position 12 is inside the comment, which starts at 9 after the eight characters of the
    // element and a space.
    QCOMPARE(v->colourAt(12), program().commentsColor);

    s->Undo();
    QVERIFY(sameState(stateOf(v), uncoloured));
    s->Redo();   // nothing above: the coloured state was never a snapshot
    QVERIFY(sameState(stateOf(v), uncoloured));
}

void TestUndo::undoLeavesStoredPageAndColouringAlone()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    // A snapshot of the page uncoloured, then colours that Undo must not redo.
    v->setText(QStringLiteral("<B>x</B>"));
    // This fills cell 1 and the next change fills cell 2 with the same uncoloured text, so two
    // Undo steps and one Redo all have to show default colours. Any other colour would mean that
    // the history had run the colouring again.
    s->snapShot();
    change(QStringLiteral("<I>"));
    // Read after the change and before Undo, so the comparisons below isolate what Undo and Redo
    // do to the stored page and its modified value.
    const QString stored = s->current().pageText;
    const qint16 modified = s->current().modified;
    s->Undo();
    s->Undo();
    QCOMPARE(v->text(), QStringLiteral("<B>x</B>"));
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    s->Redo();
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    QCOMPARE(s->current().pageText, stored);
    QCOMPARE(s->current().modified, modified);
}

void TestUndo::caretBeyond32767IsRestored()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    v->setText(QStringLiteral("<P>long line of words</P>\r\n").repeated(2000));
    // 40000 does not fit a signed 16-bit integer, whose maximum is 32767. The page has 2000 lines
    // of 27 characters, 54000 in all, so the position lies well inside it.
    v->setSelStart(40000);
    change(QStringLiteral("<HR>"));
    // Moves the caret away first, so that finding it at 40000 afterwards can only come from the
    // snapshot.
    v->setSelStart(0);
    s->Undo();
    QCOMPARE(v->selStart(), 40000);
    QCOMPARE(v->textLength(), 2000 * 27);
}

// The rows vary length and character width: 0xFF is the last value that fits 8 bits, 0x100 the
// first that does not, and the surrogate pair takes two QChar units. Wide characters stand early,
// late and in the last position, so a check of just part of the text would not be enough.
void TestUndo::snapshotsHoldEveryCharacter_data()
{
    QTest::addColumn<QString>("page");
    const QString line = QStringLiteral("<P ALIGN=\"left\">text</P>\r\n");
    QTest::newRow("empty") << QString();
    QTest::newRow("odd length") << QStringLiteral("<B>x</B>!");
    QTest::newRow("8-bit letters") << QStringLiteral("<P>caf\u00E9 \u00FF\u00A0</P>");
    QTest::newRow("wide character early") << QStringLiteral("<P>\u20AC 5</P>") + line.repeated(20);
    QTest::newRow("wide character late") << line.repeated(20) + QStringLiteral("<P>\u2014</P>");
    QTest::newRow("wide character in the last few") << line.repeated(9) + QStringLiteral("ab\u0100");
    QTest::newRow("surrogate pair") << QStringLiteral("<P>\U0001F600</P>") + line;
}

void TestUndo::snapshotsHoldEveryCharacter()
{
    QFETCH(QString, page);
    Started w;
    w.v->setText(page);
    w.s->colorCode(0, w.v->textLength());
    const ViewState before = stateOf(w.v);
    change(QStringLiteral("<HR>"));
    w.s->Undo();
    QVERIFY(sameState(stateOf(w.v), before));

    // The same string restores text and colours in another control.
    RichTextBox other;
    // Undo has lowered the count to 1, but cell 1 keeps its string. Loading it into a control
    // outside the window shows that the string alone carries text and colours.
    other.setTextRTF(w.s->current().undoText[1]);
    QCOMPARE(other.text(), before.text);
    QVERIFY(other.docColours() == before.colours);
}

// Each row is a run of neighbouring cells that differ in one particular way, since storage may be
// shared between neighbours. The first row has short strings; most others use pages of about
// 100000 characters.
void TestUndo::cellsReadBackWhatWasWritten_data()
{
    QTest::addColumn<QStringList>("strings");
    const QString big = bigPlain(100000);
    const QString wide = bigPlain(100000, QChar(0x20AC));
    QTest::newRow("small pages") << QStringList {richOf(QStringLiteral("<P>a</P>")), richOf(QStringLiteral("<P>ab</P>"))};
    // The plain lengths run 100000, 100001, 100002 and back to 100000, so the text behind the edit
    // shifts by single characters.
    QTest::newRow("one character in and out, lengths odd and even")
        << QStringList {richOf(big), richOf(inserted(big, 50000, QStringLiteral(" "))),
                        richOf(inserted(inserted(big, 50000, QStringLiteral(" ")), 30000, QStringLiteral(" "))),
                        richOf(big)};
    QTest::newRow("characters beyond 8 bits")
        << QStringList {richOf(wide), richOf(inserted(wide, 7, QStringLiteral("y"))), richOf(wide.left(99999))};
    QTest::newRow("8-bit text beside wide text") << QStringList {richOf(big), richOf(wide), richOf(big)};
    QTest::newRow("edits at both ends")
        << QStringList {richOf(big), richOf(QLatin1Char('<') + big), richOf(QLatin1Char('<') + big + QLatin1Char('>'))};
    // The ranges 100 to 200 and 100 to 201 differ by one coloured character, and the third string
    // colours the whole text.
    QTest::newRow("same text, other colours")
        << QStringList {richOf(big), richOf(big, 100, 200), richOf(big, 0, 100000), richOf(big, 100, 201)};
    QTest::newRow("whole text replaced") << QStringList {richOf(big), richOf(bigPlain(90000, QLatin1Char('q')))};
    // Cells must return any string unchanged, not only rich text, including an empty one between
    // two filled ones.
    QTest::newRow("plain text beside rich text")
        << QStringList {big, richOf(big), inserted(big, 5, QStringLiteral("z")), QString(), big};
}

void TestUndo::cellsReadBackWhatWasWritten()
{
    QFETCH(QStringList, strings);
    SnapshotCells cells;
    for (qsizetype i = 0; i < strings.size(); ++i)
        cells.set(size_t(i + 1), strings[i]);
    // Reading starts only after all cells are written, so a later set that damaged an earlier cell
    // would show up here.
    QStringList back;
    for (qsizetype i = 0; i < strings.size(); ++i)
        back << cells[size_t(i + 1)];
    QCOMPARE(back, strings);
}

void TestUndo::cellsRestoreTheViewAsTheirStringDoes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("strings");
    const QString big = bigPlain(100000);
    const QString wide = bigPlain(100000, QChar(0x20AC));
    QString crlf = big;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QString crlfPlain = CodeText::toPlainForm(crlf);
    // Lines of 3,000 characters, shown as several display blocks each.
    QString longLines;
    // With k picking the letter, neighbouring lines differ, and a line restored in the wrong place
    // changes the text.
    for (int k = 0; longLines.size() < 100000; ++k)
        longLines += QString(3000, QLatin1Char('a' + k % 26)) + QLatin1Char('\n');
    QTest::newRow("edits at both ends")
        << richOf(inserted(big, 500, QStringLiteral("typed")))
        << QStringList {richOf(big), richOf(QLatin1Char('<') + big), richOf(QLatin1Char('<') + big + QLatin1Char('>'))};
    QTest::newRow("recolouring only")
        << richOf(big, 0, 100000) << QStringList {richOf(big), richOf(big, 100, 200), richOf(big, 100, 201)};
    QTest::newRow("whole replacement")
        << richOf(big, 5, 9) << QStringList {richOf(big), richOf(bigPlain(90000, QLatin1Char('q')), 10, 90)};
    QTest::newRow("CR LF page")
        << richOf(crlfPlain, 40, 80)
        << QStringList {richOf(crlfPlain), richOf(inserted(crlfPlain, 60000, QStringLiteral("\n\n")), 7, 9),
                        richOf(crlfPlain.mid(3))};
    QTest::newRow("long lines")
        << richOf(longLines)
        << QStringList {richOf(inserted(longLines, 2999, QStringLiteral("\n")), 2990, 3010),
                        richOf(inserted(longLines, 4500, QStringLiteral("bb"))), richOf(longLines.left(90000))};
    QTest::newRow("characters beyond 8 bits")
        << richOf(big) << QStringList {richOf(wide), richOf(inserted(wide, 77, QStringLiteral("y"))), richOf(wide, 3, 4)};
}

// Restores each cell in two ways, through restore and by loading its full string, and requires the
// same result down to display blocks, caret and modified flag.
void TestUndo::cellsRestoreTheViewAsTheirStringDoes()
{
    QFETCH(QString, start);
    QFETCH(QStringList, strings);
    SnapshotCells cells;
    for (qsizetype i = 0; i < strings.size(); ++i)
        cells.set(size_t(i + 1), strings[i]);
    RichTextBox byCell;
    RichTextBox byString;
    auto shown = [](RichTextBox &v) {
        return QStringList {v.text(), v.document()->toPlainText(), QString::number(v.document()->blockCount()),
                            QString::number(v.selStart()), QString::number(v.document()->isModified())};
    };
    int pieced = 0;
    for (size_t k = 1; k <= size_t(strings.size()); ++k) {
        // Both controls are reset to the same text, caret and unmodified flag for every cell, so
        // that a difference can come only from the way of restoring and not from the cell before.
        for (RichTextBox *v : {&byCell, &byString}) {
            v->setTextRTF(start);
            v->document()->setModified(false);
            v->setSelStart(v->textLength() / 3);
        }
        pieced += cells.pieces(k) ? 1 : 0;
        cells.restore(k, byCell);
        byString.setTextRTF(cells[k]);
        QCOMPARE(shown(byCell), shown(byString));
        QCOMPARE(byCell.docColours(), byString.docColours());
        // A third control loads the original string. Without it, an error in the stored cell would
        // reach both other controls alike and go unnoticed.
        RichTextBox fresh;
        fresh.setTextRTF(strings[qsizetype(k - 1)]);
        QCOMPARE(byCell.text(), fresh.text());
        QCOMPARE(byCell.docColours(), fresh.docColours());
    }
    // Cells that share storage with a neighbour are read in pieces.
    QVERIFY(pieced > 0);
}

void TestUndo::cellsOverwrittenAndShiftedKeepTheirNeighbours()
{
    const QString big = bigPlain(200000);
    std::vector<QString> written(SnapshotCells::kCount);
    SnapshotCells cells;
    // Every cell is the same base page with one space at a different place, at 1000, 2000 and so
    // on, so neighbours have nearly all their text in common.
    for (size_t i = 1; i <= 5; ++i)
        cells.set(i, written[i] = richOf(inserted(big, qsizetype(i) * 1000, QStringLiteral(" "))));
    // A snapshot after two Undo steps overwrites cell 3; 4 and 5 stay for Redo.
    cells.set(3, written[3] = richOf(big, 10, 20));
    // A move empties its source. Cell 6 was unused, so swapping the expected strings describes the
    // same result: 5 empty and 6 filled.
    cells.move(5, 6);
    std::swap(written[5], written[6]);
    for (size_t i = 0; i < SnapshotCells::kCount; ++i)
        QCOMPARE(cells[i], written[i]);
    QVERIFY(cells.isEmpty(5) && !cells.isEmpty(6) && cells.isEmpty(0));
    cells.clear();
    QVERIFY(cells.isEmpty(1) && cells[1].isEmpty());
}

void TestUndo::snapshotsOfABigPageShareOneCopy()
{
    // Many Spaces typed on a 2 MB page, each snapshot pushed the way a full
    // history drops its oldest one.
    QString page = bigPlain(2000000);
    // Size of one full string in bytes, at two bytes per QChar, as the unit for the limits below.
    const qsizetype oneCopy = richOf(page).size() * qsizetype(sizeof(QChar));
    SnapshotCells cells;
    std::vector<QString> written(SnapshotCells::kCount);
    for (int k = 0; k < 100; ++k) {
        const QString rtf = richOf(page, k, k + 3);
        if (k < 15) {
            cells.set(size_t(k + 1), rtf);
            written[size_t(k + 1)] = rtf;
        } else {
            // The order must ascend: moving 2 to 1 drops the oldest, then 3 goes into the freed
            // cell 2, up to 15 into 14. Going downwards would overwrite cells before they had been
            // moved.
            for (size_t i = 2; i <= 15; ++i) {
                cells.move(i, i - 1);
                written[i - 1] = written[i];
            }
            cells.set(15, rtf);
            written[15] = rtf;
        }
        // Inserted after the snapshot, so each snapshot differs from the one before by one space.
        // The step of 19937 spreads the spaces over the page, from position 0 to 1973763 at k =
        // 99.
        page.insert(qsizetype(k) * 19937 % page.size(), QLatin1Char(' '));
        // At this point all 15 cells are filled for the first time and none has been shifted;
        // together they must stay under 1.1 full copies.
        if (k == 14)
            QVERIFY2(cells.storedBytes() < oneCopy * 11 / 10, qPrintable(QString::number(cells.storedBytes())));
    }
    // Now and then a cell is kept whole again: never more than two copies.
    QVERIFY2(cells.storedBytes() < oneCopy * 21 / 10, qPrintable(QString::number(cells.storedBytes())));
    for (size_t i = 1; i <= 15; ++i)
        QCOMPARE(cells[i], written[i]);
}

void TestUndo::insertMarkupSnapshotsThenReplacesTheSelection()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    v->setText(QStringLiteral("one two three"));
    v->setSelStart(4);
    v->setSelLength(3);
    QVERIFY(insertMarkup(QStringLiteral("<IMG SRC=\"2.gif\">\r\n")));
    QCOMPARE(v->text(), QStringLiteral("one <IMG SRC=\"2.gif\">\r\n three"));
    // The tag has 17 characters and CR LF adds two, so the caret ends at 23, behind the line break
    // and with nothing selected.
    QCOMPARE(v->selStart(), 4 + 19);
    QCOMPARE(v->selLength(), 0);
    s->Undo();
    QCOMPARE(v->text(), QStringLiteral("one two three"));
    QCOMPARE(v->selStart(), 4);
}

void TestUndo::insertWrappedWrapsTheSelection_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // The caret ends behind the closing tag: start + 3 + selection + 4, so 4 + 3 + 3 + 4 = 14 here
    // and 4 + 3 + 0 + 4 = 11 without a selection. In the last row the five selected characters are
    // e, CR, LF, t and w.
    QTest::newRow("selected word") << 4 << 3 << "one <B>two</B> three" << 14;
    QTest::newRow("nothing selected") << 4 << 0 << "one <B></B>two three" << 11;
    QTest::newRow("selection over a line break") << 2 << 5 << "on<B>e\r\ntw</B>o three" << 14;
}

void TestUndo::insertWrappedWrapsTheSelection()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, text);
    QFETCH(int, caret);
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    // The start position doubles as the choice of page: only the line break row starts at 2, so a
    // new row with that start would get the two-line page as well.
    v->setText(selStart == 2 ? QStringLiteral("one\r\ntwo three") : QStringLiteral("one two three"));
    const QString before = v->text();
    v->setSelStart(selStart);
    v->setSelLength(selLength);
    QVERIFY(insertWrapped(QStringLiteral("<B>"), QStringLiteral("</B>")));
    QCOMPARE(v->text(), text);
    QCOMPARE(v->selStart(), caret);
    s->Undo();
    QCOMPARE(v->text(), before);
}

void TestUndo::insertMarkupCaretBackMovesIntoTheElement()
{
    Started w;
    RichTextBox *v = w.v;
    v->setText(QStringLiteral("ab"));
    v->setSelStart(1);
    QVERIFY(insertMarkupCaretBack(QStringLiteral("<TD></TD>"), 5));
    QCOMPARE(v->text(), QStringLiteral("a<TD></TD>b"));
    // The nine inserted characters end at position 10, and going back 5 puts the caret between the
    // opening and closing tags.
    QCOMPARE(v->selStart(), 5);
}

void TestUndo::insertionColoursNothingAndLeavesTheStoredPage()
{
    Started w;
    frmSite *s = w.s;
    RichTextBox *v = w.v;
    // Must be a copy: the colours of the view change with the insertion, and the old ones are
    // needed for comparison.
    const std::vector<quint32> before = v->docColours();
    const QString stored = s->current().pageText;
    QCOMPARE(v->selStart(), kNewPageCaret);
    // docColours is indexed by document position, so the caret position has to be converted first.
    const int at = v->toDocPos(kNewPageCaret);

    QVERIFY(insertMarkup(QStringLiteral("<B>table</B>")));
    // The new text takes the colour of the plain line break before it,
    // and no other character changes colour.
    const std::vector<quint32> &after = v->docColours();
    for (int i = 0; i < 12; ++i)
        QCOMPARE(after[size_t(at + i)], RichTextBox::kDefaultColour);
    // The old colours before the insertion point must be unchanged, and those behind it must
    // reappear 12 places further on, the length of the inserted markup.
    QVERIFY(std::equal(before.begin(), before.begin() + at, after.begin()));
    QVERIFY(std::equal(before.begin() + at, before.end(), after.begin() + at + 12));
    QCOMPARE(s->current().pageText, stored);
    QCOMPARE(s->current().modified, qint16(0));
}

void TestUndo::deliveringIntoAFieldTakesNoSnapshot()
{
    Started w;
    frmSite *s = w.s;
    const QString text = s->Text1->text();
    QString field;
    // With a receiver given, the markup goes to it alone: the page text and the undo count stay as
    // they were.
    QVERIFY(deliverMarkup([&field](const QString &m) { field += m; }, QStringLiteral("<IMG SRC=\"a.gif\">")));
    QCOMPARE(field, QStringLiteral("<IMG SRC=\"a.gif\">"));
    QCOMPARE(s->Text1->text(), text);
    QCOMPARE(s->current().undoCount, qint16(1));

    // An empty receiver sends the markup to the page instead, with the usual snapshot, so the
    // count rises to 2.
    QVERIFY(deliverMarkup({}, QStringLiteral("<HR>")));
    QCOMPARE(s->current().undoCount, qint16(2));
    QVERIFY(s->Text1->text().contains(QLatin1String("<HR>")));
}

void TestUndo::withoutASiteWindowNothingIsInserted()
{
    Started w;
    frmSite *s = w.s;
    QVERIFY(s->close());
    QCOMPARE(program().siteCount, 0);
    // With no site open both commands report false, which is how a caller learns that nothing was
    // inserted.
    QVERIFY(!insertMarkup(QStringLiteral("<HR>")));
    QVERIFY(!insertWrapped(QStringLiteral("<B>"), QStringLiteral("</B>")));
    QCOMPARE(activeCodeView(), nullptr);
}

// Supplies main, which creates the application object that the windows need before the tests run.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
