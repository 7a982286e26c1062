/*
 * Gives each UTF-16 unit of a page a class, and from that a colour, for the range B up to but not
 * including E. One pass finds brackets, comments, quoted values and words, and looks the words up
 * in a name matcher; names it cannot look up get their own search afterwards. Classes are only
 * ever raised, so the order in which these steps write does not matter.
 */
#include "editor/Colouring.h"
#include "editor/NameMatcher.h"

#include "platform/WordChars.h"

#include <algorithm>
#include <array>

quint32 ColourScheme::colourOf(CodeClass c) const
{
    switch (c) {
    case CodeClass::Plain: return plain;
    case CodeClass::Tag: return tags;
    case CodeClass::Attribute: return attributes;
    case CodeClass::Value: return values;
    case CodeClass::Comment: return comments;
    }
    return plain;
}

using namespace colouring;

namespace {

// The order of the CodeClass enumerators is the priority: a unit changes only when the new class
// is greater.
inline void mark(std::vector<CodeClass> &out, int from, int to, CodeClass c)
{
    for (int k = from; k < to; ++k)
        if (out[size_t(k)] < c)
            out[size_t(k)] = c;
}

// The literal whole-word search loop for one name, for names the scan
// cannot look up.
void markSlowName(QStringView text, int B, int E, const QString &name, CodeClass cls,
                  std::vector<CodeClass> &out)
{
    const int len = int(name.size());
    int from = B;
    while (from < E) {
        // The search itself does not stop at E, so a hit must be checked to end inside the range.
        const int at = int(text.indexOf(name, from, Qt::CaseInsensitive));
        if (at < 0 || at + len > E)
            return;
        const int last = at + len - 1;
        const bool joinedBefore = at > 0 && isWordChar(text[at - 1]) && isWordChar(text[at]);
        const bool joinedAfter = last + 1 < text.size() && isWordChar(text[last + 1]) && isWordChar(text[last]);
        if (joinedBefore || joinedAfter) {
            // Moves one character, not the whole name, so that a hit overlapping the rejected one
            // is still found.
            from = at + 1;
            continue;
        }
        mark(out, at, at + len, cls);
        from = at + len;
    }
}

} // namespace

std::vector<CodeClass> computeClasses(QStringView text, int B, int E, const ColourScheme &scheme)
{
    const int n = int(text.size());
    std::vector<CodeClass> out(size_t(n), CodeClass::Plain);
    // A negative E means the end of the text. The result has an entry for every unit of the text,
    // whatever the range.
    if (E < 0 || E > n)
        E = n;
    B = std::max(0, B);
    if (B >= E)
        return out;

    const NameMatcher names(scheme);
    // Where each name's next search starts, as in a search loop per name.
    std::vector<int> resume(size_t(names.cells()), B);
    const char16_t *t = text.utf16();

    // A value needs an equals sign, an opening quote and a closing quote in that order, with other
    // text allowed between them. Quotes before an equals sign are ignored, and a value still open
    // at E is not marked.
    enum { SeekEquals, SeekOpenQuote, SeekCloseQuote } value = SeekEquals;
    int openQuote = -1;
    int commentStart = -1;   // earliest "<!--" still waiting for its "-->"

    int i = B;
    // A word that runs into B from before it is not a whole word.
    if (i > 0 && isWordChar(QChar(t[i - 1])))
        while (i < E && isWordChar(QChar(t[i])))
            ++i;

    while (i < E) {
        const char16_t c = t[i];
        if (c < 0x80 && !isWordChar(QChar(c))) {
            switch (c) {
            case '<':
                out[size_t(i)] = std::max(out[size_t(i)], CodeClass::Tag);
                if (commentStart < 0 && i + 4 <= E && t[i + 1] == '!' && t[i + 2] == '-' && t[i + 3] == '-')
                    commentStart = i;
                break;
            case '>':
                out[size_t(i)] = std::max(out[size_t(i)], CodeClass::Tag);
                break;
            case '-':
                // The closing dashes may be those of the opening: in "<!-->" the start is 0, this
                // matches at 2, and units 0 to 4 become a comment.
                if (commentStart >= 0 && commentStart < i && i + 3 <= E && t[i + 1] == '-' && t[i + 2] == '>') {
                    mark(out, commentStart, i + 3, CodeClass::Comment);
                    commentStart = -1;
                }
                break;
            case '=':
                if (value == SeekEquals)
                    value = SeekOpenQuote;
                break;
            case '"':
                if (value == SeekOpenQuote) {
                    openQuote = i;
                    value = SeekCloseQuote;
                } else if (value == SeekCloseQuote) {
                    mark(out, openQuote, i + 1, CodeClass::Value);
                    value = SeekEquals;
                }
                break;
            default:
                break;
            }
            ++i;
            continue;
        }
        if (!isWordChar(QChar(c))) {
            ++i;
            continue;
        }

        // A word starts at i: fold it and look its first word up.
        int j = i;
        char16_t word[kMaxWord];
        bool lookup = true;
        // Runs to n rather than E, so a word cut by the range is still measured whole. A word that
        // is too long, or has an underscore or a non-ASCII character, is stepped over without a
        // lookup.
        while (j < n && isWordChar(QChar(t[j]))) {
            if (lookup) {
                const char16_t f = fold(t[j]);
                if (j - i >= kMaxWord || f >= 0x80 || f == '_')
                    lookup = false;
                else
                    word[j - i] = f;
            }
            ++j;
        }
        const int w = j - i;
        if (lookup && word[0] >= 'a' && word[0] <= 'z') {
            for (int k : names.bucket(word[0], w)) {
                const FastName &name = names.name(k);
                const int end = i + name.length;
                if (end > E || i < resume[size_t(name.cell)])
                    continue;
                if (!std::equal(word, word + w, name.folded.utf16()))
                    continue;
                // A name can go on behind its first word: for "OL LI" w is 2, and the other three
                // characters are compared in the text here. The test of end against E keeps these
                // reads inside the text.
                bool same = true;
                for (int m = w; same && m < name.length; ++m)
                    same = fold(t[i + m]) == name.folded.at(m).unicode();
                if (!same || (end < n && isWordChar(QChar(t[end]))))
                    continue;
                mark(out, i, end, name.cls);
                // Hits of one cell cannot overlap; other cells keep their own limits.
                resume[size_t(name.cell)] = end;
            }
        }
        // Only the first word is passed, so the LI of a matched "OL LI" is looked up by itself as
        // well.
        i = std::min(j, E);
    }

    for (const auto &[name, cls] : names.slowNames())
        markSlowName(text, B, E, name, cls, out);
    return out;
}

// Units outside the range get the scheme's plain colour.
std::vector<quint32> computeColours(const QString &crlfText, int B, int E, const ColourScheme &scheme)
{
    const std::vector<CodeClass> classes = computeClasses(crlfText, B, E, scheme);
    std::vector<quint32> colours(classes.size());
    for (size_t k = 0; k < classes.size(); ++k)
        colours[k] = scheme.colourOf(classes[k]);
    return colours;
}
