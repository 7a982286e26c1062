#include "preview/PreviewScheme.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// The engine's switches, added to any the user set. WebRTC may then use UDP
// only through a proxy, and the one proxy (for TCP to TURN servers too, on
// this machine as well) is a port where nothing answers: no candidate
// gathering reaches any server. Every other request of the preview is
// refused before it reaches the network.
const char kEngineSwitches[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp"
                               " --proxy-server=socks5://127.0.0.1:9 --proxy-bypass-list=<-loopback>";

const char kNoGpuSwitch[] = "--disable-gpu";

// An engine told to draw without the GPU hands over finished pictures: its
// view then paints them like any widget. Through OpenGL it would make the
// whole main window compose through OpenGL at every update, a key or a
// caret's blink in the code view too, which costs a core where the
// processor draws the OpenGL.
void drawEngineInSoftware()
{
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
}

// True when the program's OpenGL is a software rasteriser, or there is none.
bool openGLDrawnByProcessor()
{
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    QOpenGLContext own;
    if (!context) {
        if (!own.create())
            return true;
        context = &own;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface))
        return true;
    const auto *name = reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = name ? QByteArray(name).toLower() : QByteArray();
    context->doneCurrent();
    return renderer.isEmpty() || renderer.contains("llvmpipe") || renderer.contains("softpipe")
        || renderer.contains("software") || renderer.contains("swrast");
}

QString canonical(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Whether path is dir or lies below it; both canonical or both clean.
bool within(const QString &path, const QString &dir)
{
    if (path.isEmpty() || dir.isEmpty())
        return false;
    if (path == dir)
        return true;
    return path.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

bool hasHiddenPart(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
}

} // namespace

void preparePreviewEngine()
{
    QWebEngineUrlScheme scheme(kPreviewScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure: a secure context that loads nothing insecure. CORS: the page's
    // own scripts may read their own origin (XMLHttpRequest; this engine's
    // fetch() takes no scheme of an application's), and no other origin may
    // read it. Local access: the page may show files the user picked by
    // their file: address; the request guard lets only those through.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled
                    | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains(kEngineSwitches)) {
        if (!flags.isEmpty())
            flags += ' ';
        flags += kEngineSwitches;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    if (flags.contains(kNoGpuSwitch))
        drawEngineInSoftware();
}

void chooseEngineDrawing()
{
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    if (!openGLDrawnByProcessor())
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + ' ' + kNoGpuSwitch);
    drawEngineInSoftware();
}

QString servedFile(const PreviewFolders &folders, const QString &urlPath)
{
    const QString root = canonical(folders.root);
    if (root.isEmpty() || !urlPath.startsWith(QLatin1Char('/')))
        return QString();
    const QString asked = QDir::cleanPath(root + urlPath);
    if (!within(asked, root) || hasHiddenPart(asked.mid(root.size())))
        return QString();
    // Links and ".." are resolved first, so neither leads out of the root.
    const QString path = canonical(asked);
    if (!within(path, root) || hasHiddenPart(path.mid(root.size())) || !QFileInfo(path).isFile())
        return QString();
    for (const QString &closed : folders.neverServed)
        if (within(path, canonical(closed)))
            return QString();
    const QString appDir = canonical(folders.appDir);
    if (within(path, appDir)) {
        // The application directory holds other sites and the program's
        // own files: only a site's own folder, or the shared private folder
        // of sites never saved, is read from there.
        if (!within(root, appDir))
            return QString();
        const QString htmlDir = canonical(folders.htmlDir);
        if (within(path, htmlDir) && (root == htmlDir || !within(root, htmlDir)))
            return QString();
        if (root == appDir && !within(path, canonical(folders.privateDir)))
            return QString();
    }
    return path;
}

QString previewHost(const QString &root)
{
    const QByteArray digest = QCryptographicHash::hash(canonical(root).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("site-") + QString::fromLatin1(digest.left(10).toHex());
}

QUrl PreviewSchemeHandler::show(const QString &pageFile, const QByteArray &page, const PreviewFolders &folders)
{
    m_folders = folders;
    m_host = previewHost(folders.root);
    m_pagePath = QLatin1Char('/') + QFileInfo(pageFile).fileName();
    m_page = page;
    QUrl url;
    url.setScheme(QString::fromLatin1(kPreviewScheme));
    url.setHost(m_host);
    url.setPath(m_pagePath);
    return url;
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != m_host) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    if (path == m_pagePath) {
        auto *buffer = new QBuffer(job);
        buffer->setData(m_page);
        job->reply("text/html", buffer);
        return;
    }
    const QString file = servedFile(m_folders, path);
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly)) {
        delete device;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    static const QMimeDatabase mimes;
    job->reply(mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toLatin1(), device);
}
