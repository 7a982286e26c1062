#include "app/Startup.h"

#include "app/Program.h"
#include "app/WindowLayout.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "preview/frmHTML.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QOpenGLWidget>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <utility>

Startup::Startup()
{
    m_reporting = qEnvironmentVariableIsSet("PAGEWHIRL_STARTUP_REPORT");
    m_clock.start();
}

Startup::~Startup()
{
    delete m_splash.data();
}

frmMDI *Startup::mainWindow() const
{
    return m_mdi.get();
}

frmMDI *Startup::run(const QStringList &files)
{
    m_splash = new frmAbout;
    setSplashWindow(m_splash);
    showDialog(m_splash, false);
    m_splash->repaint();
    QApplication::processEvents();

    program().deferViewerEngine = true;
    m_mdi = std::make_unique<frmMDI>();
    m_mdi->initApplication(files);
    m_mdi->loadRecentSites();
    closeSplashWindow();
    delete m_splash.data();

    if (frmSite *s = program().activeSite.data()) {
        m_watchedView = s->Text1->viewport();
        m_watchedView->installEventFilter(this);
    }
    // Without a window manager a maximise request does nothing, so the
    // window is also given the whole screen itself.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_mdi->setGeometry(screen->availableGeometry());
    // NOTE: the viewer's engine draws through OpenGL. On a desktop, a window
    // created without an OpenGL surface is destroyed and made anew when the
    // engine joins it (it flickers and gets another window id); a hidden
    // OpenGL widget makes the main window ready for the engine from the
    // start. Platforms without OpenGL windows (offscreen) are left alone.
    const QString platform = QGuiApplication::platformName();
    const bool engineUsesOpenGL = QQuickWindow::sceneGraphBackend() != QLatin1String("software");
    if (engineUsesOpenGL && (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))) {
        auto *glReady = new QOpenGLWidget(m_mdi.get());
        glReady->setObjectName(QStringLiteral("openGLReady"));
        glReady->hide();
    }
    m_mdi->showMaximized();
    QApplication::processEvents();
    frmMDI *mdi = m_mdi.get();
    m_tiling = new TilingKeeper(mdi->mdiArea(), [mdi] { mdi->tileVertically(); }, this);
    m_tiling->tileNow();
    m_started = true;
    // Once the splash has gone and the window is up.
    QTimer::singleShot(0, mdi, &frmMDI::offerRecovery);
    // No site window to watch: nothing waits for its paint.
    if (!m_watchedView)
        QTimer::singleShot(0, this, &Startup::codeViewPainted);
    openPending();
    return mdi;
}

bool Startup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedView && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_watchedView->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &Startup::codeViewPainted);
    }
    return QObject::eventFilter(watched, event);
}

void Startup::codeViewPainted()
{
    report("code_view_painted");
    startViewerEngine();
}

void Startup::startViewerEngine()
{
    // The preview file held back until now (the engine reads it).
    program().deferViewerEngine = false;
    if (frmSite *s = program().activeSite.data())
        s->writePreviewFile();
    auto *viewer = m_mdi ? qobject_cast<frmHTML *>(m_mdi->viewerWindow()) : nullptr;
    if (!viewer) {
        previewLoaded();
        return;
    }
    viewer->createEngine();
    if (viewer->WebBrowser1->url().isEmpty()) {
        previewLoaded();
        return;
    }
    connect(viewer->WebBrowser1, &QWebEngineView::loadFinished, this, &Startup::previewLoaded,
            Qt::SingleShotConnection);
}

void Startup::previewLoaded()
{
    report("preview_loaded");
    if (m_reporting)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Startup::report(const char *what)
{
    if (!m_reporting)
        return;
    std::fprintf(stderr, "PAGEWHIRL_STARTUP %s %lld\n", what, static_cast<long long>(m_clock.elapsed()));
    std::fflush(stderr);
}

void Startup::openHandedOver(const QString &siteFile)
{
    m_handedOver << siteFile;
    openPending();
}

void Startup::openPending()
{
    if (m_handedOver.isEmpty() || !m_started || !m_mdi)
        return;
    // Not while a dialog waits for an answer: its command is still running.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(200, this, &Startup::openPending);
        return;
    }
    const QStringList files = std::exchange(m_handedOver, {});
    if (m_mdi->isMinimized())
        m_mdi->showMaximized();
    m_mdi->raise();
    m_mdi->activateWindow();
    for (const QString &file : files)
        if (!file.isEmpty())
            m_mdi->openFileFromOutside(file);
}
