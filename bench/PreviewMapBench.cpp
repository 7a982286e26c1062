/*
 * Starts the whole application on a temporary home, loads a 1 MB page in the engine viewer and
 * times three things: building the source map, a Ctrl+click in the preview, and the outline drawn
 * for the caret's element. Each measurement clears a flag, starts the action and runs the event
 * loop until a signal of PreviewSourceLink sets the flag. The map comes first, because the caret
 * step takes its tags from it.
 */
#include "PreviewMapBench.h"

#include "BenchSupport.h"
#include "CancellingDialogs.h"
#include "PageGenerator.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewScheme.h"
#include "preview/PreviewSourceLink.h"
#include "preview/frmHTML.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

class QuietDialogs : public CancellingDialogs
{
public:
    MsgResult messageBox(const QString &text, MsgButtons, MsgIcon, const QString &) override
    {
        // Nobody is there to answer, so the text goes to stderr and the run continues with Cancel.
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MsgResult::Cancel;
    }
};

// Runs the event loop until done holds or limitMs passed; true when it held.
bool waitFor(const std::function<bool()> &done, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    // Each pass handles events for at most about 5 ms and returns at once when there are none, so
    // done is tested again soon after the signal. The test after the loop still counts a condition
    // met in the last pass.
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void ctrlClick(QWidget *w, const QPoint &at)
{
    // The press lists the left button as held and the release lists none, as Qt does for real
    // clicks. sendEvent delivers at once, so both have been handled on return.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(w, &release);
}

int runPreviewMap(int argc, char **argv)
{
    // Declared before the application and the window, so it is destroyed after them and the
    // directory exists as long as they do.
    QTemporaryDir home;
    qputenv("PAGEWHIRL_HOME", home.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // Chromium does not start its sandbox as root, so a run as root has to switch it off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt reads this attribute when the application object is made, so it must be set before that.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    preparePreviewEngine();
    QApplication app(argc, argv);
    setDialogBackend(std::make_unique<QuietDialogs>());

    frmMDI mdi;
    mdi.resize(1200, 900);
    mdi.initApplication();
    mdi.show();
    settle();
    // The cast gives null when another kind of viewer is in use; every later step needs the
    // engine, so the run ends there.
    auto *viewer = qobject_cast<frmHTML *>(mdi.viewerWindow());
    check(viewer != nullptr, "engine viewer up");
    if (!viewer)
        return 1;
    viewer->createEngine();
    PreviewSourceLink *link = viewer->sourceLink();
    frmSite *site = program().activeSite;
    site->Text1->setText(generatePage(1024 * 1024, 29));

    // From the end of the page's load to its map built.
    QElapsedTimer sinceLoad;
    bool built = false;
    // The clock starts when the load finishes, so writing the file and loading it are not part of
    // the map figure.
    QObject::connect(viewer->WebBrowser1, &QWebEngineView::loadFinished, link, [&] { sinceLoad.start(); });
    QObject::connect(link, &PreviewSourceLink::mapBuilt, link, [&] { built = true; });
    std::vector<double> maps;
    for (int r = 0; r < 3; ++r) {
        // Cleared before the refresh, so that only a map built in this round ends the wait.
        built = false;
        site->writePreviewFile();
        mdi.refreshPreview();
        check(waitFor([&] { return built; }), "map of the 1 MB page built");
        maps.push_back(double(sinceLoad.nsecsElapsed()) / 1e6);
    }
    report("preview_map_1mb_ms", median(maps), "ms");
    check(link->map().elementCount() > 10000, "1 MB page has its elements");

    // Ctrl+click on places of the first screen to the caret on the tag.
    QWidget *target = viewer->WebBrowser1->focusProxy();
    // The mouse events go to the view's focus proxy, the inner widget that takes the engine's
    // input, and not to the view itself.
    check(target != nullptr, "engine widget");
    bool placed = false;
    QObject::connect(link, &PreviewSourceLink::caretPlaced, link, [&] { placed = true; });
    std::vector<double> clicks;
    for (int r = 0; r < 7 && target; ++r) {
        placed = false;
        site->Text1->setSelStart(0);
        QElapsedTimer t;
        t.start();
        // The seven points run down a diagonal from (30, 40) to (150, 190), so the clicks do not
        // all hit the same spot.
        ctrlClick(target, QPoint(30 + 20 * r, 40 + 25 * r));
        const bool ok = waitFor([&] { return placed; }, 20000);
        clicks.push_back(double(t.nsecsElapsed()) / 1e6);
        check(ok && site->Text1->selLength() > 0 && site->Text1->selText().startsWith(QLatin1Char('<')),
              "Ctrl+click put the caret on a start tag");
    }
    report("preview_click_to_caret_ms", median(clicks), "ms");

    // A caret rest on start tags of the page to the outline drawn.
    link->setFollowCaret(true);
    bool drawn = false;
    QObject::connect(link, &PreviewSourceLink::outlineUpdated, link, [&] { drawn = true; });
    std::vector<double> follows;
    const PreviewMap &map = link->map();
    int tried = 0;
    // Takes every 37th tag until nine have been tried. Tags without an element are passed over and
    // do not count; if all have one, the last index is 8 * 37 = 296.
    for (int t = 0; t < int(map.tags().size()) && tried < 9; t += 37) {
        if (map.elementOfTag(t) < 0)
            continue;
        ++tried;
        // One past the start puts the caret inside the tag, just after its "<". The move comes
        // before the flag is cleared and the timer started, so it is not in the figure.
        site->Text1->setSelStart(map.tags()[size_t(t)].start + 1);
        drawn = false;
        QElapsedTimer timer;
        timer.start();
        link->followCaret();
        const bool ok = waitFor([&] { return drawn; }, 20000);
        follows.push_back(double(timer.nsecsElapsed()) / 1e6);
        check(ok && link->outlineShown(), "outline drawn at the caret's element");
    }
    report("follow_caret_ms", median(follows), "ms");
    return checksFailed() ? 1 : 0;
}

} // namespace

int runPreviewMapIfAsked(int argc, char **argv)
{
    // The switch counts only as the first argument.
    if (argc > 1 && qstrcmp(argv[1], kPreviewMapSwitch) == 0)
        return runPreviewMap(argc, argv);
    return -1;
}
