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
    if (p >= e.at + e.removed)
        p += e.added - e.removed;
    else if (p > e.at)
        p = e.at;   // inside the removed text: the change's start
}

void ProblemTracker::follow(const QString &newText, int position, int removed, int added)
{
    const int oldLen = int(m_text.size());
    const int newLen = int(newText.size());
    int removedChars = std::min(std::max(removed, 0), oldLen - position);
    int addedChars = newLen - (oldLen - removedChars);
    if (position < 0 || position > oldLen || addedChars < 0 || position + addedChars > newLen) {
        // A report that does not fit: compare the whole texts.
        position = 0;
        removedChars = oldLen;
        addedChars = newLen;
    }
    Q_UNUSED(added);
    const QStringView before = QStringView(m_text).mid(position, removedChars);
    const QStringView after = QStringView(newText).mid(position, addedChars);
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const int at = position + int(prefix);
    const int gone = removedChars - int(prefix + suffix);
    const int come = addedChars - int(prefix + suffix);
    if (gone == 0 && come == 0)
        return;
    apply(at, gone, newText.mid(at, come));
}

void ProblemTracker::apply(int at, int removed, const QString &inserted)
{
    const Edit e {at, removed, int(inserted.size())};
    if (m_placed) {
        for (int &p : m_positions)
            move(p, e);
    } else {
        m_edits.push_back(e);
    }
    m_text.replace(at, removed, inserted);
    m_startsValid = false;
}

const std::vector<int> &ProblemTracker::starts() const
{
    if (!m_startsValid) {
        m_starts = lineStarts(m_text);
        m_startsValid = true;
    }
    return m_starts;
}

int ProblemTracker::lineOf(int position) const
{
    const std::vector<int> &s = starts();
    return int(std::upper_bound(s.begin(), s.end(), position) - s.begin());
}

int ProblemTracker::columnOf(int position) const
{
    const std::vector<int> &s = starts();
    const int line = lineOf(position);
    int column = 1;
    const int end = std::min(position, int(m_text.size()));
    for (int i = s[size_t(line - 1)]; i < end; ++i)
        if (!m_text.at(i).isLowSurrogate())
            ++column;
    return column;
}
