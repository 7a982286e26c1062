// Times the editor's heavy paths on generated pages and on HTML files named
// on the command line. Prints one "BENCH <name> <value> <unit>" line per
// figure; each figure is the median of several runs in this process.

#include "BenchSupport.h"
#include "BigPages.h"
#include "CheckBench.h"
#include "SearchBench.h"
#include "HostileSizes.h"
#include "JournalBench.h"
#include "PublishBench.h"
#include "LiteralColouring.h"
#include "LiveEditing.h"
#include "PageGenerator.h"
#include "PreviewMapBench.h"
#include "SiteMemory.h"
#include "SnapshotMemory.h"
#include "StartupBench.h"
#include "UndoBench.h"
#include "WindowPages.h"

#include "app/Program.h"
#include "editor/CodeHighlights.h"
#include "editor/TagCompletion.h"
#include "editor/Colouring.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Removes the page's colours (untimed) so the next pass has all to redo.
void uncolour(RichTextBox *view)
{
    view->setDocColours({});
    view->viewport()->repaint();
    settle();
}

// One whole colouring pass into the visible code view, through the repaint
// that puts the coloured text on screen.
double colourPassMs(frmSite &site, const QString &page, int runs)
{
    RichTextBox *view = site.Text1;
    view->setText(page);
    view->setSelStart(0);
    settle();
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        uncolour(view);
        times.push_back(timeMs([&] {
            site.colorCode(0, view->textLength());
            view->viewport()->repaint();
        }));
    }
    const QStringView head = QStringView(view->plainText()).left(64);
    const qsizetype bracket = head.indexOf(QLatin1Char('<'));
    check(bracket < 0 || view->plainColour(int(bracket)) == program().tagsColor, "page coloured");
    return median(times);
}

void typeKey(RichTextBox *view, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

// A page put into the emptied code view, as opening a page does.
double setTextMs(RichTextBox *view, const QString &page, int runs)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        view->setText(QString());
        settle();
        times.push_back(timeMs([&] { view->setText(page); }));
    }
    return median(times);
}

void pressSpace(RichTextBox *view)
{
    typeKey(view, Qt::Key_Space, QStringLiteral(" "));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int rc = runWindowPagesIfAsked(argc, argv); rc >= 0)
        return rc;
    if (const int rc = runBigOpenIfAsked(argc, argv); rc >= 0)
        return rc;
    if (const int rc = runPreviewMapIfAsked(argc, argv); rc >= 0)
        return rc;
    if (const int code = runHostileSizesProcess(argc, argv); code >= 0)
        return code;
    if (const int rc = runSnapshotMemoryIfAsked(argc, argv); rc >= 0)
        return rc;
    const bool siteMemoryOnly = argc > 1 && qstrcmp(argv[1], kSiteMemorySwitch) == 0;
    if (siteMemoryOnly)
        prepareSiteMemoryRun();
    QApplication app(argc, argv);
    if (siteMemoryOnly)
        return runSiteMemory() ? 0 : 1;
    if (argc > 1 && qstrcmp(argv[1], kSearchOnlySwitch) == 0) {
        check(runSearchBench(), "site search");
        return checksFailed() ? 1 : 0;
    }
    // Only the publish figures, for a quick look at them.
    if (argc > 1 && qstrcmp(argv[1], "--publish") == 0)
        return runPublishBench() ? 0 : 1;
    if (argc > 1 && qstrcmp(argv[1], kJournalOnlySwitch) == 0)
        return runJournalBench(generatePage(1024 * 1024, 1000)) ? 0 : 1;
    // Only the markup check figures.
    if (argc > 1 && qstrcmp(argv[1], "--check") == 0)
        return runCheckBench() ? 0 : 1;

    frmSite site;
    showBenchSite(site);
    RichTextBox *view = site.Text1;
    const ColourScheme scheme = ColourScheme::fromProgram();
    // Only the figure of a page put into the code view, for profiling it.
    if (argc > 1 && qstrcmp(argv[1], "--settext") == 0) {
        const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
        report(QStringLiteral("settext_1mb_ms"), setTextMs(view, generatePage(1024 * 1024, 1000), runs), "ms");
        return 0;
    }

    const QString page10k = generatePage(10 * 1024, 10);
    const QString page100k = generatePage(100 * 1024, 100);
    const QString page1m = generatePage(1024 * 1024, 1000);
    // Only the figures of undoing every change.
    if (argc > 1 && qstrcmp(argv[1], kUndoSwitch) == 0)
        return runUndoBench(site, page1m) ? 0 : 1;

    const double colour10k = colourPassMs(site, page10k, 21);
    report(QStringLiteral("colour_10kb_ms"), colour10k, "ms");
    const double colour100k = colourPassMs(site, page100k, 11);
    report(QStringLiteral("colour_100kb_ms"), colour100k, "ms");
    const double colour1m = colourPassMs(site, page1m, 7);
    report(QStringLiteral("colour_1mb_ms"), colour1m, "ms");
    // Only the whole-page colouring passes, for profiling them.
    if (argc > 1 && qstrcmp(argv[1], "--colour") == 0)
        return checksFailed() ? 1 : 0;

    {
        std::vector<double> times;
        size_t sink = 0;
        for (int r = 0; r < 7; ++r)
            times.push_back(timeMs([&] { sink += computeColours(page1m, 0, int(page1m.size()), scheme).size(); }));
        report(QStringLiteral("colour_scan_1mb_ms"), median(times), "ms");
        if (sink == 0)
            std::printf("# empty scan\n");
    }

    {
        // The literal passes on the same 100 KB page, into the same view.
        RichTextBox scratch;
        view->setText(page100k);
        settle();
        std::vector<double> times;
        for (int r = 0; r < 3; ++r) {
            uncolour(view);
            times.push_back(timeMs([&] {
                literalColorCode(*view, scratch, 0, view->textLength(), scheme);
                view->viewport()->repaint();
            }));
        }
        const double literal = median(times);
        report(QStringLiteral("colour_literal_100kb_ms"), literal, "ms");
        report(QStringLiteral("colour_literal_ratio_100kb"), literal / colour100k, "x");
    }

    report(QStringLiteral("settext_1mb_ms"), setTextMs(view, page1m, 5), "ms");

    {
        // Typing on a coloured 1 MB page: every Space takes a whole-page
        // snapshot before the character goes in.
        colourPassMs(site, page1m, 1);
        view->setSelStart(view->textLength() / 2);
        view->setFocus();
        settle();
        PageRecord &page = site.current();
        const int lengthBefore = view->textLength();
        std::vector<double> press;
        for (int r = 0; r < 11; ++r) {
            press.push_back(timeMs([&] { pressSpace(view); }));
            settle();
        }
        report(QStringLiteral("keystroke_space_1mb_ms"), median(press), "ms");
        check(view->textLength() == lengthBefore + 11 && page.undoCount == 12, "spaces typed with snapshots");
        const QString &snap = page.undoText[page.undoCount - 1];
        report(QStringLiteral("snapshot_bytes_1mb"), double(snap.capacity()) * sizeof(QChar) + sizeof(QString), "bytes");
        // What the eleven snapshots hold together, shared storage counted once.
        report(QStringLiteral("snapshot_history_bytes_1mb"), double(page.undoText.storedBytes()), "bytes");

        std::vector<double> undo;
        for (int r = 0; r < 11; ++r) {
            undo.push_back(timeMs([&] { site.Undo(); }));
            settle();
        }
        report(QStringLiteral("undo_1mb_ms"), median(undo), "ms");
        check(view->textLength() == lengthBefore, "spaces undone");

        std::vector<double> redo;
        for (int r = 0; r < 5; ++r) {
            redo.push_back(timeMs([&] { site.Redo(); }));
            settle();
        }
        report(QStringLiteral("redo_1mb_ms"), median(redo), "ms");
        check(view->textLength() == lengthBefore + 5, "spaces redone");

        std::vector<double> snaps;
        for (int r = 0; r < 7; ++r)
            snaps.push_back(timeMs([&] { site.snapShot(); }));
        report(QStringLiteral("snapshot_1mb_ms"), median(snaps), "ms");

        // Undo right after a colouring pass brings back the old colours of the whole page.
        uncolour(view);
        site.snapShot();
        site.colorCode(0, view->textLength());
        settle();
        report(QStringLiteral("undo_after_colour_1mb_ms"), timeMs([&] {
                   site.Undo();
                   view->viewport()->repaint();
               }),
               "ms");

        // The caret moved into a start tag at the middle of the page; the
        // highlights find its partner.
        {
            const QString text = view->text();
            // The first start tag after the middle that has an end tag.
            int lt = int(text.indexOf(QLatin1Char('<'), text.size() / 2));
            for (; lt >= 0; lt = int(text.indexOf(QLatin1Char('<'), lt + 1))) {
                view->setSelStart(lt + 1);
                site.highlights()->refresh();
                const auto &m = site.highlights()->match();
                if (m && !m->tag.end && m->partner)
                    break;
            }
            std::vector<double> times;
            bool found = true;
            for (int r = 0; r < 7; ++r) {
                view->setSelStart(r % 2 ? lt - 1 : lt + 2);
                settle();
                times.push_back(timeMs([&] {
                    view->setSelStart(lt + 1);
                    site.highlights()->refresh();
                }));
                found = found && site.highlights()->match() && site.highlights()->match()->partner;
            }
            report(QStringLiteral("match_tag_1mb_ms"), median(times), "ms");
            check(found, "partner of the tag found");
        }

        // Completion at the middle of the page: from "<" typed to the list
        // of names shown after the letter that follows it.
        {
            program().tagCompletion = true;
            const QString text = view->text();
            const int at = int(text.indexOf(QLatin1Char('>'), text.size() / 2)) + 1;
            std::vector<double> times;
            bool shown = true;
            for (int r = 0; r < 7; ++r) {
                view->setSelStart(at);
                settle();
                times.push_back(timeMs([&] {
                    typeKey(view, Qt::Key_Less, QStringLiteral("<"));
                    typeKey(view, Qt::Key_T, QStringLiteral("t"));
                    view->viewport()->repaint();
                }));
                shown = shown && site.completion()->isShown();
                typeKey(view, Qt::Key_Escape, QString());
                view->setSelStart(at);
                view->setSelLength(2);
                view->setSelText(QString());
            }
            program().tagCompletion = false;
            report(QStringLiteral("completion_popup_1mb_ms"), median(times), "ms");
            check(shown && view->text() == text, "completion list shown and the page put back");
        }
    }

    if (!runUndoBench(site, page1m))
        markChecksFailed();

    check(runJournalBench(page1m), "journal entry written");

    {
        // One line of 1 MB: no line break anywhere.
        QString line = page1m;
        line.remove(QLatin1Char('\r'));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        report(QStringLiteral("colour_1mb_one_line_ms"), colourPassMs(site, line, 3), "ms");
    }

    {
        // A 20 MB page: the cost of a pass must grow with the page, not faster.
        const QString page20m = generatePage(20 * 1024 * 1024, 20000);
        const double colour20m = colourPassMs(site, page20m, 3);
        report(QStringLiteral("colour_20mb_ms"), colour20m, "ms");
        report(QStringLiteral("colour_20mb_ratio_to_1mb"), colour20m / colour1m, "x");
        view->setText(QString());
    }

    if (!runLiveEditing(site))
        markChecksFailed();
    if (!runBigPages(site))
        markChecksFailed();
    check(measureHostileSizes(), "hostile sizes measured");
    check(measureSnapshotMemory(), "snapshot memory measured");

    {
        // Peak memory is the whole process's, so the full site is measured in
        // a fresh process of its own.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSiteMemorySwitch)});
        const bool finished = child.waitForFinished(600000);
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
        check(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, "full site measured");
    }

    {
        // The preview map figures need the browser engine: a process of their own.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPreviewMapSwitch)});
        const bool finished = child.waitForFinished(600000);
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
        check(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, "preview map measured");
    }

    check(runStartupBench(), "start-up measured");
    check(runCheckBench(), "markup check");
    check(runSearchBench(), "site search");
    check(runPublishBench(), "site published");

    for (int i = 1; i < argc; ++i) {
        const TextFileContent file = readTextFile(QString::fromLocal8Bit(argv[i]));
        if (!file.ok) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i], qPrintable(file.error));
            continue;
        }
        report(QStringLiteral("colour_file_%1_ms").arg(i), colourPassMs(site, file.text, 5), "ms");
    }
    return checksFailed() ? 1 : 0;
}
