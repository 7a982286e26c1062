/*
 * Clicks cells of the special character grid and checks the entity that lands in the active page.
 * The grid's 100 cells run row by row through the characters 160 to 255, then the quote,
 * ampersand, less-than and greater-than signs. Each test opens a site first, because the dialog
 * writes into the active site's text box, and then compares that text with what the cell showed.
 * Besides the mapping, the tests cover the undo steps an insertion leaves and that the dialog
 * stays open between clicks.
 */
#include "TestHarness.h"
#include "app/Program.h"
#include "platform/Windows.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "reference/frmCharacters.h"
#include "site/frmSite.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// The cell is scrolled into view first, or its rectangle could lie outside the viewport and the
// click would miss it. The click goes to the viewport because that is the widget which receives an
// item view's mouse events.
void clickCell(Grid *grid, int row, int col)
{
    grid->scrollToItem(grid->item(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
}

// What an HTML reader makes of the entity.
QString decoded(const QString &entity)
{
    // The brackets keep a lone space from being dropped as white space at the edge of the
    // paragraph. The raw text keeps a no-break space as it is, where the plain text would turn it
    // into an ordinary one.
    QTextDocument doc;
    doc.setHtml("<p>[" + entity + "]</p>");
    return doc.toRawText();
}

} // namespace

class TestCharacters : public QObject
{
    Q_OBJECT

private slots:
    void cellInsertsItsEntity_data();
    void cellInsertsItsEntity();
    void everyCellHasItsOwnHtml4Entity();
    void twoCellsInsertTwoEntitiesAndTwoSnapshots();
    void staysOpenFromTheMenu();
};

// A cell's character is 160 + row * 10 + column: row 3, column 2 gives 192, the A with grave. From
// row 9, column 6 on, the four characters special to HTML follow instead.
void TestCharacters::cellInsertsItsEntity_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("entity");
    QTest::newRow("no-break space") << 0 << 0 << QString(QChar(160)) << "&nbsp;";
    QTest::newRow("copyright") << 0 << 9 << QString(QChar(169)) << "&copy;";
    QTest::newRow("A grave") << 3 << 2 << QString(QChar(192)) << "&Agrave;";
    QTest::newRow("AE ligature") << 3 << 8 << QString(QChar(198)) << "&AElig;";
    QTest::newRow("ETH") << 4 << 8 << QString(QChar(208)) << "&ETH;";
    QTest::newRow("THORN") << 6 << 2 << QString(QChar(222)) << "&THORN;";
    QTest::newRow("sharp s") << 6 << 3 << QString(QChar(223)) << "&szlig;";
    QTest::newRow("y umlaut") << 9 << 5 << QString(QChar(255)) << "&yuml;";
    QTest::newRow("quote") << 9 << 6 << "\"" << "&quot;";
    QTest::newRow("ampersand") << 9 << 7 << "&" << "&amp;";
    QTest::newRow("less than") << 9 << 8 << "<" << "&lt;";
    QTest::newRow("greater than") << 9 << 9 << ">" << "&gt;";
}

void TestCharacters::cellInsertsItsEntity()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, shown);
    QFETCH(QString, entity);

    TestEnv env;
    env.openSite();
    // Selects the three characters from position 4, "two", so the entity must replace a selection
    // and leave the text around it alone.
    frmSite *site = activePageWith("one two three", 4, 3);

    frmCharacters dlg;
    dlg.show();
    QCOMPARE(dlg.Grid1->textMatrix(row, col), shown);
    clickCell(dlg.Grid1, row, col);
    QCOMPARE(site->Text1->text(), "one " + entity + " three");
}

void TestCharacters::everyCellHasItsOwnHtml4Entity()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;

    frmCharacters dlg;
    dlg.show();
    QCOMPARE(dlg.Grid1->rows(), 10);
    QCOMPARE(dlg.Grid1->cols(), 10);
    QCOMPARE(dlg.Grid1->fixedRows(), 0);
    QCOMPARE(dlg.Grid1->fixedCols(), 0);

    QStringList wrong;
    QSet<QString> names;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int cell = r * 10 + c;
            // Cells 0 to 95 are 160 to 255; cell 96, at row 9 and column 6, takes the first entry
            // of the short list, 34.
            const QChar expected = cell < 96 ? QChar(160 + cell) : QChar(QList<int>({34, 38, 60, 62})[cell - 96]);
            // Emptied before each click so that the text afterwards is this cell's entity alone.
            site->Text1->setText(QString());
            clickCell(dlg.Grid1, r, c);
            const QString entity = site->Text1->text();
            names.insert(entity);
            if (dlg.Grid1->textMatrix(r, c) != QString(expected) || decoded(entity) != "[" + QString(expected) + "]")
                wrong << QString("(%1,%2) %3").arg(r).arg(c).arg(entity);
        }
    }
    QCOMPARE(wrong, QStringList());
    // A set drops duplicates, so 100 names means that no two cells insert the same one.
    QCOMPARE(names.size(), 100);
}

void TestCharacters::twoCellsInsertTwoEntitiesAndTwoSnapshots()
{
    TestEnv env;
    env.openSite();
    // The caret stands between the two letters. The second entity must follow the first, so the
    // caret has to move behind what was inserted.
    frmSite *site = activePageWith("ab", 1);
    const int before = site->current().undoCount;

    frmCharacters dlg;
    dlg.show();
    clickCell(dlg.Grid1, 0, 9);
    clickCell(dlg.Grid1, 1, 4);
    QCOMPARE(site->Text1->text(), QString("a&copy;&reg;b"));
    // Each click makes its own undo step, so the two Undo calls below take back one entity at a
    // time.
    QCOMPARE(site->current().undoCount, before + 2);
    site->Undo();
    QCOMPARE(site->Text1->text(), QString("a&copy;b"));
    site->Undo();
    QCOMPARE(site->Text1->text(), QString("ab"));
}

void TestCharacters::staysOpenFromTheMenu()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith("", 0);

    QStringList seen;
    // Registered before the dialog is shown, since showDialog() below returns after the dialog has
    // closed. What the handler sees is collected and compared afterwards.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmCharacters *>(w);
        QVERIFY(dlg);
        seen << dlg->windowTitle();
        clickCell(dlg->Grid1, 9, 8);
        seen << QString(dlg->isVisible() ? "open" : "closed");
        clickCell(dlg->Grid1, 9, 9);
        // Ten columns and ten rows fit without clipping.
        const QRect last = dlg->Grid1->visualItemRect(dlg->Grid1->item(9, 9));
        seen << QString(dlg->Grid1->viewport()->rect().contains(last) ? "fits" : "clipped");
        dlg->close();
    });
    {
        frmCharacters shown;
        showDialog(&shown, true);
    }
    QCOMPARE(seen, QStringList({"Special Characters", "open", "fits"}));
    QCOMPARE(site->Text1->text(), QString("&lt;&gt;"));
}

QTEST_MAIN(TestCharacters)
#include "tst_characters.moc"
