/*
 * Checks how link parts become a URL, how URL and description become an anchor, and what the link
 * dialog does with the result. Two table tests cover the text functions; the others drive frmLink
 * alone, from the page, with a receiving function as the table and form dialogs use it, and with
 * the image dialog opened on top of it. Results go to the page at the selection or to that
 * function, and linkDialogUp, tableDialogUp and formDialogUp in program() are the shared state in
 * between. The flags are set before the dialog is made, and picks and message answers are queued
 * before the click that uses them.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "ModernRows.h"

#include "app/Program.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmLink.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

// Needed for UrlParts to serve as a column type in composeUrl_data().
Q_DECLARE_METATYPE(UrlParts)

class TestLinkDialog : public QObject
{
    Q_OBJECT

private slots:
    void composeUrl_data();
    void composeUrl();
    void composeAnchor_data();
    void composeAnchor();
    void wrapsSelectionFromMenu();
    void linkPathRebuildsUrl();
    void emptyUrlAndCancel();
    void detailsAndHide();
    void browseCopiesPage_data();
    void browseCopiesPage();
    void browseAsksBeforeReplacingSitePage();
    void insideTableWizard();
    void insideFormDefinition();
    void formInsideTableGetsBareUrl();
    void imageInLinkInTable();
};

namespace {

frmSite *site() { return program().activeSite.data(); }

// Searches all levels below the widget by object name. A miss returns null after a warning, so the
// log names the control before the caller trips over the pointer.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Looks the control up as a plain QWidget, so the same call serves push buttons and tool buttons.
void click(QWidget *w, const char *name)
{
    QTest::mouseClick(child<QWidget>(w, name), Qt::LeftButton);
}

} // namespace

// Separators belong to the part that follows them and disappear together with it, apart from the
// slashes in front of the host.
void TestLinkDialog::composeUrl_data()
{
    QTest::addColumn<UrlParts>("parts");
    QTest::addColumn<QString>("url");

    // The order is type, host, port, path, file and target, as the expected text shows; the rows
    // below fill the same positions.
    const UrlParts all {"ftp", "host.example", "21", "pub/docs", "readme.txt", "top"};
    QTest::newRow("every part, in order") << all << "ftp://host.example:21/pub/docs/readme.txt#top";
    UrlParts noPort = all;
    noPort.port.clear();
    QTest::newRow("no port: no colon") << noPort << "ftp://host.example/pub/docs/readme.txt#top";
    // The two slashes are written for mailto too; no type gets a form of its own.
    QTest::newRow("mailto with host") << UrlParts {"mailto", "ann@example.org", "", "", "", ""}
                                      << "mailto://ann@example.org";
    // The file name brings its slash along even when nothing stands before it.
    QTest::newRow("file name only") << UrlParts {"", "", "", "", "page.html", ""} << "/page.html";
    // "://" comes with the host, so it is there without a type, while a type without a host stays
    // a bare word in the row below.
    QTest::newRow("no type, host") << UrlParts {"", "example.org", "", "", "", ""} << "://example.org";
    QTest::newRow("type only") << UrlParts {"news", "", "", "", "", ""} << "news";
    QTest::newRow("target only") << UrlParts {"", "", "", "", "", "part2"} << "#part2";
    QTest::newRow("nothing") << UrlParts {} << "";
}

void TestLinkDialog::composeUrl()
{
    QFETCH(UrlParts, parts);
    QFETCH(QString, url);
    QCOMPARE(::composeUrl(parts), url);
}

void TestLinkDialog::composeAnchor_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("description");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("anchor");

    const MarkupStyle classic = MarkupStyle::Classic;
    QTest::newRow("link") << "HREF" << "http://example.org" << "Example" << classic
                          << "<A HREF=\"http://example.org\"> Example</A>";
    // The blank after the opening tag is always written, so an empty description still leaves one
    // between the tags.
    QTest::newRow("named anchor, no description") << "NAME" << "top" << "" << classic
                                                  << "<A NAME=\"top\"> </A>";
    // That blank is added to the description's own, which gives two before "two"; the inner and
    // trailing blanks are kept as they are.
    QTest::newRow("description kept as given") << "HREF" << "a.html" << " two  words " << classic
                                               << "<A HREF=\"a.html\">  two  words </A>";
    for (const ModernRow<LinkFields> &r : modernAnchorRows())
        QTest::newRow(r.name) << r.input.anchorAttribute << r.input.url << r.input.description << r.input.style << r.expected;
}

void TestLinkDialog::composeAnchor()
{
    QFETCH(QString, attribute);
    QFETCH(QString, url);
    QFETCH(QString, description);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, anchor);
    // The braces fill the fields by position, so the order attribute, URL, description, style must
    // match the struct.
    QCOMPARE(::composeAnchor({attribute, url, description, style}), anchor);
}

// Opens the dialog over a selection and follows it to the replaced text and back through Undo.
void TestLinkDialog::wrapsSelectionFromMenu()
{
    TestEnv env;
    env.openSite();
    RichTextBox *view = site()->Text1;
    view->setText(QStringLiteral("Go  home  now"));
    view->setSelStart(3);
    // Positions 3 to 8 are selected, leaving "Go " in front and " now" behind. The selection's own
    // outer blanks are replaced together with the word.
    view->setSelLength(6);   // " home "
    const int undoBefore = site()->current().undoCount;

    bool ran = false;
    // Registered before run(), which does not return until the dialog is closed. As ran is set at
    // the very end, a check that fails in here also fails the test afterwards.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmLink *>(w);
        QVERIFY(dlg);
        QVERIFY(program().linkDialogUp);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Hypertext link"));
        // The selected text arrives as the description with its outer blanks removed.
        QCOMPARE(child<QLineEdit>(w, "Text7")->text(), QStringLiteral("home"));
        QVERIFY(child<QRadioButton>(w, "Option1_0")->isChecked());
        QVERIFY(child<QGroupBox>(w, "frameLinkPath")->isHidden());
        auto *types = child<QComboBox>(w, "cmbTypes");
        QStringList items;
        for (int i = 0; i < types->count(); ++i)
            items << types->itemText(i);
        QCOMPARE(items, QStringList({"http", "file", "mailto", "ftp", "gopher", "telnet", "nntp", "news",
                                     "newsrc", "wais", "afs"}));
        // No type is chosen at first, so the list's first entry must not slip into a URL unasked.
        QCOMPARE(types->currentIndex(), -1);
        QVERIFY(types->currentText().isEmpty());
        QTest::keyClicks(child<QLineEdit>(w, "Text6"), QStringLiteral("home.html"));
        // Return in a text box sets off the default button, so this stands for clicking OK.
        QTest::keyClick(child<QLineEdit>(w, "Text6"), Qt::Key_Return);
        ran = true;
    });
    frmLink::run();
    QVERIFY(ran);

    // The blank before "home" is the one written by composeAnchor(), not the one from the
    // selection, which was trimmed.
    QCOMPARE(view->text(), QStringLiteral("Go <A HREF=\"home.html\"> home</A>\r\n now"));
    QCOMPARE(site()->current().undoCount, undoBefore + 1);
    QVERIFY(!program().linkDialogUp);
    // One step has to bring back the replaced text as well as remove the anchor, since both belong
    // to the same change.
    site()->Undo();
    QCOMPARE(view->text(), QStringLiteral("Go  home  now"));
}

// Changes in the link path boxes rebuild the URL from all of them, so the last change wins over
// whatever the URL box held.
void TestLinkDialog::linkPathRebuildsUrl()
{
    TestEnv env;
    env.openSite();
    site()->Text1->setText(QString());

    frmLink dlg;
    dlg.show();
    // The link path boxes start hidden, so they are opened before keys are sent to them.
    click(&dlg, "cmdDetails");
    QTest::keyClick(dlg.cmbTypes, Qt::Key_Down);   // choosing an entry: "http"
    QCOMPARE(dlg.Text6->text(), QStringLiteral("http"));
    QTest::keyClicks(dlg.Text1, QStringLiteral("example.org"));
    QTest::keyClicks(dlg.Text2, QStringLiteral("8080"));
    QTest::keyClicks(dlg.Text4, QStringLiteral("index.html"));
    QCOMPARE(dlg.Text6->text(), QStringLiteral("http://example.org:8080/index.html"));

    // A hand edit of the URL is lost at the next change of a link path box.
    dlg.Text6->setText(QStringLiteral("typed by hand"));
    QTest::keyClicks(dlg.Text5, QStringLiteral("x"));
    QCOMPARE(dlg.Text6->text(), QStringLiteral("http://example.org:8080/index.html#x"));

    // Typing in the type box changes nothing until the next rebuild uses it.
    dlg.cmbTypes->lineEdit()->selectAll();
    QTest::keyClicks(dlg.cmbTypes->lineEdit(), QStringLiteral("gopher"));
    QCOMPARE(dlg.Text6->text(), QStringLiteral("http://example.org:8080/index.html#x"));
    // Clearing the port triggers the rebuild. It drops ":8080" and picks up the type typed above,
    // so both changes show at once.
    dlg.Text2->clear();
    QCOMPARE(dlg.Text6->text(), QStringLiteral("gopher://example.org/index.html#x"));

    // Aims at the indicator near the left edge, since the middle of a wide radio button may lie
    // outside its label.
    QTest::mouseClick(dlg.Option1[1], Qt::LeftButton, {}, QPoint(8, dlg.Option1[1]->height() / 2));
    QCOMPARE(dlg.anchorAttribute, QStringLiteral("NAME"));
    click(&dlg, "cmdOK");
    // No description was entered, so only the fixed blank stands between the tags.
    QCOMPARE(site()->Text1->text(), QStringLiteral("<A NAME=\"gopher://example.org/index.html#x\"> </A>\r\n"));
}

// A description alone is not enough for OK; without a URL the dialog stays open and linkDialogUp
// stays set. Cancel then has to clear the flag, or later code would still take the dialog to be
// open.
void TestLinkDialog::emptyUrlAndCancel()
{
    TestEnv env;
    env.openSite();
    site()->Text1->setText(QStringLiteral("page"));
    const int undoBefore = site()->current().undoCount;

    frmLink dlg;
    dlg.show();
    dlg.Text7->setText(QStringLiteral("text"));
    click(&dlg, "cmdOK");
    QVERIFY(dlg.isVisible());
    QVERIFY(program().linkDialogUp);

    click(&dlg, "cmdCancel");
    QVERIFY(!dlg.isVisible());
    QVERIFY(!program().linkDialogUp);
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
    QCOMPARE(site()->current().undoCount, undoBefore);
}

void TestLinkDialog::detailsAndHide()
{
    TestEnv env;
    env.openSite();
    frmLink dlg;
    dlg.show();
    QVERIFY(dlg.width() >= 450);
    const int before = dlg.height();

    click(&dlg, "cmdDetails");
    QVERIFY(dlg.frameLinkPath->isVisible());
    QVERIFY(dlg.cmdHide->isVisible());
    QVERIFY(!dlg.cmdDetails->isVisible());
    // The window must grow by at least 113 for the link path frame and may grow more if the layout
    // needs it, which the next check covers.
    QVERIFY(dlg.height() >= before + 113);
    QVERIFY(dlg.height() >= dlg.minimumSizeHint().height());

    click(&dlg, "cmdHide");
    QVERIFY(!dlg.frameLinkPath->isVisible());
    QVERIFY(!dlg.cmdHide->isVisible());
    QVERIFY(dlg.cmdDetails->isVisible());
    // Hiding the frame must give back the exact height, or the dialog would grow with every round
    // of opening and closing it.
    QCOMPARE(dlg.height(), before);
}

// Unlike media files, a browsed page is copied in every row here. The site's state decides only
// the folder and whether the copy is pending.
void TestLinkDialog::browseCopiesPage_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("copyToPrivate");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("copiedTo");
    QTest::addColumn<QStringList>("pending");

    QTest::newRow("untitled site") << false << true << "Private/about.html" << "Private/about.html"
                                   << QStringList {"about.html"};
    // copyToPrivate has no effect on pages: the expected values equal those of the row above.
    QTest::newRow("untitled site, copying off: copied all the same")
        << false << false << "Private/about.html" << "Private/about.html" << QStringList {"about.html"};
    // The page goes beside the site's other pages and not into Private, so its URL is the bare
    // file name.
    QTest::newRow("saved site: into the site directory") << true << true << "about.html"
                                                         << "HTML/Mine/about.html" << QStringList {};
}

void TestLinkDialog::browseCopiesPage()
{
    QFETCH(bool, saved);
    QFETCH(bool, copyToPrivate);
    QFETCH(QString, url);
    QFETCH(QString, copiedTo);
    QFETCH(QStringList, pending);

    TestEnv env;
    env.openSite();
    Program &p = program();
    p.copyToPrivate = copyToPrivate;
    if (saved) {
        p.workingSite.siteDir = env.path(QStringLiteral("HTML/Mine"));
        p.workingSite.sitePrivateDir = p.workingSite.siteDir + QStringLiteral("/Private/");
        QDir().mkpath(p.workingSite.sitePrivateDir);
    }
    const QString page = env.writeFile(QStringLiteral("elsewhere/about.html"), "<HTML></HTML>");

    frmLink dlg;
    // Cancels once before the real pick, to show that a closed picker leaves the URL box empty.
    env.dialogs().pushCancel();
    click(&dlg, "SSCommand1");
    QVERIFY(dlg.Text6->text().isEmpty());
    env.dialogs().pushFile(page);
    click(&dlg, "SSCommand1");

    QCOMPARE(dlg.Text6->text(), url);
    QCOMPARE(TestEnv::readFile(env.path(copiedTo)), QByteArray("<HTML></HTML>"));
    QCOMPARE(site()->pendingCopies(), pending);
    // Takes the last entry because the cancelled picker was recorded first.
    const ShownDialog &shown = env.dialogs().shown.last();
    QCOMPARE(shown.title, QStringLiteral("Add an HTML Page ..."));
    QCOMPARE(shown.filter, QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm"));
    QCOMPARE(shown.flags, 4100);
}

// Picks a page whose name is already used in the site's folder, in four situations: refused,
// confirmed, the very same file, and a file the site lists as one of its pages.
void TestLinkDialog::browseAsksBeforeReplacingSitePage()
{
    TestEnv env;
    env.openSite();
    Program &p = program();
    p.workingSite.siteDir = env.path(QStringLiteral("HTML/Mine"));
    p.workingSite.sitePrivateDir = p.workingSite.siteDir + QStringLiteral("/Private/");
    const QString own = env.writeFile(QStringLiteral("HTML/Mine/index.html"), "<P>my own page</P>");
    const QString other = env.writeFile(QStringLiteral("elsewhere/index.html"), "<P>other</P>");

    frmLink dlg;
    env.dialogs().pushFile(other);
    // Two answers are needed for this click: the picker takes the file, and the question about
    // replacing takes No.
    env.dialogs().pushMessage(MsgResult::No);
    click(&dlg, "SSCommand1");
    // After No the link is still made and points to the page that was already there.
    QCOMPARE(dlg.Text6->text(), QStringLiteral("index.html"));
    QCOMPARE(TestEnv::readFile(own), QByteArray("<P>my own page</P>"));
    QCOMPARE(env.dialogs().shown.last().buttons, MsgButtons::YesNo);

    env.dialogs().pushFile(other);
    env.dialogs().pushMessage(MsgResult::Yes);
    click(&dlg, "SSCommand1");
    QCOMPARE(TestEnv::readFile(own), QByteArray("<P>other</P>"));

    // Picking the site's own page asks nothing.
    const int shown = env.dialogs().shown.size();
    env.dialogs().pushFile(own);
    click(&dlg, "SSCommand1");
    // The one new entry is the picker itself; a question would have made it two.
    QCOMPARE(env.dialogs().shown.size(), shown + 1);

    // A page the site lists is never replaced: the picked page comes in
    // beside it under a free name, without a question.
    env.writeFile(QStringLiteral("HTML/Mine/index.html"), "<P>my own page</P>");
    PageRecord &listed = site()->site.page(2);
    // A zero freeSlot marks the record as in use, and together with pageFile it makes index.html a
    // page the site lists.
    listed.freeSlot = 0;
    listed.pageFile = own;
    env.dialogs().pushFile(other);
    click(&dlg, "SSCommand1");
    QCOMPARE(dlg.Text6->text(), QStringLiteral("index-2.html"));
    // The count was taken before the last two picks, so two more entries mean two pickers and no
    // question.
    QCOMPARE(env.dialogs().shown.size(), shown + 2);
    QCOMPARE(TestEnv::readFile(own), QByteArray("<P>my own page</P>"));
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("HTML/Mine/index-2.html"))), QByteArray("<P>other</P>"));
}

// With a receiving function the anchor is handed over without the line break that follows it in a
// page, and neither page text nor undo count changes.
void TestLinkDialog::insideTableWizard()
{
    TestEnv env;
    env.openSite();
    program().tableDialogUp = true;
    site()->Text1->setText(QStringLiteral("page"));
    const int undoBefore = site()->current().undoCount;

    QString cell;
    frmLink dlg([&](const QString &m) { cell = m; });
    QTest::keyClicks(dlg.Text6, QStringLiteral("next.html"));
    QTest::keyClicks(dlg.Text7, QStringLiteral("Next"));
    dlg.cmdOK_Click();

    QCOMPARE(cell, QStringLiteral("<A HREF=\"next.html\"> Next</A>"));
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
    QCOMPARE(site()->current().undoCount, undoBefore);
}

// A form needs only an address for its action, so the dialog hides the description and the two
// buttons beside it and delivers the URL without an anchor around it.
void TestLinkDialog::insideFormDefinition()
{
    TestEnv env;
    env.openSite();
    program().formDialogUp = true;
    site()->Text1->setText(QStringLiteral("page"));

    QString action;
    frmLink dlg([&](const QString &m) { action = m; });
    dlg.show();
    // isHidden() tells whether the control itself was hidden, regardless of its parents.
    for (const char *name : {"Text7", "labelDescription", "SSCommand1", "SSCommand2"})
        QVERIFY2(child<QWidget>(&dlg, name)->isHidden(), name);
    QVERIFY(dlg.Text6->isVisible());
    QVERIFY(dlg.Option1[1]->isVisible());
    QVERIFY(dlg.cmdDetails->isVisible());
    QTest::keyClicks(dlg.Text6, QStringLiteral("mailto:ann@example.org"));
    click(&dlg, "cmdOK");

    QCOMPARE(action, QStringLiteral("mailto:ann@example.org"));
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
}

void TestLinkDialog::formInsideTableGetsBareUrl()
{
    // Table wizard > form objects > new form > link: both flags are up, and
    // the form's action box still wants the URL alone.
    TestEnv env;
    env.openSite();
    program().tableDialogUp = true;
    program().formDialogUp = true;
    QString action;
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmLink *>(w);
        QVERIFY(dlg);
        QVERIFY(dlg->Text7->isHidden());
        QTest::keyClicks(dlg->Text6, QStringLiteral("cgi-bin/order"));
        click(dlg, "cmdOK");
    });
    // Asks for the URL outright, so the result does not depend on tableDialogUp also being set.
    frmLink::runForUrl([&](const QString &m) { action = m; });
    QCOMPARE(action, QStringLiteral("cgi-bin/order"));

    QString cell;
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<frmLink *>(w);
        QTest::keyClicks(dlg->Text6, QStringLiteral("a.html"));
        click(dlg, "cmdOK");
    });
    // Both flags are still set, yet run() delivers a whole anchor. In this state the function
    // called decides the result, not the flags.
    frmLink::run([&](const QString &m) { cell = m; });
    QVERIFY(cell.startsWith(QStringLiteral("<A HREF=\"a.html\">")));
}

// Opens the image dialog from within the link dialog. The image element has to end up in the
// description box, and only the finished anchor may reach the receiving function.
void TestLinkDialog::imageInLinkInTable()
{
    TestEnv env;
    env.openSite();
    program().tableDialogUp = true;
    const QString pic = env.writeFile(QStringLiteral("pics/next.gif"), "gif");
    // Meant for the picker of the inner image dialog; the link dialog opens no picker of its own
    // in this test.
    env.dialogs().pushFile(pic);
    site()->Text1->setText(QStringLiteral("page"));

    QString cell;
    bool imageShown = false;
    whenModalShown([&](QWidget *w) {
        auto *link = qobject_cast<frmLink *>(w);
        QVERIFY(link);
        QTest::keyClicks(link->Text6, QStringLiteral("next.html"));
        // The inner handler is registered while the outer one is running, and before the click
        // that opens the image dialog, because that click comes back only after the image dialog
        // has closed.
        whenModalShown([&](QWidget *inner) {
            auto *image = qobject_cast<frmImage *>(inner);
            QVERIFY(image);
            imageShown = true;
            click(image, "SSCommand2");
            click(image, "cmdOK");
        });
        click(link, "SSCommand2");
        QCOMPARE(link->Text7->text(), QStringLiteral("<IMG SRC=\"Private/next.gif\">"));
        // Closing the inner dialog must not clear the flag of the link dialog, which is still
        // open.
        QVERIFY(program().linkDialogUp);
        click(link, "cmdOK");
    });
    frmLink::run([&](const QString &m) { cell = m; });

    QVERIFY(imageShown);
    QCOMPARE(cell, QStringLiteral("<A HREF=\"next.html\"> <IMG SRC=\"Private/next.gif\"></A>"));
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
    // The site is untitled, so the copied picture is pending even though its element went to a
    // table cell and not to the page.
    QCOMPARE(site()->pendingCopies(), QStringList({"next.gif"}));
    QVERIFY(!program().linkDialogUp);
}

QTEST_MAIN(TestLinkDialog)
#include "tst_dialogs_link.moc"
