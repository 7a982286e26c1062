#include "platform/RichTextBox.h"
#include "platform/Files.h"
#include "platform/WordChars.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif


namespace {

constexpr char16_t kSeparator = 0x2029;
// Stands for a soft break when the view's old text is rebuilt for a
// comparison; no document holds it.
constexpr char16_t kSoftMark = 0xFFFF;
const QString kRtfMagic = QStringLiteral("PWRTF2|");

QColor toQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The view shows a character that the document would take as a line break
// (or as the frame markers it uses inside) as a visible stand-in.
inline char16_t viewChar(char16_t c)
{
    switch (c) {
    case 0x2028: return 0x21B5;   // DOWNWARDS ARROW WITH CORNER LEFTWARDS
    case 0x2029: return 0x00B6;   // PILCROW SIGN
    case 0xFDD0:
    case 0xFDD1: return 0xFFFD;
    default: return c;
    }
}

inline bool needsStandIn(char16_t c)
{
    return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// CR LF, lone CR and lone LF each become one '\n'.
QString toPlainForm(QStringView text, int *breaks = nullptr)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *w = reinterpret_cast<char16_t *>(out.data());
    const char16_t *r = text.utf16();
    const char16_t *end = r + text.size();
    int n = 0;
    while (r < end) {
        const char16_t c = *r++;
        if (c == u'\r') {
            if (r < end && *r == u'\n')
                ++r;
            *w++ = u'\n';
            ++n;
        } else {
            n += c == u'\n';
            *w++ = c;
        }
    }
    out.truncate(w - reinterpret_cast<char16_t *>(out.data()));
    if (breaks)
        *breaks = n;
    return out;
}

// Plain text as the document takes it: '\n' line breaks, stand-ins in place.
QString toViewForm(QStringView plain)
{
    QString out = plain.toString();
    for (QChar &c : out)
        if (needsStandIn(c.unicode()))
            c = QChar(viewChar(c.unicode()));
    return out;
}

// Change counts are unique across all views, so that no two views (one
// closed, one made later in its place) ever report the same.
quint64 nextChange()
{
    static quint64 last = 0;
    return ++last;
}

int countBreaks(const char16_t *p, size_t n)
{
    return int(std::count(p, p + n, u'\n'));
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The program keeps its own per-page history; the editor's would only
    // cost memory and answer Ctrl+Z behind the program's back.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Characters in the default colour carry no format of their own, so the
    // palette must draw them in that colour whatever the desktop's theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Text, toQColor(kDefaultColour));
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    m_runs.reset(0, kDefaultColour);
    m_changes = nextChange();
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
}

RichTextBox::~RichTextBox() = default;

// --- Positions ---------------------------------------------------------------

int RichTextBox::softUpTo(int plainPos) const
{
    return int(std::upper_bound(m_soft.begin(), m_soft.end(), plainPos) - m_soft.begin());
}

int RichTextBox::toView(int plainPos) const
{
    return plainPos + softUpTo(plainPos);
}

int RichTextBox::toViewEnd(int plainPos) const
{
    return plainPos + int(std::lower_bound(m_soft.begin(), m_soft.end(), plainPos) - m_soft.begin());
}

namespace {

// Index of the first soft break whose separator stands at or after view
// position v (soft break k stands at view position soft[k] + k).
int softIndexFromView(const std::vector<int> &soft, int v)
{
    int lo = 0;
    int hi = int(soft.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (soft[size_t(mid)] + mid < v)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Index of the soft break standing exactly at view position v, or -1.
int softAtView(const std::vector<int> &soft, int v)
{
    const int k = softIndexFromView(soft, v);
    return k < int(soft.size()) && soft[size_t(k)] + k == v ? k : -1;
}

} // namespace

int RichTextBox::fromView(int viewPos) const
{
    return viewPos - softIndexFromView(m_soft, viewPos);
}

int RichTextBox::linesBefore(int plainPos) const
{
    return document()->findBlock(toView(plainPos)).blockNumber() - softUpTo(plainPos);
}

int RichTextBox::textLength() const
{
    return plainLength() + m_lineBreaks;
}

int RichTextBox::toCrlfPos(int plainPos) const
{
    plainPos = std::clamp(plainPos, 0, plainLength());
    return plainPos + linesBefore(plainPos);
}

int RichTextBox::toDocPos(int crlfPos) const
{
    if (crlfPos <= 0)
        return 0;
    if (crlfPos >= textLength())
        return plainLength();
    // The last block whose start comes at or before crlfPos.
    QTextDocument *doc = document();
    auto crlfStart = [&](const QTextBlock &b, int number) {
        const int v = b.position();
        const int p = fromView(v);
        return p + number - (v - p);
    };
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (crlfStart(doc->findBlockByNumber(mid), mid) <= crlfPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int offset = crlfPos - crlfStart(b, lo);
    // A position between CR and LF lands on the line break itself.
    return fromView(b.position()) + std::min(offset, b.length() - 1);
}

// --- The mirror --------------------------------------------------------------

QStringView RichTextBox::plainText() const
{
    return plainSpan(0, plainLength());
}

QStringView RichTextBox::plainSpan(int from, int to) const
{
    from = std::clamp(from, 0, plainLength());
    to = std::clamp(to, from, plainLength());
    return QStringView(m_text.span(size_t(from), size_t(to)), to - from);
}

RichTextBox::Colour RichTextBox::plainColour(int pos) const
{
    return pos >= 0 && size_t(pos) < m_colours.size() ? m_colours.at(size_t(pos)) : kDefaultColour;
}

std::vector<RichTextBox::Colour> RichTextBox::docColours() const
{
    const Colour *c = m_colours.data();
    return std::vector<Colour>(c, c + m_colours.size());
}

QString RichTextBox::viewText(int from, int to) const
{
    QString out;
    out.reserve(std::max(0, to - from));
    int k = softIndexFromView(m_soft, from);
    int p = fromView(from);
    for (int v = from; v < to; ++v) {
        if (k < int(m_soft.size()) && m_soft[size_t(k)] + k == v) {
            out += QChar(kSoftMark);
            ++k;
            continue;
        }
        const char16_t c = m_text.at(size_t(p++));
        out += QChar(c == u'\n' ? kSeparator : viewChar(c));
    }
    return out;
}

void RichTextBox::applyPlainEdit(int pos, int removed, QStringView inserted)
{
    const int added = int(inserted.size());
    const int removedBreaks = removed > 0 ? countBreaks(m_text.span(size_t(pos), size_t(pos + removed)), size_t(removed)) : 0;
    m_lineBreaks += countBreaks(inserted.utf16(), size_t(added)) - removedBreaks;

    // Typed or inserted text takes the colour of the character before it.
    const Colour inherit = pos > 0 ? m_colours.at(size_t(pos - 1))
                                   : (size_t(pos + removed) < m_colours.size() ? m_colours.at(size_t(pos + removed))
                                                                               : kDefaultColour);
    m_text.replace(size_t(pos), size_t(removed), inserted.utf16(), size_t(added));
    m_colours.replace(size_t(pos), size_t(removed), size_t(added), inherit);
    m_runs.splice(m_colours, pos, removed, added);

    auto shift = [&](int &from, int &to) {
        if (from < 0)
            return;
        from = std::min(from, pos);
        to = std::max(to, pos + removed) - removed + added;
    };
    shift(m_pendingFrom, m_pendingTo);
    shift(m_normaliseFrom, m_normaliseTo);
    m_changes = nextChange();
    emit plainTextChanged(pos, removed, added);
}

void RichTextBox::onContentsChange(int position, int removed, int)
{
    if (m_ownChange)
        return;
    const int oldLength = plainLength() + int(m_soft.size());
    const int newLength = document()->characterCount() - 1;
    if (position < 0 || position > oldLength) {
        resyncFromDocument();
        return;
    }
    // The document may count its final separator in the change; the lengths
    // decide what was added.
    const int removedView = std::min(removed, oldLength - position);
    const int addedView = newLength - (oldLength - removedView);
    if (addedView < 0 || position + addedView > newLength) {
        resyncFromDocument();
        return;
    }
    const QString was = viewText(position, position + removedView);
    QString now;
    if (addedView > 0) {
        QTextCursor c(document());
        c.setPosition(position);
        c.setPosition(position + addedView, QTextCursor::KeepAnchor);
        now = c.selectedText();
    }
    // Only the span between the common prefix and suffix changed.
    qsizetype head = 0;
    while (head < was.size() && head < now.size() && was.at(head) == now.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < now.size() - head
           && was.at(was.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    const int from = position + int(head);
    const int goneView = int(was.size() - head - tail);
    QString real = now.mid(head, now.size() - head - tail);
    if (goneView == 0 && real.isEmpty())
        return;
    real.replace(QChar(kSeparator), QLatin1Char('\n'));

    const int k0 = softIndexFromView(m_soft, from);
    const int k1 = softIndexFromView(m_soft, from + goneView);
    const int plainFrom = from - k0;
    const int gone = goneView - (k1 - k0);
    m_soft.erase(m_soft.begin() + k0, m_soft.begin() + k1);
    for (size_t k = size_t(k0); k < m_soft.size(); ++k)
        m_soft[k] += int(real.size()) - gone;
    applyPlainEdit(plainFrom, gone, real);
    applyFormats(from, from + int(real.size()), true);
    scheduleNormalise(plainFrom, plainFrom + int(real.size()));
}

void RichTextBox::resyncFromDocument()
{
    qWarning("RichTextBox: a change of the document could not be followed; its text is read back");
    QString raw = document()->toRawText();
    if (raw.size() == document()->characterCount())
        raw.chop(1);
    raw.replace(QChar(kSeparator), QLatin1Char('\n'));
    m_soft.clear();
    m_text.assign(QStringView(raw).utf16(), size_t(raw.size()));
    m_lineBreaks = countBreaks(QStringView(raw).utf16(), size_t(raw.size()));
    m_colours.assign(size_t(raw.size()), kDefaultColour);
    m_runs.rebuild(m_colours);
    m_pendingFrom = m_pendingTo = -1;
    m_changes = nextChange();
    emit plainTextChanged(0, plainLength(), plainLength());
}

void RichTextBox::replacePlain(int from, int to, QStringView text)
{
    const int viewFrom = toView(from);
    const int viewTo = std::max(viewFrom, toViewEnd(to));
    const int k0 = softUpTo(from);
    const int k1 = std::max(k0, int(std::lower_bound(m_soft.begin(), m_soft.end(), to) - m_soft.begin()));
    const QString shown = toViewForm(text);
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        QTextCursor c(document());
        // One edit block: the layout sees the insertion and its splitting as
        // one change, so a long line is never laid out whole.
        c.beginEditBlock();
        c.setPosition(viewFrom);
        c.setPosition(viewTo, QTextCursor::KeepAnchor);
        if (shown.isEmpty())
            c.removeSelectedText();
        else
            c.insertText(shown);
        m_soft.erase(m_soft.begin() + k0, m_soft.begin() + k1);
        for (size_t k = size_t(k0); k < m_soft.size(); ++k)
            m_soft[k] += int(text.size()) - (to - from);
        applyPlainEdit(from, to - from, text);
        normaliseBlocks(viewFrom, viewFrom + int(shown.size()));
        c.endEditBlock();
    }
    deferFormats(from, from + int(text.size()));
}

// --- Display blocks ----------------------------------------------------------

void RichTextBox::setDisplayBlockLength(int length)
{
    length = std::max(0, length);
    if (length == m_blockLength)
        return;
    m_blockLength = length;
    const int start = selStart();
    const int len = selLength();
    // Lay the same text out anew; its colours stay.
    std::vector<int> soft;
    const QString shown = buildView(plainText(), soft);
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        setPlainText(shown);
    }
    m_soft = std::move(soft);
    m_pendingFrom = m_pendingTo = -1;
    m_normaliseFrom = m_normaliseTo = -1;
    applyFormats(0, plainLength() + int(m_soft.size()));
    setSelStart(start);
    setSelLength(len);
}

QString RichTextBox::buildView(QStringView plain, std::vector<int> &soft) const
{
    QString shown;
    shown.reserve(plain.size() + (m_blockLength > 0 ? plain.size() / (m_blockLength / 2 + 1) : 0) + 1);
    qsizetype lineStart = 0;
    while (lineStart <= plain.size()) {
        qsizetype lineEnd = plain.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = plain.size();
        const QStringView line = plain.mid(lineStart, lineEnd - lineStart);
        int at = 0;
        const bool split = m_blockLength > 0 && line.size() > m_blockLength;
        while (split && line.size() - at > pieceLength()) {
            const int cut = splitPoint(line, at);
            shown += line.mid(at, cut - at);
            shown += QLatin1Char('\n');
            soft.push_back(int(lineStart) + cut);
            at = cut;
        }
        shown += line.mid(at);
        if (lineEnd < plain.size())
            shown += QLatin1Char('\n');
        lineStart = lineEnd + 1;
    }
    for (QChar &c : shown)
        if (needsStandIn(c.unicode()))
            c = QChar(viewChar(c.unicode()));
    return shown;
}

int RichTextBox::pieceLength() const
{
    // Pieces of half the threshold: a block is shaped whole at every paint,
    // so shorter ones paint faster, and they still hold a good stretch.
    return std::max(2, m_blockLength / 2);
}

int RichTextBox::splitPoint(QStringView block, int from) const
{
    const int most = from + pieceLength();
    const int least = from + pieceLength() / 2;
    for (int i = most - 1; i >= least; --i)
        if (block.at(i) == QLatin1Char('>'))
            return i + 1;
    for (int i = most - 1; i >= least; --i)
        if (block.at(i) == QLatin1Char(' ') || block.at(i) == QLatin1Char('\t'))
            return i + 1;
    // Anywhere, but not inside a surrogate pair or before a combining mark.
    int cut = most;
    while (cut > least && (block.at(cut).isLowSurrogate() || block.at(cut).isMark()))
        --cut;
    return cut;
}

void RichTextBox::insertSoftBreak(int viewPos)
{
    const int plainPos = fromView(viewPos);
    const int k = viewPos - plainPos;
    QTextCursor c(document());
    c.setPosition(viewPos);
    c.insertBlock();
    m_soft.insert(m_soft.begin() + k, plainPos);
}

void RichTextBox::removeSoftBreak(int index)
{
    const int v = m_soft[size_t(index)] + index;
    QTextCursor c(document());
    c.setPosition(v);
    c.setPosition(v + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_soft.erase(m_soft.begin() + index);
}

void RichTextBox::normaliseBlocks(int viewFrom, int viewTo)
{
    const QScopedValueRollback<bool> own(m_ownChange, true);
    QTextDocument *doc = document();
    const int limit = m_blockLength;
    QTextBlock b = doc->findBlock(std::max(0, viewFrom));
    // A block just before the range may merge with the first one in it.
    if (b.isValid() && b.previous().isValid() && softAtView(m_soft, b.position() - 1) >= 0)
        b = b.previous();
    const int plainFrom = fromView(b.isValid() ? b.position() : 0);
    while (b.isValid() && b.position() <= viewTo) {
        const int pos = b.position();
        const int len = b.length() - 1;
        // Characters the document would draw as a line break get their stand-in.
        const QString t = b.text();
        const qsizetype raw = t.indexOf(QChar(0x2028));
        if (raw >= 0) {
            QTextCursor c(doc);
            c.setPosition(pos + int(raw));
            c.setPosition(pos + int(raw) + 1, QTextCursor::KeepAnchor);
            c.insertText(QString(QChar(viewChar(0x2028))));
            b = doc->findBlock(pos);
            continue;
        }
        if (limit > 0 && len > 2 * limit) {
            // Every cut at once, the last first, so the earlier ones keep
            // their positions.
            std::vector<int> cuts;
            for (int at = 0; len - at > pieceLength();) {
                at = splitPoint(t, at);
                cuts.push_back(at);
            }
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
                insertSoftBreak(pos + *it);
            viewTo += int(cuts.size());
            b = doc->findBlock(pos + cuts.back() + int(cuts.size()));
            continue;
        }
        const QTextBlock next = b.next();
        const int softNext = softAtView(m_soft, pos + len);
        const int nextLen = next.isValid() ? next.length() - 1 : 0;
        if (softNext >= 0 && next.isValid()
            && (limit <= 0 || len == 0 || nextLen == 0 || len + nextLen < pieceLength())) {
            removeSoftBreak(softNext);
            --viewTo;
            b = doc->findBlock(pos);
            continue;
        }
        b = next;
    }
    const int plainTo = b.isValid() ? fromView(b.position()) : plainLength();
    deferFormats(plainFrom, plainTo);
}

void RichTextBox::scheduleNormalise(int plainFrom, int plainTo)
{
    if (m_normaliseFrom < 0) {
        m_normaliseFrom = plainFrom;
        m_normaliseTo = plainTo;
    } else {
        m_normaliseFrom = std::min(m_normaliseFrom, plainFrom);
        m_normaliseTo = std::max(m_normaliseTo, plainTo);
    }
    // Edits that come from outside an event of this widget (the editor's own
    // slots called by others) are put right once control returns.
    if (!m_normaliseQueued) {
        m_normaliseQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_normaliseQueued = false;
            normalisePending();
        }, Qt::QueuedConnection);
    }
}

void RichTextBox::normalisePending()
{
    if (m_normaliseFrom < 0 || m_ownChange)
        return;
    const int from = toView(std::clamp(m_normaliseFrom, 0, plainLength()));
    const int to = toViewEnd(std::clamp(m_normaliseTo, 0, plainLength()));
    m_normaliseFrom = m_normaliseTo = -1;
    // The document reports the edit block as one change when it ends.
    const QScopedValueRollback<bool> own(m_ownChange, true);
    QTextCursor c(document());
    c.beginEditBlock();
    normaliseBlocks(from, to);
    c.endEditBlock();
}

// --- Formats -----------------------------------------------------------------

const QTextCharFormat &RichTextBox::formatFor(Colour colour)
{
    auto it = m_formats.find(colour);
    if (it == m_formats.end()) {
        QTextCharFormat f;
        f.setForeground(toQColor(colour));
        it = m_formats.insert(colour, f);
    }
    return *it;
}

void RichTextBox::deferFormats(int from, int to)
{
    if (m_pendingFrom < 0) {
        m_pendingFrom = from;
        m_pendingTo = to;
    } else {
        m_pendingFrom = std::min(m_pendingFrom, from);
        m_pendingTo = std::max(m_pendingTo, to);
    }
    viewport()->update();
}

void RichTextBox::formatBlock(const QTextBlock &b)
{
    const int base = fromView(b.position());
    const int len = std::min(b.length() - 1, plainLength() - base);
    QList<QTextLayout::FormatRange> ranges;
    if (len > 0) {
        const Colour *colours = m_colours.span(size_t(base), size_t(base + len));
        int i = 0;
        while (i < len) {
            const Colour c = colours[i];
            int j = i + 1;
            while (j < len && colours[j] == c)
                ++j;
            if (c != kDefaultColour)
                ranges.append(QTextLayout::FormatRange {i, j - i, formatFor(c)});
            i = j;
        }
        // Stand-ins are marked, so that no one takes them for what they show.
        const char16_t *text = m_text.span(size_t(base), size_t(base + len));
        for (int k = 0; k < len; ++k) {
            if (needsStandIn(text[k])) {
                static const QTextCharFormat marked = [] {
                    QTextCharFormat f;
                    f.setBackground(QColor(0xE0, 0xE0, 0xE0));
                    return f;
                }();
                ranges.append(QTextLayout::FormatRange {k, 1, marked});
            }
        }
    }
    QTextLayout *layout = b.layout();
    if (!ranges.isEmpty() || !layout->formats().isEmpty())
        layout->setFormats(ranges);
    QTextBlock(b).setUserState(m_formatEpoch);
}

void RichTextBox::applyFormats(int from, int to, bool inContentsChange)
{
    if (m_pendingFrom >= 0) {
        from = std::min(from, toView(std::clamp(m_pendingFrom, 0, plainLength())));
        to = std::max(to, toViewEnd(std::clamp(m_pendingTo, 0, plainLength())));
        m_pendingFrom = m_pendingTo = -1;
    }
    QTextDocument *doc = document();
    const int docEnd = doc->characterCount() - 1;
    from = std::clamp(from, 0, docEnd);
    to = std::clamp(to, from, docEnd);
    QTextBlock b = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(to);
    if (!b.isValid())
        return;
    // Many blocks at once (a colouring pass on a big page): every block's
    // formats are marked out of date, and those of the blocks shown are
    // handed over as they are painted.
    if (!inContentsChange && last.blockNumber() - b.blockNumber() > kEagerBlocks) {
        ++m_formatEpoch;
        viewport()->update();
        return;
    }
    const int firstPos = b.position();
    int endPos = firstPos;
    while (b.isValid()) {
        formatBlock(b);
        endPos = b.position() + b.length();
        if (b == last)
            break;
        b = b.next();
    }
    // Within a content change the document merges this into the change it
    // is about to lay out; otherwise the blocks are laid out again now.
    doc->markContentsDirty(firstPos, endPos - firstPos);
    if (!inContentsChange)
        viewport()->update();
}

void RichTextBox::formatShownBlocks()
{
    const int height = viewport()->height();
    int firstPos = -1;
    int endPos = -1;
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        if (b.userState() != m_formatEpoch) {
            formatBlock(b);
            if (firstPos < 0)
                firstPos = b.position();
            endPos = b.position() + b.length();
        }
        if (blockBoundingGeometry(b).translated(contentOffset()).top() > height)
            break;
    }
    if (firstPos >= 0)
        document()->markContentsDirty(firstPos, endPos - firstPos);
}

// --- Text ----------------------------------------------------------------------

QString RichTextBox::text() const
{
    QString out(plainLength() + m_lineBreaks, Qt::Uninitialized);
    char16_t *w = reinterpret_cast<char16_t *>(out.data());
    for (const std::span<const char16_t> part : {m_text.front(), m_text.back()}) {
        const char16_t *r = part.data();
        const char16_t *end = r + part.size();
        while (r < end) {
            const char16_t *nl = std::find(r, end, u'\n');
            w = std::copy(r, nl, w);
            if (nl == end)
                break;
            *w++ = u'\r';
            *w++ = u'\n';
            r = nl + 1;
        }
    }
    return out;
}

void RichTextBox::setText(const QString &text)
{
    const int oldLength = plainLength();
    int breaks = 0;
    const QString plain = toPlainForm(text, &breaks);
    m_text.assign(QStringView(plain).utf16(), size_t(plain.size()));
    m_lineBreaks = breaks;
    m_colours.assign(size_t(plain.size()), kDefaultColour);
    m_runs.reset(int(plain.size()), kDefaultColour);
    // The document starts anew: fresh blocks carry no formats, so the
    // uncoloured text needs none handed to it.
    std::vector<int> soft;
    const QString shown = buildView(plain, soft);
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        setPlainText(shown);
    }
    m_soft = std::move(soft);
    m_pendingFrom = m_pendingTo = -1;
    m_normaliseFrom = m_normaliseTo = -1;
    m_changes = nextChange();
    emit plainTextChanged(0, oldLength, plainLength());
}

int RichTextBox::selStart() const
{
    return toCrlfPos(fromView(textCursor().selectionStart()));
}

void RichTextBox::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toView(toDocPos(pos)));
    setTextCursor(c);
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toCrlfPos(fromView(c.selectionEnd())) - toCrlfPos(fromView(c.selectionStart()));
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int startCrlf = selStart();
    const int start = fromView(c.selectionStart());
    const int end = toDocPos(startCrlf + std::max(0, length));
    c.setPosition(toView(start));
    if (end > start)
        c.setPosition(toViewEnd(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::selText() const
{
    const QTextCursor c = textCursor();
    QString s = plainSpan(fromView(c.selectionStart()), fromView(c.selectionEnd())).toString();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void RichTextBox::setSelText(const QString &text)
{
    const QTextCursor c = textCursor();
    const int from = fromView(c.selectionStart());
    const int to = fromView(c.selectionEnd());
    const QString plain = toPlainForm(text);
    replacePlain(from, to, plain);
    QTextCursor after = textCursor();
    after.setPosition(toViewEnd(from + int(plain.size())));
    setTextCursor(after);
}

void RichTextBox::setSelColor(Colour colour)
{
    const QTextCursor c = textCursor();
    const int a = fromView(c.selectionStart());
    const int b = fromView(c.selectionEnd());
    if (a == b)
        return;
    std::fill_n(m_colours.writable(size_t(a), size_t(b)), b - a, colour);
    m_runs.recode(m_colours, a, b);
    deferFormats(a, b);
}

RichTextBox::Colour RichTextBox::colourAt(int pos) const
{
    return plainColour(toDocPos(pos));
}

void RichTextBox::setColours(int start, const std::vector<Colour> &colours)
{
    if (colours.empty())
        return;
    int d = toDocPos(start);
    size_t k = 0;
    // A start on the LF of a line break: skip that entry.
    if (toCrlfPos(d) < start)
        ++k, ++d;
    const int first = d;
    const int n = plainLength();
    while (k < colours.size() && d < n) {
        const bool lineBreak = m_text.at(size_t(d)) == u'\n';
        *m_colours.writable(size_t(d), size_t(d + 1)) = colours[k];
        // A line break stands for two entries, CR and LF.
        k += lineBreak ? 2 : 1;
        ++d;
    }
    m_runs.recode(m_colours, first, d);
    applyFormats(toView(first), toViewEnd(d));
}

void RichTextBox::setPlainColours(int from, const Colour *colours, int count)
{
    from = std::clamp(from, 0, plainLength());
    count = std::clamp(count, 0, plainLength() - from);
    if (count == 0)
        return;
    std::copy_n(colours, count, m_colours.writable(size_t(from), size_t(from + count)));
    m_runs.recode(m_colours, from, from + count);
    deferFormats(from, from + count);
}

void RichTextBox::setDocColours(std::vector<Colour> colours)
{
    const size_t n = m_colours.size();
    colours.resize(n, kDefaultColour);
    // Redraw only where the colours differ.
    size_t first = 0;
    for (const std::span<const Colour> part : {m_colours.front(), m_colours.back()}) {
        const auto at = std::mismatch(part.begin(), part.end(), colours.begin() + qsizetype(first)).first;
        first += size_t(at - part.begin());
        if (at != part.end())
            break;
    }
    if (first == n)
        return;
    size_t last = n;
    while (last > first && colours[last - 1] == m_colours.at(last - 1))
        --last;
    std::copy(colours.begin() + qsizetype(first), colours.begin() + qsizetype(last),
              m_colours.writable(first, last));
    m_runs.recode(m_colours, int(first), int(last));
    applyFormats(toView(int(first)), toViewEnd(int(last)));
}

int RichTextBox::find(const QString &needle, int start, int end, int flags)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = (flags & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = flags & WholeWord;
    const int total = textLength();
    if (end < 0 || end > total)
        end = total;
    start = std::max(0, start);
    if (start >= end)
        return -1;

    // Without line breaks in the needle the search runs on the plain text;
    // with them it needs the CR LF form.
    const bool crlfNeedle = needle.contains(QLatin1Char('\r')) || needle.contains(QLatin1Char('\n'));
    QString crlfText;
    if (crlfNeedle)
        crlfText = text();
    const QStringView hay = crlfNeedle ? QStringView(crlfText) : plainText();
    auto toHay = [&](int crlf) { return crlfNeedle ? crlf : toDocPos(crlf); };
    auto fromHay = [&](int h) { return crlfNeedle ? h : toCrlfPos(h); };

    const int hayEnd = toHay(end);
    int from = toHay(start);
    while (true) {
        const qsizetype at = hay.indexOf(needle, from, cs);
        if (at < 0 || at + needle.size() > hayEnd)
            return -1;
        if (wholeWord) {
            const bool joinedBefore = at > 0 && isWordChar(hay.at(at - 1)) && isWordChar(hay.at(at));
            const qsizetype last = at + needle.size() - 1;
            const bool joinedAfter = last + 1 < hay.size() && isWordChar(hay.at(last + 1))
                && isWordChar(hay.at(last));
            if (joinedBefore || joinedAfter) {
                from = int(at) + 1;
                continue;
            }
        }
        const int pos = fromHay(int(at));
        const int matchEnd = fromHay(int(at + needle.size()));
        QTextCursor c = textCursor();
        c.setPosition(toView(toDocPos(pos)));
        c.setPosition(toViewEnd(toDocPos(matchEnd)), QTextCursor::KeepAnchor);
        setTextCursor(c);
        return pos;
    }
}

// The rich text form:
//   PWRTF2|<length>:<font name>|<size>|<bold 0/1>|<text field>|<palette>|<runs>
// The text has '\n' line breaks. Its field is "<length>:<characters>", or,
// when every character fits in 8 bits, "<length>b:" followed by the bytes
// packed two to a string character (low byte first), which halves what a
// snapshot holds. The palette lists the colours in hexadecimal, separated by
// commas; each run is a palette index in base 26 (leading digits 'A'-'Z',
// last digit 'a'-'z') followed by a decimal character count.
// Snapshots of whole pages are taken on every Space, so the runs are kept
// encoded beside the colours and writing this string costs little more than
// a copy.
namespace {

// Packs n characters into bytes; false (dst partly written) when one needs
// more than 8 bits.
bool packLatin1(const char16_t *src, qsizetype n, uchar *dst)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= n; i += 64) {
        __m128i wide = zero;
        for (int k = 0; k < 64; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k + 8));
            wide = _mm_or_si128(wide, _mm_or_si128(a, b));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + k), _mm_packus_epi16(a, b));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(wide, 8), zero)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (src[i] > 0xFF)
            return false;
        dst[i] = uchar(src[i]);
    }
    return true;
}

} // namespace

QString RichTextBox::textRTF() const
{
    const qsizetype n = plainLength();
    const QString name = fontName();
    QString head = kRtfMagic;
    head += QString::number(name.size()) + QLatin1Char(':') + name + QLatin1Char('|');
    head += QString::number(fontSize()) + QLatin1Char('|');
    head += QString::number(fontBold() ? 1 : 0) + QLatin1Char('|');
    head += QString::number(n);
    const QString pal = m_runs.paletteText();
    const qsizetype tail = 1 + pal.size() + 1 + m_runs.codeSize();
    const std::span<const char16_t> front = m_text.front();
    const std::span<const char16_t> back = m_text.back();

    auto put = [](char16_t *w, const QString &part) {
        return std::copy_n(reinterpret_cast<const char16_t *>(part.constData()), part.size(), w);
    };
    auto finish = [&](char16_t *w) {
        *w++ = u'|';
        w = put(w, pal);
        *w++ = u'|';
        m_runs.writeCode(w);
    };

    const qsizetype packed = (n + 1) / 2;
    QString out(head.size() + 2 + packed + tail, Qt::Uninitialized);
    char16_t *w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u'b';
    *w++ = u':';
    if (n % 2)
        w[packed - 1] = 0;
    uchar *bytes = reinterpret_cast<uchar *>(w);
    if (packLatin1(front.data(), qsizetype(front.size()), bytes)
        && packLatin1(back.data(), qsizetype(back.size()), bytes + front.size())) {
        finish(w + packed);
        return out;
    }

    out = QString(head.size() + 1 + n + tail, Qt::Uninitialized);
    w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u':';
    w = std::copy(front.begin(), front.end(), w);
    w = std::copy(back.begin(), back.end(), w);
    finish(w);
    return out;
}

namespace {

// Reads "len:chars|" at pos and advances pos past the '|'.
bool readCounted(QStringView s, qsizetype &pos, QStringView &out)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon < 0)
        return false;
    bool ok = false;
    const qsizetype len = s.mid(pos, colon - pos).toLongLong(&ok);
    if (!ok || len < 0 || colon + 1 + len >= s.size() || s.at(colon + 1 + len) != QLatin1Char('|'))
        return false;
    out = s.mid(colon + 1, len);
    pos = colon + 2 + len;
    return true;
}

bool readField(QStringView s, qsizetype &pos, QStringView &out)
{
    const qsizetype bar = s.indexOf(QLatin1Char('|'), pos);
    if (bar < 0)
        return false;
    out = s.mid(pos, bar - pos);
    pos = bar + 1;
    return true;
}

// The text field, in either of its two forms.
struct StoredText
{
    const char16_t *wide = nullptr;
    const uchar *bytes = nullptr;
    qsizetype length = 0;

    char16_t at(qsizetype i) const { return wide ? wide[i] : char16_t(bytes[i]); }
    QString mid(qsizetype from, qsizetype count) const
    {
        return wide ? QString(reinterpret_cast<const QChar *>(wide + from), count)
                    : QString::fromLatin1(reinterpret_cast<const char *>(bytes + from), count);
    }
};

// How many of a[0, n) equal the stored text from `from` on.
qsizetype samePrefix(const char16_t *a, qsizetype n, const StoredText &b, qsizetype from)
{
    qsizetype i = 0;
    if (b.wide) {
        return qsizetype(std::mismatch(a, a + n, b.wide + from).first - a);
    }
    const uchar *bytes = b.bytes + from;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const __m128i lo = _mm_cmpeq_epi16(_mm_unpacklo_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i)));
        const __m128i hi = _mm_cmpeq_epi16(_mm_unpackhi_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i + 8)));
        if (_mm_movemask_epi8(_mm_and_si128(lo, hi)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && a[i] == bytes[i])
        ++i;
    return i;
}

// How many of the n characters before aEnd equal those of the stored text
// before `end`.
qsizetype sameSuffix(const char16_t *aEnd, qsizetype n, const StoredText &b, qsizetype end)
{
    qsizetype i = 0;
    if (b.wide) {
        while (i < n && aEnd[-1 - i] == b.wide[end - 1 - i])
            ++i;
        return i;
    }
    const uchar *bytesEnd = b.bytes + end;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytesEnd - i - 16));
        const __m128i lo = _mm_cmpeq_epi16(_mm_unpacklo_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(aEnd - i - 16)));
        const __m128i hi = _mm_cmpeq_epi16(_mm_unpackhi_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(aEnd - i - 8)));
        if (_mm_movemask_epi8(_mm_and_si128(lo, hi)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && aEnd[-1 - i] == bytesEnd[-1 - i])
        ++i;
    return i;
}

bool readText(QStringView s, qsizetype &pos, StoredText &out)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon <= pos)
        return false;
    const bool packed = s.at(colon - 1) == QLatin1Char('b');
    bool ok = false;
    const qsizetype len = s.mid(pos, colon - pos - (packed ? 1 : 0)).toLongLong(&ok);
    if (!ok || len < 0)
        return false;
    const qsizetype units = packed ? (len + 1) / 2 : len;
    if (colon + 1 + units >= s.size() || s.at(colon + 1 + units) != QLatin1Char('|'))
        return false;
    out.length = len;
    if (packed)
        out.bytes = reinterpret_cast<const uchar *>(s.utf16() + colon + 1);
    else
        out.wide = s.utf16() + colon + 1;
    pos = colon + 2 + units;
    return true;
}

} // namespace

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!rtf.startsWith(kRtfMagic)) {
        setText(rtf);
        return;
    }
    const QStringView s(rtf);
    qsizetype pos = kRtfMagic.size();
    QStringView name, size, bold, pal;
    StoredText plain;
    if (!readCounted(s, pos, name) || !readField(s, pos, size) || !readField(s, pos, bold)
        || !readText(s, pos, plain) || !readField(s, pos, pal)) {
        return;
    }
    if (name != fontName())
        setFontName(name.toString());
    if (size.toDouble() > 0 && size.toDouble() != fontSize())
        setFontSize(size.toDouble());
    if ((bold == QLatin1String("1")) != fontBold())
        setFontBold(bold == QLatin1String("1"));

    // Replace only the span between the common prefix and suffix.
    const qsizetype oldLen = plainLength();
    const qsizetype newLen = plain.length;
    const qsizetype common = std::min(oldLen, newLen);
    const std::span<const char16_t> front = m_text.front();
    const std::span<const char16_t> back = m_text.back();
    qsizetype prefix = samePrefix(front.data(), std::min<qsizetype>(common, qsizetype(front.size())), plain, 0);
    if (prefix == qsizetype(front.size()))
        prefix += samePrefix(back.data(), std::min<qsizetype>(common - prefix, qsizetype(back.size())), plain, prefix);
    qsizetype suffix = sameSuffix(back.data() + back.size(), std::min<qsizetype>(common - prefix, qsizetype(back.size())),
                                  plain, newLen);
    if (suffix == qsizetype(back.size()))
        suffix += sameSuffix(front.data() + front.size(), std::min<qsizetype>(common - prefix - suffix, qsizetype(front.size())),
                             plain, newLen - suffix);
    if (prefix != oldLen || prefix != newLen)
        replacePlain(int(prefix), int(oldLen - suffix), plain.mid(prefix, newLen - prefix - suffix));

    // Most snapshots differ from the page in a few chunks of colours: only
    // those are decoded.
    const QStringView code = s.mid(pos);
    if (const auto changed = m_runs.restore(pal, code, m_colours)) {
        if (changed->first < changed->second)
            applyFormats(toView(changed->first), toViewEnd(changed->second));
        return;
    }
    std::vector<Colour> colours(size_t(plain.length), kDefaultColour);
    ColourRuns::decode(pal, code, colours);
    setDocColours(std::move(colours));
}

QString RichTextBox::fontName() const
{
    return font().family();
}

void RichTextBox::setFontName(const QString &name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

double RichTextBox::fontSize() const
{
    return font().pointSizeF();
}

void RichTextBox::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

bool RichTextBox::fontBold() const
{
    return font().bold();
}

void RichTextBox::setFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool RichTextBox::saveFile(const QString &path, TextEncoding encoding, QString *error) const
{
    return writeTextFile(path, text(), encoding, error);
}

void RichTextBox::printTo(QPrinter *printer) const
{
    const QTextCursor c = textCursor();
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setPlainText(c.hasSelection() ? toPlainForm(selText()) : plainText().toString());
    doc.print(printer);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // The real text of the selection: soft breaks are display only and the
    // stand-ins show characters that are not theirs.
    const QTextCursor c = textCursor();
    auto *data = new QMimeData;
    data->setText(plainSpan(fromView(c.selectionStart()), fromView(c.selectionEnd())).toString());
    return data;
}

void RichTextBox::paintEvent(QPaintEvent *e)
{
    if (m_pendingFrom >= 0)
        applyFormats(toView(std::clamp(m_pendingFrom, 0, plainLength())),
                     toViewEnd(std::clamp(m_pendingTo, 0, plainLength())));
    formatShownBlocks();
    QPlainTextEdit::paintEvent(e);
}

bool RichTextBox::event(QEvent *e)
{
    // Keys with Ctrl or Alt, and the function keys, belong to the main
    // window's menu shortcuts, not to the editor's built-in bindings.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const bool fkey = ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35;
        if (fkey || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            e->ignore();
            return true;
        }
    }
    const bool handled = QPlainTextEdit::event(e);
    // Blocks an edit made too long or too short are put right before the
    // next paint.
    normalisePending();
    return handled;
}

void RichTextBox::moveCaretOffSoftBreak(bool forward)
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const int v = c.position();
    // Before a soft break going forward, or just after one going back, the
    // key would only remove the break: step over it first.
    const int at = forward ? v : v - 1;
    if (at >= 0 && softAtView(m_soft, at) >= 0) {
        c.setPosition(forward ? v + 1 : v - 1);
        setTextCursor(c);
    }
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    m_cancelKey = false;
    emit keyDown(e->key(), e->modifiers());
    // Ctrl with a letter gives its control code (Ctrl+B is 2), whatever text
    // the platform attached to the key.
    int charCode = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        charCode = e->key() - Qt::Key_A + 1;
    if (!m_cancelKey && charCode != 0)
        emit keyPress(charCode);
    if (!m_cancelKey)
        editKey(e);
    m_cancelKey = false;
}

void RichTextBox::editKey(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Shift+Return is a line break like Return: a page holds no line
    // separator character.
    if (enter && (mods & Qt::ShiftModifier)) {
        QKeyEvent plain(e->type(), key, mods & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    if ((key == Qt::Key_Home || key == Qt::Key_End) && !ctrl) {
        // Home and End go to the ends of the real line, across soft breaks.
        QTextCursor c = textCursor();
        QTextBlock b = c.block();
        if (key == Qt::Key_Home) {
            while (b.position() > 0 && softAtView(m_soft, b.position() - 1) >= 0)
                b = b.previous();
            c.setPosition(b.position(), (mods & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        } else {
            while (b.next().isValid() && softAtView(m_soft, b.position() + b.length() - 1) >= 0)
                b = b.next();
            c.setPosition(b.position() + b.length() - 1,
                          (mods & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        }
        setTextCursor(c);
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        moveCaretOffSoftBreak(key == Qt::Key_Delete);
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(e);
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    // A step left or right that only crossed a soft break takes one more.
    const int after = textCursor().position();
    if (after != before && fromView(after) == fromView(before))
        QPlainTextEdit::keyPressEvent(e);
    // A word move goes on where a soft break cut a word.
    for (int step = 0; ctrl && step < 1000; ++step) {
        const int v = textCursor().position();
        if (softAtView(m_soft, v) < 0 && (v == 0 || softAtView(m_soft, v - 1) < 0))
            break;
        const int p = fromView(v);
        if (p == 0 || p >= plainLength() || !isWordChar(QChar(m_text.at(size_t(p - 1))))
            || !isWordChar(QChar(m_text.at(size_t(p)))))
            break;
        QPlainTextEdit::keyPressEvent(e);
    }
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    emit mouseDown(e->button());
    QPlainTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseDoubleClickEvent(e);
    // The word under the mouse, whole, where a soft break cut it.
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    auto word = [this](int p) { return p >= 0 && p < plainLength() && isWordChar(QChar(m_text.at(size_t(p)))); };
    const int start = fromView(c.selectionStart());
    const int end = fromView(c.selectionEnd());
    int a = start;
    int b = end;
    auto soft = [this](int p) { return std::binary_search(m_soft.begin(), m_soft.end(), p); };
    if (soft(a))
        while (word(a - 1) && word(a))
            --a;
    if (soft(b))
        while (word(b - 1) && word(b))
            ++b;
    if (a == start && b == end)
        return;
    c.setPosition(toView(a));
    c.setPosition(toViewEnd(b), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit mouseUp(e->button());
}
