#pragma once

#include "platform/GapBuffer.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The colour runs of a text in their stored form, kept ready in chunks so
// that writing them out costs a copy, not a scan. Each chunk covers a stretch
// of characters and holds its runs encoded as: a palette index in base 26
// (leading digits 'A'-'Z', the last one 'a'-'z') followed by a decimal count.
// An edit re-encodes only the chunks it touches.
class ColourRuns
{
public:
    using Colour = quint32;

    // length characters, all in one colour.
    void reset(int length, Colour colour);
    using Colours = GapBuffer<Colour>;

    // Re-encodes everything from colours.
    void rebuild(const Colours &colours);
    // colours changed in [from, to); the length is the same.
    void recode(const Colours &colours, int from, int to);
    // removed characters at pos were replaced by added ones; colours is the
    // array after the change.
    void splice(const Colours &colours, int pos, int removed, int added);

    int length() const { return m_length; }
    // The palette, hexadecimal values separated by commas.
    QString paletteText() const;
    qsizetype codeSize() const;
    // Writes every chunk's code at out and returns the end.
    char16_t *writeCode(char16_t *out) const;

    // Brings colours to what palette and code (as written by writeCode, of a
    // text as long as the present one) describe, decoding only the chunks
    // whose code differs from the present one. Returns the range of
    // positions rewritten (empty when none), or nothing when the stored form
    // cannot be compared chunk by chunk (the caller then decodes it whole).
    std::optional<std::pair<int, int>> restore(QStringView palette, QStringView code, Colours &colours);
    // The same with code in pieces, read in order as one string.
    std::optional<std::pair<int, int>> restore(QStringView palette, std::span<const QStringView> code,
                                               Colours &colours);

    // Decodes code (as written by writeCode) against palette into colours,
    // filling at most colours.size() entries; the rest keep their value.
    static void decode(QStringView palette, QStringView code, std::vector<Colour> &colours);

private:
    struct Chunk
    {
        int start;
        int length;
        std::vector<char16_t> code;
    };

    void encode(const Colours &colours, Chunk &chunk);
    quint32 paletteIndex(Colour c);
    // Index of the chunk holding pos (the last one for pos == length()).
    size_t chunkAt(int pos) const;

    std::vector<Chunk> m_chunks;
    std::vector<Colour> m_palette;
    int m_length = 0;
};
