/*
 * Tints the caret's line and boxes the tag at the caret together with its partner. Edits and caret
 * moves only start a zero-interval timer, so a burst of them ends in one refresh, which asks a tag
 * matcher for the match and stores it for the overlay widget to paint. The matcher relies on a
 * scan of comments and quoted values, which is either edited along with the text or marked stale
 * and rebuilt when next asked for. The view's own positions and plain positions differ, so the
 * caret is converted on its way in and out.
 */
#include "editor/CodeHighlights.h"

#include "editor/IncrementalColouring.h"
#include "platform/RichTextBox.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

namespace {

// The returned function reads the view each time it is called and holds a bare pointer, so it must
// not outlive the view.
TextSpans spansOf(RichTextBox *view)
{
    return [view](int from, int to) { return view->plainSpan(from, to); };
}

bool darkPalette(const QPalette &pal)
{
    return pal.color(QPalette::Base).lightness() < 128;
}

// Draws the boxes over the text; it takes no mouse events.
class TagBoxes : public QWidget
{
public:
    TagBoxes(RichTextBox *view, CodeHighlights *owner)
        : QWidget(view->viewport())
        , m_view(view)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("TagBoxes"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const std::optional<TagMatch> &m = m_owner->match();
        if (!m)
            return;
        QPainter painter(this);
        // A tag marked single needs no partner, so only one that is neither single nor matched
        // gets the problem colour.
        const bool problem = !m->single && !m->partner;
        painter.setPen(QPen(m_owner->boxColour(problem), 1));
        painter.setBrush(Qt::NoBrush);
        drawBox(painter, m->tag);
        if (m->partner)
            drawBox(painter, *m->partner);
    }

private:
    QRect caretRect(int plainPos, bool end) const
    {
        const CodeText &code = m_view->codeText();
        QTextCursor c(m_view->document());
        c.setPosition(end ? code.toViewEnd(plainPos) : code.toView(plainPos));
        // cursorRect answers in viewport coordinates, which are also this widget's, because it is
        // kept at the viewport's rectangle.
        return m_view->cursorRect(c);
    }

    void drawBox(QPainter &painter, const TagSpan &tag)
    {
        const QRect a = caretRect(tag.from, false);
        const QRect b = caretRect(tag.to, true);
        // Skipped only when both ends lie off the same side; a tag that starts above the view and
        // ends inside it is still drawn.
        if (a.bottom() < 0 && b.bottom() < 0)
            return;
        if (a.top() > height() && b.top() > height())
            return;
        if (a.top() == b.top()) {
            painter.drawRect(QRect(QPoint(a.left(), a.top()), QPoint(b.left(), a.bottom())));
            return;
        }
        // A tag over several rows: from its start to the right edge, and
        // from the left edge to its end.
        painter.drawRect(QRect(QPoint(a.left(), a.top()), QPoint(width() - 2, a.bottom())));
        painter.drawRect(QRect(QPoint(1, b.top()), QPoint(b.left(), b.bottom())));
    }

    RichTextBox *m_view;
    CodeHighlights *m_owner;
};

} // namespace

CodeHighlights::CodeHighlights(RichTextBox *view)
    : QObject(view)
    , m_view(view)
{
    // Names play no part in telling comments and quoted values apart, and
    // only those two classes are asked for.
    m_scan = std::make_unique<IncrementalColouring>(ColourScheme {}, IncrementalColouring::Kept::CommentsAndValues);
    m_scan->reset(view->plainLength(), spansOf(view));
    m_boxes = new TagBoxes(view, this);
    m_boxes->setGeometry(view->viewport()->rect());
    m_boxes->show();
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &CodeHighlights::refresh);
    connect(view, &RichTextBox::plainTextChanged, this, &CodeHighlights::textChanged);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, &CodeHighlights::scheduleRefresh);
    connect(view, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (m_boxes->geometry() != m_view->viewport()->rect())
            m_boxes->setGeometry(m_view->viewport()->rect());
        // A non-zero dy means the view scrolled, and the boxes must be painted again at the new
        // cursor rectangles.
        if (dy && m_match)
            m_boxes->update();

    });
    scheduleRefresh();
}

CodeHighlights::~CodeHighlights() = default;

TagMatcher CodeHighlights::matcher() const
{
    return TagMatcher(m_view->codeText(), upToDateScan());
}

const IncrementalColouring &CodeHighlights::upToDateScan() const
{
    if (m_scanStale) {
        RichTextBox *view = m_view;
        m_scan->reset(view->plainLength(), spansOf(view));
        m_scanStale = false;
    }
    return *m_scan;
}

void CodeHighlights::textChanged(int position, int removed, int added)
{
    scheduleRefresh();
    // A stale scan need not follow edits, since the coming reset reads the whole text.
    if (m_scanStale)
        return;
    RichTextBox *view = m_view;
    // A page put in whole (opening it, undo of a whole-page change) is scanned
    // when the highlights are next asked for, after the page shows.
    if (m_scan->length() + added - removed != view->plainLength() || (position == 0 && removed == m_scan->length())) {
        // Also reached when the lengths disagree: a scan of 100 with 3 removed and 5 added must
        // meet a view of 102, or the edit cannot be applied to it.
        m_scanStale = true;
        return;
    }
    m_scan->edit(position, removed, added, view->plainLength(), spansOf(view));
}

void CodeHighlights::scheduleRefresh()
{
    if (!m_refresh.isActive())
        m_refresh.start();
}

QColor CodeHighlights::currentLineColour() const
{
    const QPalette &pal = m_view->palette();
    QColor base = pal.color(QPalette::Base);
    const QColor mark = pal.color(QPalette::Highlight);
    // A faint tint of the selection colour over the background.
    const double share = darkPalette(pal) ? 0.22 : 0.12;
    // Each channel moves toward the selection colour by share: from 1.0 toward 0.0 at 0.12 gives
    // 0.88.
    return QColor::fromRgbF(float(base.redF() + (mark.redF() - base.redF()) * share),
                            float(base.greenF() + (mark.greenF() - base.greenF()) * share),
                            float(base.blueF() + (mark.blueF() - base.blueF()) * share));
}

QColor CodeHighlights::boxColour(bool problem) const
{
    const bool dark = darkPalette(m_view->palette());
    if (problem)
        return dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xD0, 0x20, 0x20);
    return dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x60, 0x60, 0x60);
}

void CodeHighlights::showCurrentLine()
{
    const CodeText &code = m_view->codeText();
    const int line = code.lineColumn(m_view->selStart()).line;
    // Every display block of the real line gets the background.
    const int from = code.plainLineStart(line);
    // The -1 leaves out the line break; the last line has none and runs to the end of the text.
    const int to = line + 1 < code.lineCount() ? code.plainLineStart(line + 1) - 1 : code.plainLength();
    m_view->setLineBackground(from, to, currentLineColour());
}

void CodeHighlights::refresh()
{
    m_refresh.stop();
    showCurrentLine();
    const TagMatcher tags = matcher();
    std::optional<TagMatch> match = tags.matchAt(m_view->toDocPos(m_view->selStart()));
    // The line tint is set before this test because the caret can change lines while the match
    // stays the same, as between two places without a tag.
    if (match == m_match)
        return;
    m_match = std::move(match);
    m_boxes->update();
}

bool CodeHighlights::goToMatchingTag()
{
    // A timed refresh may still be pending, so the match is renewed before its positions are used.
    refresh();
    if (!m_match || !m_match->partner)
        return false;
    const int to = m_match->partner->from;
    m_view->setSelStart(m_view->toCrlfPos(to));
    m_view->ensureCursorVisible();
    refresh();
    return true;
}
