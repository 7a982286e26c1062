#include "LiveEditing.h"

#include "BenchSupport.h"
#include "PageGenerator.h"

#include "app/Program.h"
#include "editor/Colouring.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Keys from their events to the coloured text painted in the view.
double typeMs(RichTextBox *view, const QString &keys)
{
    return timeMs([&] {
        for (QChar c : keys) {
            const int key = c == QLatin1Char('<') ? Qt::Key_Less
                            : c == QLatin1Char('!') ? Qt::Key_Exclam
                            : c == QLatin1Char('-') ? Qt::Key_Minus
                                                    : Qt::Key_X;
            sendKey(view, key, QString(c));
            view->viewport()->repaint();
        }
    });
}

// The view shows what a whole pass gives, around pos and at the page's end.
bool colouredLikeAWholePass(RichTextBox *view, int pos)
{
    const ColourScheme scheme = ColourScheme::fromProgram();
    const QStringView text = view->plainText();
    const std::vector<CodeClass> classes = computeClasses(text, 0, -1, scheme);
    const int n = int(classes.size());
    for (int i : {std::max(0, pos - 200), std::max(0, n - 400)})
        for (int k = i; k < std::min(n, i + 400); ++k)
            if (view->plainColour(k) != scheme.colourOf(classes[size_t(k)]))
                return false;
    return true;
}

} // namespace

bool runLiveEditing(frmSite &site)
{
    Program &p = program();
    const bool liveBefore = p.liveColouring;
    const bool previewBefore = p.livePreview;
    RichTextBox *view = site.Text1;
    const QString page = generatePage(1024 * 1024, 1000);
    p.liveColouring = true;
    view->setText(page);
    view->setFocus();
    settle();

    {
        // A letter typed inside a tag name in the middle of the page.
        const QStringView text = view->plainText();
        const int tag = int(text.indexOf(QLatin1Char('<'), text.size() / 2));
        view->setSelStart(view->toCrlfPos(tag + 2));
        std::vector<double> times;
        for (int r = 0; r < 21; ++r) {
            times.push_back(typeMs(view, QStringLiteral("x")));
            settle();
        }
        report("keystroke_colour_1mb_ms", median(times), "ms");
        check(colouredLikeAWholePass(view, tag), "letters typed in a tag coloured");
    }

    const auto commentOpen = [&](const QString &text, int runs) {
        view->setText(text);
        settle();
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            view->setSelStart(view->toCrlfPos(200));
            times.push_back(typeMs(view, QStringLiteral("<!--")));
            check(colouredLikeAWholePass(view, 200), "comment opened coloured");
            for (int k = 0; k < 4; ++k)
                sendKey(view, Qt::Key_Backspace, QString());
            settle();
        }
        return median(times);
    };
    // The comment typed ends at the page's next "-->"; without one after
    // it, it stays open to the end and the whole rest of the page is scanned.
    report("keystroke_comment_open_1mb_ms", commentOpen(page, 7), "ms");
    QString unclosed = page;
    unclosed.replace(QStringLiteral("-->"), QStringLiteral("->"));
    report("keystroke_comment_open_unclosed_1mb_ms", commentOpen(unclosed, 5), "ms");

    {
        // What Live Preview does on the GUI thread after a pause in typing.
        QTemporaryDir dir;
        const QString before = p.previewFile;
        p.previewFile = dir.filePath(QStringLiteral("PWtmp.html"));
        p.livePreview = true;
        view->setText(page);
        std::vector<double> times;
        for (int r = 0; r < 11; ++r) {
            view->setSelStart(view->toCrlfPos(100 + r));
            sendKey(view, Qt::Key_X, QStringLiteral("x"));
            times.push_back(timeMs([&] { site.writePreviewFile(); }));
        }
        report("preview_write_1mb_ms", median(times), "ms");
        check(QFileInfo(p.previewFile).size() >= page.size(), "preview file written");
        p.previewFile = before;
    }

    view->setText(QString());
    p.liveColouring = liveBefore;
    p.livePreview = previewBefore;
    return !checksFailed();
}
