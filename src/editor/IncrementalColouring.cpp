#include "editor/IncrementalColouring.h"

#include "editor/NameMatcher.h"

#include <algorithm>

using namespace colouring;

namespace {

constexpr quint8 kBaseMask = 0x3;
constexpr quint8 kValue = 0x4;
constexpr quint8 kComment = 0x8;

enum : quint8 { SeekEquals, SeekOpenQuote, SeekCloseQuote };

// A saved position that fell inside deleted text matches no real one.
constexpr int kGone = -2;

} // namespace

// Reads the text through views fetched on demand, a growing stretch at a
// time, so a scan that ends early reads little.
class IncrementalColouring::Reader
{
public:
    Reader(const TextSpans &fetch, int length)
        : m_fetch(fetch)
        , m_length(length)
    {
    }

    int length() const { return m_length; }

    char16_t at(int i)
    {
        if (i < m_from || i >= m_to)
            refill(i);
        return m_view[i - m_from].unicode();
    }

private:
    void refill(int i)
    {
        // Look a little behind for word starts, mostly ahead for the scan.
        m_from = std::max(0, i - 64);
        m_to = std::min(m_length, std::max(i + 1, i + m_chunk));
        m_chunk = std::min(m_chunk * 2, 1 << 22);
        m_view = m_fetch(m_from, m_to);
        if (m_view.size() != m_to - m_from) {
            // A source shorter than promised reads as blanks past its end.
            m_spare.assign(size_t(m_to - m_from), u' ');
            std::copy_n(m_view.utf16(), std::min<qsizetype>(m_view.size(), m_to - m_from), m_spare.begin());
            m_view = QStringView(m_spare.data(), qsizetype(m_spare.size()));
        }
    }

    const TextSpans &m_fetch;
    int m_length;
    int m_from = 0;
    int m_to = 0;
    int m_chunk = 4096;
    QStringView m_view;
    std::vector<char16_t> m_spare;
};

IncrementalColouring::IncrementalColouring(const ColourScheme &scheme, Kept kept)
    : m_names(std::make_unique<NameMatcher>(scheme))
    , m_marksBase(kept == Kept::AllClasses)
{
    m_incremental = m_names->slowNames().empty();
    for (const FastName &name : m_names->fastNames()) {
        m_longestName = std::max(m_longestName, name.length);
        // A second match of a name starting inside its first would be
        // skipped by the full pass; such names get a full pass every time.
        const QString &n = name.folded;
        for (int k = 1; k < n.size(); ++k)
            if (!isWordChar(n.at(k - 1)) && isWordChar(n.at(k)) && n.left(n.size() - k) == n.mid(k))
                m_incremental = false;
    }
    m_checkpoints.push_back({0, ScanState {}});
}

IncrementalColouring::~IncrementalColouring() = default;

CodeClass IncrementalColouring::classAt(int i) const
{
    const quint8 l = m_layers.at(size_t(i));
    if (l & kComment)
        return CodeClass::Comment;
    if (l & kValue)
        return CodeClass::Value;
    return CodeClass(l & kBaseMask);
}

std::vector<CodeClass> IncrementalColouring::classes() const
{
    std::vector<CodeClass> out(m_layers.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = classAt(int(i));
    return out;
}

void IncrementalColouring::reset(int length, const TextSpans &text)
{
    Reader reader(text, length);
    m_layers.assign(size_t(length), 0);
    m_checkpoints.assign(1, {0, ScanState {}});
    markBase(reader, 0, length);
    rescan(reader, 0, 0, {});
}

void IncrementalColouring::markBase(Reader &text, int from, int to)
{
    const int n = text.length();
    from = std::max(0, from);
    to = std::min(n, to);
    if (from >= to || !m_marksBase)
        return;
    for (int i = from; i < to; ++i) {
        quint8 &l = m_layers[size_t(i)];
        const char16_t c = text.at(i);
        l = quint8((l & ~kBaseMask) | ((c == '<' || c == '>') ? quint8(CodeClass::Tag) : 0));
    }

    // Names starting up to a name's length before from can reach into it.
    int i = std::max(0, from - m_longestName);
    if (i > 0 && isWordChar(QChar(text.at(i - 1))))
        while (i < to && isWordChar(QChar(text.at(i))))
            ++i;
    while (i < to) {
        if (!isWordChar(QChar(text.at(i)))) {
            ++i;
            continue;
        }
        // A word starts at i. Only a short word of ASCII letters and digits
        // can begin a name, as in the full pass.
        char16_t word[kMaxWord];
        int w = 0;
        bool lookup = true;
        int j = i;
        while (j < n && isWordChar(QChar(text.at(j)))) {
            const char16_t f = fold(text.at(j));
            if (j - i >= kMaxWord || f >= 0x80 || f == '_') {
                lookup = false;
                break;
            }
            word[w++] = f;
            ++j;
        }
        if (lookup && word[0] >= 'a' && word[0] <= 'z') {
            for (int k : m_names->bucket(word[0], w)) {
                const FastName &name = m_names->name(k);
                const int end = i + name.length;
                if (end > n || !std::equal(word, word + w, name.folded.utf16()))
                    continue;
                bool same = true;
                for (int m = w; same && m < name.length; ++m)
                    same = fold(text.at(i + m)) == name.folded.at(m).unicode();
                if (!same || (end < n && isWordChar(QChar(text.at(end)))))
                    continue;
                for (int m = std::max(i, from); m < std::min(end, to); ++m) {
                    quint8 &l = m_layers[size_t(m)];
                    if ((l & kBaseMask) < quint8(name.cls))
                        l = quint8((l & ~kBaseMask) | quint8(name.cls));
                }
            }
        }
        // On to the end of the word.
        while (j < to && isWordChar(QChar(text.at(j))))
            ++j;
        i = j;
    }
}

std::pair<int, int> IncrementalColouring::rescan(Reader &text, size_t start, int editEnd,
                                                 std::vector<Checkpoint> later)
{
    const int n = text.length();
    const Checkpoint origin = m_checkpoints[start];
    m_checkpoints.resize(start + 1);
    ScanState st = origin.state;
    int i = origin.pos;
    int tailEnd = i + st.commentTail;   // comment bits below this were set by a close
    int lastSaved = i;
    int touchedFrom = i;
    size_t next = 0;   // the first of the later checkpoints not yet reached
    bool converged = false;

    auto setBits = [&](int from, int to, quint8 bit) {
        for (int k = from; k < to; ++k)
            m_layers[size_t(k)] |= bit;
        touchedFrom = std::min(touchedFrom, from);
    };
    auto clearBits = [&](int from, int to, quint8 bit) {
        for (int k = from; k < to; ++k)
            m_layers[size_t(k)] &= quint8(~bit);
        touchedFrom = std::min(touchedFrom, from);
    };

    while (i < n) {
        st.commentTail = std::max(0, tailEnd - i);
        if (next < later.size() && later[next].pos == i) {
            // Past the edit the text is as it was: the same state here
            // means the same scan from here on.
            if (i >= editEnd && later[next].state == st) {
                converged = true;
                break;
            }
            m_checkpoints.push_back({i, st});
            lastSaved = i;
            ++next;
        } else if (i - lastSaved >= kCheckpointSpacing) {
            m_checkpoints.push_back({i, st});
            lastSaved = i;
        }

        quint8 &l = m_layers[size_t(i)];
        l &= quint8(~kValue);
        if (i >= tailEnd)
            l &= quint8(~kComment);
        switch (text.at(i)) {
        case '<':
            if (st.commentStart < 0 && i + 4 <= n && text.at(i + 1) == '!' && text.at(i + 2) == '-'
                && text.at(i + 3) == '-')
                st.commentStart = i;
            break;
        case '-':
            if (st.commentStart >= 0 && st.commentStart < i && i + 3 <= n && text.at(i + 1) == '-'
                && text.at(i + 2) == '>') {
                setBits(st.commentStart, i + 3, kComment);
                tailEnd = i + 3;
                st.commentStart = -1;
            }
            break;
        case '=':
            if (st.value == SeekEquals)
                st.value = SeekOpenQuote;
            break;
        case '"':
            if (st.value == SeekOpenQuote) {
                st.openQuote = i;
                st.value = SeekCloseQuote;
            } else if (st.value == SeekCloseQuote) {
                setBits(st.openQuote, i + 1, kValue);
                st.openQuote = -1;
                st.value = SeekEquals;
            }
            break;
        default:
            break;
        }
        ++i;
    }

    if (converged) {
        // The same state as before the edit: a value or comment still open
        // here ends as it did then, which the old bits at i still tell.
        const int from = origin.pos;
        if (st.value == SeekCloseQuote && (m_layers.at(size_t(i)) & kValue))
            setBits(std::max(st.openQuote, from), i, kValue);
        if (st.commentStart >= 0 && (m_layers.at(size_t(i)) & kComment))
            setBits(std::max(st.commentStart, from), i, kComment);
        m_checkpoints.insert(m_checkpoints.end(), later.begin() + qsizetype(next), later.end());
        return {touchedFrom, std::max(i, tailEnd)};
    }
    // The end of the text: what is still open never closes.
    if (st.value == SeekCloseQuote)
        clearBits(st.openQuote, origin.pos, kValue);
    if (st.commentStart >= 0)
        clearBits(st.commentStart, origin.pos, kComment);
    return {touchedFrom, n};
}

std::pair<int, int> IncrementalColouring::edit(int pos, int removed, int added, int length, const TextSpans &text)
{
    const int oldLength = int(m_layers.size());
    if (!m_incremental || pos < 0 || removed < 0 || added < 0 || pos + removed > oldLength
        || oldLength - removed + added != length) {
        reset(length, text);
        return {0, length};
    }
    Reader reader(text, length);
    const int delta = added - removed;
    m_layers.replace(size_t(pos), size_t(removed), size_t(added), quint8(0));

    // Decisions up to three characters before the edit look into it.
    const int resumeAt = pos - 4;
    size_t start = 0;
    while (start + 1 < m_checkpoints.size() && m_checkpoints[start + 1].pos <= resumeAt)
        ++start;
    auto remap = [&](int p) {
        if (p < pos)
            return p;
        return p >= pos + removed ? p + delta : kGone;
    };
    std::vector<Checkpoint> later;
    for (size_t k = start + 1; k < m_checkpoints.size(); ++k) {
        Checkpoint c = m_checkpoints[k];
        if (c.pos < pos + removed)
            continue;
        c.pos += delta;
        if (c.state.openQuote >= 0)
            c.state.openQuote = remap(c.state.openQuote);
        if (c.state.commentStart >= 0)
            c.state.commentStart = remap(c.state.commentStart);
        later.push_back(c);
    }

    const std::pair<int, int> scanned = rescan(reader, start, pos + added, std::move(later));
    const int baseFrom = pos - m_longestName - 2;
    const int baseTo = pos + added + m_longestName + 2;
    markBase(reader, baseFrom, baseTo);
    return {std::max(0, std::min(scanned.first, baseFrom)), std::min(length, std::max(scanned.second, baseTo))};
}
