/*
 * Builds one flat array of HTML tag and attribute texts at fixed positions, together with the data
 * needed to find a tag's attributes in it. vocabulary() holds the source table by category, and
 * layout() puts each text at its position once and keeps the result. The public functions read
 * from these two: they give the range of tags in each category, copy out the texts, and tell for a
 * tag's position whether it has an end label and where its attributes lie. Tables are built on
 * first use, so the functions can be called in any order.
 */
#include "reference/TagVocabulary.h"

#include <vector>

namespace {

constexpr bool End = true;
constexpr bool NoEnd = false;
// Has to be negative, because layout() takes any attrFirst of zero or more as a real position or a
// shared run.
constexpr int None = -1;

// One tag of a category: its entry, whether it has an end label, and where
// its attributes start. A row whose attribute list is empty but whose start
// is set shares the run of the row above it.
struct TagRow
{
    const char *entry;
    bool endLabel;
    // A position in the whole array, not an offset within the category.
    int attrFirst;
    std::vector<const char *> attributes;
};

struct CategoryRows
{
    const char *tab;
    // Position of the category's first tag. The others follow without gaps, so the seven tags of
    // Skeleton take 0 to 6 and its attributes can start at 7.
    int first;
    std::vector<TagRow> tags;
};

// The entries are literal texts, typos included ("TYPE=bulet",
// "START=strat"): they are shown and inserted as written.
const std::vector<CategoryRows> &vocabulary()
{
    // In each category the attribute runs lie after the tags and before the next category's first
    // position. A new tag or attribute therefore needs a free position, or the numbers after it
    // have to move. Skeleton ends at 24 with the SRC=url of FRAME and Header begins at 31, so 25
    // to 30 stay empty.
    static const std::vector<CategoryRows> rows = {
        {"Skeleton", 0, {
            {"HTML", End, 7, {"VERSION=string"}},
            {"BODY", End, 8, {"ALINK=color", "BACKGROUND=url", "BGCOLOR=color", "BGPROPERTIES=value",
                              "LEFTMARGIN=value", "LINK=color", "TEXT=color", "TOPMARGIN=value", "VLINK=color"}},
            {"COMMENT", End, None, {}},
            {"FRAMESET", End, 17, {"COLS=list", "ROWS=list"}},
            {"FRAME", End, 19, {"MARGINHEIGHT=n", "MARGINWIDTH=n", "NAME=string", "NORESIZE",
                                "SCROLLING=type", "SRC=url"}},
            {"NOFRAME", End, None, {}},
            {"HEAD", End, None, {}},
        }},
        {"Header", 31, {
            {"BASE", NoEnd, 38, {"HREF=url", "TARGET=name"}},
            {"BASEFONT", NoEnd, 40, {"SIZE=value"}},
            {"ISINDEX", NoEnd, 41, {"ACTION=url", "PROMPT=string"}},
            {"LINK", NoEnd, 43, {"HREF=url", "METHODS=list", "REL=relation", "REV=relation", "TITLE=string",
                                 "URN=urn"}},
            {"META", NoEnd, 49, {"CONTENT=string", "HTTP-EQUIV=string", "NAME=string"}},
            {"NEXTID", NoEnd, 52, {"N=n"}},
            {"TITLE", End, None, {}},
        }},
        {"Hyperlinks", 61, {
            {"A HREF", NoEnd, 63, {"METHODS=list", "NAME=string", "REL=relation", "REV=relation",
                                   "TARGET=name", "TITLE=string", "URN=urn"}},
            {"A NAME", NoEnd, 63, {}},
        }},
        {"Presentation", 74, {
            {"ADDRESS", End, None, {}},
            {"BLOCKQUOTE", End, None, {}},
            {"BR", NoEnd, 93, {"CLEAR=margin"}},
            {"CENTER", End, None, {}},
            {"DIV", End, 94, {"ALIGN=type"}},
            {"FONT", End, 95, {"COLOR=color", "FACE=list", "SIZE=value"}},
            {"H1", End, 98, {"ALIGN=type"}},
            {"H2", End, 99, {"ALIGN=type"}},
            {"H3", End, 100, {"ALIGN=type"}},
            {"H4", End, 101, {"ALIGN=type"}},
            {"H5", End, 102, {"ALIGN=type"}},
            {"H6", End, 103, {"ALIGN=type"}},
            {"LISTING", End, None, {}},
            {"NOBR", End, None, {}},
            {"P", End, 104, {"ALIGN=type"}},
            {"PLAINTEXT", End, None, {}},
            {"PRE", End, 105, {"WIDTH=n"}},
            {"WBR", NoEnd, None, {}},
            {"XMP", End, None, {}},
        }},
        {"Text", 108, {
            {"B", End, None, {}},
            {"BIG", End, None, {}},
            {"BLINK", End, None, {}},
            {"I", End, None, {}},
            {"SMALL", End, None, {}},
            {"STRIKE", End, None, {}},
            {"SUB", End, None, {}},
            {"SUP", End, None, {}},
            {"TT", End, None, {}},
            {"CITE", End, None, {}},
            {"CODE", End, None, {}},
            {"DFN", End, None, {}},
            {"EM", End, None, {}},
            {"KBD", End, None, {}},
            {"SAMP", End, None, {}},
            {"STRONG", End, None, {}},
            {"VAR", End, None, {}},
        }},
        {"Lists", 127, {
            {"DL", End, 136, {"COMPACT"}},
            {"DT", End, None, {}},
            {"DD", End, None, {}},
            {"DIR", End, 137, {"COMPACT"}},
            {"LI", End, 138, {"TYPE=bulet"}},
            {"MENU", End, 139, {"COMPACT"}},
            {"OL", End, 140, {"COMPACT", "START=n", "TYPE=format"}},
            {"OL LI", End, 143, {"TYPE=format", "VALUE=n"}},
            {"UL", End, 145, {"COMPACT", "TYPE=bulet"}},
        }},
        {"Forms", 150, {
            {"FORM", End, 163, {"ACTION=url", "ENCTYPE=encoding", "METHOD=style"}},
            {"INPUT TYPE=CHECKBOX", NoEnd, 166, {"CHECKED", "NAME=string", "VALUE=string"}},
            {"INPUT TYPE=FILE", NoEnd, 169, {"MAXLENGTH=n", "NAME=string", "SIZE=n"}},
            {"INPUT TYPE=HIDDEN", NoEnd, 172, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"INPUT TYPE=IMAGE", NoEnd, 176, {"ALIGN=type", "NAME=string", "SRC=url"}},
            {"INPUT TYPE=PASSWORD", NoEnd, 179, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"INPUT TYPE=RADIO", NoEnd, 183, {"CHECKED", "NAME=string", "VALUE=string"}},
            {"INPUT TYPE=RESET", NoEnd, 186, {"VALUE=string"}},
            {"INPUT TYPE=SUBMIT", NoEnd, 187, {"VALUE=string", "NAME=string"}},
            {"INPUT TYPE=TEXT", NoEnd, 189, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"SELECT", End, 193, {"MULTIPLE", "NAME=string", "SIZE=n"}},
            {"OPTION", End, 196, {"SELECTED", "VALUE=string"}},
            {"TEXTAREA", End, 198, {"COLS=n", "NAME=string", "ROWS=n", "WRAP=style"}},
        }},
        {"Tables", 202, {
            {"TABLE", End, 207, {"ALIGN=type", "BGCOLOR=color", "BORDER=n", "BORDERCOLOR=color",
                                 "BORDERCOLORDARK=color", "BORDERCOLORLIGHT=color", "CELLPADDING=n",
                                 "CELLSPACING=n", "HSPACE=n", "VALIGN=position", "VSPACE=n", "WIDTH=n"}},
            {"CAPTION", End, 219, {"ALIGN=position", "VALIGN=position"}},
            {"TR", End, 221, {"ALIGN=type", "BGCOLOR=color", "BORDER=n", "BORDERCOLOR=color",
                              "BORDERCOLORDARK=color", "BORDERCOLORLIGHT=color", "VALIGN=type"}},
            {"TD", End, 228, {"ALIGN=type", "BGCOLOR=color", "BORDERCOLOR=color", "BORDERCOLORDARK=color",
                              "BORDERCOLORLIGHT=color", "COLSPAN=n", "NOWRAP", "ROWSPAN=n", "VALIGN=type",
                              "WIDTH=n"}},
            {"TH", End, 228, {}},
        }},
        {"Multimedia", 243, {
            {"APPLET", End, 251, {"ALIGN=position", "ALT=string", "CODE=class", "CODEBASE=url", "HEIGHT=n",
                                  "HSPACE=n", "NAME=string", "VSPACE=n", "WIDTH=n"}},
            {"PARAM", End, 260, {"VALUE=string", "NAME=string"}},
            {"BGSOUND", NoEnd, 262, {"LOOP=value", "SRC=url"}},
            {"HR", NoEnd, 264, {"ALIGN=type", "NOSHADE", "SIZE=pixels", "WIDTH=value or %"}},
            {"IMG", NoEnd, 268, {"ALIGN=type", "ALT=text", "BORDER=n", "CONTROLS", "DYNSRC=url", "HEIGHT=n",
                                 "HSPACE=n", "ISMAP", "LOOP=value", "SRC=url", "LOWSRC=url", "START=strat",
                                 "USEMAP=url"}},
            {"MAP", End, 281, {"NAME=string"}},
            {"AREA", NoEnd, 282, {"COORDS=list", "HREF=url", "NOHREF", "SHAPE=shape"}},
            {"MARQUEE", End, 286, {"ALIGN=position", "BEHAVIOR=style", "BGCOLOR=color", "DIRECTION=dir",
                                   "HEIGHT=value", "HSPACE=value", "LOOP=value", "SCROLLAMOUNT=value",
                                   "SCROLLDELAY=value", "VSPACE=value", "WIDTH=value"}},
        }},
    };
    return rows;
}

struct Layout
{
    SyntaxArray entries;
    // Indexed like entries. Only the positions of tags are filled in; those of attributes and gaps
    // keep the defaults of TagInfo.
    std::array<TagInfo, kSyntaxEntries> info;
};

const Layout &layout()
{
    static const Layout built = [] {
        Layout l;
        for (const CategoryRows &category : vocabulary()) {
            // Tags are numbered by counting on from here. The array operator does not check its
            // index, so every position in the table must stay below kSyntaxEntries.
            int index = category.first;
            // Starts afresh for each category, so a row can share a run only with a row above it
            // in the same category.
            TagInfo previous;
            for (const TagRow &row : category.tags) {
                TagInfo &info = l.info[size_t(index)];
                l.entries[size_t(index)] = QString::fromLatin1(row.entry);
                info.endLabel = row.endLabel;
                // Tested first, because an empty list would make the formula below end before it
                // starts: 228 + 0 - 1 = 227 for TH. TH takes 228 to 237 from TD instead, and its
                // own number only has to be zero or more.
                if (row.attrFirst >= 0 && row.attributes.empty()) {
                    info.attrFirst = previous.attrFirst;
                    info.attrLast = previous.attrLast;
                } else if (row.attrFirst >= 0) {
                    info.attrFirst = row.attrFirst;
                    // The end is inclusive: FONT starts at 95 with three attributes and ends at
                    // 97.
                    info.attrLast = row.attrFirst + int(row.attributes.size()) - 1;
                    int at = row.attrFirst;
                    for (const char *attribute : row.attributes) {
                        // Stops a debug build when a run reaches a position that is already
                        // filled, for instance after an attribute was added without moving the
                        // runs behind it.
                        Q_ASSERT(l.entries[size_t(at)].isEmpty());
                        l.entries[size_t(at++)] = QString::fromLatin1(attribute);
                    }
                }
                // Copied once the row is complete, so several rows in succession can share one
                // run, each taking it from the row before.
                previous = info;
                ++index;
            }
        }
        return l;
    }();
    return built;
}

} // namespace

// The last position comes from the number of tags: Text starts at 108 and has 17, which gives 108
// + 17 - 1 = 124. Attribute positions lie outside these ranges.
const std::array<TagCategory, kTagCategories> &tagCategories()
{
    static const std::array<TagCategory, kTagCategories> categories = [] {
        std::array<TagCategory, kTagCategories> c {};
        const auto &rows = vocabulary();
        // The loop below counts to c.size() and indexes rows with it, so kTagCategories has to
        // equal the number of categories in the table.
        Q_ASSERT(rows.size() == c.size());
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = {rows[i].tab, rows[i].first, rows[i].first + int(rows[i].tags.size()) - 1};
        return c;
    }();
    return categories;
}

// Replaces the caller's array as a whole; positions that no tag or attribute uses come out empty.
void fillSyntaxArray(SyntaxArray &syntaxArray)
{
    syntaxArray = layout().entries;
}

// Position 79, FONT, gives an end label and attributes from 95 to 97. The position of an attribute
// or a gap gives a default TagInfo, just as an index outside the array does.
TagInfo tagInfo(int index)
{
    if (index < 0 || index >= kSyntaxEntries)
        return {};
    return layout().info[size_t(index)];
}
