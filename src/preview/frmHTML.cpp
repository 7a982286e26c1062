#include "preview/frmHTML.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewGuard.h"
#include "site/frmSite.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

frmHTML::frmHTML(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    // A profile of its own, in memory and without an HTTP cache, so every
    // load reads the preview file afresh.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Page preview"));
    auto *page = new QWebEnginePage(m_profile, WebBrowser1);
    // NOTE: the engine's own switch for reading local files stops a page's
    // relative pictures and style sheets too, so it stays on and the guard
    // decides what a page may read.
    m_guard = new PreviewGuard(this);
    m_profile->setUrlRequestInterceptor(m_guard);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    WebBrowser1->setPage(page);
    connect(WebBrowser1, &QWebEngineView::titleChanged, this,
            [this](const QString &title) { setWindowTitle(captionForTitle(title, m_loadedFile)); });
    viewerUp = true;
}

frmHTML::~frmHTML()
{
    viewerUp = false;
    // The page must go before its profile.
    delete WebBrowser1;
    WebBrowser1 = nullptr;
}

QString frmHTML::captionForTitle(const QString &title, const QString &loadedFile)
{
    // A path, a URL, or the bare file name (what the engine reports for a
    // page without a title) is no title.
    if ((title.size() > 1 && title.at(1) == QLatin1Char(':')) || title.startsWith(QLatin1Char('/'))
        || title.isEmpty() || title == QFileInfo(loadedFile).fileName()
        || title.startsWith(QLatin1String("file:"))) {
        return QStringLiteral("HTML Viewer");
    }
    return title;
}

void frmHTML::updateHTMLControl(const QString &tmpFile)
{
    m_loadedFile = tmpFile;
    // The page may read from its own folder (the site's, with its private
    // folder) and from the private folder of sites not yet saved.
    m_guard->setFolders({QFileInfo(tmpFile).absolutePath(), program().privateDir});
    const QUrl url = QUrl::fromLocalFile(tmpFile);
    if (WebBrowser1->url() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setUrl(url);
    if (Program &p = program(); p.activeSite && p.activeSite->Text1)
        p.activeSite->Text1->setFocus();
}

void frmHTML::closeEvent(QCloseEvent *e)
{
    viewerUp = false;
    QWidget::closeEvent(e);
}

void frmHTML::showEvent(QShowEvent *e)
{
    viewerUp = true;
    QWidget::showEvent(e);
}

void frmHTML::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!isMinimized() && height() > 0)
        WebBrowser1->setGeometry(rect());
}
