/*
 * Carries character offsets recorded in one text over to the same text after edits. Both follow()
 * forms end in replace(), which trims a reported change to what really differs, then moves the
 * placed positions at once or, before place(), records the edit. place() replays those records
 * over the offsets it is given. Lines and columns come from a table of line starts that reset()
 * and replace() invalidate and starts() rebuilds on demand.
 */
#include "check/ProblemTracker.h"

#include "check/MarkupCheck.h"

#include <algorithm>

void ProblemTracker::reset(const QString &text)
{
    m_text = text;
    m_positions.clear();
    m_edits.clear();
    m_placed = false;
    m_startsValid = false;
}

void ProblemTracker::place(std::vector<int> original)
{
    for (int &p : original)
        for (const Edit &e : m_edits)
            move(p, e);
    m_positions = std::move(original);
    m_edits.clear();
    m_placed = true;
}

void ProblemTracker::move(int &p, const Edit &e)
{
    // With at 10, removed 4 and added 1, position 14 becomes 11 and position 12 becomes 10. A pure
    // insertion at 10 also pushes a position of exactly 10.
    if (p >= e.at + e.removed)
        p += e.added - e.removed;
    else if (p > e.at)
        p = e.at;   // inside the removed text: the change's start
}

bool ProblemTracker::follow(int position, int removed, QStringView inserted)
{
    if (position < 0 || removed < 0 || position + removed > int(m_text.size()))
        return false;
    replace(position, removed, inserted);
    return true;
}

void ProblemTracker::follow(QStringView newText)
{
    replace(0, int(m_text.size()), newText);
}

void ProblemTracker::replace(int at, int removed, QStringView inserted)
{
    const QStringView before = QStringView(m_text).mid(at, removed);
    const qsizetype shorter = std::min(before.size(), inserted.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == inserted[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not overlap the prefix: "aa" becoming "aaa" gives prefix 2 and suffix 0, so
    // one character inserted at 2.
    while (suffix < shorter - prefix
           && before[before.size() - 1 - suffix] == inserted[inserted.size() - 1 - suffix])
        ++suffix;
    at += int(prefix);
    removed -= int(prefix + suffix);
    inserted = inserted.mid(prefix, inserted.size() - prefix - suffix);
    if (removed == 0 && inserted.isEmpty())
        return;
    const Edit e {at, removed, int(inserted.size())};
    if (m_placed) {
        for (int &p : m_positions)
            move(p, e);
    } else {
        m_edits.push_back(e);
    }
    m_text.replace(at, removed, inserted.data(), inserted.size());
    m_startsValid = false;
}

const std::vector<int> &ProblemTracker::starts() const
{
    if (!m_startsValid) {
        m_starts = lineStarts(m_text);
        m_surrogates = std::any_of(m_text.cbegin(), m_text.cend(), [](QChar c) { return c.isSurrogate(); });
        m_startsValid = true;
    }
    return m_starts;
}

int ProblemTracker::lineOf(int position) const
{
    const std::vector<int> &s = starts();
    // The number of line starts at or before position is its 1-based line.
    return int(std::upper_bound(s.begin(), s.end(), position) - s.begin());
}

int ProblemTracker::columnOf(int position) const
{
    const std::vector<int> &s = starts();
    const int line = lineOf(position);
    const int start = s[size_t(line - 1)];
    const int end = std::min(position, int(m_text.size()));
    if (!m_surrogates)
        return end - start + 1;
    int column = 1;
    // A surrogate pair takes one column, since its low half is not counted.
    for (int i = start; i < end; ++i)
        if (!m_text.at(i).isLowSurrogate())
            ++column;
    return column;
}
