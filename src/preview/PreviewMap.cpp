/*
 * Lists the start tags of a page's source and pairs them with the elements of the shown document,
 * so that either can be found from the other. sourceStartTags walks the text once, skips what
 * makes no element and yields tags in order of position. PreviewMap hands that list to
 * pairElements and inverts the result for the way back. A tag and an element match by name and
 * attribute names alone, so both sides must build these strings alike. TextShift works apart from
 * the pairing and carries positions across an edit.
 */
#include "preview/PreviewMap.h"

#include <QSet>
#include <algorithm>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Elements whose content the parser reads as text up to their end tag.
bool isRawText(const QString &name)
{
    // NOSCRIPT is read as text only by a parser that has scripting on.
    static const QSet<QString> names {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("iframe"),
                                      QStringLiteral("textarea"), QStringLiteral("title"), QStringLiteral("xmp"),
                                      QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("noscript")};
    return names.contains(name);
}

// Elements the parser makes without a start tag in the source.
bool isImpliable(const QString &name)
{
    // pairElements passes over these when they have no attributes and do not match the current
    // tag.
    static const QSet<QString> names {QStringLiteral("html"), QStringLiteral("head"), QStringLiteral("body"),
                                      QStringLiteral("tbody"), QStringLiteral("tr"), QStringLiteral("colgroup"),
                                      QStringLiteral("p")};
    return names.contains(name);
}

// Start tags that close an open P.
bool closesParagraph(const QString &name)
{
    static const QSet<QString> names {
        QStringLiteral("address"), QStringLiteral("article"), QStringLiteral("aside"), QStringLiteral("blockquote"),
        QStringLiteral("center"), QStringLiteral("details"), QStringLiteral("dir"), QStringLiteral("div"),
        QStringLiteral("dl"), QStringLiteral("fieldset"), QStringLiteral("figcaption"), QStringLiteral("figure"),
        QStringLiteral("footer"), QStringLiteral("form"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"),
        QStringLiteral("header"), QStringLiteral("hr"), QStringLiteral("main"), QStringLiteral("menu"),
        QStringLiteral("nav"), QStringLiteral("ol"), QStringLiteral("p"), QStringLiteral("pre"),
        QStringLiteral("section"), QStringLiteral("table"), QStringLiteral("ul"), QStringLiteral("xmp"),
        QStringLiteral("plaintext"), QStringLiteral("listing")};
    return names.contains(name);
}

// The position after the ">" that closes the markup opened at from, or -1.
int skipToClose(QStringView text, int from)
{
    const int at = int(text.indexOf(QLatin1Char('>'), from));
    return at < 0 ? -1 : at + 1;
}

// Where the end tag "</name" of a raw-text element starts, at or after from;
// the text's length when there is none.
int rawTextEnd(QStringView text, int from, const QString &name)
{
    const QString close = QStringLiteral("</") + name;
    const int n = int(text.size());
    while (from < n) {
        const int at = int(text.indexOf(close, from, Qt::CaseInsensitive));
        if (at < 0)
            return n;
        const int after = at + int(close.size());
        // The name must end here: in a SCRIPT, "</scripts>" is still text and the search goes on
        // behind it.
        if (after >= n || isSpace(text[after]) || text[after] == QLatin1Char('/') || text[after] == QLatin1Char('>'))
            return at;
        from = after;
    }
    return n;
}

// Reads the start tag at text[at] == '<' followed by a letter; false when it
// is not closed before the end of the text.
bool readStartTag(QStringView text, int at, SourceTag &tag)
{
    // Follows the parser's rules for names and quotes, so that a ">" inside a quoted value does
    // not end the tag. For <A Href="x>y" HREF=z id> the name is "a" and the attributes are "href
    // id".
    const int n = int(text.size());
    int i = at + 1;
    const int nameStart = i;
    while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('/') && text[i] != QLatin1Char('>'))
        ++i;
    tag.start = at;
    tag.name = text.mid(nameStart, i - nameStart).toString().toLower();
    QStringList seen;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            tag.attributes = seen.join(QLatin1Char(' '));
            return true;
        }
        if (isSpace(c) || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        // An attribute name runs to a space, "/", ">" or "=" (a leading "="
        // belongs to the name).
        const int attrStart = i++;
        while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('/') && text[i] != QLatin1Char('>')
               && text[i] != QLatin1Char('='))
            ++i;
        const QString attr = text.mid(attrStart, i - attrStart).toString().toLower();
        if (!seen.contains(attr))
            seen << attr;
        while (i < n && isSpace(text[i]))
            ++i;
        // An attribute without a value; the character at i is looked at afresh by the outer loop.
        if (i >= n || text[i] != QLatin1Char('='))
            continue;
        ++i;
        while (i < n && isSpace(text[i]))
            ++i;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const int close = int(text.indexOf(text[i], i + 1));
            // An open quote swallows the rest of the text, so the tag is never closed.
            if (close < 0)
                return false;
            i = close + 1;
        } else {
            // "/" does not end an unquoted value: in href=a/b the value is a/b.
            while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('>'))
                ++i;
        }
    }
    return false;
}

bool sameElement(const SourceTag &tag, const DomElement &element)
{
    return tag.name == element.name && tag.attributes == element.attributes;
}

} // namespace

std::vector<SourceTag> sourceStartTags(QStringView text, const std::vector<CodeClass> &classes)
{
    std::vector<SourceTag> tags;
    const int n = int(text.size());
    // Tracks whether a P is open, to tell a </p> that closes one from a stray. In
    // <p>a<div>b</div></p> the DIV closes the P, so the </p> yields an implied tag.
    bool paragraphOpen = false;
    int i = 0;
    while (i < n) {
        const int at = int(text.indexOf(QLatin1Char('<'), i));
        if (at < 0 || at + 1 >= n)
            break;
        const QChar next = text[at + 1];
        // The class must agree with the "<!--", and classes may be shorter than the text, hence
        // the size checks. Comments that touch form one run and are skipped together; the run
        // holds at least the "<", so the scan moves on.
        if (size_t(at) < classes.size() && classes[size_t(at)] == CodeClass::Comment
            && text.mid(at, 4) == QLatin1String("<!--")) {
            int end = at;
            while (size_t(end) < classes.size() && classes[size_t(end)] == CodeClass::Comment)
                ++end;
            i = end;
            continue;
        }
        if (next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?')) {
            // An end tag, a declaration or a bogus comment: no element,
            // but for a </p> that finds no P open.
            const int end = skipToClose(text, at + 2);
            if (end < 0)
                break;
            if (next == QLatin1Char('/') && text.mid(at + 2, 1).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0
                && (at + 3 >= n || isSpace(text[at + 3]) || text[at + 3] == QLatin1Char('>'))) {
                if (paragraphOpen) {
                    paragraphOpen = false;
                } else {
                    SourceTag stray;
                    stray.start = at;
                    // An empty span: tagAt asks for pos < end, so no position leads to this tag.
                    stray.end = at;
                    stray.name = QStringLiteral("p");
                    stray.implied = true;
                    tags.push_back(std::move(stray));
                }
            }
            i = end;
            continue;
        }
        if (!isAsciiLetter(next)) {
            // A "<" before anything else is plain text, as in "a < b".
            i = at + 1;
            continue;
        }
        SourceTag tag;
        if (!readStartTag(text, at, tag))
            break;
        i = tag.end;
        // P is in this set as well, so <p> closes the open one and opens its own. Tags outside the
        // set, such as <b>, leave the state alone.
        if (closesParagraph(tag.name))
            paragraphOpen = tag.name == QLatin1String("p");
        // Everything after this tag is text, so no further tag can follow.
        if (tag.name == QLatin1String("plaintext")) {
            tags.push_back(std::move(tag));
            break;
        }
        // The scan resumes at the end tag itself, which the end-tag branch then skips.
        if (isRawText(tag.name))
            i = rawTextEnd(text, i, tag.name);
        tags.push_back(std::move(tag));
    }
    return tags;
}

std::vector<SourceTag> sourceStartTags(QStringView text)
{
    // Only the comments are read from the scan: no names to look up.
    return sourceStartTags(text, computeClasses(text, 0, -1, ColourScheme {}));
}

// Walks both lists with one index each, and each pass moves at least one of them forward. Elements
// still unvisited when the tags run out keep their -1.
std::vector<int> pairElements(const std::vector<SourceTag> &tags, const std::vector<DomElement> &elements)
{
    // How far ahead a detour is looked for on either side.
    constexpr size_t kLookAhead = 256;
    std::vector<int> out(elements.size(), -1);
    size_t i = 0;
    size_t j = 0;
    while (j < elements.size() && i < tags.size()) {
        const DomElement &element = elements[j];
        if (element.made) {
            ++j;
            continue;
        }
        if (sameElement(tags[i], element)) {
            // The element of a stray </p> uses up its implied tag, so the lists stay in step, but
            // it gets no source tag.
            out[j++] = tags[i].implied ? -1 : int(i);
            ++i;
            continue;
        }
        // Tested after the match above, so a <tbody> written in the source is still paired. Only
        // the element is passed over; the tag waits for the next one.
        if (element.attributes.isEmpty() && isImpliable(element.name)) {
            ++j;
            continue;
        }
        // Measures both detours: how many tags to drop until one matches this element, and how
        // many elements to drop until one matches this tag. 0 means none was found within the
        // look-ahead.
        size_t skipTags = 0;
        for (size_t k = i + 1; k < tags.size() && k <= i + kLookAhead; ++k)
            if (sameElement(tags[k], element)) {
                skipTags = k - i;
                break;
            }
        size_t skipElements = 0;
        for (size_t l = j + 1; l < elements.size() && l <= j + kLookAhead; ++l)
            if (!elements[l].made && sameElement(tags[i], elements[l])) {
                skipElements = l - j;
                break;
            }
        // On a tie the element is dropped. With tags b, i and elements i, b both detours are 1: i
        // stays unpaired and b is paired.
        if (skipElements > 0 && (skipTags == 0 || skipElements <= skipTags)) {
            ++j;
        } else if (skipTags > 0) {
            // With tags a, b, c and elements a, c, the b is dropped here and c is paired in the
            // next pass.
            i += skipTags;
        } else {
            // Neither has a partner near, so both are given up.
            ++i;
            ++j;
        }
    }
    return out;
}

PreviewMap::PreviewMap(std::vector<SourceTag> tags, std::vector<DomElement> elements)
    : m_tags(std::move(tags))
    , m_elements(std::move(elements))
{
    // Reads the members, since the parameters have been moved from.
    m_tagOfElement = pairElements(m_tags, m_elements);
    // Tags that no element was paired with keep -1.
    m_elementOfTag.assign(m_tags.size(), -1);
    for (size_t e = 0; e < m_tagOfElement.size(); ++e)
        if (m_tagOfElement[e] >= 0)
            m_elementOfTag[size_t(m_tagOfElement[e])] = int(e);
}

int PreviewMap::tagOfElement(int index) const
{
    return index >= 0 && size_t(index) < m_tagOfElement.size() ? m_tagOfElement[size_t(index)] : -1;
}

int PreviewMap::elementOfTag(int index) const
{
    return index >= 0 && size_t(index) < m_elementOfTag.size() ? m_elementOfTag[size_t(index)] : -1;
}

bool PreviewMap::isImplied(int index) const
{
    // tagOfElement also gives -1 for an index out of range, so the range is tested before
    // element(), which does not check it.
    if (tagOfElement(index) >= 0 || index < 0 || index >= elementCount())
        return false;
    const DomElement &e = element(index);
    return !e.made && e.attributes.isEmpty() && isImpliable(e.name);
}

// Needs the tags sorted by start and free of overlap, as sourceStartTags yields them. With tags at
// [0, 3) and [5, 8), position 6 gives 1; position 4 finds the first tag but lies past its end and
// gives -1.
int PreviewMap::tagAt(int pos) const
{
    // The last tag starting at or before pos.
    const auto after = std::upper_bound(m_tags.begin(), m_tags.end(), pos,
                                        [](int p, const SourceTag &t) { return p < t.start; });
    if (after == m_tags.begin())
        return -1;
    const auto tag = std::prev(after);
    return pos < tag->end ? int(tag - m_tags.begin()) : -1;
}

// For "abcXdef" and "abcYYdef" the common head is 3 long, the tail starts at 4 in before and at 5
// in after, and the delta is 1.
TextShift::TextShift(QStringView before, QStringView after)
{
    const int shorter = int(std::min(before.size(), after.size()));
    while (m_head < shorter && before[m_head] == after[m_head])
        ++m_head;
    m_same = m_head == before.size() && m_head == after.size();
    int tail = 0;
    // The tail is limited to what the head left over, so the two never overlap: "aa" and "aaa"
    // have a head of 2 and no tail.
    while (tail < shorter - m_head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    m_beforeTail = int(before.size()) - tail;
    m_afterTail = int(after.size()) - tail;
    m_delta = m_afterTail - m_beforeTail;
}

int TextShift::forward(int pos) const
{
    // The head is tested first, so a position right at an insertion stays in front of the new
    // text.
    if (m_same || pos <= m_head)
        return pos;
    return pos >= m_beforeTail ? pos + m_delta : -1;
}

int TextShift::forwardSpan(int start, int end) const
{
    // The whole span has to lie in the head or in the tail. In the example of the constructor, [2,
    // 4) gives -1 although forward(2) gives 2.
    if (m_same || end <= m_head)
        return start;
    return start >= m_beforeTail ? start + m_delta : -1;
}

int TextShift::backward(int pos) const
{
    if (m_same || pos <= m_head)
        return pos;
    // In that example 5 goes back to 4, while 4, the second Y, has no counterpart.
    return pos >= m_afterTail ? pos - m_delta : -1;
}
