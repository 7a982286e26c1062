#pragma once

#include <QString>
#include <QStringView>
#include <optional>

class CodeText;
class IncrementalColouring;

// Start and end tags found in a code view's text, and their partners. The
// text is read where it is stored; which characters are inside a comment or
// a quoted value comes from the colouring scan kept up to date with every
// edit, so nothing parses the page.
//
// Positions are plain positions (one '\n' per line break).
struct TagSpan
{
    int from = -1;       // the '<'
    int to = -1;         // just after the '>' (or where an unfinished tag stops)
    QString name;        // as written
    bool end = false;    // an end tag, "</NAME"
    bool selfClosed = false;   // "<NAME ... />"
    bool operator==(const TagSpan &) const = default;
};

struct TagMatch
{
    TagSpan tag;
    // The partner, when there is one.
    std::optional<TagSpan> partner;
    // An element that has no end tag (BR, IMG, ...): neither partnered nor
    // a problem.
    bool single = false;
    bool operator==(const TagMatch &) const = default;
};

// Elements that never have an end tag.
bool isVoidElement(QStringView name);

class TagMatcher
{
public:
    // scan must follow text, as the live colouring's does.
    TagMatcher(const CodeText &text, const IncrementalColouring &scan);

    // The tag the caret at plain position pos is in or at: from its '<'
    // through just after its '>'.
    std::optional<TagSpan> tagAt(int pos) const;
    // That tag and its partner: for a start tag the end tag that closes it,
    // for an end tag the start tag it closes, counting the elements of the
    // same name between them.
    std::optional<TagMatch> matchAt(int pos) const;
    // The tag that starts at plain position lt (a '<' outside comments and
    // quoted values), or nothing.
    std::optional<TagSpan> tagFrom(int lt) const;
    // The name of the innermost element still open at pos, or empty.
    QString openElementAt(int pos) const;
    // Whether pos lies in the body of a SCRIPT or STYLE element, where '<'
    // starts no tag of the page's own.
    bool inScriptOrStyle(int pos) const;

private:
    bool hidden(int pos) const;
    char16_t at(int pos) const;
    // Next '<' at or after from, previous one before from, outside comments
    // and quoted values; -1 when none.
    int nextOpen(int from) const;
    int previousOpen(int before) const;
    std::optional<TagSpan> partnerAfter(const TagSpan &start) const;
    std::optional<TagSpan> partnerBefore(const TagSpan &end) const;

    const CodeText &m_text;
    const IncrementalColouring &m_scan;
};
