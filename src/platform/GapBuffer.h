#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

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
    size_t size() const { return m_capacity - gapLength(); }
    bool empty() const { return size() == 0; }

    T at(size_t i) const { return i < m_gapStart ? m_data[i] : m_data[i + gapLength()]; }
    // One element to change in place; the gap stays where it is.
    T &operator[](size_t i) { return i < m_gapStart ? m_data[i] : m_data[i + gapLength()]; }

    // The two stored stretches, before and after the gap, in order.
    std::span<const T> front() const { return {m_data.get(), m_gapStart}; }
    std::span<const T> back() const { return {m_data.get() + m_gapEnd, m_capacity - m_gapEnd}; }

    // [from, to) as one contiguous stretch.
    const T *span(size_t from, size_t to) const
    {
        if (to <= m_gapStart || from >= m_gapStart)
            return from < m_gapStart || gapLength() == 0 ? m_data.get() + from : m_data.get() + from + gapLength();
        // The gap lies inside: move it to whichever end of the stretch is nearer.
        moveGap(m_gapStart - from < to - m_gapStart ? from : to);
        return span(from, to);
    }
    const T *data() const { return span(0, size()); }

    // The new contents leave room at their end for the edits to come.
    void assign(size_t n, T value)
    {
        reset(n);
        std::fill_n(m_data.get(), n, value);
    }
    void assign(const T *values, size_t n)
    {
        reset(n);
        if (n)
            std::memcpy(m_data.get(), values, n * sizeof(T));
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

    static size_t spareFor(size_t n) { return std::max<size_t>(n / 16, 4096); }

    void reset(size_t n)
    {
        m_capacity = n + spareFor(n);
        // Trivial elements: the storage is left uninitialised until written.
        m_data.reset(new T[m_capacity]);
        m_gapStart = n;
        m_gapEnd = m_capacity;
    }

    void moveGap(size_t pos) const
    {
        T *d = m_data.get();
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
            const size_t gap = added + spareFor(n);
            std::unique_ptr<T[]> grown(new T[n + gap]);
            // An empty buffer has no storage yet: memcpy from null is undefined even for 0 bytes.
            if (m_data) {
                std::memcpy(grown.get(), m_data.get(), m_gapStart * sizeof(T));
                const size_t tail = m_capacity - m_gapEnd;
                std::memcpy(grown.get() + m_gapStart + gap, m_data.get() + m_gapEnd, tail * sizeof(T));
            }
            m_data = std::move(grown);
            m_capacity = n + gap;
            m_gapEnd = m_gapStart + gap;
        }
        T *at = m_data.get() + m_gapStart;
        m_gapStart += added;
        return at;
    }

    std::unique_ptr<T[]> m_data;
    size_t m_capacity = 0;
    mutable size_t m_gapStart = 0;
    mutable size_t m_gapEnd = 0;
};
