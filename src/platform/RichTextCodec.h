#pragma once

#include <QString>
#include <optional>
#include <vector>

class CodeText;

// The rich-text string of a code view: its text, every character's colour and
// its font in one compact string of our own, so that writing it back restores
// all of them exactly. Snapshots of whole pages are taken often, so writing
// one costs little more than a copy, and reading one back changes only what
// differs.
namespace RichTextCodec {

struct Font
{
    QString name;
    double size = 0;
    bool bold = false;
};

// The text field of a string as read, in either of its two forms; it points
// into the string it was read from.
struct StoredText
{
    const char16_t *wide = nullptr;
    const uchar *bytes = nullptr;
    qsizetype length = 0;

    char16_t at(qsizetype i) const { return wide ? wide[i] : char16_t(bytes[i]); }
    QString mid(qsizetype from, qsizetype count) const;
};

// A string taken apart; every view points into the string it was read from.
struct Parts
{
    QStringView fontName;
    double fontSize = 0;
    bool bold = false;
    StoredText text;
    QStringView palette;
    QStringView runs;
};

// A string held in pieces, as undo storage keeps it: its text field and its
// runs as stretches read in order. The views point into storage the holder
// keeps.
struct Pieces
{
    QStringView fontName;
    double fontSize = 0;
    bool bold = false;
    // The text field's length in characters, and whether it is packed.
    qsizetype length = 0;
    bool packed = false;
    std::vector<StoredText> text;
    QStringView palette;
    std::vector<QStringView> runs;
};

// The smallest edit that turns one plain text into another: plain [from, to)
// replaced by text.
struct Edit
{
    int from = 0;
    int to = 0;
    QString text;
    bool isEmpty() const { return from == to && text.isEmpty(); }
};

// Whether s is a string of this form (anything else is taken as plain text).
bool isRichText(QStringView s);
QString write(const CodeText &text, const Font &font);
// The parts of s, or nothing when s is of this form but damaged.
std::optional<Parts> read(QStringView s);
// The font and text field's form from head, a string's start up to the
// first character of its text field (its length stays without text).
std::optional<Pieces> readHead(QStringView head);
// parts as one piece each.
Pieces piecesOf(const Parts &parts);
// The edit that brings text's plain text to the one stored in parts.
Edit editFor(const CodeText &text, const Parts &parts);
Edit editFor(const CodeText &text, const Pieces &pieces);
// Brings text to what s holds (plain text when s is not of this form);
// false, with text unchanged, when s is damaged. font, when given, receives
// the stored font.
bool readInto(QStringView s, CodeText &text, Font *font = nullptr);

} // namespace RichTextCodec
