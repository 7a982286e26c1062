#pragma once

// The name lookup the colouring scans share: the tag and attribute names,
// bucketed by their first word, compared ignoring case.

#include "editor/Colouring.h"
#include "platform/WordChars.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace colouring {

// The case-insensitive comparison of the searches: simple case folding.
inline char16_t fold(char16_t u)
{
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    return QChar::toCaseFolded(u);
}

constexpr int kMaxWord = 24;

// A name whose first and last characters are word characters and which is
// plain ASCII is found by looking at the start of every word of the text.
// Any other name is searched for the slow way.
struct FastName
{
    int cell;             // search order, so each name keeps its own resume point
    CodeClass cls;
    int length;
    QString folded;       // the whole name, folded
};

class NameMatcher
{
public:
    NameMatcher(const ColourScheme &scheme)
    {
        add(scheme.tagNames, CodeClass::Tag);
        add(scheme.attributeNames, CodeClass::Attribute);
    }

    // Candidates whose first word is a word of this folded length starting with first.
    const std::vector<int> &bucket(char16_t first, int length) const
    {
        return m_buckets[size_t(first - 'a')][size_t(length)];
    }
    const FastName &name(int i) const { return m_fast[size_t(i)]; }
    int cells() const { return m_cells; }
    const std::vector<std::pair<QString, CodeClass>> &slowNames() const { return m_slow; }
    const std::vector<FastName> &fastNames() const { return m_fast; }

private:
    void add(const QStringList &names, CodeClass cls)
    {
        for (const QString &n : names) {
            const int cell = m_cells++;
            if (n.isEmpty())
                continue;
            bool ascii = true;
            for (QChar c : n)
                ascii = ascii && c.unicode() < 0x80;
            const QString f = n.toLower();
            int firstWord = 0;
            while (firstWord < f.size() && isWordChar(f.at(firstWord)))
                ++firstWord;
            const char16_t first = f.at(0).unicode();
            if (!ascii || !isWordChar(n.back()) || first < 'a' || first > 'z' || firstWord > kMaxWord
                || f.left(firstWord).contains(QLatin1Char('_'))) {
                m_slow.emplace_back(n, cls);
                continue;
            }
            m_buckets[size_t(first - 'a')][size_t(firstWord)].push_back(int(m_fast.size()));
            m_fast.push_back(FastName {cell, cls, int(n.size()), f});
        }
    }

    std::array<std::array<std::vector<int>, kMaxWord + 1>, 26> m_buckets;
    std::vector<FastName> m_fast;
    std::vector<std::pair<QString, CodeClass>> m_slow;
    int m_cells = 0;
};


} // namespace colouring
