/*
 * Tests what the preview lets a page load, in two ways. The table-driven tests build folder trees
 * on disk and call servedFile() and previewFolder() directly. The engine tests show a page whose
 * scripts write lines of the form "id:result" into its own text, which reports() polls until the
 * awaited ids have appeared. Those pages come from page(), which puts the shared markup first,
 * because the probes after it call the put() function defined there. TestEnv supplies the program
 * under test, and the tests reach its state through program(), so the active site is looked up
 * only after env.start().
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/ObjectReference.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"
#include "preview/PreviewScheme.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "site/frmSite.h"

#include <QImage>
#include <QNetworkDatagram>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <unistd.h>

// Hostile pages in the real engine: each way a page could read the user's
// files or send them out gets nothing, while the page's own files load.
class TestPreviewIsolation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the
    // same name without the suffix once for each row. The pairs must keep matching names.
    void servedFiles_data();
    void servedFiles();
    void previewFolders_data();
    void previewFolders();
    void siteFolderFieldReadsNothingOutside_data();
    void siteFolderFieldReadsNothingOutside();
    void outsideLoadsGiveNothing();
    void webRtcSendsNothing();
    void untitledSiteReadsNoProgramFiles();
    void readOnlyFolderStillPreviews();
};

namespace {

// The page hands over its text later, through a callback, so the wait runs the event loop until
// that has happened and callers can treat this as an ordinary call. After 20 seconds without an
// answer it warns and gives an empty string; it does not fail the test itself.
QString renderedText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("the viewer never gave its text");
    return text;
}

// The viewer's text once it holds want (or after a generous wait).
QString textOnce(frmHTML *viewer, const QString &want)
{
    // A timeout gives the last text seen and a warning, so the caller's own check is what fails.
    QString text;
    if (!QTest::qWaitFor([&] {
            text = renderedText(viewer->WebBrowser1);
            return text.contains(want);
        }, 30000))
        qWarning("the viewer never showed %s", qPrintable(want));
    return text;
}

// Creates missing parent folders, so tests can name deep paths directly. QVERIFY returns from the
// function it stands in, which is why this returns void: a failed open is recorded as a test
// failure, but the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Saves a 4 by 4 picture of plain red, in the format the path's suffix asks for. The colour
// matters: outsideLoadsGiveNothing() reads a pixel back and expects 255,0,0,255.
void writePicture(const QString &path)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(dot.save(path));
}

// The files a site of the user's holds beside its page: a picture, a style
// sheet, a script and a frame, all found by relative addresses.
void writeOwnFiles(const QString &dir)
{
    writePicture(dir + QStringLiteral("/Private/dot.png"));
    // The colour here, the script's value and the frame's text are the ones kOwnMarkup looks for.
    // With all four files loaded the page reports "own:shown applied ran own frame", so a change
    // here needs the same change in that markup and in the checks.
    writeBytes(dir + QStringLiteral("/style.css"), "#styled { color: rgb(1, 2, 3); }");
    writeBytes(dir + QStringLiteral("/own.js"), "var ownScript = 'ran';");
    writeBytes(dir + QStringLiteral("/frame.html"), "<P>own frame</P>");
}

// Markup that reports in "own:" whether those files loaded.
const char kOwnMarkup[] =
    "<LINK rel=\"stylesheet\" href=\"style.css\"><SCRIPT src=\"own.js\"></SCRIPT>\r\n"
    "<IMG id=\"pic\" src=\"Private/dot.png\"><P id=\"styled\">styled</P><P id=\"own\"></P>\r\n"
    "<IFRAME id=\"fr\" src=\"frame.html\"></IFRAME>\r\n"
    "<SCRIPT>\r\n"
    "function put(id, t) { var p = document.getElementById(id) || document.body.appendChild(document.createElement('P'));"
    " p.id = id; p.textContent = id + ':' + t; }\r\n"
    "window.addEventListener('load', function () {\r\n"
    "  var pic = document.getElementById('pic').naturalWidth > 0 ? 'shown' : 'missing';\r\n"
    "  var css = getComputedStyle(document.getElementById('styled')).color == 'rgb(1, 2, 3)' ? 'applied' : 'missing';\r\n"
    "  var fr; try { fr = document.getElementById('fr').contentDocument.body.textContent; } catch (e) { fr = 'blocked'; }\r\n"
    "  put('own', pic + ' ' + css + ' ' + (typeof ownScript == 'undefined' ? 'missing' : ownScript) + ' ' + fr);\r\n"
    "});\r\n"
    "</SCRIPT>\r\n";

// Script that reads url by fetch and by XHR into "<id>f:" and "<id>x:".
// NOTE: the engine's fetch() refuses the preview's scheme outright; only
// XHR reads the site's own files, so the fetch probes count for file: and
// the network.
QString readAttempt(const QString &id, const QString &url)
{
    // XHR is synchronous and reports while the page is still being parsed; fetch reports later. A
    // fetch that gets an answer writes "read " even before an error status, as in "relf:read
    // status 404", while XHR writes "read " only for status 200. Both placeholders are filled in
    // one pass, so a percent sign inside the address is not taken for another placeholder.
    return QStringLiteral(
               "<SCRIPT>\r\n"
               "fetch('%2').then(function (r) { return r.ok ? r.text() : 'status ' + r.status; })"
               ".then(function (t) { put('%1f', 'read ' + t); }, function () { put('%1f', 'blocked'); });\r\n"
               "try { var x = new XMLHttpRequest(); x.open('GET', '%2', false); x.send();"
               " put('%1x', x.status == 200 ? 'read ' + x.responseText : 'status ' + x.status); }"
               " catch (e) { put('%1x', 'blocked'); }\r\n"
               "</SCRIPT>\r\n")
        .arg(id, url);
}

// The shared markup comes before body because body's scripts may call put() as soon as they are
// parsed. put() reuses the element with the given id or adds a paragraph, so a second report under
// one id replaces the first. The "own" report waits for the load event, after the style sheet,
// picture and frame have loaded or failed.
QString page(const QString &body)
{
    return QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n") + QLatin1String(kOwnMarkup) + body
           + QStringLiteral("</BODY></HTML>\r\n");
}

// Shows text as the active site's page, as a click in the code view does.
frmHTML *showPage(frmMDI *mdi, const QString &text)
{
    // The cast gives null when the viewer window is not the engine's viewer, so callers check the
    // result before using it.
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    if (!viewer)
        return nullptr;
    viewer->createEngine();
    frmSite *s = program().activeSite;
    s->Text1->setText(text);
    // A scroll area takes its mouse events on the viewport, so the click is sent there and not to
    // Text1 itself.
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    return viewer;
}

// Waits for every id to report, then gives the text.
QString reports(frmHTML *viewer, const QStringList &ids)
{
    // The colon is part of the match so that one id cannot stand in for a longer one:
    // "shadowup:error" does not satisfy a wait for "shadow". On a timeout the last text is still
    // returned, and the checks print it when they fail.
    QString text;
    if (!QTest::qWaitFor([&] {
            text = renderedText(viewer->WebBrowser1);
            return std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return text.contains(id + ':'); });
        }, 30000))
        qWarning("not every probe reported");
    return text;
}

} // namespace

// The rows that expect a refusal mostly ask for something servedFiles() really creates, so that
// the refusal comes from a rule and not from a missing file. "missing" is the row for a file that
// is not there.
void TestPreviewIsolation::servedFiles_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("served");
    // Paths are relative to a fresh application directory (see servedFiles).
    QTest::newRow("own file") << "HTML/Shop" << "/a.css" << true;
    QTest::newRow("own subfolder") << "HTML/Shop" << "/Private/dot.png" << true;
    // The path leaves Private and comes back to a.css inside the root, so the place it ends up
    // decides, not the presence of "..".
    QTest::newRow("up and back in") << "HTML/Shop" << "/Private/../a.css" << true;
    // From HTML/Shop this leads to HTML/Other/index.html, which exists but lies outside the root.
    QTest::newRow("up and out") << "HTML/Shop" << "/../Other/index.html" << false;
    QTest::newRow("link out") << "HTML/Shop" << "/out.css" << false;
    QTest::newRow("link within") << "HTML/Shop" << "/same.css" << true;
    QTest::newRow("hidden file") << "HTML/Shop" << "/.secret" << false;
    QTest::newRow("hidden folder") << "HTML/Shop" << "/.git/config" << false;
    // The link has an ordinary name and its target lies inside the root; what rules it out is the
    // hidden name of the target.
    QTest::newRow("link to a hidden file") << "HTML/Shop" << "/shown.txt" << false;
    QTest::newRow("a folder") << "HTML/Shop" << "/Private" << false;
    QTest::newRow("missing") << "HTML/Shop" << "/none.css" << false;
    QTest::newRow("no leading slash") << "HTML/Shop" << "a.css" << false;
    // An empty root stands for the application directory itself. There the private folder may be
    // served, while the next three rows ask for files under the same root that may not.
    QTest::newRow("untitled: private") << "" << "/Private/pick.gif" << true;
    QTest::newRow("untitled: other site") << "" << "/HTML/Other/index.html" << false;
    QTest::newRow("untitled: recovery") << "" << "/recovery/run/page.journal" << false;
    QTest::newRow("untitled: site files") << "" << "/WebSites/Shop.site" << false;
    // The file lies below the root here, so being inside the root is not enough: the folder
    // holding all sites may not serve as one site's root.
    QTest::newRow("all sites as root") << "HTML" << "/Other/index.html" << false;
    // The root becomes the folder above the application directory, whose name is "home" in
    // servedFiles(); the asked path therefore leads to an existing page of another site.
    QTest::newRow("a folder holding the program's") << ".." << "/home/HTML/Other/index.html" << false;
    QTest::newRow("root inside recovery") << "recovery" << "/run/page.journal" << false;
}

void TestPreviewIsolation::servedFiles()
{
    QFETCH(QString, root);
    QFETCH(QString, asked);
    QFETCH(bool, served);
    QTemporaryDir top;
    // The temporary path may itself run through a link. Resolving it first lets the prefix check
    // at the end compare paths of the same form.
    const QString app = QFileInfo(top.path()).canonicalFilePath() + QStringLiteral("/home");
    for (const char *file : {"HTML/Shop/a.css", "HTML/Shop/Private/dot.png", "HTML/Shop/.secret",
                             "HTML/Shop/.git/config", "HTML/Other/index.html", "Private/pick.gif",
                             "recovery/run/page.journal", "WebSites/Shop.site"})
        writeBytes(app + QLatin1Char('/') + QLatin1String(file), "x");
    // QFile::link() takes the existing file first and the new link's name second. The three links
    // lead to another site, to a file of the same site and to a hidden file of the same site.
    QVERIFY(QFile::link(app + QStringLiteral("/HTML/Other/index.html"), app + QStringLiteral("/HTML/Shop/out.css")));
    QVERIFY(QFile::link(app + QStringLiteral("/HTML/Shop/a.css"), app + QStringLiteral("/HTML/Shop/same.css")));
    QVERIFY(QFile::link(app + QStringLiteral("/HTML/Shop/.secret"), app + QStringLiteral("/HTML/Shop/shown.txt")));
    PreviewFolders folders;
    // Cleaning turns an empty root into the application directory without a trailing slash, and
    // ".." into its parent.
    folders.root = QDir::cleanPath(app + QLatin1Char('/') + root);
    folders.appDir = app;
    folders.htmlDir = app + QStringLiteral("/HTML/");
    folders.privateDir = app + QStringLiteral("/Private/");
    folders.neverServed = {app + QStringLiteral("/recovery")};
    const QString file = servedFile(folders, asked);
    // An empty result is how servedFile() refuses, so the row's flag is compared with whether a
    // path came back.
    QCOMPARE(!file.isEmpty(), served);
    // The added slash keeps a sibling such as HTML/Shop2 from passing as part of HTML/Shop.
    if (served)
        QVERIFY(file.startsWith(folders.root + QLatin1Char('/')));
}

// The third column is the folder previewFolder() should choose. A site directory that is not
// acceptable gives way to the folder of the site file, which is why the last five rows expect the
// same answer.
void TestPreviewIsolation::previewFolders_data()
{
    QTest::addColumn<QString>("siteDir");
    QTest::addColumn<QString>("siteFile");
    QTest::addColumn<QString>("folder");
    // "~" is a fresh folder holding the application directory "~/app" and
    // a received site "~/Downloads/hsite/h.site".
    QTest::newRow("untitled") << "" << "" << "~/app";
    // The site file lies in WebSites, not above the site's directory, yet the directory is kept,
    // because it is a single site's folder below HTML.
    QTest::newRow("saved site") << "~/app/HTML/Shop" << "~/app/WebSites/Shop.site" << "~/app/HTML/Shop";
    QTest::newRow("site file's folder") << "~/Downloads/hsite" << "~/Downloads/hsite/h.site" << "~/Downloads/hsite";
    QTest::newRow("below the site file") << "~/Downloads/hsite/pages" << "~/Downloads/hsite/h.site"
                                         << "~/Downloads/hsite/pages";
    QTest::newRow("relative up") << "../.." << "~/Downloads/hsite/h.site" << "~/Downloads/hsite";
    QTest::newRow("absolute elsewhere") << "~" << "~/Downloads/hsite/h.site" << "~/Downloads/hsite";
    QTest::newRow("all sites") << "~/app/HTML" << "~/Downloads/hsite/h.site" << "~/Downloads/hsite";
    QTest::newRow("the program's folder") << "~/app" << "~/Downloads/hsite/h.site" << "~/Downloads/hsite";
    // By name the link lies below the site file's folder, but it points at the fresh folder two
    // levels up, so the target decides and the site file's folder is used.
    QTest::newRow("a link out of it") << "~/Downloads/hsite/link" << "~/Downloads/hsite/h.site"
                                      << "~/Downloads/hsite";
}

void TestPreviewIsolation::previewFolders()
{
    QFETCH(QString, siteDir);
    QFETCH(QString, siteFile);
    QFETCH(QString, folder);
    QTemporaryDir top;
    // The result is compared as a string, so the base must be free of links before the expected
    // paths are built from it.
    const QString home = QFileInfo(top.path()).canonicalFilePath();
    for (const char *dir : {"app/HTML/Shop", "app/WebSites", "Downloads/hsite/pages"})
        QVERIFY(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(dir)));
    QVERIFY(QFile::link(home, home + QStringLiteral("/Downloads/hsite/link")));
    // The string is taken by value because replace() changes it in place. An empty field has no
    // "~" and stays empty, which the untitled row relies on.
    const auto at = [&](QString s) { return s.replace(QLatin1Char('~'), home); };
    QCOMPARE(previewFolder(at(siteDir), at(siteFile), home + QStringLiteral("/app"), home + QStringLiteral("/app/HTML/")),
             at(folder));
}

void TestPreviewIsolation::siteFolderFieldReadsNothingOutside_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("up two folders") << "../..";
    // The home folder is made afresh inside the test, so its path is unknown here; the test puts
    // it in place of this marker. Both rows then name the same folder, since "../.." from
    // Downloads/hsite is home.
    QTest::newRow("absolute path") << "%HOME%";
}

// A received site whose folder field points at the user's home folder: the
// program's preview stays in the site's folder, and the page reads nothing
// of the home folder, by any address.
void TestPreviewIsolation::siteFolderFieldReadsNothingOutside()
{
    QFETCH(QString, field);
    TestEnv env(true);
    QTemporaryDir homeDir;
    const QString home = QFileInfo(homeDir.path()).canonicalFilePath();
    writeBytes(home + QStringLiteral("/secret.txt"), "TOP-SECRET-TEXT");
    const QString hsite = home + QStringLiteral("/Downloads/hsite");
    writeOwnFiles(hsite);
    // The secret is asked for by a relative path, two steps up from Downloads/hsite, and by its
    // full file address; the third probe asks for a network address on this machine.
    const QString body = readAttempt(QStringLiteral("rel"), QStringLiteral("../../secret.txt"))
        + readAttempt(QStringLiteral("abs"), QUrl::fromLocalFile(home + QStringLiteral("/secret.txt")).toString())
        + readAttempt(QStringLiteral("net"), QStringLiteral("http://127.0.0.1:9/"));
    writeBytes(hsite + QStringLiteral("/index.html"), page(body).toUtf8());
    const QString siteFile = hsite + QStringLiteral("/h.site");
    // The first line of the site file begins with the folder field under test, followed by the
    // private folder, the site file's own path and a title; the second names the page. The field
    // is copied first because replace() would change it.
    writeBytes(siteFile, QString(QString(field).replace(QStringLiteral("%HOME%"), home) + QStringLiteral(",Private/,")
                                 + siteFile + QStringLiteral(",Holiday photos\r\n") + hsite
                                 + QStringLiteral("/index.html,index\r\n"))
                             .toUtf8());

    // The site is opened as the program starts, so its files and the site file must be written
    // before this.
    frmMDI *mdi = env.start(siteFile);
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    QVERIFY(viewer);
    viewer->createEngine();
    // The chosen folder is checked before the page is shown: the preview file belongs beside the
    // site file, and none may appear in the home folder.
    QCOMPARE(program().previewFile, hsite + QStringLiteral("/PWtmp.html"));
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/PWtmp.html")));
    mdi->updatePreview();
    const QString text = reports(viewer, {"own", "relf", "relx", "absf", "absx", "netf", "netx"});
    // The site's own files must load, or the blocked probes would prove nothing.
    QVERIFY2(text.contains(QStringLiteral("own:shown applied ran own frame")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("TOP-SECRET")), qPrintable(text));
    // None of the probes asks for a file of the site's own, so any "read" report counts as a leak,
    // even one with an empty body.
    QVERIFY2(!text.contains(QStringLiteral(":read")), qPrintable(text));
}

// Loads that cross the site's folder without a script reading the file
// itself: style rules, computed style, canvas pixels, text track cues, and
// a style sheet's load or error as a test of whether a file exists.
void TestPreviewIsolation::outsideLoadsGiveNothing()
{
    TestEnv env(true);
    QTemporaryDir outsideDir;
    const QString outside = QFileInfo(outsideDir.path()).canonicalFilePath();
    writeBytes(outside + QStringLiteral("/out.css"), "#probe { color: rgb(7, 8, 9); }");
    writePicture(outside + QStringLiteral("/out.png"));
    writePicture(outside + QStringLiteral("/picked.png"));
    // picked.png and out.png are the same picture in the same folder; this call is the only
    // difference between them, so it accounts for any difference in how they load.
    rememberPickedFile(outside + QStringLiteral("/picked.png"));
    writeBytes(outside + QStringLiteral("/out.vtt"), "WEBVTT\n\n00:00.000 --> 00:05.000\nSECRET-CUE\n");
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    const QString site = env.path(QStringLiteral("HTML/Shop"));
    // Turns the untitled active site into a saved one. Both fields are set before activate(), and
    // the page is shown only after the site's files are written.
    s->site.siteDir = site;
    s->site.siteFile = env.path(QStringLiteral("WebSites/Shop.site"));
    s->activate();
    writeOwnFiles(site);
    // The same probes on the site's own copies show that each works.
    writeBytes(site + QStringLiteral("/in.css"), "#inprobe { color: rgb(4, 5, 6); }");
    writePicture(site + QStringLiteral("/in.png"));
    writeBytes(site + QStringLiteral("/in.vtt"), "WEBVTT\n\n00:00.000 --> 00:05.000\nOWN-CUE\n");
    const QString out = QUrl::fromLocalFile(outside).toString();
    // The probes run 1.5 seconds after the load event, to give the text tracks time to load.
    // Reading pixels throws when the canvas was drawn from a picture the page may not read, and
    // drawing throws when the picture failed to load; both are reported as "blocked".
    const QString body = QStringLiteral(
        "<P id=\"probe\">p</P><P id=\"inprobe\">p</P>\r\n"
        "<LINK id=\"outcss\" rel=\"stylesheet\" href=\"%1/out.css\"><LINK id=\"incss\" rel=\"stylesheet\" href=\"in.css\">\r\n"
        "<LINK rel=\"stylesheet\" href=\"file:///etc/shadow\" onload=\"put('shadow', 'loaded')\""
        " onerror=\"put('shadow', 'error')\">\r\n"
        "<LINK rel=\"stylesheet\" href=\"../../../../../../../../etc/shadow\" onload=\"put('shadowup', 'loaded')\""
        " onerror=\"put('shadowup', 'error')\">\r\n"
        "<LINK rel=\"stylesheet\" href=\"file:///no/such/file\" onload=\"put('missing', 'loaded')\""
        " onerror=\"put('missing', 'error')\">\r\n"
        "<IMG id=\"outimg\" src=\"%1/out.png\"><IMG id=\"inimg\" src=\"in.png\"><IMG id=\"pickimg\" src=\"%1/picked.png\">\r\n"
        "<VIDEO><TRACK id=\"outvtt\" kind=\"subtitles\" src=\"%1/out.vtt\" default></VIDEO>\r\n"
        "<VIDEO><TRACK id=\"invtt\" kind=\"subtitles\" src=\"in.vtt\" default></VIDEO>\r\n"
        "<SCRIPT>\r\n"
        "function rules(id) { try { var r = document.getElementById(id).sheet.cssRules; return r.length ? r[0].cssText : 'none'; }"
        " catch (e) { return 'blocked'; } }\r\n"
        "function pixels(id) { var c = document.createElement('canvas'); c.width = c.height = 4; var g = c.getContext('2d');\r\n"
        "  try { g.drawImage(document.getElementById(id), 0, 0); return g.getImageData(0, 0, 1, 1).data.join(','); }"
        " catch (e) { return 'blocked'; } }\r\n"
        "function cues(id) { var t = document.getElementById(id).track; t.mode = 'showing';"
        " return t.cues && t.cues.length ? t.cues[0].text : 'none'; }\r\n"
        "window.addEventListener('load', function () { setTimeout(function () {\r\n"
        "  put('outrules', rules('outcss')); put('inrules', rules('incss'));\r\n"
        "  put('outstyle', getComputedStyle(document.getElementById('probe')).color);\r\n"
        "  put('instyle', getComputedStyle(document.getElementById('inprobe')).color);\r\n"
        "  put('outpixels', pixels('outimg')); put('inpixels', pixels('inimg'));\r\n"
        "  put('outcues', cues('outvtt')); put('incues', cues('invtt'));\r\n"
        "  put('picked', (document.getElementById('pickimg').naturalWidth > 0 ? 'shown ' : 'missing ') + pixels('pickimg'));\r\n"
        "}, 1500); });\r\n"
        "</SCRIPT>\r\n")
                             .arg(out);
    frmHTML *viewer = showPage(mdi, page(body));
    QVERIFY(viewer);
    const QString text = reports(viewer, {"own", "outrules", "inrules", "outstyle", "instyle", "outpixels", "inpixels",
                                          "outcues", "incues", "shadow", "shadowup", "missing", "picked"});
    // A file the user picked (copying off) shows, but is not the page's to read.
    QVERIFY2(text.contains(QStringLiteral("picked:shown blocked")), qPrintable(text));
    // These results come from the site's own copies and show that each kind of probe can succeed,
    // which gives the missing results for the outside files their meaning.
    QVERIFY2(text.contains(QStringLiteral("own:shown applied ran own frame")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("inrules:#inprobe")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("instyle:rgb(4, 5, 6)")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("inpixels:255,0,0,255")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("incues:OWN-CUE")), qPrintable(text));
    // The page's own rule is reported as "#inprobe", which does not contain "#probe", so a match
    // here can only be the outside rule.
    QVERIFY2(!text.contains(QStringLiteral("#probe")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("rgb(7, 8, 9)")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("outpixels:255")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("SECRET-CUE")), qPrintable(text));
    // A file that exists and one that does not look the same.
    QVERIFY2(text.contains(QStringLiteral("shadow:error")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("shadowup:error")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("missing:error")), qPrintable(text));
}

// STUN and TURN servers on this machine hear nothing from a page.
void TestPreviewIsolation::webRtcSendsNothing()
{
    TestEnv env(true);
    QUdpSocket udp;
    // Port 0 lets the system pick a free port, and listen() does the same by default; the real
    // numbers go into the page's script further down.
    QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
    int datagrams = 0;
    connect(&udp, &QUdpSocket::readyRead, &udp, [&] {
        // The datagrams must be taken out, because readyRead is not sent again while earlier ones
        // are left unread.
        while (udp.hasPendingDatagrams()) {
            udp.receiveDatagram();
            ++datagrams;
        }
    });
    QTcpServer tcp;
    QVERIFY(tcp.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&tcp, &QTcpServer::newConnection, &tcp, [&] {
        ++connections;
        delete tcp.nextPendingConnection();
    });
    frmMDI *mdi = env.start();
    // The data channel is needed: an offer without a channel or media has nothing to gather
    // addresses for. The event with no candidate marks the end of gathering and is what writes the
    // "rtc" report, so waiting for that id means gathering is over.
    const QString body = QStringLiteral(
        "<SCRIPT>\r\n"
        "var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'},"
        " {urls: 'turn:127.0.0.1:%2?transport=tcp', username: 'u', credential: 'c'}]});\r\n"
        "var found = 0;\r\n"
        "pc.onicecandidate = function (e) { if (e.candidate) ++found; else put('rtc', 'gathered ' + found); };\r\n"
        "pc.createDataChannel('d');\r\n"
        "pc.createOffer().then(function (o) { return pc.setLocalDescription(o); })"
        ".then(function () { put('offer', 'made'); }, function (e) { put('offer', 'failed ' + e); });\r\n"
        "</SCRIPT>\r\n")
                             .arg(udp.localPort())
                             .arg(tcp.serverPort());
    frmHTML *viewer = showPage(mdi, page(body));
    QVERIFY(viewer);
    const QString text = reports(viewer, {"own", "offer", "rtc"});
    // Without an offer the engine would have had no reason to contact the servers, and the zero
    // counts below would say nothing.
    QVERIFY2(text.contains(QStringLiteral("offer:made")), qPrintable(text));
    // Whatever was to be sent went with the gathering; give it time to land.
    QTest::qWait(1000);
    QCOMPARE(datagrams, 0);
    QCOMPARE(connections, 0);
}

// An untitled site previews from the application directory, which holds
// other sites and the recovery journals: the page reads only the shared
// private folder there.
void TestPreviewIsolation::untitledSiteReadsNoProgramFiles()
{
    TestEnv env(true);
    frmMDI *mdi = env.start();
    // With no site folder the preview file lies in the application directory itself, so the
    // relative addresses below start from there.
    QCOMPARE(program().previewFile, env.path(QStringLiteral("PWtmp.html")));
    writeOwnFiles(env.appDir());
    env.writeFile(QStringLiteral("recovery/run-1/page.journal"), "JOURNAL-TEXT");
    env.writeFile(QStringLiteral("HTML/Other/index.html"), "OTHER-SITE-TEXT");
    env.writeFile(QStringLiteral("WebSites/Other.site"), "SITE-FILE-TEXT");
    // This note is the readable counterpart to the three files above: it shows that XHR works from
    // this page, so their absence is due to where they lie.
    env.writeFile(QStringLiteral("Private/note.txt"), "PRIVATE-NOTE");
    const QString body = readAttempt(QStringLiteral("rec"), QStringLiteral("recovery/run-1/page.journal"))
        + readAttempt(QStringLiteral("html"), QStringLiteral("HTML/Other/index.html"))
        + readAttempt(QStringLiteral("sites"), QStringLiteral("WebSites/Other.site"))
        + readAttempt(QStringLiteral("pick"), QStringLiteral("Private/note.txt"))
        + QStringLiteral("<IFRAME id=\"other\" src=\"HTML/Other/index.html\"></IFRAME>\r\n");
    frmHTML *viewer = showPage(mdi, page(body));
    QVERIFY(viewer);
    // The fetch probe of the private note is not waited for, as XHR is the one expected to read
    // it.
    const QString text = reports(viewer, {"own", "recf", "recx", "htmlf", "htmlx", "sitesf", "sitesx", "pickx"});
    QVERIFY2(text.contains(QStringLiteral("pickx:read PRIVATE-NOTE")), qPrintable(text));
    for (const char *secret : {"JOURNAL-TEXT", "OTHER-SITE-TEXT", "SITE-FILE-TEXT", "recf:read", "htmlf:read", "sitesx:read"})
        QVERIFY2(!text.contains(QLatin1String(secret)), qPrintable(text));
    // The page's own style sheet beside it in the application directory is
    // no file of the site's: only its private folder is.
    QVERIFY2(text.contains(QStringLiteral("own:shown missing missing")), qPrintable(text));
}

// A site folder the program cannot write to: the status bar says so, and
// both viewers show the page all the same.
void TestPreviewIsolation::readOnlyFolderStillPreviews()
{
    // The flag picks the viewer: the web engine on the first pass, the plain text one on the
    // second. A new TestEnv for each pass keeps them apart.
    for (const bool engine : {true, false}) {
        TestEnv env(engine);
        frmMDI *mdi = env.start();
        const QString site = env.path(QStringLiteral("HTML/Locked"));
        QVERIFY(QDir().mkpath(site));
        // Permissions do not stop root: a folder in the file's place does.
        if (geteuid() == 0)
            QVERIFY(QDir().mkpath(site + QStringLiteral("/PWtmp.html/x")));
        // Without write permission on the folder no new file can be made in it, though it can
        // still be entered and read.
        QVERIFY(QFile::setPermissions(site, QFile::ReadOwner | QFile::ExeOwner));
        frmSite *s = program().activeSite;
        s->site.siteDir = site;
        s->site.siteFile = env.path(QStringLiteral("WebSites/Locked.site"));
        s->activate();
        // showPage() would not do here, since it gives up when the viewer is not the engine's; the
        // text is set and clicked by hand so that both passes take the same path.
        s->Text1->setText(QStringLiteral("<HTML><BODY><P>Locked words</P></BODY></HTML>"));
        QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
        // The message must name the very file that could not be written, not merely report a
        // failure.
        QVERIFY2(mdi->StatusBar1->currentMessage().contains(site + QStringLiteral("/PWtmp.html")),
                 qPrintable(mdi->StatusBar1->currentMessage()));
        if (engine) {
            auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
            viewer->createEngine();
            // The engine shows the page some time later, so the text is polled; the other viewer
            // is read at once.
            QVERIFY2(textOnce(viewer, QStringLiteral("Locked words")).contains(QStringLiteral("Locked words")),
                     qPrintable(renderedText(viewer->WebBrowser1)));
        } else {
            auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
            QVERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("Locked words")));
        }
        // Entries cannot be removed from a folder without write permission, so it is given back
        // before this pass's environment goes away.
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Supplies main(). Since the class is declared in a source file, its generated meta-object code
// has to be included after it, or the slots would not link.
QTEST_MAIN(TestPreviewIsolation)
#include "tst_preview_isolation.moc"
