#pragma once

#include "platform/ColourRuns.h"
#include "platform/GapBuffer.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The text of a code view and everything known about it that is not drawing:
// the characters, a colour per character, the line breaks, the display-block
// breaks, and find. It needs no widget, so editor features are written and
// tested against it.
//
// Two kinds of position. Text positions (the public ones of the code view)
// count a line break as two characters, CR LF, as text() does. Plain
// positions count it as one '\n'; the colouring works on them. A view
// position additionally counts one character for each display-block break
// before it: a line longer than the block length is shown as several blocks,
// and the breaks between them are display only, never part of the text.
//
// The text, its colours and the line index are gap structures, so an edit
// costs the distance from the previous one, not the size of the page.
class CodeText : public QObject
{
    Q_OBJECT

public:
    // Colours are 24-bit values, red in the low byte.
    using Colour = quint32;
    static constexpr Colour kDefaultColour = 0x000000;
    // A line longer than this is shown as several display blocks.
    static constexpr int kDisplayBlockLength = 512;

    enum FindFlag { WholeWord = 2, MatchCase = 4 };

    struct LineColumn
    {
        int line = 0;
        int column = 0;
        bool operator==(const LineColumn &) const = default;
    };

    explicit CodeText(QObject *parent = nullptr);

    // CR LF, lone CR and lone LF each become one '\n'; breaks, when given,
    // receives how many.
    static QString toPlainForm(QStringView text, int *breaks = nullptr);

    // --- The text, with CR LF line ends ---
    QString text() const;
    // Text positions [from, to), with CR LF line ends. A bound inside a line
    // break stands for the start of that break.
    QString text(int from, int to) const;
    int textLength() const { return plainLength() + int(m_breaks.size()); }
    // Hands the whole text, with CR LF line ends, to chunk in order, in
    // pieces of at most chunkLength characters (a CR LF pair may be split
    // between two pieces). Allocates one buffer of that size, whatever the
    // length of the text.
    void forEachChunk(const std::function<void(QStringView)> &chunk, int chunkLength = 65536) const;

    // --- Lines; a line break belongs to the line it ends ---
    int lineCount() const { return int(m_breaks.size()) + 1; }
    // Text position of the start of line (clamped to the lines there are).
    int lineStart(int line) const;
    // Length of line without its line break.
    int lineLength(int line) const;
    LineColumn lineColumn(int pos) const;
    // Text position of column in line; a column past the end of the line
    // stands for its end.
    int position(int line, int column) const;

    // --- Plain positions ---
    int plainLength() const { return int(m_text.size()); }
    // The whole plain text in one piece; valid until the next change. Costs
    // at most one move of the text after an edit, nothing otherwise.
    QStringView plainText() const { return plainSpan(0, plainLength()); }
    // Plain positions [from, to) in one piece, at a cost bounded by its length.
    QStringView plainSpan(int from, int to) const;
    char16_t plainAt(int pos) const { return m_text.at(size_t(pos)); }
    // The two stored stretches of plain text, in order.
    std::span<const char16_t> front() const { return m_text.front(); }
    std::span<const char16_t> back() const { return m_text.back(); }
    int toPlain(int textPos) const;
    int toTextPos(int plainPos) const;
    // Line of a plain position, and the plain start of a line.
    int plainLine(int plainPos) const;
    int plainLineStart(int line) const;

    // --- Changes ---
    // Replaces the whole text ('\n' line breaks), shown with the given
    // display-block breaks; every character takes the default colour.
    void setPlain(QStringView plain, std::vector<int> soft = {});
    // Replaces removed plain characters at pos with inserted ('\n' line
    // breaks), which take the colour of the character before them (the one
    // after them at the start). Display-block breaks with index in
    // [softFrom, softTo) go; those after move with the text. With softFrom -1
    // the breaks strictly inside the removed stretch go.
    void replace(int pos, int removed, QStringView inserted, int softFrom = -1, int softTo = -1);
    // Goes up with every change of the text; no two texts ever share a value.
    quint64 changeCount() const { return m_changes; }

    // --- Colours, by plain position ---
    Colour colour(int plainPos) const;
    std::vector<Colour> colours(int from, int to) const;
    std::vector<Colour> colours() const { return colours(0, plainLength()); }
    // Colours of [from, to) in one piece, valid until the next call; for
    // readers that must not copy them.
    const Colour *colourSpan(int from, int to) const { return m_colours.span(size_t(from), size_t(to)); }
    void fillColour(int from, int to, Colour colour);
    // Colours of [from, from + count), clamped to the text.
    void setColours(int from, const Colour *colours, int count);
    // Every position's colour (missing entries: the default colour). Returns
    // the range that differed, empty when none.
    std::pair<int, int> assignColours(std::vector<Colour> colours);
    // Colours of text positions [start, start + colours.size()), an entry
    // per text position (a line break takes the one of its CR). Returns the
    // plain range written.
    std::pair<int, int> setTextColours(int start, const std::vector<Colour> &colours);
    // Colours from their stored form (palette and runs, as the rich-text
    // string holds them); returns the range that changed.
    std::pair<int, int> restoreColours(QStringView palette, QStringView runs);
    // The same with the runs in pieces, read in order as one string.
    std::pair<int, int> restoreColours(QStringView palette, std::span<const QStringView> runs);
    // The colours in their stored form, kept up to date with every change.
    const ColourRuns &runs() const { return m_runs; }

    // --- Find, by text position ---
    // The first match of needle inside [start, end) (end -1: to the end), as
    // its start and end, or nothing. A word character is a letter, a digit
    // or '_'; a whole-word match is not joined to one outside it.
    std::optional<std::pair<int, int>> find(const QString &needle, int start, int end = -1, int flags = 0) const;

    // --- Display blocks ---
    int displayBlockLength() const { return m_blockLength; }
    void setDisplayBlockLength(int length) { m_blockLength = std::max(0, length); }
    // Plain positions of the display-block breaks, ascending: each stands
    // before the plain character at its position.
    const std::vector<int> &softBreaks() const { return m_soft; }
    void setSoftBreaks(std::vector<int> soft) { m_soft = std::move(soft); }
    // Records a break at view position viewPos.
    void insertSoftBreak(int viewPos);
    void eraseSoftBreak(int index) { m_soft.erase(m_soft.begin() + index); }
    // Breaks at plain positions up to pos.
    int softUpTo(int plainPos) const;
    // Index of the first break at or after view position v.
    int softIndexFromView(int viewPos) const;
    // Index of the break standing exactly at view position v, or -1.
    int softAtView(int viewPos) const;
    bool isSoftBreakAt(int plainPos) const;
    // View position of the character at plain pos (after a break there).
    int toView(int plainPos) const { return plainPos + softUpTo(plainPos); }
    // View position of the end of a stretch ending at plain pos (before a
    // break there).
    int toViewEnd(int plainPos) const;
    int fromView(int viewPos) const { return viewPos - softIndexFromView(viewPos); }
    // Where a block of line text that starts at from is cut.
    int splitPoint(QStringView line, int from) const;
    // The length a long line is cut into.
    int pieceLength() const { return std::max(2, m_blockLength / 2); }
    // The view's text for plain ('\n' between blocks, stand-ins in place),
    // with its breaks.
    QString buildView(QStringView plain, std::vector<int> &soft) const;

    // A view shows a character that a text document would take as a line
    // break (or as the frame markers it uses inside) as a visible stand-in.
    static bool needsStandIn(char16_t c) { return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }
    static char16_t viewChar(char16_t c);
    static QString toViewForm(QString plain);
    // The separator a text document holds between blocks.
    static constexpr char16_t kViewSeparator = 0x2029;
    // Stands for a display-block break in viewText(); no document holds it.
    static constexpr char16_t kSoftMark = 0xFFFF;
    // The view's characters at view positions [from, to): stand-ins in
    // place, kViewSeparator for a line break, kSoftMark for a block break.
    QString viewText(int from, int to) const;

signals:
    // Sent after every change of the text: removed plain characters at
    // position were replaced by added ones. A view showing the text may not
    // have caught up yet; its own signal comes once it has.
    void changed(int position, int removed, int added);

private:
    // Plain positions of the line breaks, kept with a pending shift: entries
    // from m_shiftFrom on are stored m_shift short of their value, so an edit
    // moves only the entries between it and the previous one.
    int breakAt(int index) const;
    void moveShiftTo(int index);
    // Line breaks before plain pos.
    int breaksBefore(int plainPos) const;
    void indexBreaks();

    GapBuffer<char16_t> m_text;
    GapBuffer<Colour> m_colours;
    ColourRuns m_runs;
    std::vector<int> m_breaks;
    int m_shiftFrom = 0;
    int m_shift = 0;
    std::vector<int> m_soft;
    int m_blockLength = kDisplayBlockLength;
    quint64 m_changes = 0;
};
