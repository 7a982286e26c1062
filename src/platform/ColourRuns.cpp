/*
 * Keeps a run-length encoding of a colour array in step with that array. The array itself belongs
 * to the caller, who changes it first and then reports the change through recode or splice;
 * restore is the exception and writes the array itself. The chunks lie in order, without gaps, and
 * cover 0 to m_length. They share one palette, which outside reset and rebuild only grows at its
 * end, so the indices in untouched chunks keep their meaning. restore depends on this too: it
 * matches stored code against the chunks from both ends and decodes what is left in the middle.
 */
#include "platform/ColourRuns.h"

#include <QList>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A chunk this long re-encodes in a few microseconds; a page of 1 MB has a
// few hundred.
constexpr int kChunkLength = 4096;

// The end of the stretch of equal colours that starts at i.
int endOfRun(const quint32 *colours, int i, int n)
{
    // i must be below n, since the first colour is read without a check.
    const quint32 c = colours[i];
    int j = i + 1;
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi32(int(c));
    while (j + 4 <= n) {
        const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i *>(colours + j));
        // The mask has one bit per colour, the lowest for colours[j]. If only the first two of
        // four match, same is 0b0011, the lowest set bit of ~same is bit 2, and the run ends at j
        // + 2.
        const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(got, want)));
        if (same != 0xF)
            return j + __builtin_ctz(unsigned(~same));
        j += 4;
    }
#endif
    // Finishes the last colours, fewer than four, that the wide loop could not load without
    // reading past n; without SSE2 it does the whole scan.
    while (j < n && colours[j] == c)
        ++j;
    return j;
}

// Digits are produced lowest first and written out in reverse. Index 27 with count 120 gives 'b'
// (27 % 26 = 1), then 'B' (27 / 26 = 1), so "Bb120". The lower-case letter ends the index and the
// next letter ends the count, so runs need no separator.
void appendNumber(std::vector<char16_t> &out, quint32 index, int count)
{
    char16_t digits[24];
    int d = 0;
    // Written outside the loop so that index 0 still yields a letter, "a".
    digits[d++] = char16_t(u'a' + index % 26);
    for (index /= 26; index > 0; index /= 26)
        digits[d++] = char16_t(u'A' + index % 26);
    while (d > 0)
        out.push_back(digits[--d]);
    // The buffer is empty again here, so index and count each have all 24 places; a 32-bit index
    // needs at most 7 and a count at most 10.
    for (; count > 0; count /= 10)
        digits[d++] = char16_t(u'0' + count % 10);
    while (d > 0)
        out.push_back(digits[--d]);
}

} // namespace

// A linear search, so its cost grows with the number of distinct colours. A new colour goes at the
// end; inserting or sorting would change what the code of other chunks means.
quint32 ColourRuns::paletteIndex(Colour c)
{
    const auto it = std::find(m_palette.begin(), m_palette.end(), c);
    if (it != m_palette.end())
        return quint32(it - m_palette.begin());
    m_palette.push_back(c);
    return quint32(m_palette.size() - 1);
}

// Expects chunk.start and chunk.length to be set for the array as it is now. Runs are cut at the
// chunk's end even when the colour goes on, so a chunk's code can be replaced without looking at
// its neighbours.
void ColourRuns::encode(const Colours &stored, Chunk &chunk)
{
    chunk.code.clear();
    const int end = chunk.length;
    const Colour *colours = stored.span(size_t(chunk.start), size_t(chunk.start + chunk.length));
    Colour last = 0;
    quint32 lastIndex = 0;
    bool first = true;
    for (int i = 0; i < end;) {
        const int j = endOfRun(colours, i, end);
        if (first || colours[i] != last) {
            last = colours[i];
            lastIndex = paletteIndex(last);
            first = false;
        }
        appendNumber(chunk.code, lastIndex, j - i);
        i = j;
    }
}

// Needs no colour array, because the single colour is palette entry 0. A length of 10000 gives
// three chunks with the codes "a4096", "a4096" and "a1808"; length 0 gives none.
void ColourRuns::reset(int length, Colour colour)
{
    m_chunks.clear();
    m_palette.assign(1, colour);
    m_length = length;
    for (int start = 0; start < length; start += kChunkLength) {
        Chunk c {start, std::min(kChunkLength, length - start), {}};
        appendNumber(c.code, 0, c.length);
        m_chunks.push_back(std::move(c));
    }
}

void ColourRuns::rebuild(const Colours &colours)
{
    const int length = int(colours.size());
    m_chunks.clear();
    // Drops colours no longer in use and numbers the rest by first appearance. This is sound only
    // because every chunk is encoded anew below.
    m_palette.clear();
    m_length = length;
    for (int start = 0; start < length; start += kChunkLength) {
        m_chunks.push_back(Chunk {start, std::min(kChunkLength, length - start), {}});
        encode(colours, m_chunks.back());
    }
}

size_t ColourRuns::chunkAt(int pos) const
{
    // Finds the first chunk that starts after pos and steps back one. With starts 0, 4096 and
    // 8192, pos 5000 finds index 2 and returns 1. With no chunks the result is 0, which is not a
    // valid index, so callers have to check.
    const auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), pos,
                                     [](int p, const Chunk &c) { return p < c.start; });
    return it == m_chunks.begin() ? 0 : size_t(it - m_chunks.begin()) - 1;
}

void ColourRuns::recode(const Colours &colours, int from, int to)
{
    from = std::max(0, from);
    to = std::min(to, m_length);
    if (from >= to)
        return;
    // A chunk is encoded whole even if only one of its colours changed. Starts and lengths stay as
    // they are, which is why this suits only changes that keep the length.
    for (size_t k = chunkAt(from); k < m_chunks.size() && m_chunks[k].start < to; ++k)
        encode(colours, m_chunks[k]);
}

// Replaces the chunks touched by the edit with fresh ones and shifts those behind. With chunks of
// 4096, 4096 and 1808, removing 200 at 4000 and adding 10 touches the first two; they become one
// chunk covering 0 to 8002, and the third moves from 8192 to 8002.
void ColourRuns::splice(const Colours &colours, int pos, int removed, int added)
{
    const int newLength = m_length - removed + added;
    // Edits that do not fit the present chunks, or that leave no text, start over from the array.
    if (m_chunks.empty() || newLength <= 0 || pos < 0 || pos + removed > m_length) {
        rebuild(colours);
        return;
    }
    const size_t first = chunkAt(pos);
    // chunkAt works on the old starts, so both lookups must come before the shift below. A pure
    // insertion touches just the chunk at pos.
    const size_t last = removed > 0 ? chunkAt(pos + removed - 1) : first;
    const int start = m_chunks[first].start;
    // The end of the touched stretch in positions after the edit.
    const int end = m_chunks[last].start + m_chunks[last].length - removed + added;
    const int delta = added - removed;
    for (size_t k = last + 1; k < m_chunks.size(); ++k)
        m_chunks[k].start += delta;

    // If the edit removed exactly the touched chunks, start equals end and nothing is put in their
    // place, so no chunk of length 0 arises.
    std::vector<Chunk> fresh;
    for (int s = start; s < end;) {
        // Even pieces of at most twice the usual length.
        const int left = end - s;
        // A remainder of up to 8192 stays whole, so no tiny chunk is split off: 9000 becomes 4096
        // and 4904.
        const int piece = left <= 2 * kChunkLength ? left : kChunkLength;
        fresh.push_back(Chunk {s, piece, {}});
        s += piece;
    }
    m_length = newLength;
    const auto at = m_chunks.erase(m_chunks.begin() + qsizetype(first), m_chunks.begin() + qsizetype(last) + 1);
    const auto placed = m_chunks.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // Encoding waits until the chunks are in place. encode may add to the palette but leaves
    // m_chunks alone, so the iterators stay valid.
    for (auto it = placed; it != placed + qsizetype(fresh.size()); ++it)
        encode(colours, *it);
}

// The place in the list is the index, with no padding: colours 0 and 255 give "0,ff". As the
// palette grows, an earlier text stays a prefix of the later one, which restore checks.
QString ColourRuns::paletteText() const
{
    QString out;
    for (size_t k = 0; k < m_palette.size(); ++k) {
        if (k)
            out += QLatin1Char(',');
        out += QString::number(m_palette[k], 16);
    }
    return out;
}

qsizetype ColourRuns::codeSize() const
{
    qsizetype n = 0;
    for (const Chunk &c : m_chunks)
        n += qsizetype(c.code.size());
    return n;
}

// out must have room for codeSize() units; no terminator is written. The chunks can simply be
// joined, as each code starts with a letter and ends with a digit.
char16_t *ColourRuns::writeCode(char16_t *out) const
{
    for (const Chunk &c : m_chunks)
        out = std::copy(c.code.begin(), c.code.end(), out);
    return out;
}

// Lenient where restore is strict: it stops at the first malformed run and keeps what was filled
// so far, uses colour 0 for an index outside the palette, and cuts a count that runs past the end.
void ColourRuns::decode(QStringView paletteText, QStringView code, std::vector<Colour> &colours)
{
    std::vector<Colour> palette;
    for (QStringView c : paletteText.split(QLatin1Char(','), Qt::SkipEmptyParts))
        palette.push_back(c.toUInt(nullptr, 16));

    const size_t total = colours.size();
    size_t at = 0;
    const char16_t *r = code.utf16();
    const char16_t *end = r + code.size();
    while (r < end && at < total) {
        quint64 index = 0;
        // The limit keeps the 64-bit index from overflowing on a long row of letters; a further
        // capital then fails the lower-case test below.
        while (r < end && *r >= u'A' && *r <= u'Z' && index < 0x100000000ULL)
            index = index * 26 + quint64(*r++ - u'A');
        if (r == end || *r < u'a' || *r > u'z')
            return;
        index = index * 26 + quint64(*r++ - u'a');
        quint64 count = 0;
        // Stops once the count exceeds total, which prevents overflow; the clamp below then fills
        // to the end and the outer loop finishes.
        while (r < end && *r >= u'0' && *r <= u'9' && count <= total)
            count = count * 10 + quint64(*r++ - u'0');
        const Colour c = index < palette.size() ? palette[size_t(index)] : 0;
        const size_t k = std::min<size_t>(size_t(count), total - at);
        std::fill_n(colours.begin() + qsizetype(at), k, c);
        at += k;
    }
}

namespace {

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<std::pair<int, int>> ColourRuns::restore(QStringView paletteText, QStringView code, Colours &colours)
{
    // The span points at the local parameter, which lasts for the whole call.
    return restore(paletteText, std::span<const QStringView>(&code, 1), colours);
}

namespace {

// Code in pieces, read as one string.
class PiecedCode
{
public:
    // Keeps only a view: the pieces and their text must outlive this object.
    explicit PiecedCode(std::span<const QStringView> pieces) : m_pieces(pieces)
    {
        for (QStringView p : pieces)
            m_size += p.size();
    }
    qsizetype size() const { return m_size; }
    char16_t at(qsizetype i) const
    {
        for (QStringView p : m_pieces) {
            if (i < p.size())
                return p.utf16()[i];
            i -= p.size();
        }
        // Past the end the answer is 0, which isDigit rejects, so callers may treat it as no
        // digit.
        return 0;
    }
    // Whether the code from `at` on starts with c.
    bool equalAt(qsizetype at, const std::vector<char16_t> &c) const
    {
        auto want = c.begin();
        for (QStringView p : m_pieces) {
            if (want == c.end())
                break;
            // Skips pieces that lie wholly before the start; at then counts from the next piece.
            if (at >= p.size()) {
                at -= p.size();
                continue;
            }
            const qsizetype k = std::min<qsizetype>(p.size() - at, c.end() - want);
            if (!std::equal(want, want + k, p.utf16() + at))
                return false;
            want += k;
            at = 0;
        }
        // False when the pieces ran out before c was matched in full.
        return want == c.end();
    }
    // The code of [from, to) in one piece.
    std::vector<char16_t> mid(qsizetype from, qsizetype to) const
    {
        // from and to are kept relative to the current piece. With two pieces of 5, the range 3 to
        // 7 takes 3 to 5 of the first, then 0 to 2 of the second.
        std::vector<char16_t> out;
        out.reserve(size_t(to - from));
        for (QStringView p : m_pieces) {
            if (from >= to)
                break;
            if (from >= p.size()) {
                from -= p.size();
                to -= p.size();
                continue;
            }
            const qsizetype k = std::min(p.size(), to);
            out.insert(out.end(), p.utf16() + from, p.utf16() + k);
            from = 0;
            to -= p.size();
        }
        return out;
    }

private:
    std::span<const QStringView> m_pieces;
    qsizetype m_size = 0;
};

} // namespace

std::optional<std::pair<int, int>> ColourRuns::restore(QStringView paletteText, std::span<const QStringView> pieces,
                                                       Colours &colours)
{
    // The stored indices mean the same colours only while the stored palette
    // is the start of the present one.
    const QString present = this->paletteText();
    // The comma test makes sure that the stored text ends at a whole entry: "ff" is a prefix of
    // "ff0" but names another colour.
    const bool aligned = paletteText == present
        || (present.startsWith(paletteText) && present.at(paletteText.size()) == QLatin1Char(','));
    if (!aligned || m_length != int(colours.size()))
        return std::nullopt;

    const PiecedCode stored(pieces);
    const qsizetype storedSize = stored.size();
    // Whole chunks whose code stands unchanged at the start...
    size_t first = 0;
    qsizetype head = 0;
    for (; first < m_chunks.size(); ++first) {
        const std::vector<char16_t> &c = m_chunks[first].code;
        const qsizetype n = qsizetype(c.size());
        // A digit right after the match means that the stored count is longer: "a40960" starts
        // with "a4096" but is another run.
        if (head + n > storedSize || !stored.equalAt(head, c)
            || (head + n < storedSize && isDigit(stored.at(head + n))))
            break;
        head += n;
    }
    // ...and at the end.
    size_t last = m_chunks.size();
    qsizetype tail = storedSize;
    for (; last > first; --last) {
        const std::vector<char16_t> &c = m_chunks[last - 1].code;
        const qsizetype n = qsizetype(c.size());
        // Here the unit before the match must be a digit, the end of a count. In "Ba10" the ending
        // "a10" belongs to index 26, not to index 0. The test against head keeps the two matches
        // from overlapping.
        if (tail - n < head || !stored.equalAt(tail - n, c)
            || (tail - n > 0 && !isDigit(stored.at(tail - n - 1))))
            break;
        tail -= n;
    }
    const int from = first < m_chunks.size() ? m_chunks[first].start : m_length;
    const int to = last < m_chunks.size() ? m_chunks[last].start : m_length;
    // No chunk differs, so colours stays untouched.
    if (from >= to)
        return std::pair {from, from};

    std::vector<Colour> palette;
    for (QStringView c : paletteText.split(QLatin1Char(','), Qt::SkipEmptyParts))
        palette.push_back(c.toUInt(nullptr, 16));
    // Decoded into a separate array so that malformed code can still be turned down before colours
    // has changed.
    std::vector<Colour> middle(size_t(to - from));
    const size_t total = middle.size();
    size_t at = 0;
    const std::vector<char16_t> changed = stored.mid(head, tail);
    const char16_t *r = changed.data();
    const char16_t *end = r + changed.size();
    while (r < end) {
        quint64 index = 0;
        while (r < end && *r >= u'A' && *r <= u'Z' && index < 0x100000000ULL)
            index = index * 26 + quint64(*r++ - u'A');
        if (r == end || *r < u'a' || *r > u'z')
            return std::nullopt;
        index = index * 26 + quint64(*r++ - u'a');
        quint64 count = 0;
        while (r < end && isDigit(*r) && count <= total)
            count = count * 10 + quint64(*r++ - u'0');
        if (index >= palette.size() || count > total - at)
            return std::nullopt;
        std::fill_n(middle.begin() + qsizetype(at), size_t(count), palette[size_t(index)]);
        at += size_t(count);
    }
    // The runs must fill the gap between the matched chunks exactly; too few colours are refused
    // here, too many in the loop.
    if (at != total)
        return std::nullopt;
    std::copy(middle.begin(), middle.end(), colours.writable(size_t(from), size_t(to)));
    // Must follow the copy, since it reads the new colours. from and to are chunk borders, so just
    // the differing chunks are encoded again.
    recode(colours, from, to);
    return std::pair {from, to};
}
