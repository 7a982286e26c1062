#pragma once

#include "editor/Colouring.h"

#include <QString>
#include <QStringView>
#include <vector>

// A start tag of the page's source: [start, end) in the source text, the
// tag's name and the names of its attributes as the parser keeps them
// (lower case, in order, the first of each name only).
struct SourceTag
{
    int start = 0;
    int end = 0;
    QString name;
    QString attributes;   // the names joined by single spaces
    // No start tag: the element a stray </p> makes, at that end tag.
    bool implied = false;
};

// The start tags that make elements, in source order. Comments are the
// colouring's (classes as computeClasses gives them for text); end tags,
// declarations, processing instructions and the bodies of raw-text
// elements (SCRIPT, STYLE, IFRAME, TEXTAREA, TITLE and the like) are
// skipped. A tag left open at the end of the text makes no element. A </p>
// with no P open (closed by a block that followed it) stands for the empty
// P the parser makes for it, marked implied.
std::vector<SourceTag> sourceStartTags(QStringView text, const std::vector<CodeClass> &classes);
// The same, with the comments found by the colouring scan itself.
std::vector<SourceTag> sourceStartTags(QStringView text);

// An element of the shown document, in document order, as the preview's
// own script reports it.
struct DomElement
{
    QString name;         // local name, lower case
    QString attributes;   // as in SourceTag
    bool made = false;    // added by a script after the page was parsed
};

// For every DOM element, the index of its source tag, or -1 where it has
// none: elements the parser implied (html, head, body, tbody, tr, colgroup,
// a p for a stray </p>, reopened formatting elements), elements scripts
// made, and any element whose name and attributes do not line up with the
// source. Elements are paired in order; where the two lists part, the
// shorter detour that brings them together again is taken, and the rest is
// left unpaired rather than paired wrongly.
std::vector<int> pairElements(const std::vector<SourceTag> &tags, const std::vector<DomElement> &elements);

// The pairing of one loaded page both ways.
class PreviewMap
{
public:
    PreviewMap() = default;
    PreviewMap(std::vector<SourceTag> tags, std::vector<DomElement> elements);

    bool isEmpty() const { return m_elements.empty(); }
    int elementCount() const { return int(m_elements.size()); }
    const DomElement &element(int index) const { return m_elements[size_t(index)]; }
    const std::vector<SourceTag> &tags() const { return m_tags; }

    // The source tag of DOM element index, or -1.
    int tagOfElement(int index) const;
    // The DOM element of source tag index, or -1.
    int elementOfTag(int index) const;
    // The source tag whose markup holds source position pos (from its "<"
    // up to, not including, the position after its ">"), or -1.
    int tagAt(int pos) const;
    // Element index has no source tag because the parser implied it.
    bool isImplied(int index) const;

private:
    std::vector<SourceTag> m_tags;
    std::vector<DomElement> m_elements;
    std::vector<int> m_tagOfElement;
    std::vector<int> m_elementOfTag;
};

// Maps positions of the text a map was built from onto a later text of the
// same page: positions in the common head stay, those in the common tail
// move by the change in length, those in between map to nothing.
class TextShift
{
public:
    TextShift() = default;
    TextShift(QStringView before, QStringView after);

    // A position of before in after, or -1.
    int forward(int pos) const;
    // Where the span [start, end) of before starts in after, or -1 when the
    // change touched it.
    int forwardSpan(int start, int end) const;
    // A position of after in before, or -1.
    int backward(int pos) const;

private:
    int m_head = 0;
    int m_beforeTail = 0;   // where the common tail starts in before
    int m_afterTail = 0;    // and in after
    int m_delta = 0;
    bool m_same = true;
};
