#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The search of the find commands over one page's text: literal or a
// regular expression, whole word, case. Pure: no widgets. Positions are
// indices into the text searched.

struct SearchOptions
{
    QString text;
    bool wholeWord = false;
    bool matchCase = false;
    bool regex = false;
};

struct TextMatch
{
    int start = -1;
    int length = 0;
    // The groups of a regular expression match, group 0 the whole match.
    QStringList captures;

    bool found() const { return start >= 0; }
};

class SearchPattern
{
public:
    SearchPattern() = default;
    explicit SearchPattern(const SearchOptions &options);

    const SearchOptions &options() const { return m_options; }
    // False for an empty find text or a pattern that does not compile.
    bool isValid() const;
    // Why a regular expression does not compile; empty otherwise.
    QString error() const { return m_error; }

    // The first match that starts at from or later and ends at end or
    // before (end -1: the end of the text).
    TextMatch findForward(QStringView text, int from, int end = -1) const;
    // The last match that starts at floor or later and ends at before or
    // earlier (before -1: the end of the text).
    TextMatch findBackward(QStringView text, int before = -1, int floor = 0) const;
    // Every match, in order, none overlapping another.
    std::vector<TextMatch> findAll(QStringView text) const;
    // Whether the whole of text is one match.
    TextMatch matchWhole(QStringView text) const;

    // What a match is replaced by: the replacement as given, or for a
    // regular expression with \0 to \9 standing for its groups, \n, \t and
    // \\ for a line break, a tab and a backslash.
    QString replacementFor(const TextMatch &match, const QString &replaceWith) const;
    // Replaces every match of text in [from, end); returns how many.
    int replaceAll(QString &text, const QString &replaceWith, int from = 0, int end = -1) const;

private:
    TextMatch literalAt(QStringView text, int from, int end) const;
    TextMatch regexAt(QStringView text, int from, int end) const;
    bool wordBounded(QStringView text, int start, int length) const;

    SearchOptions m_options;
    QRegularExpression m_regex;
    QString m_error;
};
