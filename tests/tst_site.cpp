/*
 * Drives the main window and its site windows the way a user would and checks what reaches the
 * screen, the disk and the shared program() state. A window test builds a TestEnv, calls start(),
 * queues the answers for the coming dialogs, and only then triggers the menu action, because a
 * dialog takes its answer from that queue. Afterwards it reads the recorded dialogs, the files and
 * the site record of the active window. The first tests need no window: they compose and parse
 * site file text directly. Opening a site changes which one is active, so the helpers look it up
 * anew each time.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/SaveSession.h"
#include "site/SiteFile.h"
#include "site/frmSite.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Line end used in site files, and also what a page save appends once to the page text.
const QString kCrLf = QStringLiteral("\r\n");

// Follows the active window, so a pointer kept from before another site was opened still means the
// older site.
frmSite *active()
{
    return program().activeSite.data();
}

// Captions run from left to right, so one list comparison checks the number and the order of the
// tabs as well as their text.
QStringList tabCaptions(const frmSite *s)
{
    QStringList out;
    for (int i = 0; i < s->Tab1->count(); ++i)
        out << s->Tab1->tabText(i);
    return out;
}

// Types into the code view as a user would, without a mouse-up afterwards.
void type(frmSite *s, const QString &text)
{
    // The keys go in at the present caret. A freshly opened page has it at 0, so typing x into
    // <P>b</P> gives x<P>b</P>.
    s->Text1->setFocus();
    QTest::keyClicks(s->Text1, text);
}

// A site named name in the usual places, listing the given page files
// (title and bytes), written as the program writes it.
QString writeSite(TestEnv &env, const QString &name, const QList<QPair<QString, QByteArray>> &pages)
{
    const QString siteDir = env.appDir() + QStringLiteral("/HTML/") + name;
    const QString siteFile = env.appDir() + QStringLiteral("/WebSites/") + name + QStringLiteral(".sit");
    // The first line holds four fields: site folder, private folder with its closing slash, the
    // path of the site file itself, and the site name.
    QString text = siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + siteFile + QLatin1Char(',')
                   + name + kCrLf;
    for (const auto &[title, bytes] : pages) {
        // The bytes go to disk untouched, so a test can hand in any encoding or line end it wants
        // to see again later.
        const QString path = env.writeFile(siteDir + QLatin1Char('/') + title, bytes);
        // The caption is the title's stem, so menu.old.htm is listed as menu.
        text += path + QLatin1Char(',') + fileStem(title) + kCrLf;
    }
    return env.writeFile(siteFile, text.toUtf8());
}

// Opens a site by answering the open dialog with path. If the site is refused, the result is the
// site that was active before. The dialog stays in the record, so callers that count dialogs later
// clear the record first.
frmSite *openViaDialog(TestEnv &env, const QString &path)
{
    env.dialogs().pushFile(path);
    env.mdi()->mnuFileOpenSite->trigger();
    return active();
}

// Saves the active site under name in the sites directory.
void saveSiteAs(TestEnv &env, const QString &name)
{
    // The name goes in with its extension, so the program has none to add.
    env.dialogs().pushFile(program().sitesDir + name + QStringLiteral(".sit"));
    env.mdi()->mnuFileSaveSiteAs->trigger();
}

// Closes the window around the site, which may ask about saving, so an answer must be queued first
// if there are changes. After a close that went through, s must not be used again.
void closeWindow(frmSite *s)
{
    s->parentWidget()->close();
    QCoreApplication::processEvents();
}

// Makes every write past a few bytes fail while it lives, as a full disk
// would (permissions do not stop the superuser the tests may run as).
class FullDisk
{
public:
    // The limit holds for the whole process and for every file it writes, so an object of this
    // class should live just around the save under test.
    explicit FullDisk(rlim_t room = 8)
    {
        // Going over the size limit raises this signal, which by default ends the process.
        // Ignored, it lets the write return an error that the program can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Puts the old limit back, so that saves after the block can succeed.
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

// Flattens a parse result into one line, so that a single comparison covers every field and a
// mismatch shows the whole result. A site s with one page reads /d|/d/P/|/s.sit|s [/d/a.html=a].
QString describe(const SiteFileContent &c)
{
    // A refused file is described by its problem alone; the other fields are not looked at.
    if (!c.ok)
        return QStringLiteral("not a site file: ") + c.problem;
    QString out = QStringList {c.siteDir, c.sitePrivateDir, c.siteFile, c.siteName}.join(QLatin1Char('|'));
    for (const SiteFilePage &p : c.pages)
        out += QStringLiteral(" [") + p.pageFile + QLatin1Char('=') + p.pageCaption + QLatin1Char(']');
    // The count appears only when pages were dropped, so rows within the limit need not mention
    // it.
    if (c.pagesLeftOut)
        out += QStringLiteral(" +%1 left out").arg(c.pagesLeftOut);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name, which then runs once per row. There is no common set-up slot; the
// tests build what they need themselves, so they do not depend on their order.
class TestSite : public QObject
{
    Q_OBJECT

private slots:
    void composeSiteFile_data();
    void composeSiteFile();
    void parseSiteFile_data();
    void parseSiteFile();
    void siteFileRoundTrip();

    void newPageTwice();
    void fullSiteTakesNoMorePages();
    void addPage();
    void addPageThatCannotBeRead();
    void tabChangeKeepsTextAndCaret();

    void saveAsPageCaption_data();
    void saveAsPageCaption();
    void untitledSitePromptsBeforePageSave_data();
    void untitledSitePromptsBeforePageSave();
    void saveSiteSavesOnlyEditedPages();
    void saveSiteWithoutChangesDoesNothing();
    void saveAsSiteRefusesNameStartingWithDot();
    void siteNameWithoutExtensionGetsSite();
    void saveAsSiteMovesPendingCopies();
    void resaveAddsOneCrLf();
    void pageBytesRoundTrip_data();
    void pageBytesRoundTrip();
    void textWindows1252CannotHoldIsSavedAsUtf8();
    void failedPageWriteKeepsOldFileAndReports();
    void failedSiteWriteKeepsOldFileAndReports();
    void saveSessionTellsFailuresOnceAtTheEnd();

    void closePrompt_data();
    void closePrompt();
    void closePromptDuringExit();
    void closeQuestionReadsRealState_data();
    void pagesFromTheCommandLineAndFromOutside();
    void openPageFromTheMenu();
    void closePageAsksAndUnlists();
    void closingTheLastPageLeavesANewPage();
    void viewInBrowserStartsTheChosenBrowser();
    void closeQuestionReadsRealState();

    void openSiteFromDialog();
    void openSiteTwice();
    void siteFileWithoutPagesKeepsPage1();
    void siteFileThatIsNot_data();
    void siteFileThatIsNot();
    void siteFileWithTooManyPages();
    void commandLineSite();
    void commandLineSiteThatCannotBeOpened();

    void recentSitesOrder();
    void recentSitesUseOpenedPath();
    void recentSiteChosen();
    void recentSiteMissingOrUnreadable();
};

// ---- The site file format ----

void TestSite::composeSiteFile_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("pages");   // file|caption, or file|caption|free
    QTest::addColumn<QString>("expected");

    // Four empty fields still need their three commas, and a page without a file gets no line even
    // though it has a caption.
    QTest::newRow("untitled site, no saved page") << QStringList {"", "", "", ""} << QStringList {"|Page 1"}
                                                  << QStringLiteral(",,,\r\n");
    // The replace turns the one bar in the literal into a comma, so the page line ends in
    // index.html,index.
    QTest::newRow("one saved page")
        << QStringList {"/t/HTML/Shop", "/t/HTML/Shop/Private/", "/t/WebSites/Shop.sit", "Shop"}
        << QStringList {"/t/HTML/Shop/index.html|index"}
        << QStringLiteral("/t/HTML/Shop,/t/HTML/Shop/Private/,/t/WebSites/Shop.sit,Shop\r\n"
                          "/t/HTML/Shop/index.html|index\r\n").replace(QLatin1Char('|'), QLatin1Char(','));
    // Slot 2 has no file and slot 4 is marked free although it has one. Both drop out, and the
    // lines for slots 1 and 3 follow each other without a gap.
    QTest::newRow("unsaved pages and free entries are left out")
        << QStringList {"/d", "/d/Private/", "/s.sit", "s"}
        << QStringList {"/d/a.html|a", "|Page 2", "/d/c.htm|c", "/d/free.html|free|free"}
        << QStringLiteral("/d,/d/Private/,/s.sit,s\r\n/d/a.html,a\r\n/d/c.htm,c\r\n");
}

void TestSite::composeSiteFile()
{
    QFETCH(QStringList, header);
    QFETCH(QStringList, pages);
    QFETCH(QString, expected);
    SiteRecord site;
    site.siteDir = header.at(0);
    site.sitePrivateDir = header.at(1);
    site.siteFile = header.at(2);
    site.siteName = header.at(3);
    for (int i = 0; i < pages.size(); ++i) {
        // Empty parts are kept, so "|Page 2" gives an empty file and the caption Page 2. A third
        // part, whatever its text, marks the slot as free.
        const QStringList f = pages.at(i).split(QLatin1Char('|'));
        // Page slots count from 1, the list from 0.
        PageRecord &p = site.page(i + 1);
        p.pageFile = f.at(0);
        p.pageCaption = f.at(1);
        // -1 marks a free slot and 0 one in use.
        p.freeSlot = f.size() > 2 ? -1 : 0;
    }
    // The leading colons are needed, since the test method of the same name hides the free
    // function in here.
    QCOMPARE(::composeSiteFile(site), expected);
}

void TestSite::parseSiteFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Two page lines more than the 128 a site holds. The parser must keep the first 128 and count
    // the other two, not refuse the file.
    QString many = QStringLiteral("/d,/d/Private/,/s.sit,s\r\n");
    for (int i = 1; i <= 130; ++i)
        many += QStringLiteral("/d/p%1.html,p%1\r\n").arg(i);
    QString manyExpected = QStringLiteral("/d|/d/Private/|/s.sit|s");
    for (int i = 1; i <= 128; ++i)
        manyExpected += QStringLiteral(" [/d/p%1.html=p%1]").arg(i);
    manyExpected += QStringLiteral(" +2 left out");

    QTest::newRow("as written") << QStringLiteral("/d,/d/Private/,/s.sit,s\r\n/d/a.html,a\r\n/d/b.htm,b\r\n")
                                << QStringLiteral("/d|/d/Private/|/s.sit|s [/d/a.html=a] [/d/b.htm=b]");
    QTest::newRow("LF line ends, no final line end") << QStringLiteral("/d,/d/P/,/s.sit,s\n/d/a.html,a")
                                                     << QStringLiteral("/d|/d/P/|/s.sit|s [/d/a.html=a]");
    // The mark must not become part of the site folder's path, and blank lines must not turn into
    // pages.
    QTest::newRow("byte-order mark and blank lines")
        << QStringLiteral("\uFEFF/d,/d/P/,/s.sit,s\r\n\r\n/d/a.html,a\r\n\r\n")
        << QStringLiteral("/d|/d/P/|/s.sit|s [/d/a.html=a]");
    QTest::newRow("only the first line") << QStringLiteral("/d,/d/P/,/s.sit,s\r\n")
                                         << QStringLiteral("/d|/d/P/|/s.sit|s");
    // The stem ends at the first dot, so home.old.html gives home. A line with a comma but nothing
    // after it is treated the same way.
    QTest::newRow("page line without caption takes the file's stem")
        << QStringLiteral("/d,/d/P/,/s.sit,s\r\n/d/home.old.html\r\n/d/b.htm,\r\n")
        << QStringLiteral("/d|/d/P/|/s.sit|s [/d/home.old.html=home] [/d/b.htm=b]");
    // Nothing is trimmed or split at blanks, as folder, file and site names may contain them.
    QTest::newRow("blanks belong to the fields") << QStringLiteral("/my d,/my d/P/,/w/my s.sit,my s\r\n/my d/a b.html,a b\r\n")
                                                 << QStringLiteral("/my d|/my d/P/|/w/my s.sit|my s [/my d/a b.html=a b]");
    QTest::newRow("more than 128 page lines") << many << manyExpected;
    QTest::newRow("empty") << QString() << QStringLiteral("not a site file: It is empty.");
    // Blank lines do not count as content, so this gets the same answer as a file with no bytes at
    // all.
    QTest::newRow("only line ends") << QStringLiteral("\r\n\r\n") << QStringLiteral("not a site file: It is empty.");
    // The first line would pass with its four fields. Only the check for control characters in the
    // rest can refuse this text.
    QTest::newRow("binary") << QStringLiteral("a,b,c,d\r\n\u0000\u0001PNG")
                            << QStringLiteral("not a site file: It holds binary data.");
    QTest::newRow("no commas") << QStringLiteral("<HTML>\r\n<BODY>\r\n")
                               << QStringLiteral("not a site file: Its first line does not hold the four fields of a site.");
    // Three fields are refused even though a well-formed page line follows.
    QTest::newRow("fewer than four fields") << QStringLiteral("/d,/d/P/,/s.sit\r\n/d/a.html,a\r\n")
                                            << QStringLiteral("not a site file: Its first line does not hold the four fields of a site.");
}

void TestSite::parseSiteFile()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(::parseSiteFile(text)), expected);
}

// Composing and parsing must give back the saved pages and the header unchanged, including letters
// outside ASCII.
void TestSite::siteFileRoundTrip()
{
    SiteRecord site;
    site.siteDir = QStringLiteral("/home/ann/Pagewhirl/HTML/Café");
    site.sitePrivateDir = site.siteDir + QStringLiteral("/Private/");
    site.siteFile = QStringLiteral("/home/ann/sites/Café.site");
    site.siteName = QStringLiteral("Café");
    const QStringList captions = {"index", "Page 2", "menü", "", "contact"};
    for (int i = 1; i <= 5; ++i) {
        PageRecord &p = site.page(i);
        // Set by hand because a slot that counts as free would be left out when the file is
        // composed.
        p.freeSlot = 0;
        p.pageCaption = captions.at(i - 1);
        // Slots 2 and 4 get no file, so their captions, "Page 2" and the empty one, must not come
        // back.
        if (i != 2 && i != 4)
            p.pageFile = site.siteDir + QLatin1Char('/') + p.pageCaption + QStringLiteral(".html");
    }
    const SiteFileContent back = ::parseSiteFile(::composeSiteFile(site));
    QVERIFY(back.ok);
    QCOMPARE(back.siteDir, site.siteDir);
    QCOMPARE(back.sitePrivateDir, site.sitePrivateDir);
    QCOMPARE(back.siteFile, site.siteFile);
    QCOMPARE(back.siteName, site.siteName);
    // The slots 1, 3 and 5 come back as three neighbouring entries; the gaps between them are not
    // stored.
    const QList<SiteFilePage> expected = {{site.page(1).pageFile, "index"},
                                          {site.page(3).pageFile, "menü"},
                                          {site.page(5).pageFile, "contact"}};
    QCOMPARE(back.pages, expected);
    // Pages without a file are not counted here. The number stands only for page lines beyond the
    // limit.
    QCOMPARE(back.pagesLeftOut, 0);
}

// ---- Page operations ----

void TestSite::newPageTwice()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    mdi->mnuFileNewPage->trigger();
    type(s, QStringLiteral("two"));
    // The toolbar button must do the same as the menu entry used for page 2.
    mdi->toolbar1Button(1)->trigger();
    QCOMPARE(tabCaptions(s), (QStringList {"Page 1", "Page 2", "Page 3"}));
    // A page that has no file carries its caption as tab data; once it has a file, the path takes
    // that place.
    QCOMPARE(s->Tab1->tabData(2).toString(), QStringLiteral("Page 3"));
    QCOMPARE(s->currentPage, 3);
    QCOMPARE(s->Tab1->currentIndex(), 2);
    QCOMPARE(s->Text1->text(), program().pageTemplate);
    QCOMPARE(s->Text1->selStart(), kNewPageCaret);
    // The flag is a 16-bit number, -1 for changed and 0 for unchanged. The cast is there because
    // QCOMPARE wants both sides to have the same type.
    QCOMPARE(s->site.page(3).modified, qint16(0));
    // Leaving page 2 stored what was typed there.
    QVERIFY(s->site.page(2).pageText.contains(QStringLiteral("two")));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(s->Text1->text(), s->site.page(2).pageText);
    // The three typed letters moved the caret on from where a new page starts, and coming back to
    // the tab must restore it there.
    QCOMPARE(s->Text1->selStart(), kNewPageCaret + 3);
}

void TestSite::fullSiteTakesNoMorePages()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    // Page 1 exists from the start, so the loop begins at 2 and fills the last slot.
    for (int i = 2; i <= kMaxPages; ++i)
        s->newPage();
    QCOMPARE(s->Tab1->count(), kMaxPages);
    // With no slot left, the result is one past the last slot and must not be used as an index.
    QCOMPARE(s->firstFreeSlot(), kMaxPages + 1);
    mdi->mnuFileNewPage->trigger();
    mdi->mnuFileAddPage->trigger();
    QCOMPARE(s->Tab1->count(), kMaxPages);
    QCOMPARE(s->currentPage, kMaxPages);
    // Add Page must see that the site is full before it asks for a file, so not even the file
    // dialog appears.
    QVERIFY(env.dialogs().shown.isEmpty());
}

void TestSite::addPage()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    const QByteArray bytes = "<HTML>\r\n<BODY>Old page</BODY>\r\n</HTML>";
    const QString path = env.writeFile(QStringLiteral("elsewhere/news.2024.htm"), bytes);

    // A cancelled dialog must not use up the next slot.
    env.dialogs().pushCancel();
    mdi->mnuFileAddPage->trigger();
    QCOMPARE(s->Tab1->count(), 1);
    QCOMPARE(s->site.page(2).freeSlot, qint16(-1));

    env.dialogs().pushFile(path);
    mdi->toolbar1Button(2)->trigger();
    // The cancelled dialog was recorded too, so the one to look at has index 1.
    QCOMPARE(env.dialogs().shown.size(), 2);
    const ShownDialog &d = env.dialogs().shown.at(1);
    QCOMPARE(d.kind, QStringLiteral("open"));
    QCOMPARE(d.title, QStringLiteral("Add an HTML Page ..."));
    QCOMPARE(d.filter, QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm"));
    QCOMPARE(d.flags, 4100);
    QCOMPARE(tabCaptions(s), (QStringList {"Page 1", "news"}));
    QCOMPARE(s->Tab1->tabData(1).toString(), path);
    QCOMPARE(s->currentPage, 2);
    // The bytes are plain ASCII, so reading them as Latin-1 is exact. The line ends must arrive as
    // CR LF.
    QCOMPARE(s->Text1->text(), QString::fromLatin1(bytes));
    QCOMPARE(s->Text1->selStart(), 0);
    const PageRecord &page = s->site.page(2);
    QCOMPARE(page.pageFile, path);
    // An added page counts as changed although its own file is up to date.
    QCOMPARE(page.modified, qint16(-1));
    // The page stays where it is and is not copied.
    QCOMPARE(TestEnv::readFile(path), bytes);
}

void TestSite::addPageThatCannotBeRead()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    // A directory with a page's name exists but cannot be read as a file, which holds even when
    // the tests run as superuser.
    const QString dir = env.path(QStringLiteral("a.html"));
    QDir().mkpath(dir);
    env.dialogs().pushFile(dir);
    mdi->mnuFileAddPage->trigger();
    QCOMPARE(s->Tab1->count(), 1);
    // The slot must still be free after the failure, or the site would hold a page without a tab.
    QCOMPARE(s->site.page(2).freeSlot, qint16(-1));
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().constFirst().contains(dir));
}

void TestSite::tabChangeKeepsTextAndCaret()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    mdi->mnuFileNewPage->trigger();
    s->Tab1->setCurrentIndex(0);
    // Three letters typed at position 10 put the caret at 13, the value expected below once the
    // tab has changed.
    s->Text1->setSelStart(10);
    type(s, QStringLiteral("xyz"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(s->site.page(1).caretPos, 13);
    QCOMPARE(s->site.page(1).modified, qint16(-1));
    // Leaving the tab stores the text in the window's own record. The program-wide working copy
    // still holds the text from before the typing.
    QCOMPARE(program().workingSite.page(1).pageText, program().pageTemplate);
    // Without a site folder the preview goes to the program's folder; a site with a folder has it
    // there instead.
    QCOMPARE(program().previewFile, program().appDir + QStringLiteral("/PWtmp.html"));
    s->Tab1->setCurrentIndex(0);
    QCOMPARE(s->Text1->text(), program().pageTemplate.left(10) + QStringLiteral("xyz") + program().pageTemplate.mid(10));
    QCOMPARE(s->Text1->selStart(), 13);
    // Left standing, this flag would make the window look as if it were still in the middle of a
    // tab change.
    QVERIFY(!s->tabSwitching);
}

// ---- Saving ----

void TestSite::saveAsPageCaption_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("saved");
    QTest::newRow("index.html") << "index.html" << "index" << "index.html";
    // The caption stops at the first dot, while the file keeps its full name.
    QTest::newRow("default.old.htm") << "default.old.htm" << "default" << "default.old.htm";
    QTest::newRow("typed extension kept") << "notes.txt" << "notes" << "notes.txt";
    // The extension is added only to a name that has none; notes.txt above stays as typed.
    QTest::newRow("no extension gets .html") << "about" << "about" << "about.html";
    QTest::newRow("blank, no extension") << "my page" << "my page" << "my page.html";
}

void TestSite::saveAsPageCaption()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, saved);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    // The site needs a name first, since saving a page of an untitled site leads to a message and
    // the site dialog.
    saveSiteAs(env, QStringLiteral("Shop"));
    const QString siteDir = program().htmlDir + QStringLiteral("Shop");
    QCOMPARE(s->site.siteDir, siteDir);
    env.dialogs().pushFile(siteDir + QLatin1Char('/') + title);
    const QString path = siteDir + QLatin1Char('/') + saved;
    mdi->mnuFileSavePageAs->trigger();
    const ShownDialog &d = env.dialogs().shown.last();
    QCOMPARE(d.kind, QStringLiteral("save"));
    QCOMPARE(d.title, QStringLiteral("Save a Web Page [Page 1] ..."));
    QCOMPARE(d.filter, QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm"));
    QCOMPARE(d.initDir, siteDir);
    QCOMPARE(d.flags, 0x200006);
    QCOMPARE(s->Tab1->tabText(0), caption);
    QCOMPARE(s->Tab1->tabData(0).toString(), path);
    // The page text goes out with one line end added after it.
    QCOMPARE(TestEnv::readFile(path), (program().pageTemplate + kCrLf).toUtf8());
    // Saving a page rewrites the site file as well, because the page has only now got a path that
    // can be listed.
    QCOMPARE(TestEnv::readFile(program().sitesDir + QStringLiteral("Shop.sit")),
             QString(siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + program().sitesDir
                     + QStringLiteral("Shop.sit,Shop\r\n") + path + QLatin1Char(',') + caption + kCrLf)
                 .toUtf8());
    QCOMPARE(program().workingSite.page(1).pageCaption, caption);
    QVERIFY(env.dialogs().messages().isEmpty());
    // The typed name without its extension must not appear as a second file, nor may a temporary
    // file stay behind.
    QCOMPARE(QDir(siteDir).entryList(QDir::Files), QStringList {saved});
}

void TestSite::siteNameWithoutExtensionGetsSite()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("My Site"));
    mdi->mnuFileSaveSiteAs->trigger();
    const QString file = program().sitesDir + QStringLiteral("My Site.site");
    QCOMPARE(s->site.siteFile, file);
    QCOMPARE(s->site.siteName, QStringLiteral("My Site"));
    QCOMPARE(QDir(program().sitesDir).entryList(QDir::Files), QStringList {"My Site.site"});
    // The extension that was added must be one the open dialog shows, or the user could not find
    // the site again.
    QVERIFY(filterShows(QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit"), 0, QFileInfo(file).fileName()));

    // The name with its extension already exists: asked first, and "No"
    // writes nothing.
    s->site.page(1).modified = -1;
    const QByteArray before = TestEnv::readFile(file);
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("My Site"));
    env.dialogs().pushMessage(MsgResult::No);
    mdi->mnuFileSaveSiteAs->trigger();
    QCOMPARE(env.dialogs().messages().size(), 1);
    // The dialog returned a name without an extension, so the program itself has to ask about the
    // name it makes from it, and the question shows that full path.
    QVERIFY(env.dialogs().messages().constFirst().contains(QStringLiteral("\"") + file + QStringLiteral("\" already exists.")));
    QCOMPARE(TestEnv::readFile(file), before);
    QCOMPARE(s->site.page(1).modified, qint16(-1));
}

void TestSite::untitledSitePromptsBeforePageSave_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("message");
    QTest::newRow("Save Page") << false << QStringLiteral("The site hasn't been saved.\r\nPlease save it first");
    QTest::newRow("Save Page As") << true << QStringLiteral("Current site hasn't been saved.\r\nPlease save it first");
}

void TestSite::untitledSitePromptsBeforePageSave()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, message);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    type(s, QStringLiteral("edit"));

    // Cancelling the site dialog leaves everything unsaved.
    env.dialogs().pushMessage(MsgResult::OK);
    env.dialogs().pushCancel();
    (saveAs ? mdi->mnuFileSavePageAs : mdi->mnuFileSavePage)->trigger();
    QCOMPARE(env.dialogs().shown.size(), 2);
    const ShownDialog &m = env.dialogs().shown.at(0);
    QCOMPARE(m.kind, QStringLiteral("message"));
    QCOMPARE(m.text, message);
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.buttons, MsgButtons::OK);
    QCOMPARE(m.title, QStringLiteral("Pagewhirl"));
    const ShownDialog &d = env.dialogs().shown.at(1);
    QCOMPARE(d.title, QStringLiteral("Save a Web Site ..."));
    QCOMPARE(d.filter, QStringLiteral("Site Files (*.site; *.sit)|*.site;*.sit"));
    QCOMPARE(d.initDir, program().sitesDir);
    QCOMPARE(d.flags, 0x200006);
    QVERIFY(s->site.siteName.isEmpty());
    QCOMPARE(s->windowTitle(), QStringLiteral("Untitled Site"));
    QCOMPARE(s->site.page(1).modified, qint16(-1));
    // Giving up at the site dialog must leave nothing on disk, not even an empty site file.
    QVERIFY(QDir(program().sitesDir).isEmpty());

    // Going through: the site, then the page is saved with what was typed.
    env.dialogs().shown.clear();
    // Three answers this time: the message, the site's name, and then the page's own file name,
    // which is asked for only once the site is saved.
    env.dialogs().pushMessage(MsgResult::OK);
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("Shop.sit"));
    const QString page = program().htmlDir + QStringLiteral("Shop/index.html");
    env.dialogs().pushFile(page);
    (saveAs ? mdi->mnuFileSavePageAs : mdi->mnuFileSavePage)->trigger();
    QCOMPARE(s->windowTitle(), QStringLiteral("Shop"));
    QCOMPARE(s->site.page(1).modified, qint16(0));
    QVERIFY(QString::fromUtf8(TestEnv::readFile(page)).contains(QStringLiteral("edit")));
    // The site file was first written without pages, so the page's line at its end shows that it
    // was written again after the page.
    QVERIFY(QString::fromUtf8(TestEnv::readFile(program().sitesDir + QStringLiteral("Shop.sit")))
                .endsWith(page + QStringLiteral(",index\r\n")));
}

void TestSite::saveSiteSavesOnlyEditedPages()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    mdi->mnuFileNewPage->trigger();
    mdi->mnuFileNewPage->trigger();
    // Only the middle one of three pages is edited, so saving a first or last page by mistake
    // would show.
    s->Tab1->setCurrentIndex(1);
    type(s, QStringLiteral("second"));

    const QString siteFile = program().sitesDir + QStringLiteral("Two.site");
    const QString page = program().htmlDir + QStringLiteral("Two/second.html");
    // The site dialog comes before the page dialog, because the page needs the site's folder.
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("Two"));
    env.dialogs().pushFile(page);
    mdi->mnuFileSaveSite->trigger();
    // One dialog for the site and one for page 2. The untouched pages 1 and 3 are not asked about.
    QCOMPARE(env.dialogs().shown.size(), 2);
    QCOMPARE(env.dialogs().shown.at(1).title, QStringLiteral("Save a Web Page [Page 2] ..."));
    QCOMPARE(s->site.siteName, QStringLiteral("Two"));
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(tabCaptions(s), (QStringList {"Page 1", "second", "Page 3"}));
    const QString dir = program().htmlDir + QStringLiteral("Two");
    QCOMPARE(QString::fromUtf8(TestEnv::readFile(siteFile)),
             dir + QLatin1Char(',') + dir + QStringLiteral("/Private/,") + siteFile + QStringLiteral(",Two\r\n") + page
                 + QStringLiteral(",second\r\n"));
    QVERIFY(QFileInfo(dir + QStringLiteral("/Private")).isDir());
    // Pages 1 and 3 still have no file, yet being untouched they do not count as changes.
    QVERIFY(!s->isSiteModified());
}

void TestSite::saveSiteWithoutChangesDoesNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // An untouched untitled site has nothing to save, so not even the site dialog opens.
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().shown.isEmpty());

    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}});
    openViaDialog(env, siteFile);
    env.dialogs().shown.clear();
    const QByteArray before = TestEnv::readFile(siteFile);
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().shown.isEmpty());
    QCOMPARE(TestEnv::readFile(siteFile), before);
    // A page that was written again would have gained a CR LF at its end.
    QCOMPARE(TestEnv::readFile(env.appDir() + QStringLiteral("/HTML/Shop/index.html")), QByteArray("<P>"));
}

void TestSite::saveAsSiteRefusesNameStartingWithDot()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    // The stem of this name is empty, so the site would have neither a name nor a folder of its
    // own.
    env.dialogs().pushFile(program().sitesDir + QStringLiteral(".sit"));
    mdi->mnuFileSaveSiteAs->trigger();
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().constFirst().contains(QStringLiteral("\".sit\"")));
    // The refusal must come before the record is filled in; otherwise later saves would take the
    // site for a named one.
    QVERIFY(s->site.siteName.isEmpty());
    QVERIFY(s->site.siteDir.isEmpty());
    QVERIFY(s->site.siteFile.isEmpty());
    QCOMPARE(s->windowTitle(), QStringLiteral("Untitled Site"));
    QVERIFY(!QFileInfo::exists(program().sitesDir + QStringLiteral(".sit")));

    // The same for a page of a saved site.
    saveSiteAs(env, QStringLiteral("Shop"));
    const QString page = program().htmlDir + QStringLiteral("Shop/.html");
    env.dialogs().pushFile(page);
    mdi->mnuFileSavePageAs->trigger();
    // The record was not cleared, so this counts the refused site name and the refused page name
    // together.
    QCOMPARE(env.dialogs().messages().size(), 2);
    QCOMPARE(s->Tab1->tabText(0), QStringLiteral("Page 1"));
    QVERIFY(s->site.page(1).pageFile.isEmpty());
    QVERIFY(!QFileInfo::exists(page));
}

void TestSite::saveAsSiteMovesPendingCopies()
{
    TestEnv env;
    env.start();
    frmSite *s = active();
    env.writeFile(QStringLiteral("Private/a.gif"), "GIF89a");
    // The same name goes in twice, and gone.gif has no file behind it. Neither may keep the save
    // from going through.
    s->addPendingCopy(QStringLiteral("a.gif"));
    s->addPendingCopy(QStringLiteral("a.gif"));
    s->addPendingCopy(QStringLiteral("gone.gif"));
    saveSiteAs(env, QStringLiteral("Shop"));
    QCOMPARE(TestEnv::readFile(program().htmlDir + QStringLiteral("Shop/Private/a.gif")), QByteArray("GIF89a"));
    // The files are copied, so the original stays in the program's private folder.
    QVERIFY(QFileInfo::exists(program().privateDir + QStringLiteral("a.gif")));
    // Every entry leaves the list, including the one whose file was not there.
    QVERIFY(s->pendingCopies().isEmpty());
    QCOMPARE(s->windowTitle(), QStringLiteral("Shop"));
}

void TestSite::resaveAddsOneCrLf()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    saveSiteAs(env, QStringLiteral("Shop"));
    const QString page = program().htmlDir + QStringLiteral("Shop/index.html");
    env.dialogs().pushFile(page);
    mdi->mnuFileSavePage->trigger();
    const QByteArray first = TestEnv::readFile(page);
    QCOMPARE(first, (program().pageTemplate + kCrLf).toUtf8());
    // Everything was just saved, so the window closes without a question and no answer is queued.
    closeWindow(s);

    frmSite *again = openViaDialog(env, program().sitesDir + QStringLiteral("Shop.sit"));
    QVERIFY(again != s);
    // The line end added by the save is now part of the page's text.
    QCOMPARE(again->Text1->text(), program().pageTemplate + kCrLf);
    // Save Page writes even an unedited page, and each save adds one more line end, so the file
    // now ends in two.
    mdi->mnuFileSavePage->trigger();
    QCOMPARE(TestEnv::readFile(page), first + "\r\n");
}

void TestSite::pageBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // These bytes are not valid UTF-8, so they must be read and written back as Windows-1252.
    QTest::newRow("Windows-1252 accents") << QByteArray("<P>caf\xE9 na\xEFve \x80 5\xA0" "km \x93quoted\x94</P>\r\n<P>x</P>");
    // The mark has to be written again on saving, or the first three bytes would be lost.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF<P>caf\xC3\xA9 \xE2\x82\xAC</P>\r\n");
    QTest::newRow("UTF-8 with LF line ends") << QByteArray("<HTML>\n<BODY>\n<P>\xC3\xBC</P>\n</BODY>\n</HTML>\n");
    // A lone CR, a lone LF and a CR LF in one file. Bringing them to one form anywhere along the
    // way would change the bytes.
    QTest::newRow("mixed line ends") << QByteArray("a\rb\nc\r\nd");
}

void TestSite::pageBytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"page.html", bytes}});
    frmSite *s = openViaDialog(env, siteFile);
    // Clicking into the page and switching tabs are no edits.
    s->Text1_MouseUp();
    mdi->mnuFileNewPage->trigger();
    s->Tab1->setCurrentIndex(0);
    QCOMPARE(s->site.page(1).modified, qint16(-1));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    // Encoding, byte-order mark and line ends are all as before; the one CR LF that a save adds is
    // the only difference.
    QCOMPARE(TestEnv::readFile(env.appDir() + QStringLiteral("/HTML/Shop/page.html")), bytes + "\r\n");
}

void TestSite::textWindows1252CannotHoldIsSavedAsUtf8()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // The page starts out as Windows-1252, which has the euro sign but no Greek letters, so the
    // text inserted below forces another encoding.
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"page.html", "<P>caf\xE9</P>"}});
    frmSite *s = openViaDialog(env, siteFile);
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setSelText(QStringLiteral("<P>Ωμέγα €</P>"));
    mdi->mnuFileSavePage->trigger();
    // Read back through the program's own reader, which must recognise the new encoding without
    // being told.
    const TextFileContent back = readTextFile(env.appDir() + QStringLiteral("/HTML/Shop/page.html"));
    QVERIFY(back.ok);
    QCOMPARE(back.text, QStringLiteral("<P>café</P><P>Ωμέγα €</P>\r\n"));
}

void TestSite::failedPageWriteKeepsOldFileAndReports()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>old</P>"}});
    frmSite *s = openViaDialog(env, siteFile);
    const QString page = env.appDir() + QStringLiteral("/HTML/Shop/index.html");
    type(s, QStringLiteral("a much longer new text"));
    {
        // The text is far longer than the 8 bytes allowed, so the write fails partway. The block
        // ends before the later save that has to succeed.
        FullDisk full;
        mdi->mnuFileSavePage->trigger();
    }
    // The old page must outlive a failed write, so the new text may not be written straight over
    // it.
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>old</P>"));
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.constFirst().contains(page));
    // The message has more than one line, but must not end with an empty one.
    QVERIFY(messages.constFirst().contains(QStringLiteral("\r\n")));
    QVERIFY(!messages.constFirst().endsWith(QStringLiteral("\r\n")));
    QCOMPARE(env.dialogs().shown.last().icon, MsgIcon::Critical);
    // The page must still count as changed, or closing the window would drop the text without
    // asking.
    QCOMPARE(s->site.page(1).modified, qint16(-1));
    // No temporary file is left beside the page.
    QStringList left = QDir(env.appDir() + QStringLiteral("/HTML/Shop")).entryList(QDir::Files | QDir::Hidden);
    // The preview file lies in the site folder too and has nothing to do with the save.
    left.removeAll(QStringLiteral("PWtmp.html"));
    QCOMPARE(left, QStringList {QStringLiteral("index.html")});

    // The close prompt still asks; Cancel keeps the window.
    const int windows = program().siteCount;
    env.dialogs().pushMessage(MsgResult::Cancel);
    closeWindow(s);
    QCOMPARE(program().siteCount, windows);
    QCOMPARE(env.dialogs().messages().last(), QStringLiteral("Do you want to save the site: [Shop]?"));

    // A later save succeeds silently.
    env.dialogs().shown.clear();
    mdi->mnuFileSavePage->trigger();
    QVERIFY(env.dialogs().shown.isEmpty());
    QVERIFY(QString::fromUtf8(TestEnv::readFile(page)).contains(QStringLiteral("a much longer new text")));
}

// Nested save commands make one session: one start, one end, and every
// failure told in one message after the end, each text once.
void TestSite::saveSessionTellsFailuresOnceAtTheEnd()
{
    TestEnv env;
    QStringList events;
    // The two callbacks note when the session starts and ends, so the test can see how often and
    // in what order they run.
    SaveSession session([&] { events << "started"; }, [&] { events << "finished"; });
    {
        const SaveSession::Scope outer(session);
        session.pageWritten(3);
        {
            const SaveSession::Scope inner(session);
            // The batch flag lasts as long as this object and is down again after the inner block.
            const SaveSession::Batch batch(session);
            QVERIFY(session.batchSaving());
            session.pageWritten(5);
            session.reportFailure(QStringLiteral("The page could not be saved to \"a.html\"."));
            session.reportFailure(QStringLiteral("The page could not be saved to \"a.html\"."));
        }
        QVERIFY(!session.batchSaving());
        // The inner scope has ended, but only the end of the outermost one finishes the session.
        QCOMPARE(events, QStringList {"started"});
        QVERIFY(env.dialogs().shown.isEmpty());
        // Pages noted in the outer and in the inner scope share one list, in the order they were
        // written.
        QCOMPARE(session.pagesWritten(), (QList<int> {3, 5}));
        session.reportFailure(QStringLiteral("The site could not be saved to \"s.sit\"."));
    }
    QCOMPARE(events, (QStringList {"started", "finished"}));
    // Three failures were reported, two of them with the same text, and together they make one
    // dialog.
    QCOMPARE(env.dialogs().shown.size(), 1);
    const QString told = env.dialogs().shown.constFirst().text;
    QVERIFY(told.startsWith(QStringLiteral("Parts of the site could not be saved:")));
    QCOMPARE(told.count(QStringLiteral("a.html")), 1);
    QVERIFY(told.contains(QStringLiteral("s.sit")));

    // The next command starts afresh, and a single failure is told as it is.
    {
        const SaveSession::Scope again(session);
        // The lists are emptied when a new outermost scope starts, so an old failure is not told
        // twice.
        QVERIFY(session.pagesWritten().isEmpty());
        QVERIFY(session.failures().isEmpty());
        session.reportFailure(QStringLiteral("The site could not be saved to \"s.sit\"."));
    }
    QCOMPARE(env.dialogs().shown.size(), 2);
    // The heading for several failures is left out when there is just one.
    QCOMPARE(env.dialogs().shown.last().text, QStringLiteral("The site could not be saved to \"s.sit\"."));
}

void TestSite::failedSiteWriteKeepsOldFileAndReports()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}});
    frmSite *s = openViaDialog(env, siteFile);
    const QByteArray before = TestEnv::readFile(siteFile);
    mdi->mnuFileNewPage->trigger();
    // Replacing the long template keeps the page at 10 bytes: 8 characters and the added CR LF.
    s->Text1->setText(QStringLiteral("<P>x</P>"));
    const QString page = env.appDir() + QStringLiteral("/HTML/Shop/b.html");
    env.dialogs().pushFile(page);
    {
        // Room for the short page, not for the site file.
        FullDisk full(64);
        mdi->mnuFileSaveSite->trigger();
    }
    QCOMPARE(TestEnv::readFile(siteFile), before);
    // The page was written before the site file failed, and it stays written.
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>x</P>\r\n"));
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.constFirst().contains(siteFile));
    // The page is not listed yet, so the site still counts as changed.
    QVERIFY(s->isSiteModified());

    env.dialogs().shown.clear();
    // The page has its file by now, so the second save needs no dialog and only has to bring the
    // site file up to date.
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().shown.isEmpty());
    QVERIFY(QString::fromUtf8(TestEnv::readFile(siteFile)).endsWith(page + QStringLiteral(",b\r\n")));
    QVERIFY(!s->isSiteModified());
}

// ---- The close prompt ----

void TestSite::closePrompt_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // Only the Yes is queued for this row and nothing for the site dialog after it, which then
    // counts as cancelled. The window must stay open, or the text would be lost.
    QTest::newRow("untitled, Yes, then the site dialog is cancelled")
        << false << int(MsgResult::Yes) << false << false;
    QTest::newRow("untitled, No") << false << int(MsgResult::No) << true << false;
    QTest::newRow("untitled, Cancel") << false << int(MsgResult::Cancel) << false << false;
    QTest::newRow("titled, Yes") << true << int(MsgResult::Yes) << true << true;
    QTest::newRow("titled, No") << true << int(MsgResult::No) << true << false;
    QTest::newRow("titled, Cancel") << true << int(MsgResult::Cancel) << false << false;
}

void TestSite::closePrompt()
{
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    QString page;
    if (titled) {
        page = env.appDir() + QStringLiteral("/HTML/Shop/index.html");
        // The untitled site from the start stays open behind this one, so closing must lower the
        // count by exactly one.
        s = openViaDialog(env, writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}}));
        env.dialogs().shown.clear();
    }
    const int before = program().siteCount;
    type(s, QStringLiteral("typed"));
    env.dialogs().pushMessage(MsgResult(answer));
    // The Close entry works on the active sub-window, so the right one is made active first.
    mdi->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(s->parentWidget()));
    mdi->mnuFileClose->trigger();
    QCoreApplication::processEvents();
    // In the Yes row of the untitled site a file dialog follows, so the question is taken from the
    // front of the record.
    const ShownDialog &m = env.dialogs().shown.at(0);
    QCOMPARE(m.text, titled ? QStringLiteral("Do you want to save the site: [Shop]?")
                            : QStringLiteral("Untitled site!\r\nDo you want to save it?"));
    QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QCOMPARE(m.title, QStringLiteral("Pagewhirl"));
    QCOMPARE(program().siteCount, closes ? before - 1 : before);
    if (titled)
        QCOMPARE(QString::fromUtf8(TestEnv::readFile(page)).contains(QStringLiteral("typed")), saved);
    // The site is looked at only when its window stayed open; after a close the pointer may no
    // longer be used.
    if (!closes)
        QCOMPARE(s->site.page(1).modified, qint16(-1));
}

void TestSite::closePromptDuringExit()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *untitled = active();
    type(untitled, QStringLiteral("u"));
    frmSite *shop = openViaDialog(env, writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}}));
    type(shop, QStringLiteral("s"));
    frmSite *unchanged = openViaDialog(env, writeSite(env, QStringLiteral("Other"), {{"o.html", "<P>"}}));
    QVERIFY(unchanged);
    env.dialogs().shown.clear();

    // A Cancel anywhere keeps the program and every window.
    env.dialogs().pushMessage(MsgResult::No);
    env.dialogs().pushMessage(MsgResult::Cancel);
    QVERIFY(!mdi->close());
    // Only the two edited sites ask; the unchanged one is passed over.
    QCOMPARE(env.dialogs().messages().size(), 2);
    QCOMPARE(program().siteCount, 3);
    QVERIFY(mdi->isVisible());

    env.dialogs().shown.clear();
    // The first No is not remembered, so a second attempt asks about both sites again.
    env.dialogs().pushMessage(MsgResult::No);
    env.dialogs().pushMessage(MsgResult::Yes);
    QVERIFY(mdi->close());
    QCOMPARE(env.dialogs().messages(), (QStringList {QStringLiteral("Untitled site!\r\nDo you want to save it?"),
                                                     QStringLiteral("Do you want to save the site: [Shop]?")}));
    QCOMPARE(program().siteCount, 0);
    // The letter was typed at the start of the page, and Yes saved it with the added line end.
    QCOMPARE(TestEnv::readFile(env.appDir() + QStringLiteral("/HTML/Shop/index.html")), QByteArray("s<P>\r\n"));
}

void TestSite::closeQuestionReadsRealState_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("asks");
    // Both kinds of site go through the same actions. The renamed caption is tried only for the
    // titled one, which has a site file whose captions can differ.
    for (const bool titled : {false, true}) {
        const char *site = titled ? "titled" : "untitled";
        const auto row = [&](const char *what, bool asks) {
            QTest::addRow("%s, %s", site, what) << titled << QString::fromLatin1(what) << asks;
        };
        row("nothing", false);
        // A click raises the changed flag, yet the question must not come, since the text is the
        // same.
        row("click only", false);
        row("type", true);
        row("type and undo back", false);
        row("new page untouched", false);
        // Unlike an untouched new page, a page added from disk is something the site would lose,
        // so closing asks.
        row("add page", true);
        if (titled)
            row("rename caption", true);
    }
}

void TestSite::closeQuestionReadsRealState()
{
    QFETCH(bool, titled);
    QFETCH(QString, action);
    QFETCH(bool, asks);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    if (titled)
        s = openViaDialog(env, writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>home</P>"}}));
    env.dialogs().shown.clear();
    const int before = program().siteCount;
    if (action == QLatin1String("click only")) {
        QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        // Shows that the flag is up, so that a close without a question must come from comparing
        // the contents.
        QCOMPARE(s->site.page(1).modified, qint16(-1));
    } else if (action == QLatin1String("type")) {
        type(s, QStringLiteral("x"));
    } else if (action == QLatin1String("type and undo back")) {
        type(s, QStringLiteral(" "));
        // The click between typing and undoing raises the flag once more, so only the restored
        // text can keep the question away.
        QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        mdi->mnuEditUndo->trigger();
    } else if (action == QLatin1String("new page untouched")) {
        mdi->mnuFileNewPage->trigger();
    } else if (action == QLatin1String("add page")) {
        env.dialogs().pushFile(env.writeFile(env.appDir() + QStringLiteral("/elsewhere/extra.html"), "<P>x</P>"));
        mdi->mnuFileAddPage->trigger();
        QCOMPARE(s->Tab1->count(), 2);
    } else if (action == QLatin1String("rename caption")) {
        s->site.page(1).pageCaption = QStringLiteral("Home");
    }
    // Queued for every row. Where nothing is asked it stays unused, and the window closes.
    env.dialogs().pushMessage(MsgResult::Cancel);
    closeWindow(s);
    QCOMPARE(env.dialogs().messages().size(), asks ? 1 : 0);
    QCOMPARE(program().siteCount, asks ? before : before - 1);
}

void TestSite::pagesFromTheCommandLineAndFromOutside()
{
    TestEnv env;
    const QString a = env.writeFile(env.appDir() + QStringLiteral("/work/a.html"), "<P>a</P>");
    const QString b = env.writeFile(env.appDir() + QStringLiteral("/work/b.htm"), "<P>b</P>");
    frmMDI *mdi = env.start(QStringList {a, b});
    frmSite *s = active();
    QCOMPARE(program().siteCount, 1);
    // The pages given at the start take the place of the empty Page 1, and the last one is shown.
    QCOMPARE(tabCaptions(s), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(s->windowTitle(), QStringLiteral("Untitled Site"));
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>b</P>"));

    // Saving a page writes its own file, no site file asked for.
    type(s, QStringLiteral("x"));
    mdi->mnuFileSavePage->trigger();
    // The page has a file of its own, so the untitled site around it need not be saved first.
    QVERIFY(env.dialogs().shown.isEmpty());
    QCOMPARE(TestEnv::readFile(b), QByteArray("x<P>b</P>\r\n"));

    // A second start's page joins the untitled site; a saved site is left
    // alone and the page gets an untitled site of its own.
    const QString c = env.writeFile(env.appDir() + QStringLiteral("/work/c.txt"), "plain text");
    mdi->openFileFromOutside(c);
    QCOMPARE(tabCaptions(s).last(), QStringLiteral("c"));
    frmSite *shop = openViaDialog(env, writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}}));
    mdi->openFileFromOutside(a);
    // The first untitled site, Shop, and the new untitled one made for the page.
    QCOMPARE(program().siteCount, 3);
    QVERIFY(active() != shop);
    QCOMPARE(tabCaptions(active()), QStringList {QStringLiteral("a")});

    // Nothing typed since the save: Exit asks nothing.
    env.dialogs().shown.clear();
    QVERIFY(mdi->close());
    QVERIFY(env.dialogs().shown.isEmpty());
}

void TestSite::openPageFromTheMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    const QString a = env.writeFile(env.appDir() + QStringLiteral("/work/a.html"), "<P>a</P>");
    const QString b = env.writeFile(env.appDir() + QStringLiteral("/work/b.html"), "<P>b</P>");
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    const QString binary = env.writeFile(env.appDir() + QStringLiteral("/work/x.bin"), QByteArray("GIF\0\1", 5));
    // The untouched first page gives way, later pages come beside it.
    env.dialogs().pushFile(a);
    mdi->mnuFileOpenPage->trigger();
    env.dialogs().pushFile(b);
    mdi->mnuFileOpenPage->trigger();
    QCOMPARE(tabCaptions(s), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(s->Tab1->currentIndex(), 1);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>b</P>"));
    // Opened pages match their files, so they are no unsaved work, unlike pages brought in with
    // Add Page.
    QVERIFY(!s->hasUnsavedWork());
    // A file that is not text is refused with a message.
    env.dialogs().pushFile(binary);
    mdi->mnuFileOpenPage->trigger();
    QCOMPARE(s->Tab1->count(), 2);
    QCOMPARE(env.dialogs().messages().size(), 1);
    // Cancel opens nothing.
    env.dialogs().pushCancel();
    mdi->mnuFileOpenPage->trigger();
    QCOMPARE(s->Tab1->count(), 2);
}

void TestSite::closePageAsksAndUnlists()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"),
                                       {{"index.html", "<P>home</P>"}, {"menu.html", "<P>menu</P>"}, {"end.html", "<P>end</P>"}});
    frmSite *s = openViaDialog(env, siteFile);
    const QString menu = env.appDir() + QStringLiteral("/HTML/Shop/menu.html");
    s->Tab1->setCurrentIndex(1);
    type(s, QStringLiteral("m"));
    // Moves on to the third page, so that the page being closed is not the one on screen.
    s->Tab1->setCurrentIndex(2);
    env.dialogs().shown.clear();

    // A changed page asks; Cancel keeps it, No closes it unsaved.
    env.dialogs().pushMessage(MsgResult::Cancel);
    // closePage() counts slots from 1, while the tab signal below counts tabs from 0, so 2 here
    // and 1 there both mean the menu page.
    QVERIFY(!s->closePage(2));
    QCOMPARE(env.dialogs().messages(), QStringList {QStringLiteral("Do you want to save the page: [menu]?")});
    QCOMPARE(s->Tab1->count(), 3);
    env.dialogs().pushMessage(MsgResult::No);
    emit s->Tab1->tabCloseRequested(1);
    QCOMPARE(tabCaptions(s), (QStringList {QStringLiteral("index"), QStringLiteral("end")}));
    QCOMPARE(TestEnv::readFile(menu), QByteArray("<P>menu</P>"));
    QVERIFY(QFileInfo::exists(menu));
    // The shown page is the one after it, slot and text alike.
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>end</P>"));
    QCOMPARE(s->site.page(2).pageCaption, QStringLiteral("end"));
    QVERIFY(!s->site.page(3).inUse());
    // The slots in use stay together at the front, so the freed one is at the end.
    QCOMPARE(s->firstFreeSlot(), 3);

    // The site file still lists it until the site is saved.
    QVERIFY(s->hasUnsavedWork());
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(!QString::fromUtf8(TestEnv::readFile(siteFile)).contains(QStringLiteral("menu")));
    QVERIFY(!s->hasUnsavedWork());

    // Ctrl+W's entry closes the current page; an unchanged one asks nothing.
    env.dialogs().shown.clear();
    mdi->mnuFileClosePage->trigger();
    QCOMPARE(tabCaptions(s), QStringList {QStringLiteral("index")});
    QVERIFY(env.dialogs().shown.isEmpty());
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>home</P>"));
}

void TestSite::closingTheLastPageLeavesANewPage()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString a = env.writeFile(env.appDir() + QStringLiteral("/work/a.html"), "<P>a</P>");
    const QString b = env.writeFile(env.appDir() + QStringLiteral("/work/b.html"), "<P>b</P>");
    frmSite *s = active();
    // Takes the place of the untouched Page 1, so the site has two pages after the next line.
    s->openPage(a);
    s->openPage(b);
    type(s, QStringLiteral("typed "));
    // Close Other Pages from the first tab: b asks, Yes saves it.
    env.dialogs().pushMessage(MsgResult::Yes);
    // The argument is the slot of the page to keep.
    s->closeOtherPages(1);
    QCOMPARE(tabCaptions(s), QStringList {QStringLiteral("a")});
    QCOMPARE(TestEnv::readFile(b), QByteArray("typed <P>b</P>\r\n"));
    mdi->mnuFileClosePage->trigger();
    // A site is never left without a page here: closing the last one puts a fresh Page 1 with the
    // template in its place.
    QCOMPARE(tabCaptions(s), QStringList {QStringLiteral("Page 1")});
    QCOMPARE(s->Text1->text(), program().pageTemplate);
    QVERIFY(s->site.page(1).pageFile.isEmpty());
    QVERIFY(!s->hasUnsavedWork());
}

void TestSite::viewInBrowserStartsTheChosenBrowser()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Stands in for a browser and writes its first argument to a file beside itself, where the
    // test can read the address it was given.
    const QString script = env.writeFile(env.appDir() + QStringLiteral("/browser.sh"),
                                         "#!/bin/sh\nprintf '%s' \"$1\" > \"$0-argument\"\n");
    const QString record = script + QStringLiteral("-argument");
    // A newly written file cannot be started until it is marked as executable.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    type(active(), QStringLiteral("<P>shown</P>"));
    program().webBrowser = script;
    mdi->mnuViewInBrowser->trigger();
    // The script runs as a process of its own, so the test has to wait. The shell creates the file
    // before anything is printed to it, which is why the contents are waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(TestEnv::readFile(record)),
                              QUrl::fromLocalFile(program().previewFile).toString(), 10000);
    // The preview must hold what is in the editor, as this page was never saved.
    QVERIFY(QString::fromUtf8(TestEnv::readFile(program().previewFile)).contains(QStringLiteral("<P>shown</P>")));
    QVERIFY(env.dialogs().shown.isEmpty());

    program().webBrowser = env.appDir() + QStringLiteral("/no-such-browser");
    mdi->mnuViewInBrowser->trigger();
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().constFirst().startsWith(QStringLiteral("No web browser was found")));
}

// ---- Opening ----

void TestSite::openSiteFromDialog()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"),
                                       {{"index.html", "<P>home</P>"}, {"menu.old.htm", "<P>menu</P>"}});
    const QString missing = env.appDir() + QStringLiteral("/HTML/Shop/gone.html");
    // The helper writes every page it lists, so the line for a page that does not exist is added
    // by hand.
    env.writeFile(siteFile, TestEnv::readFile(siteFile) + missing.toUtf8() + ",gone\r\n");
    env.dialogs().pushCancel();
    mdi->mnuFileOpenSite->trigger();
    QCOMPARE(program().siteCount, 1);
    const ShownDialog &d = env.dialogs().shown.at(0);
    QCOMPARE(d.title, QStringLiteral("Open a Site ..."));
    QCOMPARE(d.filter, QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit"));
    QCOMPARE(d.initDir, program().sitesDir);
    QCOMPARE(d.flags, 4100);

    frmSite *s = openViaDialog(env, siteFile);
    // The untouched untitled site stays open beside the opened one.
    QCOMPARE(program().siteCount, 2);
    QCOMPARE(s->windowTitle(), QStringLiteral("Shop"));
    QCOMPARE(s->parentWidget()->windowTitle(), QStringLiteral("Shop"));
    QCOMPARE(tabCaptions(s), (QStringList {"index", "menu", "gone"}));
    QCOMPARE(s->Tab1->tabData(2).toString(), missing);
    // The tab strip is shown with a close button in each tab, laid out in
    // order along the strip.
    QTRY_VERIFY(s->Tab1->isVisible());
    QCOMPARE(s->Tab1->currentIndex(), 0);
    // The side of the close button depends on the style in use, so it is asked for instead of
    // assumed.
    const auto closeSide = QTabBar::ButtonPosition(
        s->Tab1->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, s->Tab1));
    for (int t = 0; t < 3; ++t) {
        const QWidget *close = s->Tab1->tabButton(t, closeSide);
        QVERIFY(close && close->isVisible());
        // The button is a child of the tab strip, so its geometry and the tab's rectangle use the
        // same coordinates.
        QVERIFY(s->Tab1->tabRect(t).contains(close->geometry()));
        if (t > 0)
            QVERIFY(s->Tab1->tabRect(t).left() >= s->Tab1->tabRect(t - 1).right());
    }
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>home</P>"));
    QCOMPARE(s->currentPage, 1);
    QCOMPARE(s->site.siteName, QStringLiteral("Shop"));
    QCOMPARE(s->site.siteDir, env.appDir() + QStringLiteral("/HTML/Shop"));
    // All pages are read when the site opens, not when their tabs are first shown.
    QCOMPARE(s->site.page(2).pageText, QStringLiteral("<P>menu</P>"));
    // A listed page whose file is missing keeps its slot and tab with empty text, and is not
    // reported.
    QVERIFY(s->site.page(3).pageText.isEmpty());
    QCOMPARE(s->site.page(3).freeSlot, qint16(0));
    QVERIFY(!s->isSiteModified());
    QVERIFY(!program().siteLoading);
    QVERIFY(env.dialogs().messages().isEmpty());
    QCOMPARE(program().previewFile, s->site.siteDir + QStringLiteral("/PWtmp.html"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>menu</P>"));
    // Looking at another page must not count as a change, though leaving a tab stores its text.
    QVERIFY(!s->isSiteModified());
}

void TestSite::openSiteTwice()
{
    TestEnv env;
    env.start();
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}});
    frmSite *a = openViaDialog(env, siteFile);
    frmSite *b = openViaDialog(env, siteFile);
    QVERIFY(a && b && a != b);
    QCOMPARE(program().siteCount, 3);
    type(b, QStringLiteral("b"));
    // Typed text reaches the record only when it is stored. Without this call the next check could
    // not tell shared records from separate ones.
    b->storeCurrentPage();
    QCOMPARE(a->site.page(1).pageText, QStringLiteral("<P>"));
    QVERIFY(!a->isSiteModified());
    QVERIFY(b->isSiteModified());
}

void TestSite::siteFileWithoutPagesKeepsPage1()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("Empty"), {}));
    QCOMPARE(program().siteCount, 2);
    QCOMPARE(s->windowTitle(), QStringLiteral("Empty"));
    // No page line was found, so the window keeps the page it was created with.
    QCOMPARE(tabCaptions(s), QStringList {"Page 1"});
    QCOMPARE(s->site.page(1).freeSlot, qint16(0));
    QCOMPARE(s->Text1->text(), program().pageTemplate);
    QVERIFY(!s->isSiteModified());
    type(s, QStringLiteral("x"));
    // The helper creates the site's folder only by writing pages into it. There were none here, so
    // the folder is still missing.
    QDir().mkpath(s->site.siteDir);
    env.dialogs().pushFile(env.appDir() + QStringLiteral("/HTML/Empty/first.html"));
    mdi->mnuFileSaveSite->trigger();
    QCOMPARE(env.dialogs().shown.last().title, QStringLiteral("Save a Web Page [Page 1] ..."));
    QVERIFY(QFileInfo::exists(env.appDir() + QStringLiteral("/HTML/Empty/first.html")));
}

void TestSite::siteFileThatIsNot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");   // "dir" makes a directory, "missing" nothing
    QTest::newRow("empty") << QStringLiteral("empty.sit") << QByteArray("");
    // The explicit length carries the data past its zero bytes.
    QTest::newRow("binary") << QStringLiteral("pic.sit") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR,a,b,c", 20);
    QTest::newRow("no commas") << QStringLiteral("page.sit") << QByteArray("<HTML>\r\n</HTML>\r\n");
    QTest::newRow("fewer than four fields") << QStringLiteral("short.sit") << QByteArray("/d,/d/P/\r\n/d/a.html,a\r\n");
    QTest::newRow("a directory") << QStringLiteral("folder.sit") << QByteArray("dir");
    QTest::newRow("missing") << QStringLiteral("gone.sit") << QByteArray("missing");
}

void TestSite::siteFileThatIsNot()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *before = active();
    const QString path = env.path(QStringLiteral("WebSites/") + name);
    // The two marker values are no file contents: one makes a directory, the other leaves the path
    // empty of anything.
    if (bytes == "dir")
        QDir().mkpath(path);
    else if (bytes != "missing")
        env.writeFile(path, bytes);
    openViaDialog(env, path);
    // No half-built window may remain from the failed attempt, and the site that was active stays
    // so.
    QCOMPARE(program().siteCount, 1);
    QCOMPARE(mdi->siteWindows().size(), 1);
    QCOMPARE(active(), before);
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().constFirst().contains(path));
    QVERIFY(!program().siteLoading);
    // Only a site that really opened enters the recent list.
    QVERIFY(mdi->recentFile[0]->text().isEmpty());
}

void TestSite::siteFileWithTooManyPages()
{
    TestEnv env;
    env.start();
    QList<QPair<QString, QByteArray>> pages;
    for (int i = 1; i <= 130; ++i)
        pages.append({QStringLiteral("p%1.html").arg(i), QStringLiteral("<P>%1</P>").arg(i).toUtf8()});
    const QString siteFile = writeSite(env, QStringLiteral("Big"), pages);
    frmSite *s = openViaDialog(env, siteFile);
    QCOMPARE(s->Tab1->count(), kMaxPages);
    // Tabs count from 0 and slots from 1, so tab 127 shows page 128, the last one that fits.
    QCOMPARE(s->Tab1->tabText(127), QStringLiteral("p128"));
    QCOMPARE(s->site.page(128).pageText, QStringLiteral("<P>128</P>"));
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.constFirst().contains(siteFile));
    // The one message gives the number of pages in the file, so the user can see that not all of
    // them are shown.
    QVERIFY(messages.constFirst().contains(QStringLiteral("130")));
}

void TestSite::commandLineSite()
{
    TestEnv env;
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>home</P>"}});
    frmMDI *mdi = env.start(siteFile);
    // The site from the command line takes the place of the usual untitled one instead of opening
    // beside it.
    QCOMPARE(program().siteCount, 1);
    frmSite *s = active();
    QCOMPARE(s->windowTitle(), QStringLiteral("Shop"));
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>home</P>"));
    QVERIFY(!s->isSiteModified());
    QVERIFY(!program().siteLoading);
    QVERIFY(mdi->recentFile[0]->isVisible());
    QCOMPARE(mdi->recentFile[0]->text(), siteFile);
}

void TestSite::commandLineSiteThatCannotBeOpened()
{
    TestEnv env;
    const QString path = env.path(QStringLiteral("WebSites/none.sit"));
    frmMDI *mdi = env.start(path);
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().constFirst().contains(path));
    // When the given site cannot be opened, the program still starts with an untitled site, just
    // as without an argument.
    QCOMPARE(program().siteCount, 1);
    QCOMPARE(active()->windowTitle(), QStringLiteral("Untitled Site"));
    QCOMPARE(active()->Text1->selStart(), kNewPageCaret);
    QVERIFY(!mdi->recentFile[0]->isVisible());
}

// ---- Recent sites ----

void TestSite::recentSitesOrder()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    for (QAction *a : mdi->recentFile)
        QVERIFY(!a->isVisible());
    QStringList files;
    for (const char *name : {"A", "B", "C", "D", "E"})
        files << writeSite(env, QString::fromLatin1(name), {});
    openViaDialog(env, files.at(0));
    QVERIFY(mdi->recentFile[0]->isVisible());
    QCOMPARE(mdi->recentFile[0]->text(), files.at(0));
    QVERIFY(!mdi->recentFile[1]->isVisible());
    // Five sites are opened for four entries, so the oldest, A, drops off the end and the newest,
    // E, comes first.
    for (int i = 1; i < 5; ++i)
        openViaDialog(env, files.at(i));
    QStringList shown;
    for (QAction *a : mdi->recentFile)
        shown << (a->isVisible() ? a->text() : QString());
    QCOMPARE(shown, (QStringList {files.at(4), files.at(3), files.at(2), files.at(1)}));

    // The same site twice takes the first two entries.
    openViaDialog(env, files.at(4));
    QCOMPARE(mdi->recentFile[0]->text(), files.at(4));
    QCOMPARE(mdi->recentFile[1]->text(), files.at(4));
    QCOMPARE(mdi->recentFile[2]->text(), files.at(3));

    // A site saved under a new name enters with its new site file.
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("New.site"));
    mdi->mnuFileSaveSiteAs->trigger();
    QCOMPARE(mdi->recentFile[0]->text(), program().sitesDir + QStringLiteral("New.site"));
    // The new name pushes the others down; the old name of the same site stays in the list.
    QCOMPARE(mdi->recentFile[1]->text(), files.at(4));
}

void TestSite::recentSitesUseOpenedPath()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString original = writeSite(env, QStringLiteral("Shop"), {{"index.html", "<P>"}});
    const QString moved = env.path(QStringLiteral("moved/Shop & Co.sit"));
    env.writeFile(moved, TestEnv::readFile(original));
    // With the old file gone, a program that went by the path stored in the file would fail here.
    QFile::remove(original);
    // A moved site file is listed where it is now, not under the path stored
    // inside it; an ampersand in the path is shown, not taken as a mnemonic.
    openViaDialog(env, moved);
    QCOMPARE(program().siteCount, 2);
    QCOMPARE(program().activeSite->site.siteFile, moved);
    // A doubled ampersand shows as a single one in a menu. The copy is needed because replace()
    // changes the string it is called on.
    QCOMPARE(mdi->recentFile[0]->text(), QString(moved).replace(QStringLiteral("&"), QStringLiteral("&&")));
}

void TestSite::recentSiteChosen()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString a = writeSite(env, QStringLiteral("A"), {{"a.html", "<P>a</P>"}});
    const QString b = writeSite(env, QStringLiteral("B"), {{"b.html", "<P>b</P>"}});
    openViaDialog(env, a);
    openViaDialog(env, b);
    // B was opened last and stands first, so the second entry is A.
    mdi->recentFile[1]->trigger();
    frmSite *s = active();
    // The untitled site, A, B, and A once more: an open site is not looked for, a second window is
    // made.
    QCOMPARE(program().siteCount, 4);
    QCOMPARE(s->windowTitle(), QStringLiteral("A"));
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>a</P>"));
    QVERIFY(!program().siteLoading);
    // Opening from the list leaves its order alone.
    QCOMPARE(mdi->recentFile[0]->text(), b);
    QCOMPARE(mdi->recentFile[1]->text(), a);
    QVERIFY(!mdi->recentFile[2]->isVisible());
}

void TestSite::recentSiteMissingOrUnreadable()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString a = writeSite(env, QStringLiteral("A"), {});
    const QString b = writeSite(env, QStringLiteral("B"), {});
    openViaDialog(env, a);
    openViaDialog(env, b);
    QFile::remove(a);
    QFile::remove(b);
    // The two entries fail in different ways: A is missing, and B's path is now a directory.
    QDir().mkpath(b);
    env.dialogs().shown.clear();
    mdi->recentFile[0]->trigger();
    mdi->recentFile[1]->trigger();
    QCOMPARE(program().siteCount, 3);
    // A recent entry that cannot be opened is passed over silently, while the same failure from
    // the open dialog gives a message.
    QVERIFY(env.dialogs().shown.isEmpty());
    QVERIFY(!program().siteLoading);
    QVERIFY(mdi->recentFile[1]->isVisible());
    // The failed entry also keeps its place in the list.
    QCOMPARE(mdi->recentFile[1]->text(), a);
}

// Makes the application object the widgets need and runs the slots. The moc output is included
// below because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestSite)
#include "tst_site.moc"
