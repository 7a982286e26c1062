/*
 * Times steps, prints figures on stdout and failures on stderr, and drives widgets with synthetic
 * events. Failures gather in one process-wide flag. Nothing here clears it, so one failed check
 * marks the whole run.
 */
#include "BenchSupport.h"

#include "app/Program.h"
#include "editor/Colouring.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {
bool g_checksFailed = false;
}

// Sorts its own copy, so the caller's order is kept; v must not be empty. An even count averages
// the middle pair: {1, 2, 4, 9} gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.3f %s\n", name, value, unit);
    // Flushed at once, so that figures already printed survive a later crash.
    std::fflush(stdout);
}

void report(const QString &name, double value, const char *unit)
{
    report(qPrintable(name), value, unit);
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        g_checksFailed = true;
    }
}

void markChecksFailed()
{
    g_checksFailed = true;
}

bool checksFailed()
{
    return g_checksFailed;
}

void settle()
{
    QCoreApplication::processEvents();
    // The second pass picks up events that became ready while the first one ran.
    QCoreApplication::processEvents();
}

void sendKey(QWidget *w, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

void showBenchSite(frmSite &site)
{
    Program &p = program();
    initHTMLArray();
    p.pageTemplate = buildPageTemplate(p.welcomeUrl);
    site.resize(1000, 700);
    site.load();
    site.show();
    settle();
}
