#include "app/CommandLine.h"
#include "app/HelpWindow.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "check/CheckCommand.h"
#include "platform/CaretBlink.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "preview/PreviewScheme.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: pagewhirl [--new-instance] [SITE-FILE]\n"
    "       pagewhirl --check [--links-are-errors] FILE...\n"
    "Pagewhirl, an HTML authoring tool for web sites of up to 128 pages.\n"
    "SITE-FILE (.site or .sit) is opened at start; without it an untitled site\n"
    "with one page is shown.\n"
    "  --check FILE... check the markup of each FILE, print its problems as\n"
    "                 FILE:LINE:COLUMN: SEVERITY: MESSAGE and exit 1 on an error;\n"
    "                 a missing link target is a \"link\" line, an error only\n"
    "                 with --links-are-errors\n"
    "  --new-instance start a program of its own even when one runs already\n"
    "                 (otherwise SITE-FILE opens in the running program)\n"
    "  -h, --help     show this text and exit\n"
    "  -v, --version  show the version and exit\n";

} // namespace

int main(int argc, char *argv[])
{
    // The markup check runs without a display and opens no window.
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return runCheckCommand(argc - 2, argv + 2);
    // Only a lone -h, --help, -v or --version, and a leading --new-instance
    // (below), are options; anything else is the site file's path, spaces
    // and all.
    const auto isOption = [&](const char *shortName, const char *longName) {
        return argc == 2 && (std::strcmp(argv[1], shortName) == 0 || std::strcmp(argv[1], longName) == 0);
    };
    if (isOption("-h", "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (isOption("-v", "--version")) {
        std::printf("Pagewhirl %s (Build 1022)\n", PAGEWHIRL_VERSION);
        return 0;
    }
    // The browser engine's sandbox cannot start as root; only then is it
    // turned off, and only for this process.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    preparePreviewEngine();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    chooseEngineDrawing();
    QApplication::setApplicationName(QStringLiteral("Pagewhirl"));
    QApplication::setApplicationVersion(QStringLiteral(PAGEWHIRL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PAGEWHIRL_APP_ID));

    // The whole argument text is the site file to open, after a leading
    // --new-instance.
    // From argv itself: a file name that is not UTF-8 keeps its bytes.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << pathFromNative(QByteArray(argv[i]));
    const bool newInstance = args.size() > 1 && args.at(1) == QLatin1String("--new-instance");
    if (newInstance)
        args.removeAt(1);
    const QStringList files = commandLineFiles(args, QDir::currentPath());

    SingleInstance instance(applicationDirectory());
    if (!newInstance) {
        // Each file is handed over by itself; the first answer tells for all.
        SingleInstance::HandOver handed = instance.handOver(files.value(0));
        for (qsizetype i = 1; i < files.size() && handed == SingleInstance::HandOver::Done; ++i)
            instance.handOver(files.at(i));
        if (handed == SingleInstance::HandOver::Done)
            return 0;
        // A program that runs but is too busy to answer keeps its name.
        if (handed == SingleInstance::HandOver::NoProgram)
            instance.listen();
    }

    setHelpViewer([](const QString &file, int command) { HelpWindow::showHelp(file, command); });

    const CaretBlinkTimeout caretBlink;
    Startup startup;
    QObject::connect(&instance, &SingleInstance::siteFileHandedOver, &startup, &Startup::openHandedOver);
    startup.run(files);
    return app.exec();
}
