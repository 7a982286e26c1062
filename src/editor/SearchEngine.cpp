/*
 * Searches and replaces in a text with a pattern prepared once by the constructor. The find
 * functions clamp their limits, turn away invalid patterns and hand over to the literal or the
 * regular expression search; a default TextMatch, with start -1, means nothing was found. Matches
 * are never empty, and the loops of findAll and replaceAll rely on that to move forward.
 */
#include "editor/SearchEngine.h"

#include "platform/WordChars.h"

#include <algorithm>

SearchPattern::SearchPattern(const SearchOptions &options)
    : m_options(options)
{
    if (!options.regex || options.text.isEmpty())
        return;
    // Lets ^ and $ match at every line break, not just at the ends of the page.
    QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    m_regex = QRegularExpression(options.text, flags);
    if (!m_regex.isValid())
        m_error = m_regex.errorString();
    else
        m_regex.optimize();
}

bool SearchPattern::isValid() const
{
    // m_error is set only for a regular expression, so a literal text is valid as soon as it is
    // not empty.
    return !m_options.text.isEmpty() && m_error.isEmpty();
}

// An end is refused only when the characters on both sides of it are word characters: "cat" fails
// inside "concat", while "(a)" passes inside "x(a)y". The length must be at least 1, since the
// first and last characters of the match are read.
bool SearchPattern::wordBounded(QStringView text, int start, int length) const
{
    if (!m_options.wholeWord)
        return true;
    const int end = start + length;
    if (start > 0 && isWordChar(text[start - 1]) && isWordChar(text[start]))
        return false;
    if (end < text.size() && isWordChar(text[end]) && isWordChar(text[end - 1]))
        return false;
    return true;
}

TextMatch SearchPattern::literalAt(QStringView text, int from, int end) const
{
    const QString &needle = m_options.text;
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The cut keeps a match from running past end, while wordBounded gets the full text and so
    // still sees the character after it.
    const QStringView range = text.left(end);
    for (qsizetype i = range.indexOf(needle, from, cs); i >= 0; i = range.indexOf(needle, i + 1, cs)) {
        if (wordBounded(text, int(i), int(needle.size())))
            return TextMatch{int(i), int(needle.size()), {}};
    }
    return {};
}

TextMatch SearchPattern::regexAt(QStringView text, int from, int end) const
{
    int pos = from;
    while (pos <= end) {
        // Matching the whole text from an offset, rather than a cut piece, lets ^ and lookbehind
        // see the characters before pos.
        const QRegularExpressionMatch m = m_regex.match(text, pos);
        if (!m.hasMatch() || m.capturedStart() >= end)
            return {};
        const int start = int(m.capturedStart());
        const int length = int(m.capturedLength());
        // An empty match finds nothing, as an empty find text does.
        if (length > 0 && start + length <= end && wordBounded(text, start, length))
            return TextMatch{start, length, m.capturedTexts()};
        // A refused match moves the search on by one character: whole word "at" in "cat at" is
        // refused at 1, tried again from 2 and found at 4.
        pos = start + 1;
    }
    return {};
}

TextMatch SearchPattern::findForward(QStringView text, int from, int end) const
{
    const int size = int(text.size());
    end = end < 0 ? size : std::min(end, size);
    from = std::max(from, 0);
    if (!isValid() || from >= end)
        return {};
    return m_options.regex ? regexAt(text, from, end) : literalAt(text, from, end);
}

TextMatch SearchPattern::findBackward(QStringView text, int before, int floor) const
{
    const int size = int(text.size());
    before = before < 0 ? size : std::min(before, size);
    floor = std::max(floor, 0);
    if (!isValid() || floor >= before)
        return {};
    if (!m_options.regex) {
        const QString &needle = m_options.text;
        const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QStringView range = text.left(before);
        // The first start tried is the last one where the text still fits: 7 for 3 characters
        // before 10. The test for i > 0 is needed because lastIndexOf takes -1 as the end of the
        // range and would begin again there.
        for (qsizetype i = range.lastIndexOf(needle, before - needle.size(), cs); i >= floor;
             i = i > 0 ? range.lastIndexOf(needle, i - 1, cs) : -1) {
            if (wordBounded(text, int(i), int(needle.size())))
                return TextMatch{int(i), int(needle.size()), {}};
        }
        return {};
    }
    // A pattern is only matched forward: the last match before the limit wins.
    TextMatch last;
    // Going on from start + 1 lets overlapping matches count: "aba" in "ababa" is found at 0, then
    // at 2, and 2 is returned. The cost grows with the number of matches after floor.
    for (TextMatch m = regexAt(text, floor, before); m.found(); m = regexAt(text, m.start + 1, before))
        last = m;
    return last;
}

std::vector<TextMatch> SearchPattern::findAll(QStringView text) const
{
    std::vector<TextMatch> all;
    for (TextMatch m = findForward(text, 0); m.found(); m = findForward(text, m.start + m.length))
        all.push_back(std::move(m));
    return all;
}

TextMatch SearchPattern::matchWhole(QStringView text) const
{
    if (!isValid() || text.isEmpty())
        return {};
    if (!m_options.regex) {
        const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (text.compare(m_options.text, cs) == 0)
            return TextMatch{0, int(text.size()), {}};
        return {};
    }
    // Anchoring makes the alternatives cover the whole text: "a|ab" on "ab" would otherwise stop
    // at "a". The group numbers stay the same.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(m_options.text), m_regex.patternOptions());
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return {};
    return TextMatch{0, int(text.size()), m.capturedTexts()};
}

QString SearchPattern::replacementFor(const TextMatch &match, const QString &replaceWith) const
{
    if (!m_options.regex)
        return replaceWith;
    QString out;
    out.reserve(replaceWith.size());
    for (int i = 0; i < replaceWith.size(); ++i) {
        const QChar c = replaceWith.at(i);
        // A lone backslash at the end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == replaceWith.size()) {
            out += c;
            continue;
        }
        const QChar n = replaceWith.at(++i);
        // isDigit also accepts digits of other scripts, for which subtracting '0' would not give 0
        // to 9. A group beyond the captures adds nothing.
        if (n.isDigit() && n.unicode() < 0x80) {
            const int group = n.unicode() - '0';
            if (group < match.captures.size())
                out += match.captures.at(group);
        } else if (n == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (n == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (n == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        } else {
            // An unknown escape keeps both its characters.
            out += c;
            out += n;
        }
    }
    return out;
}

int SearchPattern::replaceAll(QString &text, const QString &replaceWith, int from, int end) const
{
    end = end < 0 ? int(text.size()) : std::min(end, int(text.size()));
    QString out;
    int copied = 0;
    int count = 0;
    // The text stays unchanged until the loop ends, so end and all match positions refer to the
    // old text and replacements are not searched again.
    for (TextMatch m = findForward(text, from, end); m.found(); m = findForward(text, m.start + m.length, end)) {
        if (count == 0)
            out.reserve(text.size());
        out += QStringView(text).mid(copied, m.start - copied);
        out += replacementFor(m, replaceWith);
        copied = m.start + m.length;
        ++count;
    }
    if (count > 0) {
        // Also carries over what lies beyond end.
        out += QStringView(text).mid(copied);
        text = std::move(out);
    }
    return count;
}
