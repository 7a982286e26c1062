#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Fills program().tagNames and program().attributeNames (cells 1 to 85).
void initHTMLArray();

// What a character of the source is coloured as. A later class wins over an
// earlier one where their stretches overlap.
enum class CodeClass : quint8 { Plain = 0, Tag = 1, Attribute = 2, Value = 3, Comment = 4 };

// The colours and name tables one colouring pass uses.
struct ColourScheme
{
    quint32 plain = 0x000000;
    quint32 tags = 0xFF;
    quint32 attributes = 0xFF0000;
    quint32 values = 0x8000;
    quint32 comments = 0x808040;
    // In cell order; an empty cell matches nothing.
    QStringList tagNames;
    QStringList attributeNames;

    // The program's colour settings and, unless withNames is false, its
    // name tables.
    static ColourScheme fromProgram(bool withNames = true);
    quint32 colourOf(CodeClass c) const;
};

// The class of every character of text, positions counted in text itself.
// Only [B, E) is searched (E < 0: to the end); characters outside it are
// Plain. The result is what the five search passes give: angle brackets,
// whole-word tag names, whole-word attribute names (both ignoring case),
// quoted stretches after "=", and comments from "<!--" through the next
// "-->", each pass overriding the ones before it. One scan over the text.
std::vector<CodeClass> computeClasses(QStringView text, int B, int E, const ColourScheme &scheme);

// The same as colours, one per character of crlfText (a line break counts
// as its two characters CR and LF, as the code view's positions do).
std::vector<quint32> computeColours(const QString &crlfText, int B, int E, const ColourScheme &scheme);
