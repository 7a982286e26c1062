/*
 * Launches the program as a child in a throwaway directory tree and times the report lines it
 * writes to stderr. One uncounted start comes first, then kRuns measured ones, whose two times are
 * gathered in separate lists and printed as medians. A failed start adds no times and turns the
 * result false, but the remaining starts still run.
 */
#include "StartupBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;

double median(std::vector<double> v)
{
    // Sorting works on the by-value copy. With seven values the fourth smallest is returned; with
    // six, after one failed start, index 3 is the upper of the two middle ones.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One start: the times from QProcess::start to each report line, or -1.
bool startOnce(double &codeViewMs, double &previewMs)
{
    QTemporaryDir dir;
    for (const char *sub : {"home", "config", "data", "runtime"})
        if (!QDir(dir.path()).mkpath(QString::fromLatin1(sub)))
            return false;
    // The XDG rules want the runtime directory accessible to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PAGEWHIRL_STARTUP_REPORT"), QStringLiteral("1"));
    env.insert(QStringLiteral("PAGEWHIRL_HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    env.remove(QStringLiteral("PAGEWHIRL_SYSTEM_DIR"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // The caller reuses the same two variables for each start, so a time left from the previous
    // one must not pass the final test.
    codeViewMs = previewMs = -1;
    QElapsedTimer clock;
    QByteArray pending;
    QObject::connect(&child, &QProcess::readyReadStandardError, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        pending += child.readAllStandardError();
        int end;
        // A read can end in the middle of a line; the rest stays in pending until its newline
        // arrives. Lines that arrive together get the same time.
        while ((end = int(pending.indexOf('\n'))) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("PAGEWHIRL_STARTUP code_view_painted"))
                codeViewMs = now;
            else if (line.startsWith("PAGEWHIRL_STARTUP preview_loaded"))
                previewMs = now;
        }
    });
    clock.start();
    child.start(QStringLiteral(PAGEWHIRL_PROGRAM), {});
    // No event loop runs here: the stderr handler is called from within this wait.
    const bool ended = child.waitForFinished(60000);
    if (!ended)
        child.kill();
    return ended && child.exitCode() == 0 && codeViewMs > 0 && previewMs > 0;
}

} // namespace

bool runStartupBench()
{
    std::vector<double> codeView;
    std::vector<double> preview;
    bool ok = true;
    // The first start warms the file cache and is not counted.
    double a = 0;
    double b = 0;
    startOnce(a, b);
    for (int i = 0; i < kRuns; ++i) {
        if (!startOnce(a, b)) {
            ok = false;
            continue;
        }
        codeView.push_back(a);
        preview.push_back(b);
    }
    std::printf("BENCH startup_code_view_ms %.3f ms\n", median(codeView));
    std::printf("BENCH startup_preview_ms %.3f ms\n", median(preview));
    std::fflush(stdout);
    return ok;
}
