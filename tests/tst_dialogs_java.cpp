/*
 * Checks the boxes that accept only numbers, the APPLET markup and the dialog that joins them. The
 * text rules are tested on plain strings first, then on line edits, then through frmJava, where
 * class file, sizes and parameter grid end up as one insertion at the caret. Page tests need an
 * open site, and the handler for a modal dialog has to be registered before showModal(), which
 * returns only once the dialog is closed.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "app/Program.h"
#include "dialogs/NumberBox.h"
#include "dialogs/frmJava.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Needed for JavaFields to serve as a column type in composeApplet_data().
Q_DECLARE_METATYPE(JavaFields)

class TestJava : public QObject
{
    Q_OBJECT

private slots:
    void numberOnlyText_data();
    void numberOnlyText();
    void numberOnlyBox_data();
    void numberOnlyBox();
    void composeApplet_data();
    void composeApplet();
    void dialogLoad();
    void appletThroughTheDialog();
    void cancelInsertsNothing();
};

// The rule behind the rows: read the number at the start of the text, and keep the whole text if
// it is not zero, otherwise clear it. "-3px" reads as -3 and is kept with its letters, while "0%"
// reads as 0 and goes.
void TestJava::numberOnlyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("kept");
    QTest::newRow("zero") << "0" << 0.0 << "";
    QTest::newRow("lone minus") << "-" << 0.0 << "";
    QTest::newRow("lone point") << "." << 0.0 << "";
    QTest::newRow("letters") << "abc" << 0.0 << "";
    QTest::newRow("letter then digit") << "x1" << 0.0 << "";
    QTest::newRow("zero with percent") << "0%" << 0.0 << "";
    QTest::newRow("zero point zero") << "0.0" << 0.0 << "";
    QTest::newRow("number") << "120" << 120.0 << "120";
    QTest::newRow("percent") << "12%" << 12.0 << "12%";
    // The blank is skipped for reading the number but stays in the text that is kept.
    QTest::newRow("leading blank") << " 7" << 7.0 << " 7";
    QTest::newRow("fraction") << "0.5" << 0.5 << "0.5";
    QTest::newRow("point first") << ".5" << 0.5 << ".5";
    QTest::newRow("negative") << "-3px" << -3.0 << "-3px";
    // The exponent counts, so this reads as 2 times 1000. In the next row no digits follow the
    // "e", and the number ends at 4.
    QTest::newRow("exponent") << "2e3x" << 2000.0 << "2e3x";
    QTest::newRow("exponent without digits") << "4e" << 4.0 << "4e";
    // The number ends at the blank, so this reads as 0, and the 5 after it cannot save the text.
    QTest::newRow("blank stops the number") << "0 5" << 0.0 << "";
    QTest::newRow("empty") << "" << 0.0 << "";
}

void TestJava::numberOnlyText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, kept);
    QCOMPARE(leadingNumber(text), value);
    QCOMPARE(::numberOnlyText(text), kept);
}

// The same characters can give different results typed and pasted, because the box is checked
// after each change. Typing "0.5" loses the "0" and then the ".", each being zero by itself, and
// leaves "5"; pasted in one go it reads as 0.5 and stays.
void TestJava::numberOnlyBox_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("0") << "0" << "" << "";
    QTest::newRow("-") << "-" << "" << "";
    QTest::newRow("x") << "x" << "" << "";
    QTest::newRow("120") << "120" << "120" << "120";
    QTest::newRow("10") << "10" << "10" << "10";
    QTest::newRow("50%") << "50%" << "50%" << "50%";
    QTest::newRow("0.5") << "0.5" << "5" << "0.5";
    QTest::newRow("-5") << "-5" << "5" << "-5";
    QTest::newRow(" 7") << " 7" << "7" << " 7";
}

void TestJava::numberOnlyBox()
{
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QLineEdit typedBox;
    makeNumberOnly(&typedBox);
    // Sends one key at a time, so the check runs between the characters.
    QTest::keyClicks(&typedBox, input);
    QCOMPARE(typedBox.text(), typed);

    QLineEdit pastedBox;
    makeNumberOnly(&pastedBox);
    // insert() changes the text in a single step, as a paste does.
    pastedBox.insert(input);
    QCOMPARE(pastedBox.text(), pasted);
}

void TestJava::composeApplet_data()
{
    QTest::addColumn<JavaFields>("fields");
    QTest::addColumn<QString>("markup");

    // The blank after APPLET is always written, and each attribute then starts on a line of its
    // own, so without attributes the blank stands directly before the bracket.
    QTest::newRow("nothing") << JavaFields() << "<APPLET >\r\n</APPLET>\r\n";

    JavaFields example;
    example.code = QStringLiteral("file:///home/ann/Clock.class");
    example.width = QStringLiteral("100");
    example.height = QStringLiteral("50");
    example.params.append({QStringLiteral("speed"), QStringLiteral("5")});
    QTest::newRow("class, size and one parameter")
        << example
        << "<APPLET \r\n  CODE=\"file:///home/ann/Clock.class\"\r\n  WIDTH=\"100\"\r\n  HEIGHT=\"50\">\r\n"
           "  <PARAM NAME=\"speed\" VALUE=\"5\"></PARAM>\r\n</APPLET>\r\n";

    JavaFields all;
    all.includeCodeBase = true;
    all.codeBase = QStringLiteral("http://example.org/classes/");
    all.code = QStringLiteral("Private/Ticker.class");
    all.name = QStringLiteral("tick");
    all.alternative = QStringLiteral("A \"ticker\"");
    all.width = QStringLiteral("50%");
    all.height = QStringLiteral("20");
    all.vspace = QStringLiteral("3");
    all.hspace = QStringLiteral("4");
    QTest::newRow("every attribute, in order, quotes as typed")
        << all
        << "<APPLET \r\n  CODEBASE=\"http://example.org/classes/\"\r\n  CODE=\"Private/Ticker.class\"\r\n"
           "  NAME=\"tick\"\r\n  ALT=\"A \"ticker\"\"\r\n  WIDTH=\"50%\"\r\n  HEIGHT=\"20\"\r\n  VSPACE=\"3\"\r\n"
           "  HSPACE=\"4\">\r\n</APPLET>\r\n";

    JavaFields base;
    base.includeCodeBase = true;
    QTest::newRow("code base ticked, still http://") << base << "<APPLET \r\n  CODEBASE=\"http://\">\r\n</APPLET>\r\n";
    // The tick decides and not the text: a ticked but empty code base still gives CODEBASE="",
    // while the row after this one has text without a tick and gives nothing.
    base.codeBase.clear();
    QTest::newRow("code base ticked and cleared") << base << "<APPLET \r\n  CODEBASE=\"\">\r\n</APPLET>\r\n";

    JavaFields untickedBase;
    untickedBase.codeBase = QStringLiteral("http://x/");
    QTest::newRow("code base not ticked") << untickedBase << "<APPLET >\r\n</APPLET>\r\n";

    // A parameter needs a name to be written. The first and third entries have none and vanish;
    // "bg" has no value and loses only its VALUE part.
    JavaFields params;
    params.params = {{QString(), QStringLiteral("orphan")},
                     {QStringLiteral("bg"), QString()},
                     {QString(), QString()},
                     {QStringLiteral("fg"), QStringLiteral("#FF0000")}};
    QTest::newRow("parameters: nameless skipped, valueless without VALUE")
        << params
        << "<APPLET >\r\n  <PARAM NAME=\"bg\"></PARAM>\r\n  <PARAM NAME=\"fg\" VALUE=\"#FF0000\"></PARAM>\r\n</APPLET>\r\n";
}

void TestJava::composeApplet()
{
    QFETCH(JavaFields, fields);
    QFETCH(QString, markup);
    QCOMPARE(::composeApplet(fields), markup);
}

void TestJava::dialogLoad()
{
    TestEnv env;
    env.openSite();
    frmJava dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("JAVA"));
    QCOMPARE(dlg.Text8->text(), QStringLiteral("http://"));
    QVERIFY(!dlg.Text8->isEnabled());
    QVERIFY(!dlg.Check1->isChecked());
    QCOMPARE(dlg.Check1->text(), QStringLiteral("Include Code Base:"));
    QCOMPARE(dlg.Params->rows(), 20);
    QCOMPARE(dlg.Params->cols(), 2);
    QCOMPARE(dlg.Params->fixedRows() + dlg.Params->fixedCols(), 0);
    // Integer division makes 170 / 15 equal 11, so a grid 300 wide would have two columns of 139.
    QCOMPARE(dlg.Params->colWidth(0), dlg.Params->width() / 2 - 170 / 15);
    QCOMPARE(dlg.Params->colWidth(1), dlg.Params->colWidth(0));
    QVERIFY(dlg.cmdOK->isDefault());

    QTest::mouseClick(dlg.Check1, Qt::LeftButton);
    QVERIFY(dlg.Text8->isEnabled());
    dlg.Text8->setText(QStringLiteral("http://host/"));
    // Unticking only disables the box; the address in it must still be there for the next tick.
    QTest::mouseClick(dlg.Check1, Qt::LeftButton);
    QVERIFY(!dlg.Text8->isEnabled());
    QCOMPARE(dlg.Text8->text(), QStringLiteral("http://host/"));

    // Typing in the name box leaves the number boxes alone.
    QTest::keyClicks(dlg.Text2, QStringLiteral("8"));
    // A box limited to numbers would wipe this "0" at once, so its staying shows that the name box
    // is an ordinary one.
    QTest::keyClicks(dlg.Text6, QStringLiteral("0"));
    QCOMPARE(dlg.Text6->text(), QStringLiteral("0"));
    QCOMPARE(dlg.Text2->text(), QStringLiteral("8"));
}

// Fills the dialog by mouse and keyboard, including entries that must not reach the markup, and
// compares the complete page afterwards.
void TestJava::appletThroughTheDialog()
{
    TestEnv env;
    env.openSite();
    program().copyToPrivate = false;
    const QString classFile = env.writeFile(QStringLiteral("classes/Clock.class"), "\xCA\xFE\xBA\xBE");
    env.dialogs().pushFile(classFile);
    // Left in the shared file dialog beforehand to show that the Java picker opens with the folder
    // it finds there and does not reset it.
    commonDialog().initDir = QStringLiteral("/left/by/last/user");
    frmSite *s = program().activeSite;
    s->Text1->setSelStart(kNewPageCaret);

    bool ran = false;
    whenModalShown([&](QWidget *w) {
        ran = true;
        auto *dlg = qobject_cast<frmJava *>(w);
        QVERIFY(dlg);
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        QTest::keyClicks(dlg->Text2, QStringLiteral("100"));
        // The leading 0 is wiped as soon as it is typed, so "050" ends up as 50.
        QTest::keyClicks(dlg->Text3, QStringLiteral("050"));
        // Wiped as well, which is why no attribute for this box appears in the expected markup.
        QTest::keyClicks(dlg->Text4, QStringLiteral("x"));
        Grid *grid = dlg->Params;
        grid->setCurrentCell(0, 0);
        QTest::keyClicks(grid, QStringLiteral("speedy"));
        // Backspace edits the cell's text, so "speedy" becomes "speed" and the rest of the cell
        // remains.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClicks(grid, QStringLiteral("5"));
        // Moves down within the value column, so "lost" becomes a value without a name and its row
        // is skipped.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClicks(grid, QStringLiteral("lost"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmJava>();
    QVERIFY(ran);

    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.title, QStringLiteral("Insert a JAVA Class ..."));
    QCOMPARE(d.filter, QStringLiteral("JAVA Classes (*.class; *.cla)|*.class;*.cla|All Files (*)|*"));
    QCOMPARE(d.flags, 4100);
    QCOMPARE(d.initDir, QStringLiteral("/left/by/last/user"));

    // The last line break comes from the insertion, on top of the one composeApplet() ends with.
    const QString markup = "<APPLET \r\n  CODE=\"file://" + classFile + "\"\r\n  WIDTH=\"100\"\r\n  HEIGHT=\"50\">\r\n"
                           "  <PARAM NAME=\"speed\" VALUE=\"5\"></PARAM>\r\n</APPLET>\r\n\r\n";
    QString expected = program().pageTemplate;
    expected.insert(kNewPageCaret, markup);
    QCOMPARE(s->Text1->text(), expected);
    // The caret is expected after the inserted text, line break included.
    QCOMPARE(s->Text1->selStart(), kNewPageCaret + int(markup.size()));
    // A new page starts at 1, as cancelInsertsNothing() shows, so 2 stands for exactly one
    // insertion.
    QCOMPARE(s->site.page(1).undoCount, qint16(2));
}

// Text typed before Cancel must leave no trace in the page or in its undo count.
void TestJava::cancelInsertsNothing()
{
    TestEnv env;
    env.openSite();
    frmSite *s = program().activeSite;
    const QString before = s->Text1->text();
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmJava *>(w);
        QTest::keyClicks(dlg->Text6, QStringLiteral("applet"));
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    showModal<frmJava>();
    QCOMPARE(s->Text1->text(), before);
    QCOMPARE(s->site.page(1).undoCount, qint16(1));
}

QTEST_MAIN(TestJava)
#include "tst_dialogs_java.moc"
