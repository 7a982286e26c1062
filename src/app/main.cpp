#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "platform/CommonDialog.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The browser engine's sandbox cannot start as root; only then is it
    // turned off, and only for this process.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewhirl"));
    QApplication::setOrganizationName(QStringLiteral("Pagewhirl"));
    QApplication::setApplicationVersion(QStringLiteral(PAGEWHIRL_VERSION));

    // The whole argument text is the site file to open.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const QString commandLine = args.join(QLatin1Char(' '));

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
    mdi.showMaximized();
    QApplication::processEvents();
    mdi.tileVertically();
    return app.exec();
}
