/*
 * Checks how the program comes up, how its main window follows sites being opened and closed, and
 * what closing it leaves on disk. The window tests build a TestEnv, let start() bring up frmMDI,
 * and then compare its widgets with the shared state behind program(). Values a test wants read at
 * start-up have to be in SettingsStore before start() runs. The page template, the choice of
 * program directory and the command line are also tested by plain function calls on literal
 * values, which need no window.
 */
#include "TestHarness.h"

#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "site/frmSite.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QtTest>

// QtTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table from which the slot of the same name is run, once per row.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void pageTemplateCaretIsAfterBody();
    void cleanStart();
    void storedSettingsAreRead();
    void welcomeUrlIsASetting();
    void viewerChoice_data();
    void viewerChoice();
    void closingLastSiteAndOpeningNew();
    void twoSitesOneClosed();
    void privateDirRemovedOnlyWhenEmpty();
    void unwritableProgramDirFallsBack();
    void commandLineResolvedAtStart_data();
    void commandLineResolvedAtStart();
};

void TestStartup::pageTemplateCaretIsAfterBody()
{
    const QString t = buildPageTemplate(QStringLiteral("http://example.org/"));
    // Sixteen line breaks with none at the end make seventeen lines, so adding or dropping a
    // template line means changing this count.
    QCOMPARE(t.count(QStringLiteral("\r\n")), 16);
    QVERIFY(!t.endsWith(QStringLiteral("\r\n")));
    // "<BODY>" is 6 characters and the line break 2, so adding 8 to the index of the match gives
    // the start of the line below the tag, where the caret of a new page belongs.
    QCOMPARE(t.indexOf(QStringLiteral("<BODY>\r\n")) + 8, kNewPageCaret);
    QVERIFY(!t.contains(QStringLiteral("</HEAD>")));
    QVERIFY(t.contains(QStringLiteral("<P><HR><CENTER><H5>Created with <A HREF=\"http://example.org/\">Pagewhirl</A> from Mossbrook Corp.</H5></CENTER>")));
}

void TestStartup::cleanStart()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    // The folder name doubles as the failure message, so a failing run tells which of the three is
    // missing.
    for (const char *dir : {"WebSites", "HTML", "Private"})
        QVERIFY2(QFileInfo(env.path(QString::fromLatin1(dir))).isDir(), dir);
    // sitesDir carries a trailing slash while appDir() is joined without one; code that appends a
    // file name to sitesDir can rely on it.
    QCOMPARE(p.sitesDir, env.appDir() + QStringLiteral("/WebSites/"));
    QCOMPARE(p.experienceLevel, QStringLiteral("Expert"));
    QCOMPARE(p.tagsColor, 0xFFu);
    QCOMPARE(p.attributesColor, 0xFF0000u);
    QCOMPARE(p.valuesColor, 0x8000u);
    QCOMPARE(p.commentsColor, 0x808040u);
    QCOMPARE(p.codeFontName, QStringLiteral("MS Sans Serif"));
    QCOMPARE(p.codeFontSize, 8);
    QVERIFY(p.copyToPrivate);
    QVERIFY(p.colorCoding);
    QVERIFY(p.autoRefresh);
    QVERIFY(!p.autoLineBreak);
    QCOMPARE(mdi->windowTitle(), QStringLiteral("Pagewhirl"));

    QCOMPARE(mdi->siteWindows().size(), 1);
    frmSite *s = mdi->siteWindows().constFirst();
    QCOMPARE(p.activeSite.data(), s);
    QCOMPARE(s->windowTitle(), QStringLiteral("Untitled Site"));
    QCOMPARE(s->Tab1->count(), 1);
    QCOMPARE(s->Tab1->tabText(0), QStringLiteral("Page 1"));
    QCOMPARE(s->Text1->text(), p.pageTemplate);
    // The caret is checked twice, in the text control and in the page record of the site, because
    // the two are separate values that must agree after start-up.
    QCOMPARE(s->Text1->selStart(), kNewPageCaret);
    QCOMPARE(s->site.page(1).caretPos, kNewPageCaret);
    // Pages are numbered from 1, so with page 1 in use the first free slot is 2.
    QCOMPARE(s->site.firstFreeSlot(), 2);

    QCOMPARE(mdi->cmbHeadings->count(), 6);
    // The title of the box is placeholder text and not an entry, which is why the count above is
    // exactly the six choices.
    QCOMPARE(mdi->cmbHeadings->placeholderText(), QStringLiteral("Headings"));
    QCOMPARE(mdi->cmbFontSize->itemText(0), QStringLiteral("Size 7"));
    // The two ends fit a list that falls by one per row: index 0 is 7, and index 14 is 7 - 14 =
    // -7.
    QCOMPARE(mdi->cmbFontSize->itemText(14), QStringLiteral("Size -7"));
    QCOMPARE(mdi->cmbTextFormat->itemText(14), QStringLiteral("Blink"));
    QVERIFY(mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    QCOMPARE(mdi->statusPanels[1]->text(), QStringLiteral("Color Syntax Highlighting"));

    // Start-up reads the store but writes nothing to it.
    QVERIFY(!QFileInfo::exists(SettingsStore::fileName()));
    // The activation wrote the preview beside the program.
    QCOMPARE(p.previewFile, env.appDir() + QStringLiteral("/PWtmp.html"));
    QVERIFY(QFileInfo::exists(p.previewFile));
}

void TestStartup::storedSettingsAreRead()
{
    TestEnv env;
    const QString o = QStringLiteral("Options");
    // These are saved before start() because the options are read during start-up. The stored
    // values differ from the defaults that cleanStart checks, so a match shows that the store was
    // really read.
    SettingsStore::saveSetting(o, QStringLiteral("Experience Level"), QStringLiteral("Beginner"));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Code Case"), QStringLiteral("Lower"));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Tags Color"), QStringLiteral("128"));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Attributes Color"), QStringLiteral("1"));
    // This text is no number, so reading stops here: the two colours stored before it are taken
    // over, and valuesColor stays at its default.
    SettingsStore::saveSetting(o, QStringLiteral("HTML Values Color"), QStringLiteral("oops"));
    env.start();
    Program &p = program();
    // Read up to the value that cannot be converted; the rest keep defaults.
    QCOMPARE(p.experienceLevel, QStringLiteral("Beginner"));
    QCOMPARE(p.codeCase, QStringLiteral("Lower"));
    QCOMPARE(p.tagsColor, 128u);
    QCOMPARE(p.attributesColor, 1u);
    QCOMPARE(p.valuesColor, 0x8000u);
    QCOMPARE(p.codeFontName, QStringLiteral("MS Sans Serif"));
}

void TestStartup::welcomeUrlIsASetting()
{
    TestEnv env;
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Welcome Page URL"),
                               QStringLiteral("https://example.org/welcome"));
    env.start();
    QVERIFY(program().pageTemplate.contains(QStringLiteral("<A HREF=\"https://example.org/welcome\">Pagewhirl</A>")));
    // The caret is a fixed offset near the top of the template, so an address of another length
    // must not move it.
    QCOMPARE(program().activeSite->Text1->selStart(), kNewPageCaret);
}

void TestStartup::viewerChoice_data()
{
    QTest::addColumn<bool>("engine");
    QTest::newRow("helper program present") << true;
    QTest::newRow("helper program absent") << false;
}

void TestStartup::viewerChoice()
{
    QFETCH(bool, engine);
    // The flag decides whether the environment offers the helper program, and start-up picks the
    // viewer form from that.
    TestEnv env(engine);
    frmMDI *mdi = env.start();
    QCOMPARE(program().useWebBrowser, engine);
    QWidget *viewer = mdi->viewerWindow();
    QVERIFY(viewer);
    // Turning the cast pointers into bool gives a yes or no per form. The two comparisons expect
    // opposite answers, so exactly one viewer type can pass.
    QCOMPARE(bool(qobject_cast<frmHTML *>(viewer)), engine);
    QCOMPARE(bool(qobject_cast<frmHTMLWebster *>(viewer)), !engine);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("HTML Viewer"));
    QVERIFY(mdi->viewerSubWindow()->isVisible());
}

void TestStartup::closingLastSiteAndOpeningNew()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = mdi->siteWindows().constFirst();
    // The parent is the MDI subwindow that frames the site, so this closes it as the user would.
    // Pending events are run before the counts are read, and s is not used again afterwards.
    s->parentWidget()->close();
    QCoreApplication::processEvents();
    QCOMPARE(program().siteCount, 0);
    QVERIFY(mdi->siteWindows().isEmpty());
    for (QMenu *m : {mdi->mnuEdit, mdi->mnuInsert, mdi->mnuSet, mdi->mnuWindow})
        QVERIFY(!m->menuAction()->isVisible());
    for (QAction *a : {mdi->mnuFileClose, mdi->mnuFileSavePage, mdi->mnuFileNewPage, mdi->mnuViewRefresh,
                       mdi->mnuViewHTMLViewer, mdi->mnuFilePrintCode})
        QVERIFY(!a->isEnabled());
    // Toolbar buttons are numbered from 1, hence the loops that include their upper bound.
    for (int i = 1; i <= 25; ++i)
        QVERIFY(!mdi->toolbar1Button(i)->isEnabled());
    for (int i = 1; i <= 18; ++i)
        QVERIFY(!mdi->toolbar2Button(i)->isEnabled());
    QVERIFY(!mdi->cmbHeadings->isEnabled());
    QVERIFY(!mdi->viewerSubWindow()->isVisible());
    // These two stay enabled because they are the way out of the empty state. A disabled action
    // would also ignore the trigger() below.
    QVERIFY(mdi->mnuFileNewSite->isEnabled());
    QVERIFY(mdi->mnuFileOpenSite->isEnabled());

    mdi->mnuFileNewSite->trigger();
    QCOMPARE(program().siteCount, 1);
    for (QMenu *m : {mdi->mnuEdit, mdi->mnuInsert, mdi->mnuSet, mdi->mnuWindow})
        QVERIFY(m->menuAction()->isVisible());
    QVERIFY(mdi->mnuFileSavePage->isEnabled());
    QVERIFY(mdi->toolbar1Button(1)->isEnabled());
    QVERIFY(mdi->toolbar2Button(18)->isEnabled());
    QVERIFY(mdi->cmbHeadings->isEnabled());
    QVERIFY(mdi->viewerSubWindow()->isVisible());
    // The site is fetched anew from the window list, since the earlier pointer belongs to the
    // closed one.
    frmSite *n = mdi->siteWindows().constFirst();
    QCOMPARE(program().activeSite.data(), n);
    QCOMPARE(n->Text1->selStart(), kNewPageCaret);
}

void TestStartup::twoSitesOneClosed()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *first = mdi->siteWindows().constFirst();
    mdi->newSite();
    QCOMPARE(program().siteCount, 2);
    // A new site becomes the active one at once, so the second site can be picked up from
    // program().
    frmSite *second = program().activeSite;
    QVERIFY(second != first);
    second->parentWidget()->close();
    QCoreApplication::processEvents();
    QCOMPARE(program().siteCount, 1);
    // One site is still open, so the menus and page commands must survive the closing of the
    // other.
    QVERIFY(mdi->mnuEdit->menuAction()->isVisible());
    QVERIFY(mdi->mnuFileSavePage->isEnabled());
    // The remaining site is activated explicitly, so the check below covers the step from
    // subwindow activation to activeSite.
    mdi->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    QCOMPARE(program().activeSite.data(), first);
}

void TestStartup::privateDirRemovedOnlyWhenEmpty()
{
    {
        // The inner blocks end the first environment before the second is built, so neither run
        // sees the folders of the other.
        TestEnv env;
        env.start()->close();
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("Private"))));
    }
    {
        TestEnv env;
        frmMDI *mdi = env.start();
        // The file is written after start(), which has created the Private folder; the folder then
        // is not empty when the window closes and has to stay.
        env.writeFile(QStringLiteral("Private/a.gif"), "GIF89a");
        mdi->close();
        QVERIFY(QFileInfo::exists(env.path(QStringLiteral("Private/a.gif"))));
        // The next start reuses it.
        TestEnv::readFile(env.path(QStringLiteral("Private/a.gif")));
    }
}

void TestStartup::unwritableProgramDirFallsBack()
{
    // A directory given first wins even when the flag is false, and loses its trailing slash.
    // Without one, the program's own directory is used if the flag is true, otherwise the last
    // argument.
    QCOMPARE(chooseApplicationDirectory(QStringLiteral("/tmp/h/"), QStringLiteral("/usr/bin"), false,
                                        QStringLiteral("/d")),
             QStringLiteral("/tmp/h"));
    QCOMPARE(chooseApplicationDirectory(QString(), QStringLiteral("/opt/pw/bin"), true, QStringLiteral("/d")),
             QStringLiteral("/opt/pw/bin"));
    QCOMPARE(chooseApplicationDirectory(QString(), QStringLiteral("/usr/bin"), false,
                                        QStringLiteral("/home/ann/.local/share/Pagewhirl")),
             QStringLiteral("/home/ann/.local/share/Pagewhirl"));
}

void TestStartup::commandLineResolvedAtStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("siteFile");
    QTest::newRow("none") << QStringList {"pagewhirl"} << QString();
    QTest::newRow("relative") << QStringList {"pagewhirl", "Shop.site"} << "/home/ann/sites/Shop.site";
    QTest::newRow("up a folder") << QStringList {"pagewhirl", "../old/Shop.site"} << "/home/ann/old/Shop.site";
    QTest::newRow("absolute") << QStringList {"pagewhirl", "/srv/Shop.site"} << "/srv/Shop.site";
    // Arguments after the program name are joined with a space, so "My" and "Shop.site" name one
    // file, "My Shop.site".
    QTest::newRow("spaces, as several arguments") << QStringList {"pagewhirl", "My", "Shop.site"}
                                                  << "/home/ann/sites/My Shop.site";
}

void TestStartup::commandLineResolvedAtStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, siteFile);
    // The base folder is passed in, so the result does not depend on where the test is run.
    // "../old/Shop.site" against /home/ann/sites drops "sites" and gives /home/ann/old/Shop.site.
    QCOMPARE(commandLineSiteFile(arguments, QStringLiteral("/home/ann/sites")), siteFile);
}

// The macro supplies main() with the application object that widgets need. The moc file is
// included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
