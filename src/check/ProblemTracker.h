#pragma once

#include <QString>
#include <vector>

// Keeps positions in a page valid while the page is edited: a position moves
// with the text inserted and deleted before it. It holds its own copy of the
// text, updated change by change; a change reported over a wider span than
// what really changed is narrowed to the real change first.
class ProblemTracker
{
public:
    // Starts from text; positions are placed later (place()), and the edits
    // made until then move them when they are placed.
    void reset(const QString &text);
    // Positions in the text that reset() was given.
    void place(std::vector<int> original);
    // The editor replaced `removed` characters at position by `inserted`.
    // False, with nothing changed, when that does not fit the text held.
    bool follow(int position, int removed, QStringView inserted);
    // The editor's whole new text, for a change that did not fit.
    void follow(QStringView newText);

    const QString &text() const { return m_text; }
    std::vector<int> &positions() { return m_positions; }
    const std::vector<int> &positions() const { return m_positions; }

    // Line (1-based) and column (1-based, in characters) of a position in the
    // current text.
    int lineOf(int position) const;
    int columnOf(int position) const;

private:
    struct Edit { int at, removed, added; };
    // Narrows old [at, at + removed) against inserted, then applies it.
    void replace(int at, int removed, QStringView inserted);
    static void move(int &p, const Edit &e);
    const std::vector<int> &starts() const;

    QString m_text;
    std::vector<int> m_positions;
    std::vector<Edit> m_edits;   // since reset(), until place()
    bool m_placed = false;
    mutable std::vector<int> m_starts;
    mutable bool m_surrogates = false;   // columns then differ from distances
    mutable bool m_startsValid = false;
};
