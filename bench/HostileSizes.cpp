/*
 * Opens oversized site and registry files in the real main window and dialog, and reports the
 * times and the memory growth. The parent starts its own executable with a switch, so the child
 * can change its environment and create its own application without affecting the parent. Figures
 * come back over stdout and failures through the exit code. In the child, the environment, the
 * application, the dialog backend and the main window are set up in that order before a file is
 * opened.
 */
#include "HostileSizes.h"

#include "HostileFixtures.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/frmActiveX.h"
#include "BenchSupport.h"
#include "CancellingDialogs.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "site/frmSite.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Answers the open dialog with the next queued path, everything else with
// Cancel, and names every message (a healthy run shows none).
class ScriptedOpen : public CancellingDialogs
{
public:
    QString next;
    int messages = 0;

    bool showOpen(CommonDialog &d) override
    {
        if (next.isEmpty())
            return false;
        d.setChosenFile(next);
        // A queued path serves one request only; a second open dialog is cancelled unless a new
        // path has been set.
        next.clear();
        return true;
    }
    MsgResult messageBox(const QString &text, MsgButtons, MsgIcon, const QString &) override
    {
        // Cut to 200 characters, since a message that quotes one of the long names could otherwise
        // run to megabytes.
        std::fprintf(stderr, "message: %s\n", qPrintable(text.left(200)));
        ++messages;
        return MsgResult::Cancel;
    }
};

// Takes the number from the VmRSS line, which Linux gives in kB: 204800 kB becomes 200. The result
// is -1 where the file or the line does not exist.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    return -1;
}

// Opens the ActiveX dialog over the registry bytes and shows it painted;
// the time in ms, or -1 when the list does not hold count entries.
double activeXOpenMs(const QString &wineDir, const QByteArray &registry, int count)
{
    QFile file(wineDir + QStringLiteral("/system.reg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(registry) != registry.size())
        return -1;
    // Closed before the dialog is built, so that buffered bytes are in the file by the time it is
    // read.
    file.close();
    QElapsedTimer t;
    t.start();
    frmActiveX dlg;
    dlg.show();
    settle();
    dlg.repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return dlg.lstActiveX->count() == count ? ms : -1;
}

} // namespace

int runHostileSizesProcess(int argc, char **argv)
{
    if (argc < 2 || qstrcmp(argv[1], kHostileSizesSwitch) != 0)
        return -1;
    // Declared first and so destroyed last: the directory is still there while the main window and
    // the application shut down.
    QTemporaryDir home;
    qputenv("PAGEWHIRL_HOME", home.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("PAGEWHIRL_SYSTEM_DIR", home.filePath(QStringLiteral("system")).toLocal8Bit());
    qputenv("WINEPREFIX", home.filePath(QStringLiteral("wine")).toLocal8Bit());
    QApplication app(argc, argv);
    makeDirectory(home.filePath(QStringLiteral("system")));
    makeDirectory(home.filePath(QStringLiteral("wine")));

    auto dialogs = std::make_unique<ScriptedOpen>();
    // The backend takes over ownership, so this plain pointer is good only while that backend
    // stays installed. It is needed to queue a path and to read the message count at the end.
    ScriptedOpen *scripted = dialogs.get();
    setDialogBackend(std::move(dialogs));

    frmMDI mdi;
    mdi.resize(1200, 900);
    mdi.initApplication();
    mdi.show();
    settle();

    {
        const int length = 10 * 1024 * 1024;
        const QString dir = home.filePath(QStringLiteral("home/HTML/Long"));
        const QString siteFile = home.filePath(QStringLiteral("home/WebSites/Long.site"));
        const QString page = dir + QStringLiteral("/index.html");
        makeDirectory(dir);
        makeDirectory(home.filePath(QStringLiteral("home/WebSites")));
        check(writeTextFile(page, QStringLiteral("<HTML></HTML>"), TextEncoding::Utf8), "page written");
        check(writeTextFile(siteFile, siteFileWithLongNames(dir, siteFile, page, length), TextEncoding::Utf8),
                    "site file written");
        scripted->next = siteFile;
        QElapsedTimer t;
        t.start();
        mdi.mnuFileOpenSite->trigger();
        settle();
        // Emitted by hand, so that the work connected to the menu's opening falls into the figure
        // without a menu popping up.
        emit mdi.mnuWindow->aboutToShow();
        mdi.repaint();
        report("hostile_open_10mb_caption_ms", double(t.nsecsElapsed()) / 1e6, "ms");
        const frmSite *s = program().activeSite;
        // The full length is compared, because a shortened caption would make the time say nothing
        // about a 10 MB one.
        check(s && s->site.page(1).pageCaption.size() == length, "site opened with its caption whole");
    }

    {
        const QString wine = home.filePath(QStringLiteral("wine"));
        const QByteArray big(60 * 1024 * 1024, 'x');
        const double bigMs = activeXOpenMs(wine, registryWithControls(3, big), 3);
        check(bigMs >= 0, "60 MB name listed");
        report("hostile_activex_60mb_name_ms", bigMs, "ms");

        const int controls = 262607;
        const QByteArray many = registryWithControls(controls);
        // Read once the registry bytes exist, so they do not count as growth. The second reading
        // comes after the dialog is destroyed, so the difference is what stays resident, not the
        // peak.
        const double before = residentMb();
        const double manyMs = activeXOpenMs(wine, many, controls);
        check(manyMs >= 0, "every control listed");
        report("hostile_activex_262607_controls_ms", manyMs, "ms");
        report("hostile_activex_262607_controls_rss_growth_mb", residentMb() - before, "MB");
    }
    check(scripted->messages == 0, "no message shown");
    return checksFailed() ? 1 : 0;
}

bool measureHostileSizes()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHostileSizesSwitch)});
    const bool finished = child.waitForFinished(600000);
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    // The result goes to the caller alone; the shared failure flag of this process is not touched.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}
