/*
 * Tests the commands that change page-wide settings: body colours, margins and background, title,
 * marquee, text colour and text import. The functions that build markup are called directly with
 * table rows, while the dialogs are driven with simulated keys and clicks. For a dialog test,
 * inDialog registers what to do, showModal then opens the dialog and runs it, and the page text,
 * caret and undo count are checked afterwards. Answers for colour and file pickers are queued
 * inside that action, just before the click that opens the picker. Colours are numbers with red in
 * the low byte, whereas the markup has red first.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "ModernRows.h"
#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ColorHex.h"
#include "dialogs/ColourSwatch.h"
#include "dialogs/PageCommands.h"
#include "dialogs/frmBody.h"
#include "dialogs/frmMarquee.h"
#include "dialogs/frmTitle.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// %1 takes the attribute's name as passed to addBodyAttribute, so the message shows TEXT even
// where the page has it as Text.
const QString kMessage = QStringLiteral("Attribute %1 already exists!\r\nPlease delete the current one first.\r\n");

// Runs action inside the next modal dialog, which must be a T.
template <typename T>
void inDialog(std::function<void(T *)> action)
{
    whenModalShown([action](QWidget *w) {
        auto *dlg = qobject_cast<T *>(w);
        // On a mismatch QVERIFY leaves this lambda, so action does not run on a dialog of another
        // type.
        QVERIFY(dlg);
        action(dlg);
        // An action that ends with a successful OK or Cancel has already hidden the dialog. If it
        // is still open, for example because OK was refused, it is closed here so that showModal
        // can return.
        if (dlg->isVisible())
            dlg->reject();
    });
}

} // namespace

class TestPageSettings : public QObject
{
    Q_OBJECT

private slots:
    void colorToHex_data();
    void colorToHex();
    void addBodyAttribute_data();
    void addBodyAttribute();
    void composeBodyExtras_data();
    void composeBodyExtras();

    void bodyDialog_data();
    void bodyDialog();
    void bodyDialogPicksColoursAndPicture();
    void bodyDialogWithoutBodyOrCancelledChangesNothing();
    void bodyDialogTypedNameStaysInPrivate();
    void bodyDialogStartsFromThePage_data();
    void bodyDialogStartsFromThePage();

    void titleDialog_data();
    void titleDialog();
    void marqueeDialog();
    void composeTextColor_data();
    void composeTextColor();
    void textColor();
    void importTextFile();
};

// The bytes swap ends on the way to text. 0x030201 has 01 in the low byte, which is red, then 02
// for green and 03 for blue, and gives "010203". Silver, purple, black and white read the same
// both ways, so the blue, red and 1-2-3 rows are the ones that catch a missing swap.
void TestPageSettings::colorToHex_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("expected");
    QTest::newRow("silver") << 0xC0C0C0u << "C0C0C0";
    QTest::newRow("link blue") << 0xFF0000u << "0000FF";
    QTest::newRow("pure red") << 0x0000FFu << "FF0000";
    QTest::newRow("visited purple") << 0x800080u << "800080";
    QTest::newRow("red 1, green 2, blue 3") << 0x030201u << "010203";
    QTest::newRow("black") << 0u << "000000";
    QTest::newRow("white") << 0xFFFFFFu << "FFFFFF";
}

void TestPageSettings::colorToHex()
{
    QFETCH(quint32, colour);
    QFETCH(QString, expected);
    QCOMPARE(::colorToHex(colour), expected);
}

// The rows fix where an existing attribute counts as a conflict: as a whole word, in any case,
// after the word body and before the end of that tag. The same word before the tag, behind it or
// inside a longer word such as textcolor does not count.
void TestPageSettings::addBodyAttribute_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("conflict");

    // The third argument of the function is the tag text collected so far. Without a conflict the
    // new attribute is appended to it with the # and quotes added; with one, the text comes back
    // unchanged.
    const QString soFar = QStringLiteral("BODY ALINK=\"#C0C0C0\"");
    const QString added = soFar + QStringLiteral(" TEXT=\"#123456\"");
    QTest::newRow("plain body tag") << "<HTML><BODY>\r\n</BODY>" << "TEXT" << added << false;
    QTest::newRow("attribute in the body tag, other case") << "<html><body Text=\"red\">" << "TEXT" << soFar << true;
    QTest::newRow("attribute split over lines") << "<body\r\ntext=red>" << "TEXT" << soFar << true;
    QTest::newRow("only as part of a longer word") << "<body textcolor=1 context=2>" << "TEXT" << added << false;
    QTest::newRow("after the body tag's end") << "<body><p text=1>" << "TEXT" << added << false;
    QTest::newRow("before the body word") << "<html text=1><body>" << "TEXT" << added << false;
    // A page without a body word cannot hold a conflict, so the attribute is added and no message
    // appears.
    QTest::newRow("no body word at all") << "<html text=1>" << "TEXT" << added << false;
}

void TestPageSettings::addBodyAttribute()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, conflict);
    TestEnv env;
    RichTextBox view;
    view.setText(page);

    QCOMPARE(::addBodyAttribute(&view, name, QStringLiteral("BODY ALINK=\"#C0C0C0\""), QStringLiteral("123456")),
             expected);
    QCOMPARE(env.dialogs().messages(), conflict ? QStringList {kMessage.arg(name)} : QStringList {});
    if (conflict) {
        const ShownDialog &d = env.dialogs().shown.first();
        QCOMPARE(d.title, QStringLiteral("Pagewhirl"));
        QCOMPARE(d.icon, MsgIcon::Information);
        // On a conflict the word body is left selected in the editor, which shows the user the tag
        // concerned. It is lowered for the comparison because the page may have it in either case.
        QCOMPARE(view.selText().toLower(), QStringLiteral("body"));
    }
}

// Empty fields are left out of the result. In classic style the margins are bare numbers; in
// modern style they get px and go into one style attribute together with the colours.
void TestPageSettings::composeBodyExtras_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << false << "" << "" << "" << "" << "";
    QTest::newRow("everything")
        << false << "Private/bg.gif" << "fixed" << "10" << "5"
        << " BACKGROUND=\"Private/bg.gif\" BGPROPERTIES=\"fixed\" LEFTMARGIN=10 TOPMARGIN=5";
    QTest::newRow("top margin only") << false << "" << "" << "" << "8" << " TOPMARGIN=8";
    // Modern: the two colours are always there; everything is CSS.
    const QString colours = QStringLiteral("color:#000000;background-color:#FFFFFF");
    QTest::newRow("modern, colours only") << true << "" << "" << "" << ""
        << " style=\"" + colours + "\"";
    // "Fixed" is given with a capital and comes out in lower case in the CSS, while the classic
    // row above passes its value on as it is.
    QTest::newRow("modern, everything")
        << true << "Private/bg.gif" << "Fixed" << "10" << "5"
        << " style=\"" + colours + ";background-image:url('Private/bg.gif');background-attachment:fixed;"
           "margin-left:10px;margin-top:5px\"";
    // The name stands inside url('...'), which itself stands inside style="...". A single quote
    // would end the url and becomes %27, and a double quote would end the attribute and becomes
    // &quot;.
    QTest::newRow("modern, quotes in the picture's name")
        << true << "Private/it's \"a\".gif" << "" << "" << "8"
        << " style=\"" + colours + ";background-image:url('Private/it%27s &quot;a&quot;.gif');margin-top:8px\"";
}

void TestPageSettings::composeBodyExtras()
{
    QFETCH(bool, modern);
    QFETCH(QString, background);
    QFETCH(QString, properties);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, expected);
    // The initializer follows the order of the struct's first four fields. The colours and the
    // style are set for modern rows alone, so classic rows run on the struct's defaults.
    BodyExtras f {background, properties, left, top};
    if (modern) {
        f.style = MarkupStyle::Modern;
        f.textColour = QStringLiteral("#000000");
        f.backgroundColour = QStringLiteral("#FFFFFF");
    }
    QCOMPARE(::composeBodyExtras(f), expected);
}

// New attributes go in directly behind the tag name, and the name keeps its case, as do attributes
// the dialog does not touch. The messages column is empty in these rows: an attribute that is
// already on the page is replaced or removed here without the "already exists" message.
void TestPageSettings::bodyDialog_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    // The fields start from the page's BODY tag; OK writes only what changed.
    QTest::newRow("new page, nothing changed") << false << QString() << "" << ""
        << buildPageTemplate(program().welcomeUrl) << QStringList {};
    QTest::newRow("lower-case tag with its own attribute, margins")
        << false << "<html><body onload=\"go()\">\r\n</body>" << "10" << "5"
        << "<html><body LEFTMARGIN=10 TOPMARGIN=5 onload=\"go()\">\r\n</body>" << QStringList {};
    // The tag must be found as a tag. A search for the bare word body would stop in the comment
    // and put the margin there.
    QTest::newRow("a body word in a comment is not the tag")
        << false << "<!-- body -->\r\n<BODY>" << "7" << ""
        << "<!-- body -->\r\n<BODY LEFTMARGIN=7>" << QStringList {};
    // Typing 0 over the 8 removes leftmargin altogether instead of writing LEFTMARGIN=0, while
    // bgcolor, which was not edited, stays with its own quoting.
    QTest::newRow("margin of 0 removes the page's margin, others stay")
        << false << "<body bgcolor=\"white\" leftmargin=8>" << "0" << "3"
        << "<body TOPMARGIN=3 bgcolor=\"white\">" << QStringList {};
    // Modern: the style attribute's declarations; the link colours are not written.
    QTest::newRow("modern, margins")
        << true << "<!DOCTYPE html>\r\n<html><body class=\"x\">\r\n</body>" << "10" << "5"
        << "<!DOCTYPE html>\r\n<html><body style=\"margin-left:10px;margin-top:5px\" class=\"x\">\r\n</body>"
        << QStringList {};
    // The declarations are merged into the existing style attribute: margin-top:2px gives way to
    // 4px and color:red stays. A second style attribute would be wrong, since HTML allows one per
    // tag.
    QTest::newRow("modern, style attribute already there")
        << true << "<body style=\"color:red;margin-top:2px\">" << "" << "4"
        << "<body style=\"color:red;margin-top:4px\">" << QStringList {};
}

void TestPageSettings::bodyDialog()
{
    QFETCH(bool, modern);
    QFETCH(QString, page);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    TestEnv env;
    env.openSite();
    program().markupStyle = modern ? MarkupStyle::Modern : MarkupStyle::Classic;
    frmSite *site = program().activeSite;
    // An empty page column means the text the site was opened with, which the first row expects to
    // find unchanged.
    if (!page.isEmpty())
        site->Text1->setText(page);
    const QString before = site->Text1->text();
    const int caret = int(before.size());   // at the end of the last line
    site->Text1->setSelStart(caret);
    const qint16 undoSteps = site->current().undoCount;

    // Both flags start out so that rows to which they do not apply pass: zeroRemoved matters for a
    // left margin of 0, linkColoursOff for modern rows.
    bool zeroRemoved = true;
    bool linkColoursOff = !modern;
    inDialog<frmBody>([&](frmBody *dlg) {
        if (modern)
            linkColoursOff = !dlg->Picture1->isEnabled() && !dlg->Picture3->isEnabled() && !dlg->Picture5->isEnabled()
                             && !dlg->Picture3->toolTip().isEmpty();
        // Typed over what the page had.
        dlg->Text3->setFocus();
        // An empty column leaves the box alone, so the value read from the page stays in it.
        // Otherwise the old text is selected first, so that the keys replace it instead of adding
        // to it.
        if (!left.isEmpty())
            dlg->Text3->selectAll();
        QTest::keyClicks(dlg->Text3, left);
        // Moving the focus away from Text3 is what makes the dialog tidy up its entry, so the
        // check for the removed 0 has to come after this line.
        dlg->Text4->setFocus();
        if (left == QLatin1String("0"))
            zeroRemoved = dlg->Text3->text().isEmpty();
        if (!top.isEmpty())
            dlg->Text4->selectAll();
        QTest::keyClicks(dlg->Text4, top);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmBody>();

    QVERIFY(zeroRemoved);
    QVERIFY(linkColoursOff);
    QCOMPARE(site->Text1->text(), expected);
    QCOMPARE(env.dialogs().messages(), messages);
    // Nothing changed takes no snapshot; a change is one undo step.
    QCOMPARE(site->current().undoCount, qint16(undoSteps + (expected == before ? 0 : 1)));
    // Undo is skipped for an unchanged page, because no step was added that it could take back.
    // For the other rows it must restore both the text and the caret.
    if (expected != before)
        site->Undo();
    QCOMPARE(site->Text1->text(), before);
    QCOMPARE(site->Text1->selStart(), caret);
}

void TestPageSettings::bodyDialogPicksColoursAndPicture()
{
    TestEnv env;
    env.openSite();
    Program &p = program();
    frmSite *site = p.activeSite;
    const QString picture = env.writeFile(QStringLiteral("pictures/bg.gif"), "GIF89a");
    // backgroundPath is static and outlives the dialog, so a path left by an earlier test has to
    // be cleared first.
    frmBody::backgroundPath.clear();

    QString shownName;
    inDialog<frmBody>([&](frmBody *dlg) {
        env.dialogs().pushColor(0x0000FF);
        QTest::mouseClick(dlg->Picture2, Qt::LeftButton);
        // The cancelled colour dialog must leave its swatch unchanged: the expected tag below has
        // no attribute for Picture1.
        env.dialogs().pushCancel();
        QTest::mouseClick(dlg->Picture1, Qt::LeftButton);
        env.dialogs().pushFile(picture);
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        shownName = dlg->Text1->text();
        // This box is typed into after the pick, and its value has to appear as BGPROPERTIES next
        // to the background.
        QTest::keyClicks(dlg->Text2, QStringLiteral("fixed"));
        // Were Escape to close the dialog, the click on OK after it would come too late and the
        // page would stay unchanged.
        QTest::keyClick(dlg, Qt::Key_Escape);   // does not close this dialog
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmBody>();

    QCOMPARE(shownName, QStringLiteral("bg.gif"));
    // The two colour dialogs come first in the record, the cancelled one included, so the file
    // picker is at index 2.
    const ShownDialog &open = env.dialogs().shown.at(2);
    QCOMPARE(open.title, QStringLiteral("Insert an Image File ..."));
    QCOMPARE(open.filter, imageFileFilter());
    QCOMPARE(open.flags, 4100);
    QCOMPARE(frmBody::backgroundPath, picture);
    // The box shows the bare file name, but the tag gets the Private/ prefix, because copying is
    // on and the copy is what the page refers to. The picked 0x0000FF is red and is written as
    // #FF0000.
    QCOMPARE(site->Text1->text(),
             QString(p.pageTemplate)
                 .replace(QStringLiteral("<BODY>"),
                          QStringLiteral("<BODY BGCOLOR=\"#FF0000\" BACKGROUND=\"Private/bg.gif\" BGPROPERTIES=\"fixed\">")));
    QCOMPARE(TestEnv::readFile(p.privateDir + QStringLiteral("bg.gif")), QByteArray("GIF89a"));
    QCOMPARE(site->pendingCopies(), QStringList {QStringLiteral("bg.gif")});

    // With copying off the picked path is referred to and nothing is copied.
    p.copyToPrivate = false;
    // The page is reset so that the second run starts from a bare tag. The check below requires
    // the tag to end right after BACKGROUND, so neither the colour nor the properties of the first
    // run may carry over.
    site->Text1->setText(p.pageTemplate);
    inDialog<frmBody>([&](frmBody *dlg) {
        env.dialogs().pushFile(picture);
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmBody>();
    QVERIFY(site->Text1->text().contains(QStringLiteral("<BODY BACKGROUND=\"file://") + picture
                                         + QStringLiteral("\">")));
    // The one entry is from the first run; the second must not add another.
    QCOMPARE(site->pendingCopies().size(), 1);
}

void TestPageSettings::bodyDialogWithoutBodyOrCancelledChangesNothing()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    site->Text1->setText(QStringLiteral("<HTML><P>no tag here</P></HTML>"));

    // OK on a page without a BODY tag has nowhere to write, so the dialog stays open and has to be
    // cancelled.
    bool stayedOpen = false;
    inDialog<frmBody>([&](frmBody *dlg) {
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        stayedOpen = dlg->isVisible();
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    showModal<frmBody>();
    QVERIFY(stayedOpen);
    QCOMPARE(site->Text1->text(), QStringLiteral("<HTML><P>no tag here</P></HTML>"));

    site->Text1->setText(program().pageTemplate);
    inDialog<frmBody>([&](frmBody *dlg) {
        // The picked green lives in the dialog until OK is pressed, so Cancel must drop it without
        // touching the page.
        env.dialogs().pushColor(0x00FF00);
        QTest::mouseClick(dlg->Picture4, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    showModal<frmBody>();
    QCOMPARE(site->Text1->text(), program().pageTemplate);
    // Covers both halves of the test: neither the refused OK nor the cancelled dialog may take an
    // undo snapshot.
    QCOMPARE(site->current().undoCount, qint16(1));
    QVERIFY(env.dialogs().messages().isEmpty());
}

// A name typed over the picked one names the copy inside the private
// directory only: "../index.html" never reaches the site's own page.
void TestPageSettings::bodyDialogTypedNameStaysInPrivate()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    env.dialogs().pushFile(env.path(QStringLiteral("WebSites/Shop.site")));
    site->saveAsSite();
    QCOMPARE(site->site.siteName, QStringLiteral("Shop"));
    const QString index = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>home</P>");
    const QString picture = env.writeFile(QStringLiteral("pictures/bg.gif"), "GIF89a");
    frmBody::backgroundPath.clear();

    // The first round picks the picture in the normal way. The second round opens no picker and
    // depends on the path remembered from this one.
    inDialog<frmBody>([&](frmBody *dlg) {
        env.dialogs().pushFile(picture);
        QTest::mouseClick(dlg->SSCommand1, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmBody>();
    // Back to the bare template, so that the second dialog starts without the background written
    // by the first.
    site->Text1->setText(program().pageTemplate);
    inDialog<frmBody>([&](frmBody *dlg) {
        dlg->Text1->clear();
        QTest::keyClicks(dlg->Text1, QStringLiteral("../index.html"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmBody>();

    QCOMPARE(TestEnv::readFile(index), QByteArray("<P>home</P>"));
    QVERIFY2(site->Text1->text().contains(QStringLiteral(" BACKGROUND=\"Private/index.html\"")),
             qPrintable(site->Text1->text()));
    // The directory part of the typed name is dropped and index.html is left, so the copy lies
    // inside Private. Its content is that of the picture, which shows that the typed name changes
    // the target and not the source.
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("HTML/Shop/Private/index.html"))), QByteArray("GIF89a"));
    QVERIFY(env.dialogs().messages().isEmpty());
}

// The colours are listed in the order Picture1 to Picture5. The rows show Picture2 taking BGCOLOR,
// Picture3 LINK and Picture4 TEXT, or color in modern style; a swatch without an attribute on the
// page shows its default.
void TestPageSettings::bodyDialogStartsFromThePage_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<quint32>>("colours");   // the five swatches, red in the low byte
    QTest::addColumn<QStringList>("boxes");         // picture, properties, left and top margin
    QTest::addColumn<QString>("changed");           // after Background Color turns green

    const QList<quint32> defaults {0xC0C0C0, 0xC0C0C0, 0xFF0000, 0x000000, 0x800080};
    QTest::newRow("no attributes: the defaults") << false << "<BODY>" << defaults
        << QStringList {"", "", "", ""} << "<BODY BGCOLOR=\"#00FF00\">";
    // Colours are read with or without the #, in either kind of quotes or none, and by name. Navy
    // is #000080, which becomes 0x800000 with red in the low byte. On writing, the changed
    // attribute gets the standard form, while the others keep their spelling.
    QTest::newRow("classic attributes, any case and quoting")
        << false << "<body bgcolor='#FFFFFF' Text=navy link=00FF00 background=\"Private/sky.gif\" LEFTMARGIN=12>"
        << QList<quint32> {0xC0C0C0, 0xFFFFFF, 0x00FF00, 0x800000, 0x800080}
        << QStringList {"Private/sky.gif", "", "12", ""}
        << "<body BGCOLOR=\"#00FF00\" Text=navy link=00FF00 background=\"Private/sky.gif\" LEFTMARGIN=12>";
    // #112233 turns into 0x332211 for the swatch, and the picture box shows the name without url
    // and its quotes. When written back, the blank after the first semicolon goes, and the new
    // background-color follows the declarations that were there.
    QTest::newRow("modern style declarations")
        << true << "<body class=\"a\" style=\"color:#112233; background-image:url('sky.gif');margin-top:7px\">"
        << QList<quint32> {0xC0C0C0, 0xC0C0C0, 0xFF0000, 0x332211, 0x800080}
        << QStringList {"sky.gif", "", "", "7"}
        << "<body class=\"a\" style=\"color:#112233;background-image:url('sky.gif');margin-top:7px;"
           "background-color:#00FF00\">";
}

void TestPageSettings::bodyDialogStartsFromThePage()
{
    QFETCH(bool, modern);
    QFETCH(QString, page);
    QFETCH(QList<quint32>, colours);
    QFETCH(QStringList, boxes);
    QFETCH(QString, changed);
    TestEnv env;
    env.openSite();
    program().markupStyle = modern ? MarkupStyle::Modern : MarkupStyle::Classic;
    frmSite *site = program().activeSite;
    // The tag under test is wrapped in a whole page, so the later comparison also shows that
    // nothing outside the tag changes.
    const QString text = QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n") + page + QStringLiteral("\r\n</BODY></HTML>");
    site->Text1->setText(text);
    const qint16 undoSteps = site->current().undoCount;

    // Read from the page; Return in a box is OK, and with nothing changed
    // the page stays as it was, with no undo step.
    QList<quint32> shown;
    QStringList shownBoxes;
    inDialog<frmBody>([&](frmBody *dlg) {
        // The order of this list has to match the colours column, and the one below it the boxes
        // column.
        for (ColourSwatch *swatch : {dlg->Picture1, dlg->Picture2, dlg->Picture3, dlg->Picture4, dlg->Picture5})
            shown << swatch->colour();
        for (QLineEdit *box : {dlg->Text1, dlg->Text2, dlg->Text3, dlg->Text4})
            shownBoxes << box->text();
        dlg->Text2->setFocus();
        QTest::keyClick(dlg->Text2, Qt::Key_Return);
    });
    showModal<frmBody>();
    QCOMPARE(shown, colours);
    QCOMPARE(shownBoxes, boxes);
    QCOMPARE(site->Text1->text(), text);
    QCOMPARE(site->current().undoCount, undoSteps);

    // Space on a swatch opens the colour dialog; Return on it is OK.
    bool stayedOpen = false;
    inDialog<frmBody>([&](frmBody *dlg) {
        dlg->Picture2->setFocus();
        // Queued before the key press, because Space opens the picker at once.
        env.dialogs().pushColor(0x00FF00);
        QTest::keyClick(dlg->Picture2, Qt::Key_Space);
        stayedOpen = dlg->isVisible();
        QTest::keyClick(dlg->Picture2, Qt::Key_Return);
    });
    showModal<frmBody>();
    QVERIFY(stayedOpen);
    // page is the tag alone and occurs once in text, so replacing it gives the complete expected
    // document.
    QCOMPARE(site->Text1->text(), QString(text).replace(page, changed));
    QCOMPARE(site->current().undoCount, qint16(undoSteps + 1));
}

// A caret behind the title moves by the difference in length. In the first row "Home" becomes
// "Homes", so 32 becomes 33; in the second "Welcome" shrinks from 7 characters to 2, so 26 becomes
// 21. A caret before the title stays where it is.
void TestPageSettings::titleDialog_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    QTest::newRow("one character longer, caret behind")
        << "<HTML><TITLE>Home</TITLE><BODY>x" << 32 << "Homes"
        << "<HTML><TITLE>Homes</TITLE><BODY>x" << 33;
    QTest::newRow("shorter, lower-case tags")
        << "<title>Welcome</title>\r\nabc" << 26 << "Hi" << "<title>Hi</title>\r\nabc" << 21;
    QTest::newRow("caret before the title stays")
        << "ab<TITLE>Old</TITLE>" << 1 << "Brand new" << "ab<TITLE>Brand new</TITLE>" << 1;
    QTest::newRow("start tag with an attribute keeps it")
        << "<TITLE lang=\"en\">Old</TITLE>." << 29 << "New" << "<TITLE lang=\"en\">New</TITLE>." << 29;
    // Without a complete title element there is nothing to replace, so the page and the caret must
    // stay as they were, and nothing is inserted.
    QTest::newRow("no title element") << "<HTML><BODY>" << 6 << "T" << "<HTML><BODY>" << 6;
    QTest::newRow("no closing tag") << "<TITLE>Old<BODY>" << 3 << "T" << "<TITLE>Old<BODY>" << 3;
}

void TestPageSettings::titleDialog()
{
    QFETCH(QString, page);
    QFETCH(int, caret);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    site->Text1->setText(page);
    site->Text1->setSelStart(caret);

    bool emptyStayedOpen = false;
    inDialog<frmTitle>([&](frmTitle *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Document Title"));
        // The box is still empty at this point, so OK must refuse and leave the dialog open for
        // the typing that follows.
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        emptyStayedOpen = dlg->isVisible();
        QTest::keyClicks(dlg->Text1, title);
        QTest::keyClick(dlg->Text1, Qt::Key_Return);   // OK is the default button
    });
    showModal<frmTitle>();

    QVERIFY(emptyStayedOpen);
    QCOMPARE(site->Text1->text(), expected);
    QCOMPARE(site->Text1->selStart(), expectedCaret);
    QCOMPARE(site->Text1->selLength(), 0);
    // The count starts at 1 for the opened site, and a changed title adds one step. The rows in
    // which expected equals page must not add any.
    QCOMPARE(site->current().undoCount, qint16(expected == page ? 1 : 2));
    // This also runs for the rows without a change, where Undo has no step to take back and the
    // text and caret must simply stay.
    site->Undo();
    QCOMPARE(site->Text1->text(), page);
    QCOMPARE(site->Text1->selStart(), caret);
}

void TestPageSettings::marqueeDialog()
{
    QCOMPARE(composeMarquee(QStringLiteral("News!")), QStringLiteral("<MARQUEE>News!</MARQUEE>\r\n"));

    TestEnv env;
    env.openSite();
    RichTextBox *view = program().activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    // Escape closes this dialog, unlike the body dialog, and the word already typed must not reach
    // the page.
    inDialog<frmMarquee>([&](frmMarquee *dlg) { QTest::keyClicks(dlg->Text1, QStringLiteral("gone")); QTest::keyClick(dlg, Qt::Key_Escape); });
    showModal<frmMarquee>();
    QCOMPARE(view->text(), before);

    bool emptyStayedOpen = false;
    inDialog<frmMarquee>([&](frmMarquee *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Marquee"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        emptyStayedOpen = dlg->isVisible();
        QTest::keyClicks(dlg->Text1, QStringLiteral("Sale today"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    showModal<frmMarquee>();
    QVERIFY(emptyStayedOpen);
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, QStringLiteral("<MARQUEE>Sale today</MARQUEE>\r\n")));
    // One step for the opened site and one for the inserted marquee; the dialog left with Escape
    // has added none.
    QCOMPARE(program().activeSite->current().undoCount, qint16(2));
}

void TestPageSettings::composeTextColor_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("expected");

    // 0x0000FF has its set byte at the low end, which is red, so the tag must say #FF0000 and not
    // #0000FF.
    QTest::newRow("dialog colour read as BGR") << quint32(0x0000FF) << QStringLiteral("word") << MarkupStyle::Classic
                                               << QStringLiteral("<FONT COLOR=\"#FF0000\">word</FONT>");
    for (const ModernRow<TextColorInput> &r : modernTextColorRows())
        QTest::newRow(r.name) << r.input.colour << r.input.text << MarkupStyle::Modern << r.expected;
}

void TestPageSettings::composeTextColor()
{
    QFETCH(quint32, colour);
    QFETCH(QString, text);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, expected);
    QCOMPARE(::composeTextColor(colour, text, style), expected);
}

void TestPageSettings::textColor()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    site->Text1->setText(QStringLiteral("a word here"));
    // Start 2 and length 4 select "word", which the command has to wrap in the tag.
    site->Text1->setSelStart(2);
    site->Text1->setSelLength(4);

    env.dialogs().pushCancel();
    ::setTextColor();
    QCOMPARE(site->Text1->text(), QStringLiteral("a word here"));
    // Cancelling the colour dialog takes no snapshot, so the count is still that of the opened
    // site.
    QCOMPARE(site->current().undoCount, qint16(1));

    env.dialogs().pushColor(0x0000FF);
    ::setTextColor();
    QCOMPARE(site->Text1->text(), QStringLiteral("a <FONT COLOR=\"#FF0000\">word</FONT> here"));
    // The caret ends up right behind the closing tag: 2 characters before the selection, 22 for
    // the opening tag, 4 for the word and 7 for </FONT> make 35.
    QCOMPARE(site->Text1->selStart(), 35);
    site->Undo();
    QCOMPARE(site->Text1->text(), QStringLiteral("a word here"));
}

void TestPageSettings::importTextFile()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    site->Text1->setText(QStringLiteral("start"));
    site->Text1->setSelStart(5);
    const QString text = env.writeFile(QStringLiteral("notes.txt"), "Line one\r\n<b>two</b> & \"three\"");

    // Three cases run on the same page in turn: a cancelled picker, a file that cannot be read,
    // and a real import. The first two must leave "start" as it is, since the third builds on it.
    env.dialogs().pushCancel();
    ::importTextFile();
    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.title, QStringLiteral("Import a text file ..."));
    QCOMPARE(d.filter, QStringLiteral("Text Files (*.txt)|*.txt"));
    QCOMPARE(d.flags, 4100);
    QCOMPARE(site->Text1->text(), QStringLiteral("start"));

    env.dialogs().pushFile(env.path(QStringLiteral("missing.txt")));
    ::importTextFile();
    QCOMPARE(site->Text1->text(), QStringLiteral("start"));

    ::insertHorizontalLine();
    env.dialogs().pushFile(text);
    ::importTextFile();
    // The file's text goes in as it is: the b tags, the & and the quotes are not escaped. It
    // follows the <HR> line because the caret was left behind that insert.
    QCOMPARE(site->Text1->text(), QStringLiteral("start<HR>\r\nLine one\r\n<b>two</b> & \"three\""));
    // No snapshot of its own: one Undo also takes back the line inserted before.
    site->Undo();
    QCOMPARE(site->Text1->text(), QStringLiteral("start"));
}

// Dialogs and key events need a running application object, which this macro creates before it
// runs the slots.
QTEST_MAIN(TestPageSettings)
#include "tst_pagesettings.moc"
