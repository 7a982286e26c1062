/*
 * Measures typing, caret moves, idle load, colouring, clicks, undo and site opening on very large
 * generated pages, and checks that the steps took effect. runBigPages works in the caller's
 * window, then starts the same executable again for the opening figures, which build a main window
 * of their own. runBigOpenIfAsked picks a part by the switch in argv and creates the QApplication
 * for it. Failed checks gather in the shared flag, which decides the exit code or the returned
 * bool.
 */
#include "BigPages.h"

#include "BenchSupport.h"
#include "PageGenerator.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/Colouring.h"
#include "CancellingDialogs.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/SiteFile.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// between runs after each timed call and is not part of the figure. runs must be at least 1, since
// median needs a value.
double medianMs(int runs, const std::function<void()> &f, const std::function<void()> &between = {})
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        times.push_back(timeMs(f));
        if (between)
            between();
    }
    return median(times);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so the paint that was counted also happens.
        return false;
    }
};

// A key from its event to the view painted again: the event, then the
// paint it asked for, as the event loop delivers it.
double keyToPaintMs(RichTextBox *view, int key, const QString &text)
{
    // Whatever earlier steps left queued runs first; otherwise its paints would be counted and
    // timed with this key.
    settle();
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    const double ms = timeMs([&] {
        sendKey(view, key, text);
        // Both calls belong inside the timed lambda: a paint that the key only scheduled would
        // otherwise be missing from the figure.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    });
    view->viewport()->removeEventFilter(&counter);
    check(counter.paints > 0, "view painted after the key");
    return ms;
}

// Press and release go straight to the viewport, so their handlers have run when this returns and
// the call can be timed as a whole. The release names no button as still held, because the left
// one has just gone up.
void click(RichTextBox *view)
{
    const QPoint at(40, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QCoreApplication::sendEvent(view->viewport(), &release);
}

// Processor time of all threads of the process together, so over a stretch of wall time it can
// come to more than 100 %.
double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}


void focusView(frmSite &site)
{
    site.activateWindow();
    site.Text1->setFocus();
    QElapsedTimer t;
    t.start();
    // Focus may arrive only through events from the window system, so they are processed while
    // waiting. After 5 seconds the loop gives up and the caller goes on without the focus.
    while (QApplication::focusWidget() != site.Text1 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Shows page in the view as a page of its own, caret at `at` (a fraction).
void showPage(frmSite &site, const QString &page, double at)
{
    RichTextBox *view = site.Text1;
    // The site's stored text and the view are given the same page, so that typing is what makes
    // them differ later.
    site.current().pageText = page;
    view->setText(page);
    site.colorCode(0, view->textLength());
    // The cast drops the fraction: 0.5 of 1,000,001 characters puts the caret at 500,000.
    view->setSelStart(int(view->textLength() * at));
    view->ensureCursorVisible();
    focusView(site);
    // Painted here and now, so that the cost of first showing the page does not fall on the first
    // timed key.
    view->viewport()->repaint();
    settle();
}

// Keys per typing figure; --keys N asks for more, for a profile.
int g_typingRuns = 5;

// Every key must add exactly one character, so 5 runs on a text of 1,000 must leave 1,005. A key
// that was lost fails the check instead of passing as a fast one.
double typingMs(frmSite &site, int runs)
{
    RichTextBox *view = site.Text1;
    const int before = view->textLength();
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        times.push_back(keyToPaintMs(view, Qt::Key_X, QStringLiteral("x")));
        settle();
    }
    check(view->textLength() == before + runs, "letters typed");
    return median(times);
}

void runTyping(frmSite &site, const QString &oneLine, const QString &lines50k)
{
    RichTextBox *view = site.Text1;

    showPage(site, oneLine, 0.5);
    report("key_one_line_1mb_ms", typingMs(site, g_typingRuns), "ms");
    {
        const int before = view->selStart();
        std::vector<double> times;
        for (int r = 0; r < 7; ++r) {
            times.push_back(keyToPaintMs(view, Qt::Key_Right, QString()));
            settle();
        }
        report("caret_move_one_line_1mb_ms", median(times), "ms");
        check(view->selStart() == before + 7, "caret moved");
    }
    {
        // The caret blinks in the long line with nothing else going on.
        settle();
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // The loop sleeps until the 3 second timer ends it, so the processor time used comes from
        // the caret and other background work. 0.03 s used over 3 s reports 1 %.
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - cpu0;
        report("idle_cpu_one_line_pct", 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9), "%");
        // Without the focus the view would have no blinking caret, and the idle figure would not
        // show its cost.
        check(QApplication::focusWidget() == view, "caret in the view");
    }
    {
        std::vector<double> times;
        for (int r = 0; r < 3; ++r) {
            // Clearing the colours and painting the bare text happen before the timer starts, so
            // each run colours from the same state and not on top of the last result.
            site.colorCode(0, 0);
            view->setDocColours({});
            view->viewport()->repaint();
            settle();
            times.push_back(timeMs([&] {
                site.colorCode(0, view->textLength());
                view->viewport()->repaint();
            }));
        }
        report("colour_one_line_1mb_ms", median(times), "ms");
    }

    showPage(site, lines50k, 0.5);
    report("key_50kb_lines_ms", typingMs(site, g_typingRuns), "ms");
    {
        std::vector<double> times;
        for (int r = 0; r < 3; ++r) {
            view->setDocColours({});
            view->viewport()->repaint();
            settle();
            times.push_back(timeMs([&] {
                site.colorCode(0, view->textLength());
                view->viewport()->repaint();
            }));
        }
        report("colour_50kb_lines_1mb_ms", median(times), "ms");
    }
}

// The order of the steps matters. Typing leaves the view different from the stored page, the first
// click stores it, and only then can clicks on an unchanged page be timed apart from clicks after
// a change.
void runTwentyMb(frmSite &site)
{
    RichTextBox *view = site.Text1;
    const QString page = generatePage(20 * 1024 * 1024, 20000);
    showPage(site, page, 0.98);
    report("key_20mb_ms", typingMs(site, 5), "ms");

    // The first click stores what was typed; the next ones find it unchanged.
    click(view);
    settle();
    check(site.current().pageText == view->text(), "text stored at the click");
    report("mouseup_20mb_unchanged_ms", medianMs(5, [&] { click(view); }, settle), "ms");

    std::vector<double> changed;
    for (int r = 0; r < 5; ++r) {
        // One letter before each click makes the view differ from the stored page again; typing it
        // stays outside the figure.
        sendKey(view, Qt::Key_Y, QStringLiteral("y"));
        settle();
        changed.push_back(timeMs([&] { click(view); }));
        settle();
    }
    report("mouseup_20mb_changed_ms", median(changed), "ms");
    check(site.current().pageText == view->text(), "typed text stored at the click");

    const int before = view->textLength();
    std::vector<double> undo;
    for (int r = 0; r < 5; ++r) {
        // The product has to fit the type of the length: 20,971,520 * 98 is 2,055,208,960, and a
        // 32-bit int holds it up to 21,913,098 characters. A larger page needs another way to find
        // this position.
        view->setSelStart(view->textLength() * 98 / 100);
        sendKey(view, Qt::Key_Space, QStringLiteral(" "));
        settle();
        undo.push_back(timeMs([&] {
            // Only the undo and its repaint are timed. Over the five passes the undos must take
            // back just what was typed, or the length check after the loop fails.
            site.Undo();
            view->viewport()->repaint();
        }));
        settle();
    }
    report("undo_20mb_ms", median(undo), "ms");
    check(view->textLength() == before, "spaces undone");
    // Drops the big page from both the view and the site record, so that later steps in this
    // window do not carry it along.
    view->setText(QString());
    site.current().pageText.clear();
}

// Answers every dialog with Cancel; a healthy run shows no message.
class QuietDialogs : public CancellingDialogs
{
public:
    // Printing the text shows which message came up, and the flag turns it into exit code 1.
    // Answering at once keeps an unattended run from waiting for a user.
    MsgResult messageBox(const QString &text, MsgButtons, MsgIcon, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        markChecksFailed();
        return MsgResult::Cancel;
    }
};


// argv may name one part after the switch ("20mb" or "site") and a number
// of runs, so that one opening can be profiled alone.
int runBigOpen(int argc, char **argv)
{
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // atoi gives 0 for text that is not a number, and max lifts that to 1, so "0" and "abc" both
    // mean one run and median always gets a value.
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    const bool bigPage = only.isEmpty() || only == QLatin1String("20mb");
    const bool fullSite = only.isEmpty() || only == QLatin1String("site");
    QTemporaryDir home;
    const QString appDir = home.filePath(QStringLiteral("home"));
    // The variables are set before the application and main window are created, so that what reads
    // them at start finds the temporary directory and not the user's own.
    qputenv("PAGEWHIRL_HOME", appDir.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // The browser engine shows the preview, as in the program: its loading
    // runs beside the editor, not in the timed steps.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt wants this attribute set before the application object is constructed; later it has no
    // effect.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setDialogBackend(std::make_unique<QuietDialogs>());

    // The sites are written ahead of the main window, so generating and saving the pages is in
    // none of the timings. A part not asked for is not written either.
    const QString big = bigPage ? writeSite(appDir, QStringLiteral("Big"), 1, 20 * 1024 * 1024) : QString();
    const QString full = fullSite ? writeSite(appDir, QStringLiteral("Full"), kMaxPages, 50 * 1024) : QString();

    frmMDI mdi;
    mdi.resize(1200, 900);
    mdi.initApplication();
    mdi.show();
    settle();

    std::vector<double> open;
    std::vector<double> read;
    for (int r = 0; bigPage && r < runs; ++r) {
        frmSite *s = nullptr;
        // Two timings nest here: the inner one covers reading alone, the outer one adds colouring
        // and painting. The read figure is therefore a share of the open figure, not an addition
        // to it.
        open.push_back(timeMs([&] {
            read.push_back(timeMs([&] { s = readSiteFile(mdi, big); }));
            if (s) {
                s->colorCode(0, s->Text1->textLength());
                s->Text1->viewport()->repaint();
            }
        }));
        // The page is generated for 20,971,520 characters but the bound is 20,000,000, which
        // leaves some room for the length in the view to differ.
        check(s && s->Text1->textLength() > 20 * 1000 * 1000, "20 MB page opened");
        if (s) {
            // Each run closes its window, so that opened pages do not pile up from one timing to
            // the next. s may be gone after this and is not used again.
            s->closeAlreadyAsked = true;
            s->parentWidget()->close();
        }
        settle();
    }
    // A part that was left out has no times, and median must not be given an empty list.
    if (bigPage) {
        report("open_20mb_ms", median(open), "ms");
        report("open_20mb_read_ms", median(read), "ms");
    }

    std::vector<double> site;
    for (int r = 0; fullSite && r < runs; ++r) {
        frmSite *s = nullptr;
        site.push_back(timeMs([&] {
            s = readSiteFile(mdi, full);
            if (s)
                s->Text1->viewport()->repaint();
        }));
        check(s && s->Tab1->count() == kMaxPages, "128 pages opened");
        if (s) {
            s->closeAlreadyAsked = true;
            s->parentWidget()->close();
        }
        settle();
    }
    if (fullSite)
        report("site_open_128x50kb_ms", median(site), "ms");
    return checksFailed() ? 1 : 0;
}

} // namespace

QString writeSite(const QString &home, const QString &name, int pages, int size)
{
    const QString siteDir = home + QStringLiteral("/HTML/") + name;
    makeDirectory(siteDir + QStringLiteral("/Private"));
    makeDirectory(home + QStringLiteral("/WebSites"));
    SiteRecord site;
    site.siteDir = siteDir;
    site.sitePrivateDir = siteDir + QStringLiteral("/Private/");
    site.siteFile = home + QStringLiteral("/WebSites/") + name + QStringLiteral(".site");
    site.siteName = name;
    bool ok = true;
    for (int i = 1; i <= pages; ++i) {
        PageRecord &page = site.page(i);
        page.pageFile = siteDir + QStringLiteral("/page%1.html").arg(i);
        page.pageCaption = QStringLiteral("page%1").arg(i);
        page.freeSlot = 0;
        // The write stands on the right of &=, so it is carried out even after an earlier failure;
        // one check at the end covers all the files.
        ok &= writeTextFile(page.pageFile, generatePage(size, unsigned(i)), TextEncoding::Utf8);
    }
    ok &= writeTextFile(site.siteFile, composeSiteFile(site), TextEncoding::Utf8);
    check(ok, "site written");
    return site.siteFile;
}

// A line feed is kept only when at least `every` characters have passed since the last kept one,
// so lines come out somewhat longer than `every` and no word is split. With every = 4, "ab", "cd",
// "ef", "gh" on four lines become "ab cd" and "ef gh": the first feed comes after 2 characters,
// the second after 5.
QString joinLines(const QString &page, int every)
{
    QString out;
    out.reserve(page.size());
    int sinceBreak = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QChar c = page.at(i);
        // Carriage returns are dropped here and put back only with the breaks that are kept, so
        // CRLF and LF input give the same result.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n') && (every <= 0 || sinceBreak < every)) {
            out += QLatin1Char(' ');
            ++sinceBreak;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
            sinceBreak = 0;
            continue;
        }
        out += c;
        ++sinceBreak;
    }
    return out;
}

// Each branch creates its own QApplication, and a process may hold only one. On -1 none has been
// created, so the caller is free to make its own.
int runBigOpenIfAsked(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kBigOpenSwitch) == 0)
        return runBigOpen(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kKeysSwitch) == 0) {
        if (argc > 2)
            g_typingRuns = std::max(1, atoi(argv[2]));
        QApplication app(argc, argv);
        frmSite site;
        showBenchSite(site);
        const QString page1m = generatePage(1024 * 1024, 1000);
        runTyping(site, joinLines(page1m, 0), joinLines(page1m, 50 * 1024));
        return checksFailed() ? 1 : 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "--big-only") == 0) {
        QApplication app(argc, argv);
        frmSite site;
        showBenchSite(site);
        return runBigPages(site) ? 0 : 1;
    }
    // Only the 20 MB page's figures, for profiling them.
    if (argc > 1 && qstrcmp(argv[1], "--twenty-mb") == 0) {
        QApplication app(argc, argv);
        frmSite site;
        showBenchSite(site);
        runTwentyMb(site);
        return checksFailed() ? 1 : 0;
    }
    return -1;
}

bool runBigPages(frmSite &site)
{
    // A click writes the preview file, as in the program.
    QTemporaryDir previewDir;
    Program &p = program();
    // The path is shared by the whole program, so it is put back before this function returns and
    // the temporary directory is deleted; later users would otherwise be left with a path into a
    // directory that is gone.
    const QString oldPreview = p.previewFile;
    p.previewFile = previewDir.filePath(QStringLiteral("PWtmp.html"));
    const QString page1m = generatePage(1024 * 1024, 1000);
    runTyping(site, joinLines(page1m, 0), joinLines(page1m, 50 * 1024));
    runTwentyMb(site);
    p.previewFile = oldPreview;

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBigOpenSwitch)});
    // Waits at most 10 minutes. The child's figures are collected meanwhile and printed afterwards
    // in one go, while its error output passes through as it comes.
    const bool finished = child.waitForFinished(600000);
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    // The child has a failure flag of its own, so its exit code is how a failed check there
    // reaches this process. A timeout or a crash fails the check too.
    check(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, "sites opened");
    // The flag covers the whole process, so a check that failed before this call also makes the
    // result false.
    return !checksFailed();
}
