#include "CheckBench.h"

#include "PageGenerator.h"

#include "check/MarkupCheck.h"
#include "check/frmProblems.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

bool runCheckBench()
{
    const QString page = generatePage(1024 * 1024, 1000);
    const CheckOptions options;
    bool ok = true;
    std::vector<double> times;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        const CheckResult result = checkMarkup(page, options);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        // The generated page has problems; a check that found none did not run.
        ok = ok && !result.problems.empty()
             && std::none_of(result.problems.begin(), result.problems.end(),
                             [](const MarkupProblem &p) { return p.key == QLatin1String("CHECK_NOT_STARTED"); });
    }
    std::sort(times.begin(), times.end());
    std::printf("BENCH check_1mb_ms %.3f ms\n", times[times.size() / 2]);

    // One line of 1 MB with a problem every few characters: finding a
    // problem's column must not walk the line.
    const QString oneLine = QStringLiteral("<P><ZAP>x</P>").repeated(1024 * 1024 / 13);
    QElapsedTimer t;
    t.start();
    const CheckResult oneLineResult = checkMarkup(oneLine, options);
    std::printf("BENCH check_1mb_one_line_ms %.3f ms\n", double(t.nsecsElapsed()) / 1e6);
    ok = ok && oneLineResult.errors > 10000;

    // The panel checking in the background: the longest gap between 1 ms
    // timer ticks on the GUI thread, on the generated page and on one with a
    // problem on every line (some 120,000 rows).
    frmSite site;
    site.load();
    frmProblems panel;
    const QString dense = QStringLiteral("<P><ZAP>x</P>\r\n").repeated(1024 * 1024 / 15);
    for (const auto &[name, text] : {std::pair {"check_gui_stall_1mb_ms", page},
                                     std::pair {"check_gui_stall_1mb_dense_ms", dense}}) {
        site.Text1->setText(text);
        // The page is shown, with all that follows putting it in, before the check starts.
        QCoreApplication::processEvents();
        double longest = 0;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        tick.start();
        sinceTick.start();
        panel.checkPage(&site);
        while (panel.checking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        tick.stop();
        ok = ok && panel.rowCount() > 0;
        std::printf("BENCH %s %.3f ms\n", name, longest);
    }
    std::fflush(stdout);
    if (!ok)
        std::fprintf(stderr, "check failed: markup check did its work\n");
    return ok;
}
