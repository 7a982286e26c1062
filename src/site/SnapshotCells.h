#pragma once

#include "platform/RichTextCodec.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class RichTextBox;

// The undo texts of one page: cells 0 to 16, each empty or a rich-text
// string as the code view's textRTF() gives it. A cell written next to
// another keeps only the bytes that differ from that neighbour and shares
// the rest of its storage, so fifteen snapshots of a big page with small
// changes between them cost about one copy of the page and the changes.
// Reading a cell back gives exactly the string that was written.
class SnapshotCells
{
public:
    static constexpr std::size_t kCount = 17;

    // The string written to cell i; empty when it was never written.
    QString operator[](std::size_t i) const;
    bool isEmpty(std::size_t i) const { return !m_cells[i].used; }
    // Brings view to what cell i holds, exactly as view.setTextRTF(cells[i])
    // would, reading the cell's pieces where they lie rather than joining
    // them into one string first.
    void restore(std::size_t i, RichTextBox &view) const;
    // Cell i as pieces, or nothing when it is not a rich-text string held in
    // pieces that fall on whole characters.
    std::optional<RichTextCodec::Pieces> pieces(std::size_t i) const;
    // Stores s in cell i (an empty s empties it).
    void set(std::size_t i, const QString &s);
    // Cell `to` takes cell `from`'s string; `from` is left empty.
    void move(std::size_t from, std::size_t to);
    void clear();

    // Bytes of string storage the cells hold, each shared buffer counted once.
    qsizetype storedBytes() const;

private:
    // A run of bytes of a shared string's storage.
    struct Piece
    {
        QString buffer;
        qsizetype from = 0;
        qsizetype size = 0;
        const char *data() const { return reinterpret_cast<const char *>(buffer.constData()) + from; }
    };

    // A byte sequence made of pieces.
    struct Rope
    {
        std::vector<Piece> pieces;
        qsizetype size = 0;

        void append(const Piece &p);
        void appendSlice(const Rope &from, qsizetype at, qsizetype count);
        qsizetype commonPrefix(const char *bytes, qsizetype n) const;
        qsizetype commonSuffix(const char *bytes, qsizetype n) const;
        char *copyTo(char *out) const;
    };

    // A rich-text string is kept as its head (up to its text field), the
    // bytes of its text and the bytes of the rest; any other string as its
    // bytes alone.
    struct Cell
    {
        bool used = false;
        bool rich = false;
        QString head;
        Rope text;
        Rope tail;
        // The string itself while its pieces are all its own.
        QString whole;
    };

    static Piece pieceOf(const QString &buffer, qsizetype from, qsizetype size);
    static Rope diffed(const Rope *near, const QString &buffer, qsizetype from, qsizetype size);
    const Cell *neighbour(std::size_t i) const;

    std::array<Cell, kCount> m_cells;
};
