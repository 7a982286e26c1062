#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// A sequence with a gap at the last edit: an edit costs the distance from the
// previous one, not the length of the whole sequence, so typing into a page of
// any size moves a few bytes. Reading a contiguous stretch moves the gap out
// of it (a cost bounded by the stretch), so the reading members are const but
// may rearrange the storage; a pointer they return is valid until the next
// call on the buffer.
template <typename T>
class GapBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    size_t size() const { return m_data.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    T at(size_t i) const { return i < m_gapStart ? m_data[i] : m_data[i + gapLength()]; }

    // The two stored stretches, before and after the gap, in order.
    std::span<const T> front() const { return {m_data.data(), m_gapStart}; }
    std::span<const T> back() const { return {m_data.data() + m_gapEnd, m_data.size() - m_gapEnd}; }

    // [from, to) as one contiguous stretch.
    const T *span(size_t from, size_t to) const
    {
        if (to <= m_gapStart || from >= m_gapStart)
            return from < m_gapStart || gapLength() == 0 ? m_data.data() + from : m_data.data() + from + gapLength();
        // The gap lies inside: move it to whichever end of the stretch is nearer.
        moveGap(m_gapStart - from < to - m_gapStart ? from : to);
        return span(from, to);
    }
    const T *data() const { return span(0, size()); }

    void assign(size_t n, T value)
    {
        m_data.assign(n, value);
        m_gapStart = m_gapEnd = n;
    }
    void assign(const T *values, size_t n)
    {
        m_data.assign(values, values + n);
        m_gapStart = m_gapEnd = n;
    }
    void assign(std::vector<T> &&values)
    {
        m_data = std::move(values);
        m_gapStart = m_gapEnd = m_data.size();
    }

    // Replaces removed elements at pos with added copies of fill.
    void replace(size_t pos, size_t removed, size_t added, T fill)
    {
        T *at = open(pos, removed, added);
        std::fill_n(at, added, fill);
    }
    // Replaces removed elements at pos with values[0, added).
    void replace(size_t pos, size_t removed, const T *values, size_t added)
    {
        T *at = open(pos, removed, added);
        if (added)
            std::memcpy(at, values, added * sizeof(T));
    }

    // Writable [from, to), the length unchanged.
    T *writable(size_t from, size_t to) { return const_cast<T *>(span(from, to)); }

private:
    size_t gapLength() const { return m_gapEnd - m_gapStart; }

    void moveGap(size_t pos) const
    {
        T *d = m_data.data();
        const size_t gap = gapLength();
        if (pos < m_gapStart)
            std::memmove(d + pos + gap, d + pos, (m_gapStart - pos) * sizeof(T));
        else if (pos > m_gapStart)
            std::memmove(d + m_gapStart, d + m_gapEnd, (pos - m_gapStart) * sizeof(T));
        m_gapStart = pos;
        m_gapEnd = pos + gap;
    }

    // Removes [pos, pos + removed) and returns room for added elements at pos.
    T *open(size_t pos, size_t removed, size_t added)
    {
        moveGap(pos);
        m_gapEnd += removed;
        if (gapLength() < added) {
            const size_t n = size();
            const size_t gap = std::max<size_t>(added + n / 16, 4096);
            std::vector<T> grown(n + gap);
            std::memcpy(grown.data(), m_data.data(), m_gapStart * sizeof(T));
            const size_t tail = m_data.size() - m_gapEnd;
            std::memcpy(grown.data() + m_gapStart + gap, m_data.data() + m_gapEnd, tail * sizeof(T));
            m_data = std::move(grown);
            m_gapEnd = m_gapStart + gap;
        }
        T *at = m_data.data() + m_gapStart;
        m_gapStart += added;
        return at;
    }

    mutable std::vector<T> m_data;
    mutable size_t m_gapStart = 0;
    mutable size_t m_gapEnd = 0;
};
