/*
 * Types runs of letters into a page with undo of every change switched on, then measures the
 * history's memory and the time of one undo. The history's clock is replaced by a variable that
 * moves only when the code advances it, so pauses between runs cost no real time. The page must
 * end up as it began, which both phases check.
 */
#include "UndoBench.h"

#include "BenchSupport.h"
#include "app/Program.h"
#include "editor/UndoEveryChange.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <vector>

namespace {

// Five letters typed at pos: one run.
void typeRun(RichTextBox *view, int pos)
{
    view->setSelStart(pos);
    for (const char c : {'a', 'b', 'c', 'd', 'e'})
        sendKey(view, Qt::Key_A + (c - 'a'), QString(QLatin1Char(c)));
}

} // namespace

bool runUndoBench(frmSite &site, const QString &page1m)
{
    Program &p = program();
    const bool wasOn = p.undoEveryChange;
    p.undoEveryChange = true;
    site.applyCodeViewOptions();
    UndoEveryChange *undo = site.undoEveryChange();
    qint64 now = 0;
    undo->setClock([&now] { return now; });
    RichTextBox *view = site.Text1;
    view->setText(page1m);
    site.colorCode(0, view->textLength());
    view->setFocus();
    settle();
    // The page as shown is where its history starts.
    EditHistory &history = undo->history(site.currentPage);
    history.clear();
    const QString before = view->text();
    const int length = view->textLength();
    bool ok = true;

    // 1,000 runs spread over the page, each ended by a pause.
    for (int r = 0; r < 1000; ++r) {
        // Positions come from the original length, though each earlier run has added five letters;
        // the 64-bit product keeps longer pages from overflowing.
        typeRun(view, int(qint64(length) * r / 1000));
        now += 2000;
    }
    report(QStringLiteral("undo_history_memory_1mb_mb"), double(history.bytes()) / (1024.0 * 1024.0), "MB");
    // A step count above 1,000 would mean a run was split, one below that runs were merged or
    // dropped.
    ok = ok && history.undoableSteps() == 1000 && view->textLength() == length + 5000;
    check(ok, "1,000 typed runs, one step each");
    while (site.canUndo())
        site.Undo();
    ok = ok && view->text() == before;
    check(ok, "the runs undone");
    settle();

    std::vector<double> times;
    for (int r = 0; r < 11; ++r) {
        typeRun(view, length / 2 + r * 97);
        now += 2000;
        settle();
        times.push_back(timeMs([&] {
            site.Undo();
            // Painting at once keeps the redraw inside the timed part.
            view->viewport()->repaint();
        }));
        ok = ok && view->textLength() == length;
        settle();
    }
    report(QStringLiteral("undo_every_change_1mb_ms"), median(times), "ms");
    check(ok && view->text() == before, "each run undone with one step");

    p.undoEveryChange = wasOn;
    site.applyCodeViewOptions();
    return ok;
}
