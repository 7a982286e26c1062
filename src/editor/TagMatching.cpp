/*
 * Finds the tag at a caret position, the tag that pairs with it and the element open at a point,
 * reading the text on demand and keeping no tree. Searches hop from '<' to '<' with nextOpen and
 * previousOpen, which pass over those the colouring scan classes as comment or value, and tagFrom
 * reads a single tag from such a place. matchAt takes the tag from tagAt and hands it to
 * partnerAfter or partnerBefore, which count nesting. Spans are plain positions, so an edit makes
 * earlier results stale.
 */
#include "editor/TagMatching.h"

#include "editor/IncrementalColouring.h"
#include "platform/CodeText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool isNameStart(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '.' || c == '_';
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// matchAt treats a start tag with one of these names as complete on its own, and openElementAt
// does not report it, so a name added here changes both. The array size must grow with it.
bool isVoidElement(QStringView name)
{
    static const std::array<QLatin1StringView, 19> names = {
        QLatin1StringView("AREA"),  QLatin1StringView("BASE"),    QLatin1StringView("BASEFONT"),
        QLatin1StringView("BGSOUND"), QLatin1StringView("BR"),    QLatin1StringView("COL"),
        QLatin1StringView("EMBED"), QLatin1StringView("FRAME"),   QLatin1StringView("HR"),
        QLatin1StringView("IMG"),   QLatin1StringView("INPUT"),   QLatin1StringView("ISINDEX"),
        QLatin1StringView("KEYGEN"), QLatin1StringView("LINK"),   QLatin1StringView("META"),
        QLatin1StringView("PARAM"), QLatin1StringView("SOURCE"),  QLatin1StringView("TRACK"),
        QLatin1StringView("WBR")};
    return std::any_of(names.begin(), names.end(),
                       [name](QLatin1StringView n) { return name.compare(n, Qt::CaseInsensitive) == 0; });
}

TagMatcher::TagMatcher(const CodeText &text, const IncrementalColouring &scan)
    : m_text(text)
    , m_scan(scan)
{
}

// Text beyond the scan's length counts as visible, so a '<' there can still start a tag.
bool TagMatcher::hidden(int pos) const
{
    if (pos >= m_scan.length())
        return false;
    const CodeClass c = m_scan.classAt(pos);
    return c == CodeClass::Comment || c == CodeClass::Value;
}

char16_t TagMatcher::at(int pos) const
{
    return m_text.plainAt(pos);
}

// Positions below split lie in front, the others in back at pos - split: with 10 characters in
// front, position 13 is index 3 of back. When front has no further '<', the search goes on at
// split.
int TagMatcher::nextOpen(int from) const
{
    // Searched in the two stored stretches directly: a partner may be far.
    const auto front = m_text.front();
    const auto back = m_text.back();
    const int split = int(front.size());
    int pos = std::max(0, from);
    while (pos < m_text.plainLength()) {
        int found;
        if (pos < split) {
            const auto it = std::find(front.begin() + pos, front.end(), u'<');
            found = it == front.end() ? -1 : int(it - front.begin());
            if (found < 0) {
                pos = split;
                continue;
            }
        } else {
            const auto it = std::find(back.begin() + (pos - split), back.end(), u'<');
            if (it == back.end())
                return -1;
            found = split + int(it - back.begin());
        }
        if (!hidden(found))
            return found;
        pos = found + 1;
    }
    return -1;
}

// A reverse iterator made from index pos reads pos - 1 first, so the character at before is not
// looked at and a caller can pass its last hit to go on. For "ab<c" searched from 4, base() is
// index 3 and the - 1 gives 2.
int TagMatcher::previousOpen(int before) const
{
    const auto front = m_text.front();
    const auto back = m_text.back();
    const int split = int(front.size());
    int pos = std::min(before, m_text.plainLength());
    while (pos > 0) {
        int found = -1;
        if (pos > split) {
            const auto end = std::make_reverse_iterator(back.begin() + (pos - split));
            const auto it = std::find(end, back.rend(), u'<');
            if (it != back.rend())
                found = split + int(it.base() - back.begin()) - 1;
            else {
                pos = split;
                continue;
            }
        } else {
            const auto end = std::make_reverse_iterator(front.begin() + pos);
            const auto it = std::find(end, front.rend(), u'<');
            if (it == front.rend())
                return -1;
            found = int(it.base() - front.begin()) - 1;
        }
        if (!hidden(found))
            return found;
        pos = found;
    }
    return -1;
}

std::optional<TagSpan> TagMatcher::tagFrom(int lt) const
{
    const int n = m_text.plainLength();
    if (lt < 0 || lt >= n || at(lt) != '<' || hidden(lt))
        return std::nullopt;
    TagSpan tag;
    tag.from = lt;
    int i = lt + 1;
    if (i < n && at(i) == '/') {
        tag.end = true;
        ++i;
    }
    if (i >= n || !isNameStart(at(i)))
        return std::nullopt;
    const int nameFrom = i;
    while (i < n && isNameChar(at(i)))
        ++i;
    tag.name = m_text.plainSpan(nameFrom, i).toString();
    // The tag runs to its '>', or stops before the next '<' when it has none.
    char16_t last = 0;
    // In "<BR />" the last non-blank before '>' is '/', so selfClosed is set and to is 6. In "<B
    // <I>" the loop stops at the second '<' with to 3, which leaves that one to start its own tag.
    // A '>' in a quoted value is hidden and passed over.
    for (; i < n; ++i) {
        const char16_t c = at(i);
        if ((c == '>' || c == '<') && !hidden(i)) {
            if (c == '>') {
                tag.selfClosed = last == '/';
                ++i;
            }
            break;
        }
        if (c != ' ' && c != '\t' && c != '\n')
            last = c;
    }
    tag.to = i;
    return tag;
}

std::optional<TagSpan> TagMatcher::tagAt(int pos) const
{
    const int n = m_text.plainLength();
    pos = std::clamp(pos, 0, n);
    if (pos < n && at(pos) == '<' && !hidden(pos))
        return tagFrom(pos);
    // The nearest '<' or '>' before the caret decides: a '>' right before it
    // ends the tag the caret is at, any other '>' means the caret is between
    // tags.
    for (int i = pos - 1; i >= 0; --i) {
        const char16_t c = at(i);
        if (c != '<' && c != '>')
            continue;
        if (hidden(i))
            continue;
        if (c == '>' && i != pos - 1)
            return std::nullopt;
        const int lt = c == '<' ? i : previousOpen(i);
        std::optional<TagSpan> tag = tagFrom(lt);
        // A stray '>' leads back to a tag that ended earlier: in "<B>x>" at position 5 the tag
        // found ends at 3, so the caret is in none. With no '<' before it, previousOpen gives -1
        // and tagFrom returns nothing.
        if (!tag || tag->to < pos)
            return std::nullopt;
        return tag;
    }
    return std::nullopt;
}

// Start tags of the same name raise the depth, end tags lower it, and the one that brings it to 0
// is the partner. For the first tag of "<B><B></B></B>" the depth goes 2, 1, 0 and the tag at 10
// is returned. Self-closed start tags wait for no end tag and are left out.
std::optional<TagSpan> TagMatcher::partnerAfter(const TagSpan &start) const
{
    int depth = 1;
    for (int lt = nextOpen(start.to); lt >= 0; lt = nextOpen(lt + 1)) {
        const std::optional<TagSpan> t = tagFrom(lt);
        if (!t || !sameName(t->name, start.name) || (t->selfClosed && !t->end))
            continue;
        depth += t->end ? -1 : 1;
        if (depth == 0)
            return t;
    }
    return std::nullopt;
}

std::optional<TagSpan> TagMatcher::partnerBefore(const TagSpan &end) const
{
    int depth = 1;
    for (int lt = previousOpen(end.from); lt >= 0; lt = previousOpen(lt)) {
        const std::optional<TagSpan> t = tagFrom(lt);
        if (!t || !sameName(t->name, end.name) || (t->selfClosed && !t->end))
            continue;
        depth += t->end ? 1 : -1;
        if (depth == 0)
            return t;
    }
    return std::nullopt;
}

std::optional<TagMatch> TagMatcher::matchAt(int pos) const
{
    const std::optional<TagSpan> tag = tagAt(pos);
    if (!tag)
        return std::nullopt;
    TagMatch match;
    match.tag = *tag;
    // Only start tags are tested, so "</BR>" still goes to partnerBefore.
    if (!tag->end && (tag->selfClosed || isVoidElement(tag->name))) {
        match.single = true;
        return match;
    }
    match.partner = tag->end ? partnerBefore(*tag) : partnerAfter(*tag);
    return match;
}

QString TagMatcher::openElementAt(int pos) const
{
    // Walking back, end tags seen wait for their start tags; the first start
    // tag that nothing waits for is the open element.
    std::vector<QString> closed;
    for (int lt = previousOpen(pos); lt >= 0; lt = previousOpen(lt)) {
        const std::optional<TagSpan> t = tagFrom(lt);
        // A tag that ends after pos is one the position lies in, so it opens or closes nothing
        // yet.
        if (!t || t->to > pos || t->selfClosed || (!t->end && isVoidElement(t->name)))
            continue;
        if (t->end) {
            closed.push_back(t->name.toUpper());
            continue;
        }
        const QString name = t->name.toUpper();
        // For "<DIV><B></B>" at 12, closed first gets B, the "<B>" at 5 takes it off again, and
        // "<DIV>" finds nothing waiting, so DIV is returned, spelled as in the text.
        const auto it = std::find(closed.rbegin(), closed.rend(), name);
        if (it == closed.rend())
            return t->name;
        closed.erase(std::next(it).base());
    }
    return QString();
}

bool TagMatcher::inScriptOrStyle(int pos) const
{
    // The nearest SCRIPT or STYLE tag before pos decides: a start tag opens
    // a body that runs to its end tag.
    static const std::array<QLatin1StringView, 2> names = {QLatin1StringView("SCRIPT"), QLatin1StringView("STYLE")};
    const int n = m_text.plainLength();
    for (int lt = previousOpen(pos); lt >= 0; lt = previousOpen(lt)) {
        int i = lt + 1;
        const bool end = i < n && at(i) == '/';
        if (end)
            ++i;
        // Names are compared in place before tagFrom is called, so other tags cost little on the
        // way back. The look at the next character keeps "<STYLEX" from passing as STYLE.
        for (QLatin1StringView name : names) {
            const int stop = i + int(name.size());
            if (stop > n || (stop < n && isNameChar(at(stop))))
                continue;
            if (m_text.plainSpan(i, stop).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (end)
                return false;
            const std::optional<TagSpan> t = tagFrom(lt);
            // Within the start tag itself, or after a self-closed one, pos is in no body.
            return t && t->to <= pos && !t->selfClosed;
        }
    }
    return false;
}
