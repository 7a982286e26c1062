#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "preview/PreviewSourceLink.h"
#include "preview/frmHTML.h"
#include "site/frmSite.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

class TestPreviewMap : public QObject
{
    Q_OBJECT

private slots:
    void pagesMapBothWays_data();
    void pagesMapBothWays();
    void ctrlClickPutsCaretOnTag();
    void followCaretOutlinesElement();
};

namespace {

// A main-world answer from the page, for checking what it shows.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant out;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        out = v;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 20000);
    return out;
}

// Loads text as the active page of a started program and waits for its map.
frmHTML *showPage(frmMDI *mdi, const QString &text)
{
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    if (!viewer || !viewer->sourceLink())
        return nullptr;
    QSignalSpy built(viewer->sourceLink(), &PreviewSourceLink::mapBuilt);
    frmSite *s = program().activeSite;
    s->Text1->setText(text);
    s->writePreviewFile();
    mdi->refreshPreview();
    if (!QTest::qWaitFor([&] { return built.count() >= 1; }, 30000))
        return nullptr;
    return viewer;
}

} // namespace

void TestPreviewMap::pagesMapBothWays_data()
{
    QTest::addColumn<QString>("page");
    // Every element in document order, split by " | ": "name@marker" is mapped to the start
    // tag at the first place marker occurs in the page, "name-" is not
    // mapped.
    QTest::addColumn<QString>("elements");
    // Places in the page (the first occurrence of each marker) where the
    // caret finds no element.
    QTest::addColumn<QStringList>("noElement");

    QTest::newRow("implied html, head, body; unclosed P")
        << "<P>one<P>two" << "html- | head- | body- | p@<P>one | p@<P>two" << QStringList {"one"};
    QTest::newRow("stray </p> makes an empty P")
        << "<div></p><p class=x>a</div>" << "html- | head- | body- | div@<div> | p- | p@<p class" << QStringList {"</p>"};
    QTest::newRow("table without TBODY, upper case")
        << "<TABLE border=1><TR><TD>a<TD>b</TABLE>"
        << "html- | head- | body- | table@<TABLE | tbody- | tr@<TR> | td@<TD>a | td@<TD>b" << QStringList {};
    QTest::newRow("cells without rows")
        << "<table><td>x</table>" << "html- | head- | body- | table@<table> | tbody- | tr- | td@<td>" << QStringList {};
    QTest::newRow("unclosed LI")
        << "<ul><li>a<li>b</ul><ol><LI>c</ol>"
        << "html- | head- | body- | ul@<ul> | li@<li>a | li@<li>b | ol@<ol> | li@<LI>" << QStringList {};
    QTest::newRow("comments")
        << "<!-- <b>no</b> --><i>yes</i><!--<em>-->"
        << "html- | head- | body- | i@<i>" << QStringList {"<b>no", "<em>"};
    QTest::newRow("script and style")
        << "<style>p<b>{}</style><script>var s = \"<div>\";</script><em>x</em>"
        << "html- | head- | style@<style> | script@<script> | body- | em@<em>" << QStringList {"<b>{}", "<div>"};
    QTest::newRow("iframes")
        << "<p>a</p><iframe srcdoc=\"<b>in</b>\"></iframe><iframe><u>fallback</u></iframe>"
        << "html- | head- | body- | p@<p> | iframe@<iframe srcdoc | iframe@<iframe><u>" << QStringList {"<u>"};
    QTest::newRow("mixed case and attributes")
        << "<HTML lang=en><HEAD><TITLE>t</TITLE></HEAD><Body BGCOLOR=white><Div Class=a><SPAN id=b>x</span></DIV></BODY></HTML>"
        << "html@<HTML | head@<HEAD> | title@<TITLE> | body@<Body | div@<Div | span@<SPAN" << QStringList {"</span>"};
    QTest::newRow("formatting reopened")
        << "<p><b>x<p>y</b><i>z</i>" << "html- | head- | body- | p@<p><b> | b@<b> | p@<p>y | b- | i@<i>" << QStringList {};
    QTest::newRow("script adds elements")
        << "<div id=a></div><script>document.body.appendChild(document.createElement('section'));"
           "document.addEventListener('DOMContentLoaded', () => document.body.insertBefore("
           "document.createElement('aside'), document.body.firstChild));</script><p>z"
        << "html- | head- | body- | aside- | div@<div | script@<script | section- | p@<p>z" << QStringList {"'section'"};
}

void TestPreviewMap::pagesMapBothWays()
{
    QFETCH(QString, page);
    QFETCH(QString, elements);
    QFETCH(QStringList, noElement);
    TestEnv env(true);
    frmMDI *mdi = env.start();
    frmHTML *viewer = showPage(mdi, page);
    QVERIFY(viewer);
    const PreviewMap &map = viewer->sourceLink()->map();

    QStringList actual;
    QStringList expected;
    for (const QString &token : elements.split(QStringLiteral(" | "))) {
        const qsizetype at = token.indexOf(QLatin1Char('@'));
        expected << (at < 0 ? token : token.left(at) + '@' + QString::number(page.indexOf(token.mid(at + 1))));
    }
    for (int e = 0; e < map.elementCount(); ++e) {
        const int tag = map.tagOfElement(e);
        actual << map.element(e).name + (tag < 0 ? QStringLiteral("-") : '@' + QString::number(map.tags()[size_t(tag)].start));
        // The caret anywhere in a mapped start tag finds the same element.
        if (tag >= 0) {
            const SourceTag &t = map.tags()[size_t(tag)];
            QCOMPARE(map.elementOfTag(map.tagAt(t.start)), e);
            QCOMPARE(map.elementOfTag(map.tagAt(t.end - 1)), e);
        }
    }
    QCOMPARE(actual.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    for (const QString &marker : noElement) {
        const int pos = int(page.indexOf(marker));
        QVERIFY2(pos >= 0, qPrintable(marker));
        QCOMPARE(map.elementOfTag(map.tagAt(pos)), -1);
    }
}

void TestPreviewMap::ctrlClickPutsCaretOnTag()
{
    TestEnv env(true);
    frmMDI *mdi = env.start();
    const QString page = QStringLiteral(
        "<HTML><BODY style=\"margin:0\">\r\n<TABLE border=1>\r\n<TR><TD>one</TD><TD id=two width=200>two</TD></TR>\r\n"
        "</TABLE>\r\n<DIV id=made></DIV><SCRIPT>document.addEventListener('DOMContentLoaded', function () {"
        " var p = document.createElement('p'); p.textContent = 'added'; p.id = 'added';"
        " document.getElementById('made').appendChild(p); });</SCRIPT>\r\n</BODY></HTML>");
    frmHTML *viewer = showPage(mdi, page);
    QVERIFY(viewer);
    frmSite *s = program().activeSite;
    QWebEnginePage *web = viewer->WebBrowser1->page();
    auto centreOf = [&](const QString &id) {
        const QVariantList r = evaluate(web, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                             ".getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                                                  .arg(id))
                                   .toList();
        return r.size() == 2 ? QPoint(int(r[0].toDouble()), int(r[1].toDouble())) : QPoint(-1, -1);
    };
    const QPoint cell = centreOf(QStringLiteral("two"));
    QVERIFY(cell.x() > 0);
    // Clicks reach the engine's own widget; the page sees none of a Ctrl+click.
    const QVariant before = evaluate(web, QStringLiteral("window.clicks = 0; document.addEventListener('click', function(){ ++window.clicks; }); 0"));
    QVERIFY(before.isValid());
    s->Text1->setSelStart(0);
    QWidget *target = viewer->WebBrowser1->focusProxy();
    QVERIFY(target);
    QSignalSpy placed(viewer->sourceLink(), &PreviewSourceLink::caretPlaced);
    QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, cell);
    QTRY_VERIFY_WITH_TIMEOUT(placed.count() == 1, 60000);
    const int td = int(page.indexOf(QStringLiteral("<TD id=two")));
    QCOMPARE(s->Text1->selStart(), td);
    QCOMPARE(s->Text1->selLength(), int(QStringLiteral("<TD id=two width=200>").size()));
    QTRY_VERIFY_WITH_TIMEOUT(s->Text1->hasFocus(), 10000);
    QCOMPARE(evaluate(web, QStringLiteral("window.clicks")).toInt(), 0);

    // Text typed before the table since the refresh: the caret still finds the tag.
    s->Text1->setSelStart(0);
    s->Text1->setSelText(QStringLiteral("<!-- new -->"));
    QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, cell);
    QTRY_VERIFY_WITH_TIMEOUT(placed.count() == 2, 60000);
    QCOMPARE(s->Text1->selStart(), td + 12);

    // The element a script made is not mapped, and the status bar says so.
    s->Text1->setSelStart(3);
    // The element's place is asked until the page has laid it out and its
    // map is built: the jump above brought the site window forward, which
    // may have sent the edited page to the viewer again. Each answer is asked
    // once, so a page reloading between two questions cannot give two.
    QPoint added;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!viewer->sourceLink()->mapReady())
                return false;
            added = centreOf(QStringLiteral("added"));
            return added.x() > 0;
        },
        60000));
    QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, added);
    QTRY_VERIFY_WITH_TIMEOUT(mdi->statusBar()->currentMessage().startsWith(QStringLiteral("Not mapped")), 60000);
    QCOMPARE(placed.count(), 2);
    QCOMPARE(s->Text1->selStart(), 3);
}

void TestPreviewMap::followCaretOutlinesElement()
{
    TestEnv env(true);
    frmMDI *mdi = env.start();
    QVERIFY(!mdi->mnuViewFollowCaret->isChecked());
    const QString page = QStringLiteral("<HTML><BODY style=\"margin:0\">\r\n<P>Words</P>\r\n"
                                        "<IMG id=pic style=\"margin-left:40px;margin-top:30px\" width=60 height=50 alt=\"\">\r\n"
                                        "</BODY></HTML>");
    frmHTML *viewer = showPage(mdi, page);
    QVERIFY(viewer);
    PreviewSourceLink *link = viewer->sourceLink();
    mdi->mnuViewFollowCaret->trigger();
    QVERIFY(program().followCaret);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Follow Caret")), QStringLiteral("True"));

    frmSite *s = program().activeSite;
    s->Text1->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(s->Text1->hasFocus(), 10000);
    QWebEnginePage *web = viewer->WebBrowser1->page();
    const QVariantList r = evaluate(web, QStringLiteral("(function(){var r=document.getElementById('pic').getBoundingClientRect();"
                                                        "return [r.left,r.top,r.width,r.height];})()"))
                               .toList();
    QCOMPARE(r.size(), 4);
    const QRect pic(int(r[0].toDouble()), int(r[1].toDouble()), int(r[2].toDouble()), int(r[3].toDouble()));
    QCOMPARE(pic.size(), QSize(60, 50));
    // The frame comes to lie just around the picture.
    const auto aroundPicture = [&] {
        return link->outlineShown() && link->outlineRect().contains(pic)
            && pic.adjusted(-10, -10, 10, 10).contains(link->outlineRect());
    };
    s->Text1->setSelStart(int(page.indexOf(QStringLiteral("id=pic"))));
    QTRY_VERIFY_WITH_TIMEOUT(aroundPicture(), 60000);
    // The page finds nothing of ours in its DOM.
    QCOMPARE(evaluate(web, QStringLiteral("document.getElementsByTagName('*').length")).toInt(), 5);

    // Out of the markup that makes an element: the outline goes.
    s->Text1->setSelStart(int(page.indexOf(QStringLiteral("Words"))));
    QTRY_VERIFY_WITH_TIMEOUT(!link->outlineShown(), 60000);
    // Back to the P, then Follow Caret off.
    s->Text1->setSelStart(int(page.indexOf(QStringLiteral("<P>"))) + 1);
    QTRY_VERIFY_WITH_TIMEOUT(link->outlineShown() && !aroundPicture(), 60000);
    mdi->mnuViewFollowCaret->trigger();
    QVERIFY(!link->outlineShown());
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Follow Caret")), QStringLiteral("False"));
}

QTEST_MAIN(TestPreviewMap)
#include "tst_preview_map.moc"
