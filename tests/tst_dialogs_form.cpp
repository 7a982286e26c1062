/*
 * Checks the form definition and form objects dialogs, from the markup they compose to the text
 * they leave in the page. Data tables call the composing functions directly; the other tests open
 * a dialog, type and click as a user would, and read the result from the page, the boxes or the
 * recorded file dialogs. Tests that insert first open a site and call preparePage, then compare
 * with pageWith, the page's text with the given markup in it. The callback given to openWith works
 * inside the open dialog and has to close it, since openWith returns only then.
 */
#include "DialogTests.h"
#include "ModernRows.h"
#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmLink.h"
#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Sets the type alone; the remaining fields keep their defaults, which the composer treats as
// empty boxes.
FormFieldFields field(const char *type)
{
    FormFieldFields f;
    f.type = QLatin1String(type);
    return f;
}

} // namespace

class TestDialogsForm : public QObject
{
    Q_OBJECT

private slots:
    void composeFormDefinition_data();
    void composeFormDefinition();
    void composeFormField_data();
    void composeFormField();
    void formDefinitionInsertsAndLeavesTheCaretInside();
    void formDefinitionWithoutActionStaysOpen();
    void linkDialogFillsTheAction();
    void eachTypeShowsItsFields_data();
    void eachTypeShowsItsFields();
    void choosingATypeEmptiesTheBoxesOnly();
    void numberOfItemsSizesTheEntriesGrid();
    void formObjectsStayOpenForTheNextField();
    void imagePickerGivesTheObjectReference_data();
    void imagePickerGivesTheObjectReference();
    void createNewFormFromTheFormObjects();
};

void TestDialogsForm::composeFormDefinition_data()
{
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QString>("expected");
    // The markup starts and ends with a line break and has an empty line between its tags, where
    // the fields go later.
    QTest::newRow("POST, default MIME type")
        << FormFields {QStringLiteral("/cgi-bin/order"), QStringLiteral("POST"), QStringLiteral("application/x-www-form-urlencoded")}
        << crlf + QStringLiteral("<FORM ACTION=\"/cgi-bin/order\" METHOD=\"POST\" ENCTYPE=\"application/x-www-form-urlencoded\">")
               + crlf + crlf + QStringLiteral("</FORM>") + crlf;
    // ENCTYPE is written even when empty, unlike the optional attributes of the form fields below.
    QTest::newRow("empty MIME type still written")
        << FormFields {QStringLiteral("mailto:a@b.example"), QStringLiteral("GET"), QString()}
        << crlf + QStringLiteral("<FORM ACTION=\"mailto:a@b.example\" METHOD=\"GET\" ENCTYPE=\"\">") + crlf + crlf
               + QStringLiteral("</FORM>") + crlf;
    // Further rows come from a shared header and run through the same comparison.
    for (const ModernRow<FormFields> &r : modernFormDefinitionRows())
        QTest::newRow(r.name) << r.input << r.expected;
}

void TestDialogsForm::composeFormDefinition()
{
    QFETCH(FormFields, fields);
    QFETCH(QString, expected);
    // The :: reaches the global function, as the slot has the same name.
    QCOMPARE(::composeFormDefinition(fields), expected);
}

void TestDialogsForm::composeFormField_data()
{
    QTest::addColumn<FormFieldFields>("fields");
    QTest::addColumn<QString>("expected");

    FormFieldFields text = field("TEXT");
    text.name = QStringLiteral("city");
    text.size = QStringLiteral("30");
    QTest::newRow("text with name and size") << text << QStringLiteral("<INPUT TYPE=\"TEXT\" NAME=\"city\" SIZE=\"30\">\r\n");

    // An empty box leaves no attribute behind, so only the type remains.
    QTest::newRow("text with every box empty") << field("TEXT") << QStringLiteral("<INPUT TYPE=\"TEXT\">\r\n");

    // Filled in a different order from the one expected, which shows that the composer sets the
    // order of the attributes. Several rows below copy this field and change just its type.
    FormFieldFields all = field("PASSWORD");
    all.maxLength = QStringLiteral("8");
    all.size = QStringLiteral("10");
    all.value = QStringLiteral("x");
    all.name = QStringLiteral("pw");
    all.rows = QStringLiteral("3");       // not a password attribute
    all.checked = true;                   // nor this
    QTest::newRow("password: NAME, VALUE, SIZE, MAXLENGTH in order")
        << all << QStringLiteral("<INPUT TYPE=\"PASSWORD\" NAME=\"pw\" VALUE=\"x\" SIZE=\"10\" MAXLENGTH=\"8\">\r\n");

    FormFieldFields hidden = all;
    hidden.type = QStringLiteral("HIDDEN");
    QTest::newRow("hidden like text")
        << hidden << QStringLiteral("<INPUT TYPE=\"HIDDEN\" NAME=\"pw\" VALUE=\"x\" SIZE=\"10\" MAXLENGTH=\"8\">\r\n");

    // SIZE and MAXLENGTH are filled in the copy, but a button does not get them.
    FormFieldFields submit = all;
    submit.type = QStringLiteral("SUBMIT");
    QTest::newRow("submit: NAME and VALUE only") << submit << QStringLiteral("<INPUT TYPE=\"SUBMIT\" NAME=\"pw\" VALUE=\"x\">\r\n");

    // Here even the filled NAME and VALUE are dropped.
    FormFieldFields reset = all;
    reset.type = QStringLiteral("RESET");
    QTest::newRow("reset is always bare") << reset << QStringLiteral("<INPUT TYPE=\"RESET\">\r\n");

    FormFieldFields radio = field("RADIO");
    radio.name = QStringLiteral("size");
    radio.value = QStringLiteral("L");
    // The tick becomes the bare word CHECKED at the end; the next row clears it and the word goes.
    radio.checked = true;
    QTest::newRow("radio, checked") << radio << QStringLiteral("<INPUT TYPE=\"RADIO\" NAME=\"size\" VALUE=\"L\" CHECKED>\r\n");

    FormFieldFields box = radio;
    box.type = QStringLiteral("CHECKBOX");
    box.checked = false;
    QTest::newRow("check box, not checked") << box << QStringLiteral("<INPUT TYPE=\"CHECKBOX\" NAME=\"size\" VALUE=\"L\">\r\n");

    FormFieldFields image = field("IMAGE");
    image.name = QStringLiteral("go");
    image.align = QStringLiteral("ABSMIDDLE");
    image.source = QStringLiteral("Private/go.gif");
    // Not an attribute the image type writes, so the 5 must not turn up in the markup.
    image.size = QStringLiteral("5");
    QTest::newRow("image: NAME, ALIGN, SRC")
        << image << QStringLiteral("<INPUT TYPE=\"IMAGE\" NAME=\"go\" ALIGN=\"ABSMIDDLE\" SRC=\"Private/go.gif\">\r\n");

    // VALUE is filled in the copy and has to be left out, while SIZE and MAXLENGTH stay.
    FormFieldFields file = all;
    file.type = QStringLiteral("FILE");
    QTest::newRow("file: no VALUE") << file << QStringLiteral("<INPUT TYPE=\"FILE\" NAME=\"pw\" SIZE=\"10\" MAXLENGTH=\"8\">\r\n");

    FormFieldFields area = field("TEXTAREA");
    area.name = QStringLiteral("note");
    area.rows = QStringLiteral("4");
    area.cols = QStringLiteral("40");
    // The CR LF pair becomes a single BR, not two, and the angle brackets pass through as typed.
    area.text = QStringLiteral("first line\r\nsecond <line>");
    QTest::newRow("text area, line breaks as BR")
        << area
        << QStringLiteral("<TEXTAREA NAME=\"note\" ROWS=\"4\" COLS=\"40\">first line<BR>second <line></TEXTAREA>\r\n");

    FormFieldFields list = field("SELECT");
    list.name = QStringLiteral("fruit");
    list.multiple = true;
    // Each entry is a value and a description. The second has no description, and the spaces
    // written on both sides of it remain as two in a row.
    list.entries = {{QStringLiteral("a"), QStringLiteral("Apple")}, {QStringLiteral("p"), QString()}};
    QTest::newRow("selection list, multiple, two entries")
        << list
        << QStringLiteral("<SELECT NAME=\"fruit\" MULTIPLE>\r\n<OPTION VALUE=\"a\"> Apple </OPTION>\r\n"
                          "<OPTION VALUE=\"p\">  </OPTION>\r\n</SELECT>\r\n");

    // With no entries the opening and closing tags still stand on lines of their own.
    FormFieldFields empty = field("SELECT");
    empty.size = QStringLiteral("3");
    QTest::newRow("selection list without entries") << empty << QStringLiteral("<SELECT SIZE=\"3\">\r\n</SELECT>\r\n");

    for (const ModernRow<FormFieldFields> &r : modernFormFieldRows())
        QTest::newRow(r.name) << r.input << r.expected;
}

void TestDialogsForm::composeFormField()
{
    QFETCH(FormFieldFields, fields);
    QFETCH(QString, expected);
    QCOMPARE(::composeFormField(fields), expected);
}

void TestDialogsForm::formDefinitionInsertsAndLeavesTheCaretInside()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    bool flagWhileOpen = false;
    // The first function opens the dialog and blocks; the second runs while it is open. The
    // program's flag can therefore be seen as set only inside the callback.
    openWith<frmForm>([] { frmForm::run(); }, [&](frmForm *dlg) {
        flagWhileOpen = program().formDialogUp;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Form Definition"));
        QCOMPARE(dlg->Text2->text(), QStringLiteral("application/x-www-form-urlencoded"));
        // GET is the choice the dialog opens with, so the click on the second button below is a
        // real change of method.
        QVERIFY(dlg->Option1[0]->isChecked());
        QCOMPARE(dlg->method, QStringLiteral("GET"));
        QTest::keyClicks(dlg->Text1, QStringLiteral("/cgi-bin/order"));
        clickBox(dlg->Option1[1]);
        QCOMPARE(dlg->method, QStringLiteral("POST"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });

    QVERIFY(flagWhileOpen);
    // The flag has to fall when the dialog closes, or the program would go on believing it open.
    QVERIFY(!program().formDialogUp);
    const QString form = crlf
        + QStringLiteral("<FORM ACTION=\"/cgi-bin/order\" METHOD=\"POST\" ENCTYPE=\"application/x-www-form-urlencoded\">")
        + crlf + crlf + QStringLiteral("</FORM>") + crlf;
    QCOMPARE(view->text(), pageWith(form));
    // The caret stands at the start of the empty line between the tags.
    QCOMPARE(view->selStart(), view->text().indexOf(QStringLiteral("\r\n</FORM>")));
    // The two characters before the caret are the break that ends the FORM tag's line, so the
    // caret is at the start of a line and not at the end of the tag.
    QCOMPARE(view->text().mid(view->selStart() - 2, 2), crlf);
}

void TestDialogsForm::formDefinitionWithoutActionStaysOpen()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    bool stayedOpen = false;
    openWith<frmForm>([] { frmForm::run(); }, [&](frmForm *dlg) {
        // With no action typed, OK neither closes the dialog nor shows a message, as the checks
        // below confirm.
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        stayedOpen = dlg->isVisible();
        // Needed to end the modal loop, since the refused OK left the dialog open.
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(stayedOpen);
    QVERIFY(env.dialogs().messages().isEmpty());
    // An empty insertion stands for the untouched page.
    QCOMPARE(view->text(), pageWith(QString()));
    QVERIFY(!program().formDialogUp);
}

void TestDialogsForm::linkDialogFillsTheAction()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmForm>([] { frmForm::run(); }, [&](frmForm *dlg) {
        // Registered before the click that opens the link dialog, because that click does not
        // return until the inner dialog has closed.
        whenDialogShown<frmLink>([&](frmLink *link) {
            QVERIFY(!link->Text7->isVisible());
            QTest::keyClicks(link->Text6, QStringLiteral("http://shop.example/order"));
            QTest::mouseClick(link->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        QCOMPARE(dlg->Text1->text(), QStringLiteral("http://shop.example/order"));
        // Opened from here, the link dialog hands its address to the action box and writes nothing
        // into the page.
        QCOMPARE(view->text(), pageWith(QString()));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    // The method was not touched, so the default GET appears.
    QCOMPARE(view->text(),
             pageWith(crlf + QStringLiteral("<FORM ACTION=\"http://shop.example/order\" METHOD=\"GET\" "
                                            "ENCTYPE=\"application/x-www-form-urlencoded\">")
                      + crlf + crlf + QStringLiteral("</FORM>") + crlf));
}

void TestDialogsForm::eachTypeShowsItsFields_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("shown");
    // Turns a list of names parted by spaces into a QStringList. Skipping empty parts makes the
    // empty text of the Reset row an empty list, not a list holding one empty name.
    const auto s = [](const char *names) { return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    QTest::newRow("Text") << 0 << "TEXT" << s("Text2 Text3 Text4");
    QTest::newRow("Text Area") << 1 << "TEXTAREA" << s("Text6 Text7 Text9");
    QTest::newRow("Password") << 2 << "PASSWORD" << s("Text2 Text3 Text4");
    QTest::newRow("Submit") << 3 << "SUBMIT" << s("Text2");
    QTest::newRow("Reset") << 4 << "RESET" << s("");
    QTest::newRow("Radio") << 5 << "RADIO" << s("Text2 Check1");
    QTest::newRow("Check box") << 6 << "CHECKBOX" << s("Text2 Check1");
    QTest::newRow("Hidden") << 7 << "HIDDEN" << s("Text2 Text3 Text4");
    QTest::newRow("Image") << 8 << "IMAGE" << s("Combo1 Text5 SSCommand1");
    QTest::newRow("List") << 9 << "SELECT" << s("Text3 Check2 Text8 Grid1");
    QTest::newRow("File") << 10 << "FILE" << s("Text3 Text4");
}

void TestDialogsForm::eachTypeShowsItsFields()
{
    QFETCH(int, index);
    QFETCH(QString, keyword);
    QFETCH(QStringList, shown);
    TestEnv env;
    frmFormObjects dlg;
    dlg.show();
    // In the same order as the option buttons, so the caption check below proves that a row's
    // index means the type it names.
    const QStringList captions = {"Text", "Text Area", "Password", "Submit", "Reset", "Radio",
                                  "Check box", "Hidden", "Image", "List", "File"};
    QCOMPARE(dlg.Option1[size_t(index)]->text(), captions.at(index));
    clickBox(dlg.Option1[size_t(index)]);
    QCOMPARE(dlg.formObjectType, keyword);
    // The name box belongs to each type, Reset included, and so is not in the table.
    QVERIFY(dlg.Text1->isVisible());
    // The boxes that come and go with the type. A new one has to be added here, or nothing checks
    // that it is hidden for the other types.
    const QStringList optional = {"Text2", "Text3", "Text4", "Combo1", "Text5", "SSCommand1", "Text6",
                                  "Text7", "Text9", "Check1", "Check2", "Text8", "Grid1"};
    for (const QString &name : optional) {
        QWidget *w = dlg.findChild<QWidget *>(name);
        // Checked before use, as a renamed box would give a null pointer on the next line.
        QVERIFY2(w, qPrintable(name));
        // Compares both ways: a listed box has to be visible, and one not listed has to be hidden.
        QVERIFY2(w->isVisible() == shown.contains(name), qPrintable(name));
    }
}

void TestDialogsForm::choosingATypeEmptiesTheBoxesOnly()
{
    TestEnv env;
    frmFormObjects dlg;
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Form Objects"));
    QCOMPARE(dlg.formObjectType, QStringLiteral("TEXT"));
    // The alignment starts out empty, although the list has entries to choose from.
    QCOMPARE(dlg.Combo1->currentText(), QString());
    QStringList alignments;
    for (int i = 0; i < dlg.Combo1->count(); ++i)
        alignments << dlg.Combo1->itemText(i);
    QCOMPARE(alignments, QStringList({"TOP", "LEFT", "RIGHT", "TEXTTOP", "MIDDLE", "ABSMIDDLE", "BASELINE", "BOTTOM", "ABSBOTTOM"}));
    // Text typed into the list stays as typed and adds no entry.
    QVERIFY(waitUntilActive(&dlg));
    dlg.Combo1->setFocus();
    // These letters begin ABSMIDDLE and ABSBOTTOM, so completion by the box would show as a longer
    // text.
    QTest::keyClicks(dlg.Combo1, QStringLiteral("abs"));
    QTest::keyClick(dlg.Combo1, Qt::Key_Return);
    QCOMPARE(dlg.Combo1->currentText(), QStringLiteral("abs"));
    QCOMPARE(dlg.Combo1->count(), 9);

    QTest::keyClicks(dlg.Text1, QStringLiteral("n"));
    QTest::keyClicks(dlg.Text2, QStringLiteral("v"));
    dlg.Check1->setChecked(true);
    // Entry 2 of the list checked above is RIGHT, counted from 0.
    dlg.Combo1->setCurrentIndex(2);
    dlg.Grid1->setTextMatrix(0, 0, QStringLiteral("kept"));
    clickBox(dlg.Option1[5]);
    QCOMPARE(dlg.Text1->text(), QString());
    QCOMPARE(dlg.Text2->text(), QString());
    // Changing the type clears the text boxes, while the tick, the alignment and the grid's cells
    // are kept.
    QVERIFY(dlg.Check1->isChecked());
    QCOMPARE(dlg.Combo1->currentText(), QStringLiteral("RIGHT"));

    clickBox(dlg.Option1[1]);
    // Holds a line break, so the large text box is tested with more than one line before the next
    // change of type empties it.
    dlg.Text9->setText(QStringLiteral("some\r\ntext"));
    clickBox(dlg.Option1[9]);
    QCOMPARE(dlg.Text9->text(), QString());
    // Choosing List cuts the grid to one row, and this cell lies in the row that stays.
    QCOMPARE(dlg.Grid1->textMatrix(0, 0), QStringLiteral("kept"));
}

void TestDialogsForm::numberOfItemsSizesTheEntriesGrid()
{
    TestEnv env;
    frmFormObjects dlg;
    dlg.show();
    // The grid is sized when the number box loses focus, and focus moves properly only in an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    clickBox(dlg.Option1[9]);
    QCOMPARE(dlg.Grid1->rows(), 1);
    QVERIFY(!dlg.Grid1->isEnabled());
    QCOMPARE(dlg.Grid1->cols(), 2);
    // Neither count can be negative, so a sum of 0 means there are no fixed rows and no fixed
    // columns.
    QCOMPARE(dlg.Grid1->fixedRows() + dlg.Grid1->fixedCols(), 0);
    QCOMPARE(dlg.Grid1->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
    QCOMPARE(dlg.Grid1->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));

    // Zero, text that is no number and a negative number are treated alike: one row, and a
    // disabled grid.
    for (const char *nothing : {"0", "x", "-3"}) {
        dlg.Text8->setText(QLatin1String(nothing));
        // Setting the text alone changes nothing; moving the focus on to another box is what
        // applies the number.
        leave(dlg.Text8, dlg.Text1);
        QCOMPARE(dlg.Grid1->rows(), 1);
        QVERIFY(!dlg.Grid1->isEnabled());
    }
    // The fraction is cut off, not rounded: 3.6 gives 3 rows, where rounding would give 4.
    dlg.Text8->setText(QStringLiteral("3.6"));
    leave(dlg.Text8, dlg.Text1);
    QCOMPARE(dlg.Grid1->rows(), 3);
    QVERIFY(dlg.Grid1->isEnabled());
    // Read as a number with an exponent and held at kMaxItems, so a slip of the keyboard cannot
    // ask for a billion rows. The box then shows the number really used.
    dlg.Text8->setText(QStringLiteral("1e9"));
    leave(dlg.Text8, dlg.Text1);
    QCOMPARE(dlg.Grid1->rows(), frmFormObjects::kMaxItems);
    QCOMPARE(dlg.Text8->text(), QString::number(frmFormObjects::kMaxItems));

    // Choosing List again cuts the grid back to one row.
    clickBox(dlg.Option1[0]);
    clickBox(dlg.Option1[9]);
    QCOMPARE(dlg.Grid1->rows(), 1);
    QVERIFY(!dlg.Grid1->isEnabled());
}

void TestDialogsForm::formObjectsStayOpenForTheNextField()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    bool openAfterInserts = false;
    openWith<frmFormObjects>([] { frmFormObjects::run(); }, [&](frmFormObjects *dlg) {
        // No type is chosen first, so this relies on the dialog opening with Text selected.
        QTest::keyClicks(dlg->Text1, QStringLiteral("city"));
        QTest::keyClicks(dlg->Text3, QStringLiteral("30"));
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);

        // The change of type also clears the boxes: the name below is typed into an empty box, and
        // the 30 from the first field does not come back as a SIZE on the list.
        clickBox(dlg->Option1[9]);
        QTest::keyClicks(dlg->Text1, QStringLiteral("fruit"));
        clickBox(dlg->Check2);
        QTest::keyClicks(dlg->Text8, QStringLiteral("2"));
        // Leaving the box gives the grid its two rows, which have to exist before the cells are
        // filled.
        leave(dlg->Text8, dlg->Text1);
        QVERIFY(dlg->Grid1->isEnabled());
        dlg->Grid1->setFocus();
        const char *cells[2][2] = {{"a", "Apple"}, {"p", "Pear"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                dlg->Grid1->setCurrentCell(r, c);
                // One letter too many is typed and then taken back, so ax becomes a. This shows
                // that Backspace in a cell removes the last character and not the whole text.
                QTest::keyClicks(dlg->Grid1, QLatin1String(cells[r][c]) + QLatin1Char('x'));
                QTest::keyClick(dlg->Grid1, Qt::Key_Backspace);
            }
        // The cell typed last was not left by moving to another one; its text has to be in the
        // markup all the same.
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);
        openAfterInserts = dlg->isVisible();
        QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
    });

    QVERIFY(openAfterInserts);
    const QString fields = QStringLiteral("<INPUT TYPE=\"TEXT\" NAME=\"city\" SIZE=\"30\">\r\n"
                                          "<SELECT NAME=\"fruit\" MULTIPLE>\r\n"
                                          "<OPTION VALUE=\"a\"> Apple </OPTION>\r\n"
                                          "<OPTION VALUE=\"p\"> Pear </OPTION>\r\n"
                                          "</SELECT>\r\n");
    QCOMPARE(view->text(), pageWith(fields));
    // Each field was its own insertion.
    program().activeSite->Undo();
    // One Undo takes away the whole list and leaves the text field, inserted earlier, in place.
    QCOMPARE(view->text(), pageWith(QStringLiteral("<INPUT TYPE=\"TEXT\" NAME=\"city\" SIZE=\"30\">\r\n")));
}

void TestDialogsForm::imagePickerGivesTheObjectReference_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("savedSite");
    // The rows cover the three outcomes for a picked picture. With copying off, whether the site
    // was saved is not varied.
    QTest::newRow("site never saved: private directory, pending copy") << true << false;
    QTest::newRow("saved site: its private directory") << true << true;
    QTest::newRow("copying off: file address") << false << false;
}

void TestDialogsForm::imagePickerGivesTheObjectReference()
{
    QFETCH(bool, copy);
    QFETCH(bool, savedSite);
    TestEnv env;
    env.openSite();
    Program &p = program();
    p.copyToPrivate = copy;
    const QString siteDir = env.path(QStringLiteral("HTML/shop"));
    // Gives the site a directory of its own, as if it had been saved. The private directory is
    // created here, and its path ends in a slash so that a file name can be put straight after it.
    if (savedSite) {
        QDir().mkpath(siteDir + QStringLiteral("/Private"));
        p.workingSite.siteDir = siteDir;
        p.workingSite.sitePrivateDir = siteDir + QStringLiteral("/Private/");
    }
    const QString picked = env.writeFile(QStringLiteral("pictures/go.gif"), "GIF89a");

    frmFormObjects dlg;
    dlg.show();
    clickBox(dlg.Option1[8]);
    // The answers are used in the order pushed: the first click is cancelled and must leave the
    // box empty, the second gets the file.
    env.dialogs().pushCancel();
    QTest::mouseClick(dlg.SSCommand1, Qt::LeftButton);
    QCOMPARE(dlg.Text5->text(), QString());
    env.dialogs().pushFile(picked);
    QTest::mouseClick(dlg.SSCommand1, Qt::LeftButton);

    // The cancelled dialog is counted too; the checks that follow look at the second one.
    QCOMPARE(env.dialogs().shown.size(), 2);
    const ShownDialog &shown = env.dialogs().shown.last();
    QCOMPARE(shown.kind, QStringLiteral("open"));
    QCOMPARE(shown.title, QStringLiteral("Insert an Image File ..."));
    QCOMPARE(shown.filter, imageFileFilter());
    QCOMPARE(shown.flags, 4100);
    QVERIFY(commonDialog().cancelError);

    const QStringList pending = program().activeSite->pendingCopies();
    if (!copy) {
        // Without copying, the object refers to the picture where it lies, and nothing is left to
        // copy later.
        QCOMPARE(dlg.Text5->text(), QStringLiteral("file://") + picked);
        QVERIFY(pending.isEmpty());
    } else if (savedSite) {
        QCOMPARE(dlg.Text5->text(), QStringLiteral("Private/go.gif"));
        // A saved site gets its copy at once, so no copy is pending.
        QCOMPARE(TestEnv::readFile(siteDir + QStringLiteral("/Private/go.gif")), QByteArray("GIF89a"));
        QVERIFY(pending.isEmpty());
    } else {
        QCOMPARE(dlg.Text5->text(), QStringLiteral("Private/go.gif"));
        // A site never saved has no directory yet, so the file goes to the program's private
        // directory and its name is noted for later. The reference is the same as for a saved
        // site.
        QCOMPARE(TestEnv::readFile(p.privateDir + QStringLiteral("go.gif")), QByteArray("GIF89a"));
        QCOMPARE(pending, QStringList {QStringLiteral("go.gif")});
    }
}

void TestDialogsForm::createNewFormFromTheFormObjects()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = preparePage();
    openWith<frmFormObjects>([] { frmFormObjects::run(); }, [&](frmFormObjects *dlg) {
        // The inner form dialog is expected before the button is clicked, since the click returns
        // only once that dialog has closed.
        whenDialogShown<frmForm>([&](frmForm *form) {
            QTest::keyClicks(form->Text1, QStringLiteral("/go"));
            QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->Command1, Qt::LeftButton);
        // With the inner dialog gone, the form objects dialog has to be the active modal window
        // again, ready for the next field.
        QCOMPARE(QApplication::activeModalWidget(), dlg);
        clickBox(dlg->Option1[3]);
        QTest::keyClicks(dlg->Text2, QStringLiteral("Send"));
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
    });
    // The field lands on the empty line where the new form left the caret, so it stands between
    // the tags. Its own line break comes in addition to the one already there, which leaves an
    // empty line before the end tag.
    QCOMPARE(view->text(),
             pageWith(crlf + QStringLiteral("<FORM ACTION=\"/go\" METHOD=\"GET\" ENCTYPE=\"application/x-www-form-urlencoded\">")
                      + crlf + QStringLiteral("<INPUT TYPE=\"SUBMIT\" VALUE=\"Send\">") + crlf + crlf
                      + QStringLiteral("</FORM>") + crlf));
}

QTEST_MAIN(TestDialogsForm)
#include "tst_dialogs_form.moc"
