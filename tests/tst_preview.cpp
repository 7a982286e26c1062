/*
 * Checks the HTML preview from the code view to the viewer: a click in the code view writes the
 * current page to the preview file, and the viewer then loads that file. A TestEnv made with true
 * goes with the web engine viewer, frmHTML; otherwise the text browser viewer, frmHTMLWebster, is
 * used. Engine tests have to wait, because loading, titles and page text arrive through the event
 * loop, while text browser tests mostly look at the result at once. The remaining tests cover
 * captions, the partial preview of big pages and the rules for what a page may load.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewExtent.h"
#include "preview/PreviewGuard.h"
#include "preview/PreviewPage.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "site/frmSite.h"

#include <QMdiSubWindow>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Tests that need the whole program call env.start() and take the active site from program(). The
// others build a viewer directly and hand it a file, so that they depend on neither menus nor
// sites.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void captionRules_data();
    void captionRules();
    void engineLoadsPreviewFile();
    void followedPreviewExtent_data();
    void followedPreviewExtent();
    void bigPageFollowedInPartShownWholeWhenAsked();
    void engineShowsPageAsWritten_data();
    void engineShowsPageAsWritten();
    void textBrowserReadsFileAsWritten();
    void requestRules_data();
    void requestRules();
    void textBrowserLoadsPreviewFile();
    void mouseUpWritesAndRefreshes();
    void refreshDoesNotWrite();
    void viewerToggle();
    void scriptBoxesNeverTakeTheKeyboard();
    void livePreviewFollowsThePageShown();
};

void TestPreview::captionRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a real title") << "My Shop" << "My Shop";
    QTest::newRow("drive path") << "C:\\Sites\\PWtmp.html" << "HTML Viewer";
    QTest::newRow("unix path") << "/home/ann/PWtmp.html" << "HTML Viewer";
    QTest::newRow("file name only") << "PWtmp.html" << "HTML Viewer";
    QTest::newRow("url") << "file:///home/ann/PWtmp.html" << "HTML Viewer";
    QTest::newRow("empty") << "" << "HTML Viewer";
    // A colon alone does not make a path: in "C:\\Sites" it follows a single letter, here it
    // follows a whole word, so the title is kept.
    QTest::newRow("colon later is a title") << "Shop: home" << "Shop: home";
}

void TestPreview::captionRules()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QCOMPARE(frmHTML::captionForTitle(title, QStringLiteral("/home/ann/PWtmp.html")), caption);
}

namespace {

// The engine delivers the page text through a callback, so this turns it into an ordinary return
// value by running the event loop in 20 ms steps until the callback has come. After 20 seconds
// without an answer the result is empty.
QString renderedText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 20000)
        QTest::qWait(20);
    return text;
}

} // namespace

void TestPreview::engineLoadsPreviewFile()
{
    TestEnv env(true);
    frmHTML viewer;
    viewer.resize(400, 300);
    viewer.show();
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"),
                                       "<HTML><HEAD><TITLE>Shop Front</TITLE></HEAD><BODY><P>Hello preview</P></BODY></HTML>\r\n");
    // The spy has to be in place before the load starts, or an early loadFinished would go
    // uncounted.
    QSignalSpy loaded(viewer.WebBrowser1, &QWebEngineView::loadFinished);
    viewer.updateHTMLControl(file);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    // The title is waited for separately, because it reaches the window by its own signal and need
    // not be there when the load ends.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.windowTitle(), QStringLiteral("Shop Front"), 10000);
    QVERIFY(renderedText(viewer.WebBrowser1).contains(QStringLiteral("Hello preview")));

    // The file changes and is loaded again: the new text shows, not a cached copy.
    env.writeFile(QStringLiteral("PWtmp.html"), "<HTML><BODY><P>Second version</P></BODY></HTML>");
    // Clearing the spy makes the next count refer to the second load alone; the first one would
    // otherwise satisfy the wait at once.
    loaded.clear();
    viewer.updateHTMLControl(file);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(renderedText(viewer.WebBrowser1).contains(QStringLiteral("Second version")), 10000);
    // The second version has no title, so the caption must fall back and not keep "Shop Front"
    // from the load before.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.windowTitle(), QStringLiteral("HTML Viewer"), 10000);
}

namespace {

// Adds the page file at path to the active site, as "Add Page" does, and
// returns the site window.
frmSite *addPageFile(TestEnv &env, const QString &path)
{
    // The path is queued before the action is triggered, because the action asks for a file while
    // it runs and takes its answer from the queue.
    env.dialogs().pushFile(path);
    env.mdi()->mnuFileAddPage->trigger();
    return program().activeSite;
}

// The engine viewer's text once it holds want (or after a generous wait).
QString engineTextOnce(frmHTML *viewer, const QString &want)
{
    QString text;
    QElapsedTimer t;
    t.start();
    // The text is read at least once, and the last reading is returned even if it lacks the wanted
    // words, so callers have to check it themselves. The time is tested between readings, and a
    // single reading can itself take up to 20 seconds.
    do {
        text = renderedText(viewer->WebBrowser1);
        if (text.contains(want))
            break;
        QTest::qWait(50);
    } while (t.elapsed() < 30000);
    return text;
}

} // namespace

// A page of up to kWholeChars characters is shown whole, which the table marks with 0 shown lines.
// A longer one is cut near kLeadingChars, and shownLines then tells how many lines the part holds.
void TestPreview::followedPreviewExtent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownChars");
    QTest::addColumn<int>("shownLines");
    const int whole = int(PreviewExtent::kWholeChars);
    const int leading = int(PreviewExtent::kLeadingChars);
    const QString line = QStringLiteral("<P>") + QString(60, QLatin1Char('w')) + QStringLiteral("</P>\n");
    QString lines;
    // The loop stops at the first size above the limit. Each line adds 68 characters, so the page
    // is over the limit by no more than that.
    while (lines.size() <= whole)
        lines += line;
    // The cut goes to the last "<" at or before the leading limit, so that no tag is shown in
    // halves. Only line ends before that point count as shown lines.
    const int tagStart = int(lines.lastIndexOf(QLatin1Char('<'), leading));
    QTest::newRow("small page whole") << QStringLiteral("<P>a</P>\n<P>b</P>") << 17 << 0;
    QTest::newRow("at the limit whole") << QString(whole, QLatin1Char('x')) << whole << 0;
    QTest::newRow("big page cut before a tag") << lines << tagStart << int(lines.left(tagStart).count(QLatin1Char('\n')));
    // One character over the limit is enough to cut. Without any "<" to go back to, the cut falls
    // exactly on the leading limit, and a part without a line end still counts as 1 line.
    QTest::newRow("no tag: cut at the limit") << QString(whole + 1, QLatin1Char('x')) << leading << 1;
    // The two halves of the emoji sit at leading - 1 and leading. A cut at the limit would part
    // them, so it moves one back and leaves the whole character out.
    QString pair = QString(leading - 1, QLatin1Char('x')) + QStringLiteral("\U0001F600") + QString(whole, QLatin1Char('x'));
    QTest::newRow("a surrogate pair stays whole") << pair << leading - 1 << 1;
}

void TestPreview::followedPreviewExtent()
{
    QFETCH(QString, text);
    QFETCH(int, shownChars);
    QFETCH(int, shownLines);
    const PreviewExtent extent = followedPreview(text);
    // All four results are compared in one go: the size, the cut flag, the line count and whether
    // the text is an unchanged beginning of the page. The cut flag has to agree with a line count
    // above 0.
    QCOMPARE(QVariantList({int(extent.text.size()), extent.cut, int(extent.shownLines), extent.text == text.left(shownChars)}),
             QVariantList({shownChars, shownLines > 0, shownLines, true}));
}

// A page far bigger than the engine shows quickly: followed, the viewer is
// handed its first part with a note; Refresh Viewer shows it whole.
void TestPreview::bigPageFollowedInPartShownWholeWhenAsked()
{
    TestEnv env(true);
    frmHTML viewer;
    viewer.resize(500, 300);
    viewer.show();
    QString page = QStringLiteral("<HTML><BODY>\n<P>first words</P>\n");
    const QString filler = QStringLiteral("<P>") + QString(70, QLatin1Char('f')) + QStringLiteral("</P>\n");
    // The loop ends with the page at or above the limit, and the closing lines then push it over
    // for certain. That also puts "last words" far behind the part that is shown.
    while (page.size() < PreviewExtent::kWholeChars)
        page += filler;
    page += QStringLiteral("<P>last words</P>\n</BODY></HTML>\n");
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"), page.toUtf8());
    QSignalSpy loaded(viewer.WebBrowser1, &QWebEngineView::loadFinished);

    viewer.updateHTMLControl(file, frmHTML::Refresh::Followed);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    const QString part = engineTextOnce(&viewer, QStringLiteral("first words"));
    QVERIFY(part.contains(QStringLiteral("first words")));
    QVERIFY(!part.contains(QStringLiteral("last words")));
    // The number of lines depends on where the cut falls, so only the fixed beginning and end of
    // the note are checked.
    QVERIFY(viewer.cutNote().startsWith(QStringLiteral("The preview shows the first ")));
    QVERIFY(viewer.cutNote().endsWith(QStringLiteral(" lines. Refresh Viewer (Ctrl+R) shows the whole page.")));
    // The note takes its room above the page, which moves the browser's top edge below 0. The move
    // is waited for because layout may happen later.
    QTRY_VERIFY(viewer.WebBrowser1->geometry().top() > 0);

    loaded.clear();
    // Without a second argument the whole page is loaded. The wait is four times as long as for
    // the part, since the engine needs more time for it.
    viewer.updateHTMLControl(file);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 120000);
    QVERIFY(engineTextOnce(&viewer, QStringLiteral("last words")).contains(QStringLiteral("last words")));
    QCOMPARE(viewer.cutNote(), QString());
    // With the note gone, the browser has to fill the viewer completely again.
    QCOMPARE(viewer.WebBrowser1->geometry(), viewer.rect());
}


// An empty "typed" leaves the page as it was read; otherwise that text is inserted in the code
// view before the preview is made.
void TestPreview::engineShowsPageAsWritten_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Windows-1252") << QByteArray("<HTML><BODY><P>caf\xe9 \x80</P></BODY></HTML>") << QString()
                                  << QStringLiteral("caf\u00e9 \u20ac");
    // The Greek letter has no place in Windows-1252, so the page can no longer be expressed in the
    // encoding it was read with. The preview still has to show it along with the two characters
    // that were there.
    QTest::newRow("Windows-1252 with a character it lacks")
        << QByteArray("<HTML><BODY><P>caf\xe9 \x80 </P></BODY></HTML>") << QStringLiteral("\u03a9")
        << QStringLiteral("caf\u00e9 \u20ac \u03a9");
    QTest::newRow("UTF-8 with NUL bytes") << QByteArray("<HTML><BODY><P>\0caf\xc3\xa9\0</P></BODY></HTML>", 36)
                                          << QString() << QStringLiteral("caf\u00e9");
    // The META tag contradicts the bytes. Had the engine followed it, the two bytes of the
    // accented letter would show as two separate characters.
    QTest::newRow("UTF-8 naming another encoding")
        << QByteArray("<HTML><HEAD><META charset=\"windows-1252\"></HEAD><BODY><P>caf\xc3\xa9 \xe2\x82\xac</P></BODY></HTML>")
        << QString() << QStringLiteral("caf\u00e9 \u20ac");
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe<\0P\0>\0c\0a\0f\0\xe9\0 \0\xac\x20", 20) << QString()
                            << QStringLiteral("caf\u00e9 \u20ac");
}

// What a page holds shows in the viewer, whatever its encoding and however
// the engine would guess at a file it is not told about.
void TestPreview::engineShowsPageAsWritten()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestEnv env(true);
    frmMDI *mdi = env.start();
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    QVERIFY(viewer);
    frmSite *s = addPageFile(env, env.writeFile(QStringLiteral("page.html"), page));
    // Two tabs: the page the program starts with and the one just added.
    QCOMPARE(s->Tab1->count(), 2);
    if (!typed.isEmpty()) {
        // The search finds the blank before "</P>", and adding 1 puts the insertion behind that
        // blank, so the paragraph ends in a blank and then the typed letter.
        const int at = s->Text1->text().indexOf(QStringLiteral(" </P>")) + 1;
        s->Text1->setSelStart(at);
        s->Text1->setSelText(typed);
    }
    // The click is what sends the page to the preview file and on to the viewer; without it the
    // viewer would not have this text.
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY2(engineTextOnce(viewer, shown).contains(shown), qPrintable(renderedText(viewer->WebBrowser1)));
}

// The text browser reads the preview file as it was written, not as the page
// now current would be.
void TestPreview::textBrowserReadsFileAsWritten()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    QVERIFY(viewer);
    // The bytes 0xE9 and 0x80 make this a Windows-1252 page, while the page the program starts
    // with is UTF-8.
    frmSite *s = addPageFile(env, env.writeFile(QStringLiteral("page.html"), "<P>caf\xe9 \x80</P>"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("caf\u00e9 \u20ac")));
    // Changing the tab makes a UTF-8 page current but leaves the preview file as the other page
    // wrote it. The refresh then reads that file again, and decoding it by the current page's
    // encoding would spoil both special characters.
    s->Tab1->setCurrentIndex(0);
    QCOMPARE(s->site.page(s->currentPage).encoding, TextEncoding::Utf8);
    mdi->mnuViewRefresh->trigger();
    QVERIFY2(viewer->Webster1->toPlainText().contains(QStringLiteral("caf\u00e9 \u20ac")),
             qPrintable(viewer->Webster1->toPlainText()));
}

// Besides the preview's own scheme, only inline data, the blank page and files picked by the user
// are allowed. Network schemes are refused, even for the local machine.
void TestPreview::requestRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("own scheme") << "pagewhirl-preview://site-0a/PWtmp.html" << true;
    QTest::newRow("own scheme, letter case") << "Pagewhirl-Preview://site-0a/a.css" << true;
    QTest::newRow("inline data") << "data:text/plain,x" << true;
    QTest::newRow("blank frame") << "about:blank" << true;
    QTest::newRow("other about page") << "about:version" << false;
    QTest::newRow("file not picked") << "file:///etc/hosts" << false;
    // %1 stands for a folder holding the picked file and a folder "sub".
    QTest::newRow("picked file") << "file://%1/picked.gif" << true;
    // The path is brought to its plain form before it is compared, so a detour through "sub" still
    // names the picked file.
    QTest::newRow("picked file by ..") << "file://%1/sub/../picked.gif" << true;
    QTest::newRow("other file beside it") << "file://%1/other.gif" << false;
    // The path after the host name is the same as that of the picked file, so the refusal has to
    // come from the host.
    QTest::newRow("picked file on another host") << "file://server%1/picked.gif" << false;
    QTest::newRow("web page") << "http://127.0.0.1/" << false;
    QTest::newRow("secure web picture") << "https://example.com/a.gif" << false;
    QTest::newRow("web socket") << "ws://127.0.0.1/" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/a" << false;
}

void TestPreview::requestRules()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    // The temporary folder may be reached through a symbolic link. Its canonical path keeps the
    // URL and the picked list on the same spelling.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    // Both files are created, so "other.gif" is refused for not being on the list and not for
    // being absent.
    for (const char *name : {"picked.gif", "other.gif"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    // Only rows with "%1" go through arg(), which prints a warning when a string has no place
    // marker.
    QCOMPARE(previewMayLoad(QUrl(url.contains(QLatin1String("%1")) ? url.arg(folder) : url),
                            {folder + QStringLiteral("/picked.gif")}),
             allowed);
}

void TestPreview::textBrowserLoadsPreviewFile()
{
    TestEnv env;
    frmHTMLWebster viewer;
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"),
                                       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P>caf\xe9 text</P></BODY></HTML>");
    // The text browser loads the file before the call returns, so the checks that follow need no
    // waiting.
    viewer.updateHTMLControl(file);
    QVERIFY(viewer.Webster1->toPlainText().contains(QStringLiteral("caf\u00e9 text")));
    // The page is titled "T", yet this viewer keeps its fixed caption, unlike the engine viewer,
    // which takes over the title.
    QCOMPARE(viewer.windowTitle(), QStringLiteral("HTML Viewer"));
    env.writeFile(QStringLiteral("PWtmp.html"), "<P>again</P>");
    viewer.updateHTMLControl(file);
    QVERIFY(viewer.Webster1->toPlainText().contains(QStringLiteral("again")));
}

void TestPreview::mouseUpWritesAndRefreshes()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    QVERIFY(viewer);
    s->Text1->setSelStart(kNewPageCaret);
    // Inserting text alone writes nothing: the preview file lacks the new words until the mouse
    // button is released over the code view.
    s->Text1->setSelText(QStringLiteral("<P>Fresh words</P>"));
    QVERIFY(!TestEnv::readFile(program().previewFile).contains("Fresh words"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY(TestEnv::readFile(program().previewFile).contains("Fresh words"));
    QVERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("Fresh words")));
    // A set flag is stored as -1 in a 16-bit number, so a comparison with 1 would fail here.
    QCOMPARE(s->site.page(1).modified, qint16(-1));

    // Auto refresh off: the file is still written, the viewer keeps its page.
    mdi->mnuWindowAutoRefresh->trigger();
    QVERIFY(!program().autoRefresh);
    QVERIFY(!mdi->mnuWindowAutoRefresh->isChecked());
    s->Text1->setSelText(QStringLiteral("<P>Later words</P>"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    // Auto refresh governs only the viewer. The click still brings the file up to date, so the
    // manual refresh that follows finds the later words there.
    QVERIFY(TestEnv::readFile(program().previewFile).contains("Later words"));
    QVERIFY(!viewer->Webster1->toPlainText().contains(QStringLiteral("Later words")));
    mdi->mnuViewRefresh->trigger();
    QVERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("Later words")));
}

void TestPreview::refreshDoesNotWrite()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    s->Text1->setSelText(QStringLiteral("<P>Typed only</P>"));
    // This button reloads the preview file as it stands. The words exist only in the code view, so
    // they turn up neither in the file nor in the viewer.
    mdi->toolbar1Button(24)->trigger();
    QVERIFY(!TestEnv::readFile(program().previewFile).contains("Typed only"));
    QVERIFY(!viewer->Webster1->toPlainText().contains(QStringLiteral("Typed only")));
}

void TestPreview::viewerToggle()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(mdi->mnuViewHTMLViewer->isChecked());
    mdi->mnuViewHTMLViewer->trigger();
    // Only the window's visibility changes, and the menu's check mark has to follow it in both
    // directions.
    QVERIFY(!mdi->viewerSubWindow()->isVisible());
    QVERIFY(!mdi->mnuViewHTMLViewer->isChecked());
    mdi->mnuViewHTMLViewer->trigger();
    QVERIFY(mdi->viewerSubWindow()->isVisible());
    QVERIFY(mdi->mnuViewHTMLViewer->isChecked());
}

void TestPreview::scriptBoxesNeverTakeTheKeyboard()
{
    TestEnv env(true);
    frmMDI *mdi = env.start();
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    QVERIFY(viewer);
    // Creating the engine up front provides its page object before anything is loaded, so the spy
    // below can catch the very first script message.
    viewer->createEngine();
    auto *page = qobject_cast<PreviewPage *>(viewer->WebBrowser1->page());
    QVERIFY(page);
    frmSite *s = program().activeSite;
    // The title reports what the script got back. A confirm answered OK gives true and a prompt
    // answered with nothing gives an empty string, hence "c=true p=[]"; a cancelled prompt would
    // give null and read "p=[null]".
    s->Text1->setText(QStringLiteral("<HTML><BODY><SCRIPT>alert('hi');\r\n"
                                     "var c = confirm('Sure?'); var p = prompt('Name?', 'Ann');\r\n"
                                     "document.title = 'c=' + c + ' p=[' + p + ']';</SCRIPT><P>x</P></BODY></HTML>"));
    // With the caret at the start, typed keys land in front of "<HTML>", where the final checks
    // look for them.
    s->Text1->setSelStart(0);
    s->Text1->setFocus();
    QTRY_VERIFY(s->Text1->hasFocus());
    QSignalSpy messages(page, &PreviewPage::scriptMessage);

    // A click shows the page; the key typed right after reaches the code view.
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    // The key goes to whichever widget has the focus at that moment. Had the viewer taken it, "z"
    // would be missing from the code view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->windowTitle(), QStringLiteral("c=true p=[]"), 10000);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Script alert: hi"));
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Script confirm: Sure? (answered OK)"));
    QCOMPARE(messages.at(2).at(0).toString(), QStringLiteral("Script prompt: Name? (answered with nothing)"));
    // The label keeps only the latest message, which is the one from the prompt.
    QCOMPARE(page->scriptLabel()->text(), messages.at(2).at(0).toString());
    QVERIFY(page->scriptLabel()->focusPolicy() == Qt::NoFocus);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(s->Text1->hasFocus());
    QVERIFY(s->Text1->text().startsWith(QStringLiteral("z<HTML>")));
    // A second key after all three boxes have been answered shows that the focus did not move
    // while the scripts ran.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    QVERIFY(s->Text1->text().startsWith(QStringLiteral("zy<HTML>")));
}

void TestPreview::livePreviewFollowsThePageShown()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Both settings are switched on after the start, and from here on no click is made: changes to
    // the page shown must reach the viewer by themselves.
    program().livePreview = true;
    program().autoRefresh = true;
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    QVERIFY(viewer);
    frmSite *s = program().activeSite;
    s->Text1->setText(QStringLiteral("<P>first page</P>"));
    // The update follows the change after a delay, so each check here waits for the text to
    // appear.
    QTRY_VERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("first page")));

    // Add Page shows the added file.
    const QString added = env.writeFile(QStringLiteral("work/added.html"), "<P>added page</P>");
    env.dialogs().pushFile(added);
    mdi->mnuFileAddPage->trigger();
    // The added page opens in a tab of its own, which leaves the first page at index 0 for the
    // switch below.
    QCOMPARE(s->Tab1->count(), 2);
    QTRY_VERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("added page")));
    // A tab switch shows the other page, with no click in it.
    s->Tab1->setCurrentIndex(0);
    QTRY_VERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("first page")));
    // Open Page as well.
    const QString opened = env.writeFile(QStringLiteral("work/opened.html"), "<P>opened page</P>");
    env.dialogs().pushFile(opened);
    mdi->mnuFileOpenPage->trigger();
    QTRY_VERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("opened page")));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
