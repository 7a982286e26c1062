#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "site/frmSite.h"

#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void captionRules_data();
    void captionRules();
    void engineLoadsPreviewFile();
    void engineShowsWindows1252Text();
    void textBrowserLoadsPreviewFile();
    void mouseUpWritesAndRefreshes();
    void refreshDoesNotWrite();
    void viewerToggle();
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
    QTest::newRow("colon later is a title") << "Shop: home" << "Shop: home";
}

void TestPreview::captionRules()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QCOMPARE(frmHTML::captionForTitle(title, QStringLiteral("/home/ann/PWtmp.html")), caption);
}

namespace {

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
    QSignalSpy loaded(viewer.WebBrowser1, &QWebEngineView::loadFinished);
    viewer.updateHTMLControl(file);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.windowTitle(), QStringLiteral("Shop Front"), 10000);
    QVERIFY(renderedText(viewer.WebBrowser1).contains(QStringLiteral("Hello preview")));

    // The file changes and is loaded again: the new text shows, not a cached copy.
    env.writeFile(QStringLiteral("PWtmp.html"), "<HTML><BODY><P>Second version</P></BODY></HTML>");
    loaded.clear();
    viewer.updateHTMLControl(file);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(renderedText(viewer.WebBrowser1).contains(QStringLiteral("Second version")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.windowTitle(), QStringLiteral("HTML Viewer"), 10000);
}

void TestPreview::engineShowsWindows1252Text()
{
    TestEnv env(true);
    frmHTML viewer;
    viewer.show();
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"), "<HTML><BODY>caf\xe9 \x80</BODY></HTML>");
    QSignalSpy loaded(viewer.WebBrowser1, &QWebEngineView::loadFinished);
    viewer.updateHTMLControl(file, false);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(renderedText(viewer.WebBrowser1).contains(QStringLiteral("caf\u00e9 \u20ac")), 10000);

    const QString utf = env.writeFile(QStringLiteral("PWtmp2.html"), "<HTML><BODY>caf\xc3\xa9</BODY></HTML>");
    loaded.clear();
    viewer.updateHTMLControl(utf, true);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(renderedText(viewer.WebBrowser1).contains(QStringLiteral("caf\u00e9")), 10000);
}

void TestPreview::textBrowserLoadsPreviewFile()
{
    TestEnv env;
    frmHTMLWebster viewer;
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"),
                                       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P>caf\xe9 text</P></BODY></HTML>");
    viewer.updateHTMLControl(file, false);
    QVERIFY(viewer.Webster1->toPlainText().contains(QStringLiteral("caf\u00e9 text")));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("HTML Viewer"));
    env.writeFile(QStringLiteral("PWtmp.html"), "<P>again</P>");
    viewer.updateHTMLControl(file, true);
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
    s->Text1->setSelText(QStringLiteral("<P>Fresh words</P>"));
    QVERIFY(!TestEnv::readFile(program().previewFile).contains("Fresh words"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY(TestEnv::readFile(program().previewFile).contains("Fresh words"));
    QVERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("Fresh words")));
    QCOMPARE(s->site.page(1).modified, qint16(-1));

    // Auto refresh off: the file is still written, the viewer keeps its page.
    mdi->mnuWindowAutoRefresh->trigger();
    QVERIFY(!program().autoRefresh);
    QVERIFY(!mdi->mnuWindowAutoRefresh->isChecked());
    s->Text1->setSelText(QStringLiteral("<P>Later words</P>"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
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
    QVERIFY(!mdi->viewerSubWindow()->isVisible());
    QVERIFY(!mdi->mnuViewHTMLViewer->isChecked());
    mdi->mnuViewHTMLViewer->trigger();
    QVERIFY(mdi->viewerSubWindow()->isVisible());
    QVERIFY(mdi->mnuViewHTMLViewer->isChecked());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
