#include "preview/frmHTML.h"

#include "app/Program.h"
#include "dialogs/ObjectReference.h"
#include "editor/InsertMarkup.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "preview/PreviewExtent.h"
#include "preview/PreviewFile.h"
#include "preview/PreviewGuard.h"
#include "preview/PreviewPage.h"
#include "preview/PreviewScheme.h"
#include "preview/PreviewSourceLink.h"
#include "check/CheckedSite.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

frmHTML::frmHTML(QWidget *parent, bool deferEngine)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    viewerUp = true;
    m_cutNote = new QLabel(this);
    m_cutNote->setObjectName(QStringLiteral("cutNote"));
    m_cutNote->setTextFormat(Qt::PlainText);
    m_cutNote->setWordWrap(true);
    m_cutNote->setAutoFillBackground(true);
    m_cutNote->setFrameShape(QFrame::StyledPanel);
    m_cutNote->setMargin(3);
    m_cutNote->setFocusPolicy(Qt::NoFocus);
    m_cutNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cutNote->hide();
    if (!deferEngine)
        createEngine();
}

void frmHTML::createEngine()
{
    if (WebBrowser1)
        return;
    // A profile of its own, in memory and without an HTTP cache, so every
    // load reads the preview file afresh.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // NOTE: the page is never a file: address. It comes from the preview's
    // own scheme, whose handler serves only the site's own files; the guard
    // refuses every other scheme, so nothing else on the disk or the network
    // is reached, whatever kind of request a page makes.
    m_scheme = new PreviewSchemeHandler(this);
    m_profile->installUrlSchemeHandler(kPreviewScheme, m_scheme);
    m_guard = new PreviewGuard(this);
    m_profile->setUrlRequestInterceptor(m_guard);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Page preview"));
    auto *page = new PreviewPage(m_profile, WebBrowser1);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setDefaultTextEncoding(QStringLiteral("utf-8"));
    WebBrowser1->setPage(page);
    m_sourceLink = new PreviewSourceLink(WebBrowser1);
    m_sourceLink->setFollowCaret(program().followCaret);
    connect(m_sourceLink, &PreviewSourceLink::note, this, &frmHTML::note);
    connect(WebBrowser1, &QWebEngineView::titleChanged, this,
            [this](const QString &title) { setWindowTitle(captionForTitle(title, m_loadedFile)); });
    WebBrowser1->setGeometry(rect());
    WebBrowser1->show();
    if (!m_pendingFile.isEmpty())
        updateHTMLControl(std::exchange(m_pendingFile, QString()), m_pendingRefresh);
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
        || title.startsWith(QLatin1String("file:")) || title.startsWith(QLatin1String(kPreviewScheme))) {
        return QStringLiteral("HTML Viewer");
    }
    return title;
}

QString frmHTML::cutNote() const
{
    return m_cutNote->isHidden() ? QString() : m_cutNote->text();
}

void frmHTML::updateHTMLControl(const QString &tmpFile, Refresh refresh)
{
    if (!WebBrowser1) {
        // An asked refresh waiting for the engine stays asked.
        if (m_pendingFile.isEmpty() || refresh == Refresh::Asked)
            m_pendingRefresh = refresh;
        m_pendingFile = tmpFile;
        return;
    }
    m_loadedFile = tmpFile;
    const Program &p = program();
    PreviewFolders folders;
    folders.root = QFileInfo(tmpFile).absolutePath();
    folders.appDir = p.appDir;
    folders.htmlDir = p.htmlDir;
    folders.privateDir = p.privateDir;
    folders.neverServed = {recoveryDirectory(), QFileInfo(SettingsStore::fileName()).absolutePath()};
    const QStringList picked = pickedFiles();
    m_guard->setPickedFiles(QSet<QString>(picked.begin(), picked.end()));
    // The page as written, or as it would have been where it could not be.
    PreviewExtent extent;
    extent.text = readPreview(tmpFile);
    if (refresh == Refresh::Followed)
        extent = followedPreview(extent.text);
    const QString &text = extent.text;
    const QByteArray page = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    m_cutNote->setText(extent.cut ? cutPreviewNote(extent) : QString());
    m_cutNote->setHidden(!extent.cut);
    placeCutNote();
    CheckedSite *site = p.checkedSite();
    m_sourceLink->pageShown(text, site, site ? site->shownPage() : 0);
    const QUrl url = m_scheme->show(tmpFile, page, folders);
    if (WebBrowser1->url() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setUrl(url);
    if (RichTextBox *view = activeCodeView())
        view->setFocus();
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
    placeCutNote();
}

void frmHTML::placeCutNote()
{
    if (isMinimized() || height() <= 0)
        return;
    // The note is a bar above the page, which fills the rest.
    const int noteHeight = m_cutNote->isHidden() ? 0 : m_cutNote->heightForWidth(width());
    m_cutNote->setGeometry(0, 0, width(), noteHeight);
    if (WebBrowser1)
        WebBrowser1->setGeometry(rect().adjusted(0, noteHeight, 0, 0));
}
