/*
 * Keeps a page as plain characters with '\n' breaks and converts on demand to CR LF text positions
 * and to view positions. setPlain() and replace() bring characters, colours, runs, line index and
 * display-block breaks up to date before changed() is sent, so a listener can query any of them.
 * Colour changes keep m_colours and m_runs in step, but neither raise the change count nor send
 * the signal. The building of view text leaves the stored state alone.
 */
#include "platform/CodeText.h"
#include "platform/WordChars.h"

#include <algorithm>

namespace {

// Change counts are unique across all texts, so that no two views (one
// closed, one made later in its place) ever report the same.
quint64 nextChange()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace

CodeText::CodeText(QObject *parent)
    : QObject(parent)
{
    m_runs.reset(0, kDefaultColour);
    m_changes = nextChange();
}

QString CodeText::toPlainForm(QStringView text, int *breaks)
{
    // The result is never longer than the input, so one allocation is enough and the surplus is
    // cut off at the end. "a\r\n\rb" becomes "a\n\nb" with two breaks.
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

// --- Text ----------------------------------------------------------------------

QString CodeText::text() const
{
    // Relies on m_breaks matching the characters: textLength() adds one for each break, which is
    // just the room the extra CRs fill below.
    QString out(textLength(), Qt::Uninitialized);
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

QString CodeText::text(int from, int to) const
{
    QString s = plainSpan(toPlain(from), toPlain(to)).toString();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void CodeText::forEachChunk(const std::function<void(QStringView)> &chunk, int chunkLength) const
{
    // Two is the least that holds a CR LF pair. The views passed to chunk point into this one
    // buffer, which is overwritten after each call, so a receiver must copy what it keeps.
    chunkLength = std::max(2, chunkLength);
    std::vector<char16_t> buffer(static_cast<size_t>(chunkLength));
    char16_t *const start = buffer.data();
    char16_t *const limit = start + chunkLength;
    char16_t *w = start;
    auto flush = [&] {
        if (w > start)
            chunk(QStringView(start, w - start));
        w = start;
    };
    for (const std::span<const char16_t> part : {m_text.front(), m_text.back()}) {
        const char16_t *r = part.data();
        const char16_t *end = r + part.size();
        while (r < end) {
            if (w == limit)
                flush();
            // The search stops where the free room ends, so the copy cannot overrun the buffer;
            // when it stops there without a break, the next round flushes.
            const char16_t *nl = std::find(r, std::min(end, r + (limit - w)), u'\n');
            w = std::copy(r, nl, w);
            r = nl;
            if (r == end || *r != u'\n')
                continue;
            if (limit - w < 2)
                flush();
            *w++ = u'\r';
            *w++ = u'\n';
            ++r;
        }
    }
    flush();
}

// --- Lines and positions ---------------------------------------------------------

int CodeText::breakAt(int index) const
{
    return m_breaks[size_t(index)] + (index >= m_shiftFrom ? m_shift : 0);
}

// Changes how entries are stored, not what breakAt() returns. Breaks 3, 8, 12 with a shift of 2
// from index 1 are stored as 3, 6, 10; moving the shift to index 2 stores 3, 8, 10.
void CodeText::moveShiftTo(int index)
{
    if (m_shift != 0) {
        for (int i = m_shiftFrom; i < index; ++i)
            m_breaks[size_t(i)] += m_shift;
        for (int i = index; i < m_shiftFrom; ++i)
            m_breaks[size_t(i)] -= m_shift;
    }
    m_shiftFrom = index;
}

// Counts breaks strictly before plainPos, so a break's own position still belongs to the line it
// ends: with a break at 3, position 3 gives 0 and position 4 gives 1.
int CodeText::breaksBefore(int plainPos) const
{
    int lo = 0;
    int hi = int(m_breaks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (breakAt(mid) < plainPos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void CodeText::indexBreaks()
{
    m_breaks.clear();
    m_shiftFrom = 0;
    m_shift = 0;
    int at = 0;
    for (const std::span<const char16_t> part : {m_text.front(), m_text.back()}) {
        const char16_t *begin = part.data();
        const char16_t *end = begin + part.size();
        for (const char16_t *r = std::find(begin, end, u'\n'); r != end; r = std::find(r + 1, end, u'\n'))
            m_breaks.push_back(at + int(r - begin));
        // Breaks in the back stretch are found relative to its start and need the length of the
        // front one added.
        at += int(part.size());
    }
}

int CodeText::plainLine(int plainPos) const
{
    return breaksBefore(std::clamp(plainPos, 0, plainLength()));
}

int CodeText::plainLineStart(int line) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    return line == 0 ? 0 : breakAt(line - 1) + 1;
}

int CodeText::lineStart(int line) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    // Each earlier line break counts one more in text positions, which adds exactly line to the
    // plain start.
    return plainLineStart(line) + line;
}

int CodeText::lineLength(int line) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    const int end = line < int(m_breaks.size()) ? breakAt(line) : plainLength();
    return end - plainLineStart(line);
}

CodeText::LineColumn CodeText::lineColumn(int pos) const
{
    const int p = toPlain(pos);
    const int line = breaksBefore(p);
    return {line, p - plainLineStart(line)};
}

int CodeText::position(int line, int column) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    return lineStart(line) + std::clamp(column, 0, lineLength(line));
}

int CodeText::toTextPos(int plainPos) const
{
    plainPos = std::clamp(plainPos, 0, plainLength());
    return plainPos + breaksBefore(plainPos);
}

int CodeText::toPlain(int textPos) const
{
    if (textPos <= 0)
        return 0;
    if (textPos >= textLength())
        return plainLength();
    // The last line whose start comes at or before textPos.
    int lo = 0;
    int hi = int(m_breaks.size());
    while (lo < hi) {
        // Rounding up keeps mid at 1 or more, so mid - 1 is a valid index, and lets the loop end
        // when lo and hi are neighbours.
        const int mid = (lo + hi + 1) / 2;
        if (breakAt(mid - 1) + 1 + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const int start = plainLineStart(lo);
    // A position between CR and LF lands on the line break itself.
    return start + std::min(textPos - (start + lo), lineLength(lo));
}

QStringView CodeText::plainSpan(int from, int to) const
{
    from = std::clamp(from, 0, plainLength());
    to = std::clamp(to, from, plainLength());
    return QStringView(m_text.span(size_t(from), size_t(to)), to - from);
}

// --- Changes ---------------------------------------------------------------------

void CodeText::setPlain(QStringView plain, std::vector<int> soft)
{
    // Read before the text is replaced, because the signal reports the old length as removed.
    const int oldLength = plainLength();
    m_text.assign(plain.utf16(), size_t(plain.size()));
    m_colours.assign(size_t(plain.size()), kDefaultColour);
    m_runs.reset(int(plain.size()), kDefaultColour);
    indexBreaks();
    m_soft = std::move(soft);
    m_changes = nextChange();
    emit changed(0, oldLength, plainLength());
}

// The range is not clamped: pos and removed must lie inside the text. In "a\nb\nc", replacing "b"
// at 2 with "x\ny" puts a new break at 3 and moves the old one from 3 to 5; that one stays stored
// as 3 with a shift of 2.
void CodeText::replace(int pos, int removed, QStringView inserted, int softFrom, int softTo)
{
    const int added = int(inserted.size());
    const int delta = added - removed;

    // The line breaks: those removed go, those inserted come, the rest move.
    const int k0 = breaksBefore(pos);
    const int k1 = removed > 0 ? breaksBefore(pos + removed) : k0;
    // From here on all entries from k0 carry the pending shift, so after the erase and insert one
    // change of m_shift moves every later break.
    moveShiftTo(k0);
    m_breaks.erase(m_breaks.begin() + k0, m_breaks.begin() + k1);
    std::vector<int> fresh;
    for (qsizetype i = inserted.indexOf(QLatin1Char('\n')); i >= 0; i = inserted.indexOf(QLatin1Char('\n'), i + 1))
        fresh.push_back(pos + int(i));
    m_breaks.insert(m_breaks.begin() + k0, fresh.begin(), fresh.end());
    // The fresh entries are stored at their full value, so the shift has to begin behind them.
    m_shiftFrom = k0 + int(fresh.size());
    m_shift += delta;

    if (softFrom < 0) {
        softFrom = softUpTo(pos);
        // When nothing is removed and a break stands at pos, the lower bound falls below softFrom;
        // the maximum keeps the range empty instead of reversed.
        softTo = std::max(softFrom, int(std::lower_bound(m_soft.begin(), m_soft.end(), pos + removed) - m_soft.begin()));
    }
    m_soft.erase(m_soft.begin() + softFrom, m_soft.begin() + softTo);
    for (size_t k = size_t(softFrom); k < m_soft.size(); ++k)
        m_soft[k] += delta;

    // Typed or inserted text takes the colour of the character before it.
    const Colour inherit = pos > 0 ? m_colours.at(size_t(pos - 1))
                                   : (size_t(pos + removed) < m_colours.size() ? m_colours.at(size_t(pos + removed))
                                                                               : kDefaultColour);
    // The inherited colour had to be read before this point, since the old colours are replaced
    // next. The runs follow last, working from the new colours.
    m_text.replace(size_t(pos), size_t(removed), inserted.utf16(), size_t(added));
    m_colours.replace(size_t(pos), size_t(removed), size_t(added), inherit);
    m_runs.splice(m_colours, pos, removed, added);
    // Raised before the signal, so that a listener asking for changeCount() gets the new value.
    m_changes = nextChange();
    emit changed(pos, removed, added);
}

// --- Colours ---------------------------------------------------------------------

CodeText::Colour CodeText::colour(int plainPos) const
{
    return plainPos >= 0 && size_t(plainPos) < m_colours.size() ? m_colours.at(size_t(plainPos)) : kDefaultColour;
}

std::vector<CodeText::Colour> CodeText::colours(int from, int to) const
{
    from = std::clamp(from, 0, plainLength());
    to = std::clamp(to, from, plainLength());
    const Colour *c = m_colours.span(size_t(from), size_t(to));
    return std::vector<Colour>(c, c + (to - from));
}

void CodeText::fillColour(int from, int to, Colour colour)
{
    from = std::clamp(from, 0, plainLength());
    to = std::clamp(to, from, plainLength());
    if (from == to)
        return;
    std::fill_n(m_colours.writable(size_t(from), size_t(to)), to - from, colour);
    m_runs.recode(m_colours, from, to);
}

void CodeText::setColours(int from, const Colour *colours, int count)
{
    from = std::clamp(from, 0, plainLength());
    count = std::clamp(count, 0, plainLength() - from);
    if (count == 0)
        return;
    std::copy_n(colours, count, m_colours.writable(size_t(from), size_t(from + count)));
    m_runs.recode(m_colours, from, from + count);
}

std::pair<int, int> CodeText::assignColours(std::vector<Colour> colours)
{
    const size_t n = m_colours.size();
    // Makes both sides equally long, so the comparisons below need no bounds check: missing
    // entries become the default colour, surplus ones are dropped.
    colours.resize(n, kDefaultColour);
    // Only where the colours differ.
    size_t first = 0;
    // The stored colours lie in two stretches; first carries on from one to the next until an
    // entry differs.
    for (const std::span<const Colour> part : {m_colours.front(), m_colours.back()}) {
        const auto at = std::mismatch(part.begin(), part.end(), colours.begin() + qsizetype(first)).first;
        first += size_t(at - part.begin());
        if (at != part.end())
            break;
    }
    if (first == n)
        return {int(n), int(n)};
    size_t last = n;
    // Trims the equal tail. With stored colours A A B A and new ones A C B A, first is 1 and last
    // comes down to 2, so a single entry is written.
    while (last > first && colours[last - 1] == m_colours.at(last - 1))
        --last;
    std::copy(colours.begin() + qsizetype(first), colours.begin() + qsizetype(last), m_colours.writable(first, last));
    m_runs.recode(m_colours, int(first), int(last));
    return {int(first), int(last)};
}

std::pair<int, int> CodeText::setTextColours(int start, const std::vector<Colour> &colours)
{
    int d = toPlain(start);
    size_t k = 0;
    // A start on the LF of a line break: skip that entry.
    if (toTextPos(d) < start)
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
    // One recode for the whole stretch, after the loop, rather than one for each character.
    m_runs.recode(m_colours, first, d);
    return {first, d};
}

std::pair<int, int> CodeText::restoreColours(QStringView palette, QStringView runs)
{
    return restoreColours(palette, std::span<const QStringView>(&runs, 1));
}

std::pair<int, int> CodeText::restoreColours(QStringView palette, std::span<const QStringView> runs)
{
    // Most snapshots differ from the page in a few chunks of colours: only
    // those are decoded.
    if (const auto changed = m_runs.restore(palette, runs, m_colours))
        return *changed;
    // When restore() gives no result, the pieces are joined and decoded in full. assignColours()
    // then compares, so the returned range is still limited to what differs.
    QString whole;
    for (QStringView piece : runs)
        whole += piece;
    std::vector<Colour> colours(m_colours.size(), kDefaultColour);
    ColourRuns::decode(palette, whole, colours);
    return assignColours(std::move(colours));
}

// --- Find ------------------------------------------------------------------------

std::optional<std::pair<int, int>> CodeText::find(const QString &needle, int start, int end, int flags) const
{
    if (needle.isEmpty())
        return std::nullopt;
    const Qt::CaseSensitivity cs = (flags & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = flags & WholeWord;
    const int total = textLength();
    if (end < 0 || end > total)
        end = total;
    start = std::max(0, start);
    if (start >= end)
        return std::nullopt;

    // Without line breaks in the needle the search runs on the plain text;
    // with them it needs the CR LF form.
    const bool crlfNeedle = needle.contains(QLatin1Char('\r')) || needle.contains(QLatin1Char('\n'));
    // Declared outside the branch because hay refers to its characters for the rest of the search.
    QString crlfText;
    if (crlfNeedle)
        crlfText = text();
    const QStringView hay = crlfNeedle ? QStringView(crlfText) : plainText();
    auto toHay = [&](int pos) { return crlfNeedle ? pos : toPlain(pos); };
    auto fromHay = [&](int h) { return crlfNeedle ? h : toTextPos(h); };

    // Both bounds are converted once; the loop works in positions of hay, and only a match is
    // converted back.
    const int hayEnd = toHay(end);
    int from = toHay(start);
    while (true) {
        const qsizetype at = hay.indexOf(needle, from, cs);
        // Matches come in ascending order, so once one runs past the end no later one can fit.
        if (at < 0 || at + needle.size() > hayEnd)
            return std::nullopt;
        // An edge counts as joined only if there is a word character on both sides of it, so "(x"
        // is found as a whole word in "f(x)".
        if (wholeWord) {
            const bool joinedBefore = at > 0 && isWordChar(hay.at(at - 1)) && isWordChar(hay.at(at));
            const qsizetype last = at + needle.size() - 1;
            const bool joinedAfter = last + 1 < hay.size() && isWordChar(hay.at(last + 1)) && isWordChar(hay.at(last));
            if (joinedBefore || joinedAfter) {
                // Moves on by one, not by the needle's length, because matches may overlap: in "xa
                // a a" the needle "a a" fails at 1 but holds at 3.
                from = int(at) + 1;
                continue;
            }
        }
        return std::pair {fromHay(int(at)), fromHay(int(at + needle.size()))};
    }
}

// --- Display blocks --------------------------------------------------------------

int CodeText::softUpTo(int plainPos) const
{
    // Includes a break at plainPos itself, while toViewEnd() leaves it out. With one break at 4,
    // toView(4) is 5, the character after the break, and toViewEnd(4) is 4, the break itself.
    return int(std::upper_bound(m_soft.begin(), m_soft.end(), plainPos) - m_soft.begin());
}

int CodeText::toViewEnd(int plainPos) const
{
    return plainPos + int(std::lower_bound(m_soft.begin(), m_soft.end(), plainPos) - m_soft.begin());
}

// Breaks at plain 4 and 8 stand at view 4 and 9. View 9 gives index 1 and view 10 gives 2, so
// fromView() maps both the break and the character after it to plain 8.
int CodeText::softIndexFromView(int viewPos) const
{
    // Break k stands at view position m_soft[k] + k.
    int lo = 0;
    int hi = int(m_soft.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_soft[size_t(mid)] + mid < viewPos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int CodeText::softAtView(int viewPos) const
{
    const int k = softIndexFromView(viewPos);
    return k < int(m_soft.size()) && m_soft[size_t(k)] + k == viewPos ? k : -1;
}

bool CodeText::isSoftBreakAt(int plainPos) const
{
    return std::binary_search(m_soft.begin(), m_soft.end(), plainPos);
}

void CodeText::insertSoftBreak(int viewPos)
{
    const int plainPos = fromView(viewPos);
    // The difference is the index softIndexFromView() found, so the list stays ascending: with
    // breaks 4 and 8, view 7 is plain 6 and goes in at index 1.
    m_soft.insert(m_soft.begin() + (viewPos - plainPos), plainPos);
}

// Cuts in the second half of a piece, after the last '>' there, else after the last blank. The
// line must reach beyond from + pieceLength(), as the loop in buildView() ensures, because the
// character at most is read. For a block length of 512 the cut lies 128 to 256 characters after
// from.
int CodeText::splitPoint(QStringView line, int from) const
{
    const int most = from + pieceLength();
    const int least = from + pieceLength() / 2;
    for (int i = most - 1; i >= least; --i)
        if (line.at(i) == QLatin1Char('>'))
            return i + 1;
    for (int i = most - 1; i >= least; --i)
        if (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t'))
            return i + 1;
    // Anywhere, but not inside a surrogate pair or before a combining mark.
    int cut = most;
    while (cut > least && (line.at(cut).isLowSurrogate() || line.at(cut).isMark()))
        --cut;
    return cut;
}

QString CodeText::buildView(QStringView plain, std::vector<int> &soft) const
{
    QString shown;
    shown.reserve(plain.size() + (m_blockLength > 0 ? plain.size() / (m_blockLength / 2 + 1) : 0) + 1);
    qsizetype lineStart = 0;
    // The bound is inclusive so that an empty text, or one ending in '\n', still gets its last,
    // empty line.
    while (lineStart <= plain.size()) {
        qsizetype lineEnd = plain.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = plain.size();
        const QStringView line = plain.mid(lineStart, lineEnd - lineStart);
        int at = 0;
        // A line is cut only when it exceeds the full block length, though the pieces are half
        // that: at 512, a line of 500 stays whole and one of 600 is cut into pieces of at most
        // 256.
        const bool split = m_blockLength > 0 && line.size() > m_blockLength;
        while (split && line.size() - at > pieceLength()) {
            const int cut = splitPoint(line, at);
            shown += line.mid(at, cut - at);
            shown += QLatin1Char('\n');
            // The view text has '\n' for real and display-only breaks alike; only this list tells
            // them apart. Positions are appended, so soft should come in empty.
            soft.push_back(int(lineStart) + cut);
            at = cut;
        }
        shown += line.mid(at);
        if (lineEnd < plain.size())
            shown += QLatin1Char('\n');
        lineStart = lineEnd + 1;
    }
    return toViewForm(std::move(shown));
}

char16_t CodeText::viewChar(char16_t c)
{
    switch (c) {
    case 0x2028: return 0x21B5;   // DOWNWARDS ARROW WITH CORNER LEFTWARDS
    case 0x2029: return 0x00B6;   // PILCROW SIGN
    case 0xFDD0:
    case 0xFDD1: return 0xFFFD;
    default: return c;
    }
}

QString CodeText::toViewForm(QString plain)
{
    for (QChar &c : plain)
        if (needsStandIn(c.unicode()))
            c = QChar(viewChar(c.unicode()));
    return plain;
}

QString CodeText::viewText(int from, int to) const
{
    QString out;
    out.reserve(std::max(0, to - from));
    int k = softIndexFromView(from);
    int p = fromView(from);
    for (int v = from; v < to; ++v) {
        // A display-block break takes up a view position but no plain character, so p stays put.
        // For "abcd" with a break at 2, view positions 1 to 4 give b, the mark, c.
        if (k < int(m_soft.size()) && m_soft[size_t(k)] + k == v) {
            out += QChar(kSoftMark);
            ++k;
            continue;
        }
        const char16_t c = m_text.at(size_t(p++));
        out += QChar(c == u'\n' ? kViewSeparator : viewChar(c));
    }
    return out;
}
