#pragma once

#include <QString>
#include <array>

// The tag reference's vocabulary: every tag entry and every attribute entry
// at a fixed index of one array. Each category's tags fill one run of
// indices, each tag's attributes another; the indices between runs stay
// empty and are never listed.
constexpr int kSyntaxEntries = 305;
using SyntaxArray = std::array<QString, kSyntaxEntries>;

struct TagCategory
{
    const char *tab;   // the tab's caption
    int first;         // the run of its tags in the array
    int last;
};

// Where a tag entry's end label and attributes come from.
struct TagInfo
{
    bool endLabel = false;   // "</" + entry + ">" is its end label
    int attrFirst = -1;      // the run of its attributes; -1 when it has none
    int attrLast = -1;

    bool hasAttributes() const { return attrFirst >= 0; }
};

constexpr int kTagCategories = 9;
const std::array<TagCategory, kTagCategories> &tagCategories();

// Fills every index: the entries at their places, the gaps empty.
void fillSyntaxArray(SyntaxArray &syntaxArray);

// The end label and attribute run of the tag entry at index; a default
// TagInfo for an index that holds no tag.
TagInfo tagInfo(int index);
