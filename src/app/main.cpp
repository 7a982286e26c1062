#include "app/CommandLine.h"
#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "check/CheckCommand.h"
#include "platform/CommonDialog.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: pagewhirl [SITE-FILE]\n"
    "Pagewhirl, an HTML authoring tool for web sites of up to 128 pages.\n"
    "SITE-FILE (.site or .sit) is opened at start; without it an untitled site\n"
    "with one page is shown.\n"
    "  --check FILE...  check the markup of each FILE, print its problems as\n"
    "             FILE:LINE:COLUMN: SEVERITY: MESSAGE and exit 1 on an error\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int main(int argc, char *argv[])
{
    // The markup check runs without a display and opens no window.
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return runCheckCommand(argc - 2, argv + 2);
    // Only a lone --help or --version is an option; anything else is the
    // site file's path, spaces and all.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Pagewhirl %s (Build 1022)\n", PAGEWHIRL_VERSION);
        return 0;
    }
    // The browser engine's sandbox cannot start as root; only then is it
    // turned off, and only for this process.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewhirl"));
    QApplication::setApplicationVersion(QStringLiteral(PAGEWHIRL_VERSION));

    // The whole argument text is the site file to open.
    const QString commandLine = commandLineSiteFile(QApplication::arguments(), QDir::currentPath());

    setHelpViewer([](const QString &file, int command) { HelpWindow::showHelp(file, command); });

    auto *splash = new frmAbout;
    showDialog(splash, false);
    splash->repaint();
    QApplication::processEvents();

    frmMDI mdi;
    mdi.initApplication(commandLine);
    mdi.loadRecentSites();
    splash->close();
    delete splash;
    // Without a window manager a maximise request does nothing, so the
    // window is also given the whole screen itself.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mdi.setGeometry(screen->availableGeometry());
    mdi.showMaximized();
    QApplication::processEvents();
    mdi.tileVertically();
    // Once the splash has gone and the window is up.
    QTimer::singleShot(0, &mdi, &frmMDI::offerRecovery);
    return app.exec();
}
