// The colouring's tables and colours as the program's settings hold them.
#include "editor/Colouring.h"

#include "app/Program.h"

#include <array>

// Fills the program's two name tables from cell 1 on, so the order of the lists fixes the cell
// numbers: A is tag 1, EMBED tag 83, LANGUAGE attribute 81. Cell 0 and the cells behind the last
// name stay empty.
void initHTMLArray()
{
    static const char *const tags[] = {
        "A", "U", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BGSOUND", "BIG", "BLINK",
        "BLOCKQUOTE", "BODY", "BR", "CAPTION", "CENTER", "CITE", "CODE", "COMMENT", "DD", "DFN", "DIR",
        "DIV", "DL", "DT", "EM", "FONT", "FORM", "FRAME", "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6",
        "HEAD", "HR", "HTML", "I", "IMG", "INPUT", "ISINDEX", "KBD", "LI", "LINK", "LISTING", "MAP",
        "MARQUEE", "MENU", "META", "NEXTID", "NOBR", "NOFRAME", "OL LI", "OL", "OPTION", "P", "PARAM",
        "PLAINTEXT", "PRE", "SAMP", "SELECT", "SMALL", "STRIKE", "STRONG", "SUB", "SUP", "TABLE", "TD",
        "TEXTAREA", "TH", "TITLE", "TR", "TT", "UL", "VAR", "WBR", "XMP", "NOFRAMES", "OBJECT", "SCRIPT",
        "EMBED",
    };
    // NOTE: cell 65 is empty and NAME and HREF stand twice; the table is
    // kept cell for cell as it has always been.
    static const char *const attributes[] = {
        "ACTION", "ALIGN", "ALINK", "ALT", "BACKGROUND", "BEHAVIOR", "BGCOLOR", "BGPROPERTIES", "BORDER",
        "BORDERCOLOR", "BORDERCOLORDARK", "BORDERCOLORLIGHT", "CELLPADDING", "CELLSPACING", "CHECKED",
        "CLEAR", "CODE", "CODEBASE", "COLOR", "COLS", "COLSPAN", "COMPACT", "CONTENT", "CONTROLS",
        "COORDS", "DIRECTION", "DYNSRC", "ENCTYPE", "FACE", "HEIGHT", "HREF", "HSPACE", "HTTP-EQUIV",
        "ISMAP", "LEFTMARGIN", "LINK", "LOOP", "LOWSRC", "MARGINHEIGHT", "MARGINWIDTH", "MAXLENGTH",
        "METHOD", "METHODS", "MULTIPLE", "NAME", "NOHREF", "NORESIZE", "NOSHADE", "NOWRAP", "PROMPT",
        "REL", "REV", "ROWS", "ROWSPAN", "SCROLLAMOUNT", "SCROLLDELAY", "SCROLLING", "SELECTED", "SHAPE",
        "SIZE", "SRC", "START", "TARGET", "TEXT", "", "TOPMARGIN", "TYPE", "URN", "USEMAP", "VALIGN",
        "VALUE", "VERSION", "VLINK", "VSPACE", "WIDTH", "WRAP", "ID", "CLASSID", "NAME", "HREF",
        "LANGUAGE",
    };
    // Stops the build when a list changes length unnoticed. The program's arrays need at least 84
    // and 82 cells, one more than the names, because cell 0 is skipped.
    static_assert(std::size(tags) == 83 && std::size(attributes) == 81);

    Program &p = program();
    // Cleared first, so that a repeated call leaves no old name in a cell the lists do not reach.
    p.tagNames.fill(QString());
    p.attributeNames.fill(QString());
    for (size_t i = 0; i < std::size(tags); ++i)
        p.tagNames[i + 1] = QString::fromLatin1(tags[i]);
    for (size_t i = 0; i < std::size(attributes); ++i)
        p.attributeNames[i + 1] = QString::fromLatin1(attributes[i]);
}

// Takes the colours as they are set now; a later change of the settings needs a new scheme. The
// plain colour is not set here and keeps the scheme's default.
ColourScheme ColourScheme::fromProgram(bool withNames)
{
    const Program &p = program();
    ColourScheme s;
    s.tags = p.tagsColor;
    s.attributes = p.attributesColor;
    s.values = p.valuesColor;
    s.comments = p.commentsColor;
    if (!withNames)
        return s;
    // The name in cell k lands at list index k - 1. Empty cells are copied too, since leaving them
    // out would shift the names behind them.
    for (size_t i = 1; i < p.tagNames.size(); ++i)
        s.tagNames << p.tagNames[i];
    for (size_t i = 1; i < p.attributeNames.size(); ++i)
        s.attributeNames << p.attributeNames[i];
    return s;
}
