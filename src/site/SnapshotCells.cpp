/*
 * Stores each snapshot as ropes, lists of byte ranges in implicitly shared QString buffers.
 * Writing a cell splits a rich-text string into head, text and tail, then compares text and tail
 * with those of the nearest used cell, so equal stretches become slices of the neighbour's pieces
 * and only the middle takes new storage. Reading either joins the pieces into one string or hands
 * them out as views. No cell depends on another cell staying in place, because a piece holds its
 * own reference to its buffer.
 */
#include "site/SnapshotCells.h"

#include "platform/RichTextBox.h"
#include "platform/RichTextCodec.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Below this size a string is kept whole: diffing it saves nothing.
constexpr qsizetype kSmallBytes = 4096;
// A cell of more pieces than this is kept whole again, so that reading one
// back and diffing against it stay a handful of copies.
constexpr std::size_t kMaxPieces = 64;

const char *bytesOf(const QString &s)
{
    return reinterpret_cast<const char *>(s.constData());
}

// How many of the n bytes at a and b are equal before the first that differs.
qsizetype sameForward(const char *a, const char *b, qsizetype n)
{
    qsizetype i = 0;
    // Large strides find the long equal stretches quickly. A stride that differs is gone over
    // again in smaller ones, and the last loop finds the exact byte.
    while (i + 4096 <= n && std::memcmp(a + i, b + i, 4096) == 0)
        i += 4096;
    while (i + 64 <= n && std::memcmp(a + i, b + i, 64) == 0)
        i += 64;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many of the n bytes before aEnd and bEnd are equal, counted from the end.
qsizetype sameBackward(const char *aEnd, const char *bEnd, qsizetype n)
{
    qsizetype i = 0;
    while (i + 4096 <= n && std::memcmp(aEnd - i - 4096, bEnd - i - 4096, 4096) == 0)
        i += 4096;
    while (i + 64 <= n && std::memcmp(aEnd - i - 64, bEnd - i - 64, 64) == 0)
        i += 64;
    while (i < n && aEnd[-1 - i] == bEnd[-1 - i])
        ++i;
    return i;
}

} // namespace

void SnapshotCells::Rope::append(const Piece &p)
{
    if (p.size == 0)
        return;
    size += p.size;
    if (!pieces.empty()) {
        Piece &last = pieces.back();
        // A piece that carries on where the last one stopped in the same buffer extends it.
        // Without this, slices cut and rejoined over many snapshots would add pieces for nothing.
        if (last.buffer.constData() == p.buffer.constData() && last.from + last.size == p.from) {
            last.size += p.size;
            return;
        }
    }
    pieces.push_back(p);
}

void SnapshotCells::Rope::appendSlice(const Rope &from, qsizetype at, qsizetype count)
{
    for (const Piece &p : from.pieces) {
        if (count <= 0)
            break;
        // Whole pieces before the start are skipped, with at counted down to an offset inside the
        // piece where copying begins. For pieces of 100 and 50 bytes, at 120 and count 20, the
        // first is skipped and bytes 20 to 39 of the second are taken.
        if (at >= p.size) {
            at -= p.size;
            continue;
        }
        const qsizetype take = std::min(count, p.size - at);
        append({p.buffer, p.from + at, take});
        count -= take;
        at = 0;
    }
}

qsizetype SnapshotCells::Rope::commonPrefix(const char *bytes, qsizetype n) const
{
    qsizetype done = 0;
    for (const Piece &p : pieces) {
        const qsizetype k = std::min(p.size, n - done);
        if (k <= 0)
            break;
        const qsizetype same = sameForward(p.data(), bytes + done, k);
        done += same;
        // A mismatch inside a piece ends the match; only a piece equal over its full compared
        // length lets the next one be tried.
        if (same < k)
            break;
    }
    return done;
}

qsizetype SnapshotCells::Rope::commonSuffix(const char *end, qsizetype n) const
{
    qsizetype done = 0;
    // Walks the pieces from last to first, with end - done marking how far back the match has
    // reached.
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        const qsizetype k = std::min(p->size, n - done);
        if (k <= 0)
            break;
        const qsizetype same = sameBackward(p->data() + p->size, end - done, k);
        done += same;
        if (same < k)
            break;
    }
    return done;
}

char *SnapshotCells::Rope::copyTo(char *out) const
{
    for (const Piece &p : pieces)
        out = std::copy_n(p.data(), p.size, out);
    return out;
}

// The bytes [from, from + size) of buffer, in storage of their own unless
// they are most of it.
SnapshotCells::Piece SnapshotCells::pieceOf(const QString &buffer, qsizetype from, qsizetype size)
{
    // Sharing keeps the entire buffer alive, so a range is shared only when it is at least half of
    // it. In a buffer of 10000 characters, 20000 bytes, a range of 10000 bytes is shared and one
    // of 9998 is copied out.
    if (2 * size >= buffer.size() * qsizetype(sizeof(QChar)))
        return {buffer, from, size};
    // An odd size is rounded up to a whole character. The spare last byte stays unset and lies
    // outside the piece's size.
    QString own((size + 1) / 2, Qt::Uninitialized);
    std::memcpy(own.data(), bytesOf(buffer) + from, size_t(size));
    return {own, 0, size};
}

SnapshotCells::Rope SnapshotCells::diffed(const Rope *near, const QString &buffer, qsizetype from, qsizetype size)
{
    Rope whole;
    whole.append(pieceOf(buffer, from, size));
    if (!near || near->size == 0 || size < kSmallBytes)
        return whole;
    const char *bytes = bytesOf(buffer) + from;
    const qsizetype common = std::min(size, near->size);
    // Shared stretches end on even bytes, so that pieces of a text of 16-bit
    // characters fall on whole characters.
    const qsizetype prefix = near->commonPrefix(bytes, common) & ~qsizetype(1);
    // The suffix may only use what the prefix left over, or the two would overlap in the shorter
    // string. With 10000 bytes near, 10010 new and a prefix of 6000, the suffix is at most 4000
    // and the middle at least 10.
    const qsizetype suffix = near->commonSuffix(bytes + size, common - prefix) & ~qsizetype(1);
    const qsizetype middle = size - prefix - suffix;
    // Mostly changed: the new string's own storage costs no copy.
    if (middle > size / 2)
        return whole;
    Rope out;
    out.appendSlice(*near, 0, prefix);
    out.append(pieceOf(buffer, from + prefix, middle));
    out.appendSlice(*near, near->size - suffix, suffix);
    // Replacing a long rope by the whole string also stops later cells from inheriting its many
    // pieces.
    return out.pieces.size() > kMaxPieces ? whole : out;
}

const SnapshotCells::Cell *SnapshotCells::neighbour(std::size_t i) const
{
    // The nearest used cell below wins over any above, and cell i itself is never considered. The
    // test comes before the decrement because the index is unsigned: at 0 the loop ends instead of
    // wrapping round.
    for (std::size_t k = i; k-- > 0;) {
        if (m_cells[k].used)
            return &m_cells[k];
    }
    for (std::size_t k = i + 1; k < kCount; ++k) {
        if (m_cells[k].used)
            return &m_cells[k];
    }
    return nullptr;
}

void SnapshotCells::set(std::size_t i, const QString &s)
{
    Cell cell;
    if (!s.isEmpty()) {
        const Cell *near = neighbour(i);
        cell.used = true;
        const std::optional<RichTextCodec::Parts> parts = RichTextCodec::read(s);
        if (parts) {
            const RichTextCodec::StoredText &t = parts->text;
            const char *textStart = t.wide ? reinterpret_cast<const char *>(t.wide)
                                           : reinterpret_cast<const char *>(t.bytes);
            // The parsed text points into s, so its distance from the start of s, in 16-bit units,
            // is the length of the head.
            const qsizetype headUnits = (textStart - bytesOf(s)) / 2;
            // Wide text takes two bytes a character, packed text one. A packed text of 5
            // characters is 5 bytes but fills 3 units, which is why the tail length below rounds
            // up.
            const qsizetype textBytes = t.wide ? 2 * t.length : t.length;
            // A packed text of odd length ends in a padding byte.
            const qsizetype tailUnits = s.size() - headUnits - (textBytes + 1) / 2;
            cell.rich = true;
            cell.head = s.left(headUnits);
            // Ropes are compared like with like: text with text and tail with tail, and only when
            // both cells are rich. Otherwise the string is stored with no neighbour.
            cell.text = diffed(near && near->rich ? &near->text : nullptr, s, 2 * headUnits, textBytes);
            cell.tail = diffed(near && near->rich ? &near->tail : nullptr, s, 2 * (s.size() - tailUnits),
                               2 * tailUnits);
        } else {
            cell.text = diffed(near && !near->rich ? &near->text : nullptr, s, 0, 2 * s.size());
        }
        // Equal data pointers mean that a piece still lies in the storage of s, neither copied out
        // nor taken from the neighbour.
        auto ownsAll = [&s](const Rope &r) {
            return std::all_of(r.pieces.begin(), r.pieces.end(),
                               [&s](const Piece &p) { return p.buffer.constData() == s.constData(); });
        };
        if (ownsAll(cell.text) && ownsAll(cell.tail))
            cell.whole = s;
    }
    // The cell is replaced only once the new one is complete. Other cells that share the old
    // buffers keep them alive through their own pieces.
    m_cells[i] = std::move(cell);
}

QString SnapshotCells::operator[](std::size_t i) const
{
    const Cell &cell = m_cells[i];
    if (!cell.used)
        return QString();
    if (!cell.whole.isNull())
        return cell.whole;
    // Rounding up leaves room for the padding byte of an odd packed text. After 5 bytes the zero
    // written below is the sixth, so the tail starts on a whole character.
    const qsizetype textUnits = (cell.text.size + 1) / 2;
    QString out(cell.head.size() + textUnits + cell.tail.size / 2, Qt::Uninitialized);
    char *w = reinterpret_cast<char *>(out.data());
    w = std::copy_n(bytesOf(cell.head), cell.head.size() * 2, w);
    w = cell.text.copyTo(w);
    if (cell.text.size % 2)
        *w++ = 0;
    cell.tail.copyTo(w);
    return out;
}

std::optional<RichTextCodec::Pieces> SnapshotCells::pieces(std::size_t i) const
{
    const Cell &cell = m_cells[i];
    if (!cell.used || !cell.rich)
        return std::nullopt;
    // The result holds bare pointers and views into the cell's buffers, not references, so it must
    // be used before the cell is rewritten or cleared.
    std::optional<RichTextCodec::Pieces> out = RichTextCodec::readHead(cell.head);
    const qsizetype textBytes = out ? (out->packed ? out->length : 2 * out->length) : 0;
    // The length stated in the head must agree with the bytes stored, or a reader going by it
    // would run past the pieces or stop short.
    if (!out || cell.text.size != textBytes || cell.tail.pieces.empty())
        return std::nullopt;
    auto wholeChars = [](const Piece &p) { return p.from % 2 == 0 && p.size % 2 == 0; };
    for (const Piece &p : cell.text.pieces) {
        if (out->packed) {
            out->text.push_back({nullptr, reinterpret_cast<const uchar *>(p.data()), p.size});
        } else {
            if (!wholeChars(p))
                return std::nullopt;
            out->text.push_back({reinterpret_cast<const char16_t *>(p.data()), nullptr, p.size / 2});
        }
    }
    // The tail: "|<palette>|<runs>", the palette within its first piece.
    if (!std::all_of(cell.tail.pieces.begin(), cell.tail.pieces.end(), wholeChars))
        return std::nullopt;
    auto view = [](const Piece &p) { return QStringView(reinterpret_cast<const QChar *>(p.data()), p.size / 2); };
    const QStringView first = view(cell.tail.pieces.front());
    // The search starts at 1 to pass over the leading bar. For "|abc|xyz" the second bar is at 4,
    // which gives the palette "abc" and the first run piece "xyz".
    const qsizetype bar = first.indexOf(QLatin1Char('|'), 1);
    if (first.isEmpty() || first.front() != QLatin1Char('|') || bar < 0)
        return std::nullopt;
    out->palette = first.mid(1, bar - 1);
    out->runs.push_back(first.mid(bar + 1));
    for (std::size_t k = 1; k < cell.tail.pieces.size(); ++k)
        out->runs.push_back(view(cell.tail.pieces[k]));
    return out;
}

void SnapshotCells::restore(std::size_t i, RichTextBox &view) const
{
    const Cell &cell = m_cells[i];
    // A cell that still has its whole string needs no pieces. The joined string also serves when
    // pieces() returns nothing, so every cell can be restored.
    if (cell.whole.isNull()) {
        if (const std::optional<RichTextCodec::Pieces> p = pieces(i)) {
            view.setTextRTF(*p);
            return;
        }
    }
    view.setTextRTF((*this)[i]);
}

void SnapshotCells::move(std::size_t from, std::size_t to)
{
    m_cells[to] = std::move(m_cells[from]);
    // Moving does not reset the used flag of the source, so it is emptied explicitly. The two
    // indices must differ, or the cell would be lost.
    m_cells[from] = Cell();
}

void SnapshotCells::clear()
{
    m_cells.fill(Cell());
}

qsizetype SnapshotCells::storedBytes() const
{
    std::set<const void *> seen;
    qsizetype bytes = 0;
    // Buffers are told apart by data address, and the set admits each address once. Capacity is
    // counted rather than length, so spare room is included.
    auto count = [&](const QString &s) {
        if (!s.isNull() && seen.insert(s.constData()).second)
            bytes += s.capacity() * qsizetype(sizeof(QChar));
    };
    for (const Cell &cell : m_cells) {
        count(cell.head);
        count(cell.whole);
        for (const Rope *r : {&cell.text, &cell.tail})
            for (const Piece &p : r->pieces)
                count(p.buffer);
    }
    return bytes;
}
