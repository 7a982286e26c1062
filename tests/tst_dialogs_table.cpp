/*
 * Checks the table wizard, from composeTable, which turns a TableFields into markup, to the
 * frmTable dialog that fills those fields. The dialog's grid mirrors the table: the count boxes
 * resize it when left, the heading boxes open row 0 and column 0 for typing, and the form object,
 * link and image dialogs started from it write into its current cell. Tests of the grid show the
 * dialog by itself; tests of the result open it through openWith and frmTable::run on a page made
 * by preparePage. The page stays untouched until OK, which inserts the whole table as one undo
 * step.
 */
#include "DialogTests.h"
#include "ModernRows.h"
#include "app/Program.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmTable.h"
#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QGroupBox>
#include <QtTest>

namespace {

// The expected table markup begins with a line break, so this is put in front of the lines of each
// table.
const QString crlf = QStringLiteral("\r\n");

} // namespace

class TestDialogsTable : public QObject
{
    Q_OBJECT

private slots:
    void composeTable_data();
    void composeTable();
    void boxesResizeTheGridOnLeavingThem_data();
    void boxesResizeTheGridOnLeavingThem();
    void hugeCountsAreCutToTheLargestGrid();
    void propertiesPanelIsSpelledRight();
    void typingEditsTheCurrentCellOnly();
    void headingBoxesOpenRowAndColumnZero();
    void wizardInsertsTheTableItsWidgetsDescribe();
    void okWithEnterInTheColumnsBoxKeepsEveryCell();
    void cancelLeavesThePageAlone();
    void formObjectGoesIntoTheCurrentCell();
    void linkAndImageGoIntoTheCurrentCell();
};

void TestDialogsTable::composeTable_data()
{
    QTest::addColumn<TableFields>("fields");
    QTest::addColumn<QString>("expected");

    TableFields two;
    two.border = QStringLiteral("1");
    two.columns = 2;
    two.rows = 1;
    // Cells are indexed by row, then column, with row 0 and column 0 kept for headings. A table of
    // one row and two columns therefore needs a 2 by 3 matrix: "a" is at [1][1] and "b" at [1][2].
    two.cells = {{QString(), QString(), QString()}, {QString(), QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("border, two cells, no headings")
        << two
        << crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"), QStringLiteral("  <TD>a</TD>"),
                         QStringLiteral("  <TD>b</TD>"), QStringLiteral("</TR>"), QStringLiteral("</TABLE>")});

    TableFields both = two;
    both.columnHeadings = true;
    both.rowHeadings = true;
    // With both headings on, the corner is written as an empty TH whatever [0][0] holds, which is
    // why "ignored" is missing from the expected markup.
    both.cells = {{QStringLiteral("ignored"), QStringLiteral("H1"), QStringLiteral("H2")},
                  {QStringLiteral("R1"), QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("both headings: corner cell, column headings, row heading")
        << both
        << crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"), QStringLiteral("  <TH></TH>"),
                         QStringLiteral("  <TH>H1</TH>"), QStringLiteral("  <TH>H2</TH>"), QStringLiteral("</TR>"),
                         QStringLiteral("<TR>"), QStringLiteral("  <TH>R1</TH>"), QStringLiteral("  <TD>a</TD>"),
                         QStringLiteral("  <TD>b</TD>"), QStringLiteral("</TR>"), QStringLiteral("</TABLE>")});

    // The copy keeps "R1" in its cells. Switching the flag off is enough to leave out column 0,
    // and with it the corner cell.
    TableFields columnOnly = both;
    columnOnly.rowHeadings = false;
    QTest::newRow("only column headings: no corner cell")
        << columnOnly
        << crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"), QStringLiteral("  <TH>H1</TH>"),
                         QStringLiteral("  <TH>H2</TH>"), QStringLiteral("</TR>"), QStringLiteral("<TR>"),
                         QStringLiteral("  <TD>a</TD>"), QStringLiteral("  <TD>b</TD>"), QStringLiteral("</TR>"),
                         QStringLiteral("</TABLE>")});

    // H1 and H2 are still in the cells here, but without column headings row 0 is skipped and
    // output starts at row 1.
    TableFields rowOnly = both;
    rowOnly.columnHeadings = false;
    QTest::newRow("only row headings: no row 0")
        << rowOnly
        << crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"), QStringLiteral("  <TH>R1</TH>"),
                         QStringLiteral("  <TD>a</TD>"), QStringLiteral("  <TD>b</TD>"), QStringLiteral("</TR>"),
                         QStringLiteral("</TABLE>")});

    // The fields are set in a different order from the expected one, which is BORDER, HEIGHT,
    // WIDTH, CELLPADDING, CELLSPACING. The output order must not follow the assignments.
    TableFields attributes;
    attributes.cellSpacing = QStringLiteral("5");
    attributes.width = QStringLiteral("80%");
    attributes.cellPadding = QStringLiteral("4");
    attributes.height = QStringLiteral("100");
    attributes.border = QStringLiteral("2");
    attributes.columns = 1;
    attributes.rows = 2;
    // Two rows are asked for, but the matrix ends at row 1. Row 2 has to come out as an empty TD
    // instead of being read past the end. The contents are HTML already, so the & stays as it is.
    attributes.cells = {{}, {QString(), QStringLiteral("<B>x & y</B>")}};
    QTest::newRow("attributes in fixed order, cells unescaped, missing cell empty")
        << attributes
        << crlf + lines({QStringLiteral("<TABLE BORDER=\"2\" HEIGHT=\"100\" WIDTH=\"80%\" CELLPADDING=\"4\" CELLSPACING=\"5\">"),
                         QStringLiteral("<TR>"), QStringLiteral("  <TD><B>x & y</B></TD>"), QStringLiteral("</TR>"),
                         QStringLiteral("<TR>"), QStringLiteral("  <TD></TD>"), QStringLiteral("</TR>"),
                         QStringLiteral("</TABLE>")});

    // Empty attribute fields write nothing, so the tag is a plain TABLE. The caption text gets one
    // space on each side.
    TableFields captionOnly;
    captionOnly.caption = QStringLiteral("Prices");
    captionOnly.captionAlign = QStringLiteral("Bottom");
    QTest::newRow("no border, caption at the bottom, no rows")
        << captionOnly
        << crlf + lines({QStringLiteral("<TABLE>"), QStringLiteral("<CAPTION ALIGN=\"Bottom\"> Prices </CAPTION>"),
                         QStringLiteral("</TABLE>")});

    for (const ModernRow<TableFields> &r : modernTableRows())
        QTest::newRow(r.name) << r.input << r.expected;
}

void TestDialogsTable::composeTable()
{
    QFETCH(TableFields, fields);
    QFETCH(QString, expected);
    QCOMPARE(::composeTable(fields), expected);
}

void TestDialogsTable::boxesResizeTheGridOnLeavingThem_data()
{
    QTest::addColumn<QString>("typed");
    // The grid has one heading line more than the number typed, so 3 gives 4. Input that yields no
    // positive count falls back to one data line, hence 2, and clears the box.
    QTest::addColumn<int>("gridCount");
    QTest::addColumn<QString>("boxAfter");
    QTest::newRow("3") << QStringLiteral("3") << 4 << QStringLiteral("3");
    QTest::newRow("0 empties the box") << QStringLiteral("0") << 2 << QString();
    QTest::newRow("letters empty the box") << QStringLiteral("x") << 2 << QString();
    QTest::newRow("negative empties the box") << QStringLiteral("-2") << 2 << QString();
    // Reading stops at the first character that cannot belong to the number: " 2cm" gives 2, so
    // the grid has 3 lines. The box keeps the text as typed.
    QTest::newRow("leading number of the text") << QStringLiteral(" 2cm") << 3 << QStringLiteral(" 2cm");
    QTest::newRow("fraction: its whole part") << QStringLiteral("2.9") << 3 << QStringLiteral("2.9");
}

void TestDialogsTable::boxesResizeTheGridOnLeavingThem()
{
    QFETCH(QString, typed);
    QFETCH(int, gridCount);
    QFETCH(QString, boxAfter);
    TestEnv env;
    frmTable dlg;
    dlg.show();
    // The resize hangs on the box losing focus, and focus changes are delivered reliably once the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    dlg.Text3->setText(typed);
    leave(dlg.Text3, dlg.Text1);
    QCOMPARE(dlg.Grid1->cols(), gridCount);
    QCOMPARE(dlg.Text3->text(), boxAfter);
    // Changing the columns must leave the row count alone. The rows box is then put through the
    // same input and must follow the same rules.
    QCOMPARE(dlg.Grid1->rows(), 2);

    dlg.Text4->setText(typed);
    leave(dlg.Text4, dlg.Text1);
    QCOMPARE(dlg.Grid1->rows(), gridCount);
    QCOMPARE(dlg.Text4->text(), boxAfter);
}

void TestDialogsTable::propertiesPanelIsSpelledRight()
{
    TestEnv env;
    frmTable dlg;
    QStringList titles;
    // The titles found are gathered so that a failure prints them, and a misspelt one can be seen
    // at once.
    for (const QGroupBox *g : dlg.findChildren<QGroupBox *>())
        titles << g->title();
    QVERIFY2(titles.contains(QStringLiteral("Properties")), qPrintable(titles.join(QLatin1Char(','))));
}

void TestDialogsTable::hugeCountsAreCutToTheLargestGrid()
{
    TestEnv env;
    frmTable dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Exponent form is read as a number: stopping at the "e" would give 1, far below the limit.
    // The count is cut before the grid is resized, and the box is rewritten to show the cut value.
    dlg.Text3->setText(QStringLiteral("1e9"));
    leave(dlg.Text3, dlg.Text4);
    dlg.Text4->setText(QStringLiteral("99999999"));
    leave(dlg.Text4, dlg.Text1);
    QCOMPARE(dlg.Grid1->cols(), frmTable::kMaxColumns + 1);
    QCOMPARE(dlg.Text3->text(), QString::number(frmTable::kMaxColumns));
    QCOMPARE(dlg.Grid1->rows(), frmTable::kMaxRows + 1);
    QCOMPARE(dlg.Text4->text(), QString::number(frmTable::kMaxRows));
    // The markup follows the grid.
    const TableFields f = dlg.fields();
    // The counts in the fields leave out the heading row and column, so they are one less than the
    // grid's own.
    QCOMPARE(f.columns, frmTable::kMaxColumns);
    QCOMPARE(f.rows, frmTable::kMaxRows);
}

void TestDialogsTable::typingEditsTheCurrentCellOnly()
{
    TestEnv env;
    frmTable dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // A new dialog has one heading row, one heading column and a single data cell at (1, 1), which
    // is current from the start.
    QCOMPARE(dlg.Grid1->rows(), 2);
    QCOMPARE(dlg.Grid1->cols(), 2);
    QCOMPARE(dlg.Grid1->row(), 1);
    QCOMPARE(dlg.Grid1->col(), 1);

    dlg.Grid1->setFocus();
    // Backspace in an empty cell has to leave it empty. After that "ab", Backspace and "c" give
    // "ac".
    QTest::keyClick(dlg.Grid1, Qt::Key_Backspace);
    QCOMPARE(dlg.Grid1->text(), QString());
    QTest::keyClicks(dlg.Grid1, QStringLiteral("ab"));
    QTest::keyClick(dlg.Grid1, Qt::Key_Backspace);
    QTest::keyClicks(dlg.Grid1, QStringLiteral("c"));
    QCOMPARE(dlg.Grid1->textMatrix(1, 1), QStringLiteral("ac"));

    // The fixed heading cells never become current, whatever the arrows do.
    QTest::keyClick(dlg.Grid1, Qt::Key_Up);
    QTest::keyClick(dlg.Grid1, Qt::Key_Left);
    // The "d" lands behind "ac" in (1, 1), which shows that neither arrow moved the current cell.
    QTest::keyClicks(dlg.Grid1, QStringLiteral("d"));
    QCOMPARE(dlg.Grid1->textMatrix(1, 1), QStringLiteral("acd"));
    // Joining the three heading cells gives an empty string only if each of them is empty.
    QCOMPARE(dlg.Grid1->textMatrix(0, 0) + dlg.Grid1->textMatrix(0, 1) + dlg.Grid1->textMatrix(1, 0), QString());

    // Growing the grid keeps its contents and its current cell, so one step right from (1, 1)
    // reaches the new cell (1, 2).
    dlg.Text3->setText(QStringLiteral("2"));
    leave(dlg.Text3, dlg.Grid1);
    QTest::keyClick(dlg.Grid1, Qt::Key_Right);
    QTest::keyClicks(dlg.Grid1, QStringLiteral("e"));
    QCOMPARE(dlg.Grid1->textMatrix(1, 2), QStringLiteral("e"));
    QCOMPARE(dlg.Grid1->textMatrix(1, 1), QStringLiteral("acd"));
}

void TestDialogsTable::headingBoxesOpenRowAndColumnZero()
{
    TestEnv env;
    frmTable dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Grid1->setFocus();

    // The first heading box frees row 0 and leaves column 0 fixed; the second does the same for
    // the column. Up can then reach (0, 1).
    clickBox(dlg.Check1);
    QVERIFY(dlg.Check1->isChecked());
    QCOMPARE(dlg.Grid1->fixedRows(), 0);
    QCOMPARE(dlg.Grid1->fixedCols(), 1);
    dlg.Grid1->setFocus();
    QTest::keyClick(dlg.Grid1, Qt::Key_Up);
    QTest::keyClicks(dlg.Grid1, QStringLiteral("H"));
    QCOMPARE(dlg.Grid1->textMatrix(0, 1), QStringLiteral("H"));

    clickBox(dlg.Check2);
    QCOMPARE(dlg.Grid1->fixedCols(), 0);
    dlg.Grid1->setFocus();
    // From (0, 1) Down leads to (1, 1) and Left to (1, 0), a cell that was out of reach until the
    // second box was ticked.
    QTest::keyClick(dlg.Grid1, Qt::Key_Down);
    QTest::keyClick(dlg.Grid1, Qt::Key_Left);
    QTest::keyClicks(dlg.Grid1, QStringLiteral("R"));
    QCOMPARE(dlg.Grid1->textMatrix(1, 0), QStringLiteral("R"));

    // Unchecked again, the heading row is fixed and the current cell leaves it.
    dlg.Grid1->setCurrentCell(0, 1);
    // The current cell stands at (0, 1) when row 0 becomes fixed again, so it has to move down to
    // row 1. It is in column 1 already, and fixing column 0 afterwards leaves it there.
    clickBox(dlg.Check1);
    QCOMPARE(dlg.Grid1->fixedRows(), 1);
    QCOMPARE(dlg.Grid1->currentRow(), 1);
    clickBox(dlg.Check2);
    QCOMPARE(dlg.Grid1->fixedCols(), 1);
    QCOMPARE(dlg.Grid1->currentColumn(), 1);
}

void TestDialogsTable::wizardInsertsTheTableItsWidgetsDescribe()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    // The flag tells the rest of the program that the wizard is open. It has to be set while the
    // dialog runs and cleared once run has returned.
    bool flagWhileOpen = false;
    openWith<frmTable>([] { frmTable::run(); }, [&](frmTable *dlg) {
        flagWhileOpen = program().tableDialogUp;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Table"));
        QCOMPARE(dlg->Text2->text(), QStringLiteral("1"));
        QCOMPARE(dlg->Combo1->currentText(), QStringLiteral("Top"));
        QTest::keyClicks(dlg->Text1, QStringLiteral("Fruit"));
        // Typed alignment text is written as typed, not completed to a list entry.
        dlg->Combo1->setFocus();
        dlg->Combo1->lineEdit()->selectAll();
        QTest::keyClicks(dlg->Combo1, QStringLiteral("Bot"));
        // Typing "Bot" must not add an entry to the list, which still holds its two.
        QCOMPARE(dlg->Combo1->count(), 2);
        QTest::keyClicks(dlg->Text8, QStringLiteral("3"));
        QTest::keyClicks(dlg->Text6, QStringLiteral("50%"));
        dlg->Text3->setFocus();
        // Selecting the old number first makes the typed 2 replace it instead of being added to
        // it.
        dlg->Text3->selectAll();
        QTest::keyClicks(dlg->Text3, QStringLiteral("2"));
        dlg->Text4->setFocus();
        dlg->Text4->selectAll();
        QTest::keyClicks(dlg->Text4, QStringLiteral("2"));
        clickBox(dlg->Check1);
        clickBox(dlg->Check2);
        // Both count boxes have been left by now, so each 2 has become 3 grid lines, heading
        // included.
        QCOMPARE(dlg->Grid1->rows(), 3);
        QCOMPARE(dlg->Grid1->cols(), 3);
        const char *cells[3][3] = {{"", "Name", "Colour"}, {"1", "apple", "red"}, {"2", "lime", ""}};
        dlg->Grid1->setFocus();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Row 0 and column 0 can be filled here because both heading boxes were ticked
                // beforehand.
                dlg->Grid1->setCurrentCell(r, c);
                QTest::keyClicks(dlg->Grid1, QLatin1String(cells[r][c]));
            }
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });

    QVERIFY(flagWhileOpen);
    QVERIFY(!program().tableDialogUp);
    const QString table = crlf + lines({
        QStringLiteral("<TABLE BORDER=\"1\" WIDTH=\"50%\" CELLSPACING=\"3\">"),
        QStringLiteral("<CAPTION ALIGN=\"Bot\"> Fruit </CAPTION>"),
        QStringLiteral("<TR>"), QStringLiteral("  <TH></TH>"), QStringLiteral("  <TH>Name</TH>"),
        QStringLiteral("  <TH>Colour</TH>"), QStringLiteral("</TR>"),
        QStringLiteral("<TR>"), QStringLiteral("  <TH>1</TH>"), QStringLiteral("  <TD>apple</TD>"),
        QStringLiteral("  <TD>red</TD>"), QStringLiteral("</TR>"),
        QStringLiteral("<TR>"), QStringLiteral("  <TH>2</TH>"), QStringLiteral("  <TD>lime</TD>"),
        QStringLiteral("  <TD></TD>"), QStringLiteral("</TR>"),
        QStringLiteral("</TABLE>")});
    QCOMPARE(view->text(), pageWith(table));
    // The markup goes in at offset 6 of the prepared page and the caret ends right behind it.
    QCOMPARE(view->selStart(), 6 + table.size());
    program().activeSite->Undo();
    QCOMPARE(view->text(), pageWith(QString()));
}

void TestDialogsTable::okWithEnterInTheColumnsBoxKeepsEveryCell()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmTable>([] { frmTable::run(); }, [&](frmTable *dlg) {
        dlg->Grid1->setFocus();
        QTest::keyClicks(dlg->Grid1, QStringLiteral("a"));
        dlg->Text3->setFocus();
        dlg->Text3->selectAll();
        QTest::keyClicks(dlg->Text3, QStringLiteral("3"));
        // Return triggers OK while the columns box still has the focus, so OK must take over the
        // pending 3 itself. Otherwise the table would have one cell. Growing the grid at that
        // point must also keep the "a".
        QTest::keyClick(dlg->Text3, Qt::Key_Return);
    });
    QCOMPARE(view->text(),
             pageWith(crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"),
                                    QStringLiteral("  <TD>a</TD>"), QStringLiteral("  <TD></TD>"),
                                    QStringLiteral("  <TD></TD>"), QStringLiteral("</TR>"),
                                    QStringLiteral("</TABLE>")})));
}

void TestDialogsTable::cancelLeavesThePageAlone()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmTable>([] { frmTable::run(); }, [&](frmTable *dlg) {
        QTest::keyClicks(dlg->Grid1, QStringLiteral("a"));
        // Cancel drops the typed cell and, like OK, leaves the open flag cleared.
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    QCOMPARE(view->text(), pageWith(QString()));
    QVERIFY(!program().tableDialogUp);
}

void TestDialogsTable::formObjectGoesIntoTheCurrentCell()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmTable>([] { frmTable::run(); }, [&](frmTable *dlg) {
        dlg->Text3->setText(QStringLiteral("2"));
        leave(dlg->Text3, dlg->Grid1);
        QTest::keyClick(dlg->Grid1, Qt::Key_Right);
        QTest::keyClicks(dlg->Grid1, QStringLiteral("old"));
        // The callback for the inner dialog must be in place before the click that opens it, since
        // the click returns after that dialog has closed.
        whenDialogShown<frmFormObjects>([&](frmFormObjects *fo) {
            QTest::keyClicks(fo->Text1, QStringLiteral("q"));
            QTest::mouseClick(fo->cmdInsert, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        QCOMPARE(QApplication::activeModalWidget(), dlg);
        // The inserted object replaces "old" instead of joining it, and its own line break stays
        // in the cell. That break is why the closing TD stands on a separate line in the final
        // markup.
        QCOMPARE(dlg->Grid1->textMatrix(1, 2), QStringLiteral("<INPUT TYPE=\"TEXT\" NAME=\"q\">\r\n"));
        // While the wizard is open an insertion goes to the grid and not to the page. Closing the
        // inner dialog must not clear the flag, or later insertions could miss the grid.
        QCOMPARE(view->text(), pageWith(QString()));
        QVERIFY(program().tableDialogUp);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(view->text(),
             pageWith(crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"), QStringLiteral("<TR>"),
                                    QStringLiteral("  <TD></TD>"),
                                    QStringLiteral("  <TD><INPUT TYPE=\"TEXT\" NAME=\"q\">"),
                                    QStringLiteral("</TD>"), QStringLiteral("</TR>"),
                                    QStringLiteral("</TABLE>")})));
    // The page took one snapshot only, at the wizard's OK.
    program().activeSite->Undo();
    QCOMPARE(view->text(), pageWith(QString()));
}

void TestDialogsTable::linkAndImageGoIntoTheCurrentCell()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmTable>([] { frmTable::run(); }, [&](frmTable *dlg) {
        dlg->Text4->setText(QStringLiteral("3"));
        // Leaving the box grows the grid to three data rows, one for each kind of content, and
        // hands the focus to the grid with the first row current.
        leave(dlg->Text4, dlg->Grid1);

        // Row 1: a link.
        whenDialogShown<frmLink>([&](frmLink *link) {
            QTest::keyClicks(link->Text6, QStringLiteral("a.html"));
            QTest::keyClicks(link->Text7, QStringLiteral("A"));
            QTest::mouseClick(link->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->SSCommand3, Qt::LeftButton);

        // Row 2: an image.
        dlg->Grid1->setFocus();
        QTest::keyClick(dlg->Grid1, Qt::Key_Down);
        whenDialogShown<frmImage>([&](frmImage *image) {
            QTest::keyClicks(image->Text1, QStringLiteral("b.gif"));
            QTest::mouseClick(image->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->SSCommand2, Qt::LeftButton);

        // Row 3: an image inside a link; the image fills the link's description.
        dlg->Grid1->setFocus();
        QTest::keyClick(dlg->Grid1, Qt::Key_Down);
        whenDialogShown<frmLink>([&](frmLink *link) {
            QTest::keyClicks(link->Text6, QStringLiteral("c.html"));
            // The image callback is registered inside the link's callback, just before the click
            // that needs it, so the dialogs nest as wizard, link, image.
            whenDialogShown<frmImage>([&](frmImage *image) {
                QTest::keyClicks(image->Text1, QStringLiteral("c.gif"));
                QTest::mouseClick(image->cmdOK, Qt::LeftButton);
            });
            QTest::mouseClick(link->SSCommand2, Qt::LeftButton);
            // An image chosen from the link dialog goes into the description box, not into the
            // grid cell. The cell is filled when the link itself is confirmed.
            QCOMPARE(link->Text7->text(), QStringLiteral("<IMG SRC=\"Private/c.gif\">"));
            QTest::mouseClick(link->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->SSCommand3, Qt::LeftButton);

        // Four inner dialogs have closed by now and the page is still unchanged. OK writes it
        // once, so the single Undo at the end takes the whole table away.
        QCOMPARE(view->text(), pageWith(QString()));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(view->text(),
             pageWith(crlf + lines({QStringLiteral("<TABLE BORDER=\"1\">"),
                                    QStringLiteral("<TR>"), QStringLiteral("  <TD><A HREF=\"a.html\"> A</A></TD>"), QStringLiteral("</TR>"),
                                    QStringLiteral("<TR>"), QStringLiteral("  <TD><IMG SRC=\"Private/b.gif\"></TD>"), QStringLiteral("</TR>"),
                                    QStringLiteral("<TR>"), QStringLiteral("  <TD><A HREF=\"c.html\"> <IMG SRC=\"Private/c.gif\"></A></TD>"),
                                    QStringLiteral("</TR>"),
                                    QStringLiteral("</TABLE>")})));
    program().activeSite->Undo();
    QCOMPARE(view->text(), pageWith(QString()));
}

QTEST_MAIN(TestDialogsTable)
#include "tst_dialogs_table.moc"
