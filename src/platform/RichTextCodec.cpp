/*
 * Turns a CodeText and its font into one compact string and back. Writing first tries to pack the
 * text into bytes and starts over with full-width characters when one does not fit; the palette
 * and the runs arrive already encoded. Reading walks the fields in order with one shared position
 * and leaves pointers into the caller's string, which must therefore outlive the result. Loading
 * compares the stored text with the current one from both ends, replaces only the span between,
 * and restores the colours last.
 */
#include "platform/RichTextCodec.h"
#include "platform/CodeText.h"

#include <algorithm>
#include <span>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The form:
//   PWRTF2|<length>:<font name>|<size>|<bold 0/1>|<text field>|<palette>|<runs>
// The text has '\n' line breaks. Its field is "<length>:<characters>", or,
// when every character fits in 8 bits, "<length>b:" followed by the bytes
// packed two to a string character (low byte first), which halves what a
// snapshot holds. The palette lists the colours in hexadecimal, separated by
// commas; each run is a palette index in base 26 (leading digits 'A'-'Z',
// last digit 'a'-'z') followed by a decimal character count. The runs are
// kept encoded beside the colours (ColourRuns), so writing costs a copy.
namespace RichTextCodec {

namespace {

// Ends with the '|' itself, so the font field starts right after kMagic.size() characters.
const QString kMagic = QStringLiteral("PWRTF2|");

// Packs n characters into bytes; false (dst partly written) when one needs
// more than 8 bits.
bool packLatin1(const char16_t *src, qsizetype n, uchar *dst)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // Each round takes 64 characters and ORs them into one register, so a single test covers them
    // all.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= n; i += 64) {
        __m128i wide = zero;
        for (int k = 0; k < 64; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k + 8));
            wide = _mm_or_si128(wide, _mm_or_si128(a, b));
            // The pack clamps a value that does not fit, so a wrong byte may be stored here; the
            // test after the inner loop then rejects the whole attempt.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + k), _mm_packus_epi16(a, b));
        }
        // The shift leaves only the high byte of each ORed character: U+00FF gives 0 and passes,
        // U+0100 gives 1 and clears bits of the mask.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(wide, 8), zero)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (src[i] > 0xFF)
            return false;
        dst[i] = uchar(src[i]);
    }
    return true;
}

// Reads "len:chars|" at pos and advances pos past the '|'.
bool readCounted(QStringView s, qsizetype &pos, QStringView &out)
{
    // The length, not a search for '|', decides where the field ends, so a font name may itself
    // hold '|' or ':'. For "5:Arial|" read at 0, the colon is at 1, the bar at 7, and pos becomes
    // 8.
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon < 0)
        return false;
    bool ok = false;
    const qsizetype len = s.mid(pos, colon - pos).toLongLong(&ok);
    if (!ok || len < 0 || colon + 1 + len >= s.size() || s.at(colon + 1 + len) != QLatin1Char('|'))
        return false;
    out = s.mid(colon + 1, len);
    pos = colon + 2 + len;
    return true;
}

bool readField(QStringView s, qsizetype &pos, QStringView &out)
{
    const qsizetype bar = s.indexOf(QLatin1Char('|'), pos);
    if (bar < 0)
        return false;
    out = s.mid(pos, bar - pos);
    pos = bar + 1;
    return true;
}

// Reads "<length>[b]:" at pos and advances pos past the ':'.
bool readTextHeader(QStringView s, qsizetype &pos, qsizetype &len, bool &packed)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    // A colon right at pos would mean an empty length; refusing it also keeps the look at colon -
    // 1 inside this field.
    if (colon <= pos)
        return false;
    packed = s.at(colon - 1) == QLatin1Char('b');
    bool ok = false;
    len = s.mid(pos, colon - pos - (packed ? 1 : 0)).toLongLong(&ok);
    if (!ok || len < 0)
        return false;
    pos = colon + 1;
    return true;
}

bool readText(QStringView s, qsizetype &pos, StoredText &out)
{
    qsizetype len = 0;
    bool packed = false;
    if (!readTextHeader(s, pos, len, packed))
        return false;
    // readTextHeader left pos just after the colon. From here on units counts string characters,
    // not text characters: 5 packed characters take 3 units, the last one half used.
    const qsizetype colon = pos - 1;
    const qsizetype units = packed ? (len + 1) / 2 : len;
    if (colon + 1 + units >= s.size() || s.at(colon + 1 + units) != QLatin1Char('|'))
        return false;
    out.length = len;
    // Exactly one of bytes and wide is set, and the other code tells the two forms apart by that.
    // Nothing is copied.
    if (packed)
        out.bytes = reinterpret_cast<const uchar *>(s.utf16() + colon + 1);
    else
        out.wide = s.utf16() + colon + 1;
    pos = colon + 2 + units;
    return true;
}

// How many of a[0, n) equal the stored text from `from` on.
qsizetype samePrefix(const char16_t *a, qsizetype n, const StoredText &b, qsizetype from)
{
    qsizetype i = 0;
    if (b.wide)
        return qsizetype(std::mismatch(a, a + n, b.wide + from).first - a);
    // Stored bytes are widened to 16 bits by interleaving them with zeros, then compared 16
    // characters at a time. A block with a difference ends the vector loop without being counted,
    // and the plain loop below finds the exact place in it.
    const uchar *bytes = b.bytes + from;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const __m128i lo = _mm_cmpeq_epi16(_mm_unpacklo_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i)));
        const __m128i hi = _mm_cmpeq_epi16(_mm_unpackhi_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i + 8)));
        if (_mm_movemask_epi8(_mm_and_si128(lo, hi)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && a[i] == bytes[i])
        ++i;
    return i;
}

// How many of the n characters before aEnd equal those of the stored text
// before `end`.
qsizetype sameSuffix(const char16_t *aEnd, qsizetype n, const StoredText &b, qsizetype end)
{
    // Here i counts matched characters backwards from both ends, so the block compared next is the
    // 16 characters ending i before aEnd and bytesEnd. As in samePrefix, the scalar loop settles
    // the block that differs and any remainder shorter than 16.
    qsizetype i = 0;
    if (b.wide) {
        while (i < n && aEnd[-1 - i] == b.wide[end - 1 - i])
            ++i;
        return i;
    }
    const uchar *bytesEnd = b.bytes + end;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytesEnd - i - 16));
        const __m128i lo = _mm_cmpeq_epi16(_mm_unpacklo_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(aEnd - i - 16)));
        const __m128i hi = _mm_cmpeq_epi16(_mm_unpackhi_epi8(packed, zero),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(aEnd - i - 8)));
        if (_mm_movemask_epi8(_mm_and_si128(lo, hi)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && aEnd[-1 - i] == bytesEnd[-1 - i])
        ++i;
    return i;
}

} // namespace

// Both from and count are in characters of this stored text, whichever form it has. The result is
// a copy and no longer depends on the string behind it.
QString StoredText::mid(qsizetype from, qsizetype count) const
{
    return wide ? QString(reinterpret_cast<const QChar *>(wide + from), count)
                : QString::fromLatin1(reinterpret_cast<const char *>(bytes + from), count);
}

bool isRichText(QStringView s)
{
    return s.startsWith(kMagic);
}

QString write(const CodeText &text, const Font &font)
{
    const qsizetype n = text.plainLength();
    const ColourRuns &runs = text.runs();
    QString head = kMagic;
    head += QString::number(font.name.size()) + QLatin1Char(':') + font.name + QLatin1Char('|');
    head += QString::number(font.size) + QLatin1Char('|');
    head += QString::number(font.bold ? 1 : 0) + QLatin1Char('|');
    head += QString::number(n);
    const QString pal = runs.paletteText();
    // Counts the two bars that finish() writes before the palette and before the runs. The strings
    // below are allocated uninitialised at their exact size, so this sum must change together with
    // finish().
    const qsizetype tail = 1 + pal.size() + 1 + runs.codeSize();
    const std::span<const char16_t> front = text.front();
    const std::span<const char16_t> back = text.back();

    auto put = [](char16_t *w, const QString &part) {
        return std::copy_n(reinterpret_cast<const char16_t *>(part.constData()), part.size(), w);
    };
    auto finish = [&](char16_t *w) {
        *w++ = u'|';
        w = put(w, pal);
        *w++ = u'|';
        runs.writeCode(w);
    };

    const qsizetype packed = (n + 1) / 2;
    QString out(head.size() + 2 + packed + tail, Qt::Uninitialized);
    char16_t *w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u'b';
    *w++ = u':';
    // With an odd length the last unit has a spare high byte that packing never writes. For n = 5,
    // packed is 3 and bytes[5] would stay uninitialised. The clearing has to come before the
    // packing, which stores the fifth character in the same unit.
    if (n % 2)
        w[packed - 1] = 0;
    uchar *bytes = reinterpret_cast<uchar *>(w);
    // The text lies in two stretches, front and back. The second one continues at a byte offset,
    // so an odd front size needs no special care.
    if (packLatin1(front.data(), qsizetype(front.size()), bytes)
        && packLatin1(back.data(), qsizetype(back.size()), bytes + front.size())) {
        finish(w + packed);
        return out;
    }

    // Some character needs more than 8 bits, so the partly packed string is dropped. The header
    // now has ':' without the 'b', one unit less, and the text takes n units.
    out = QString(head.size() + 1 + n + tail, Qt::Uninitialized);
    w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u':';
    w = std::copy(front.begin(), front.end(), w);
    w = std::copy(back.begin(), back.end(), w);
    finish(w);
    return out;
}

namespace {

// The magic and the font fields that open every rich-text string; pos ends
// after them.
bool readFont(QStringView s, qsizetype &pos, QStringView &name, double &fontSize, bool &bold)
{
    if (!isRichText(s))
        return false;
    pos = kMagic.size();
    QStringView size, boldField;
    if (!readCounted(s, pos, name) || !readField(s, pos, size) || !readField(s, pos, boldField))
        return false;
    // A size that is not a number becomes 0 and does not make the read fail; likewise a bold field
    // other than "1" means not bold.
    fontSize = size.toDouble();
    bold = boldField == QLatin1String("1");
    return true;
}

} // namespace

std::optional<Parts> read(QStringView s)
{
    qsizetype pos = 0;
    Parts parts;
    if (!readFont(s, pos, parts.fontName, parts.fontSize, parts.bold) || !readText(s, pos, parts.text)
        || !readField(s, pos, parts.palette)) {
        return std::nullopt;
    }
    // The runs are the last field and have no closing bar: whatever follows the palette is taken
    // as it is, without being checked here.
    parts.runs = s.mid(pos);
    return parts;
}

std::optional<Pieces> readHead(QStringView head)
{
    qsizetype pos = 0;
    Pieces pieces;
    // The head must stop exactly after the colon of the text header; a single character of the
    // text behind it makes this fail.
    if (!readFont(head, pos, pieces.fontName, pieces.fontSize, pieces.bold)
        || !readTextHeader(head, pos, pieces.length, pieces.packed) || pos != head.size()) {
        return std::nullopt;
    }
    return pieces;
}

Pieces piecesOf(const Parts &parts)
{
    Pieces pieces;
    pieces.fontName = parts.fontName;
    pieces.fontSize = parts.fontSize;
    pieces.bold = parts.bold;
    pieces.length = parts.text.length;
    pieces.packed = parts.text.bytes != nullptr;
    // The whole text becomes a single piece that still points into the string the parts were read
    // from.
    pieces.text = {parts.text};
    pieces.palette = parts.palette;
    pieces.runs = {parts.runs};
    return pieces;
}

namespace {

// How many of the n plain characters of text from pos on equal those of seg
// from `from` on.
qsizetype sameForwardAt(const CodeText &text, qsizetype pos, const StoredText &seg, qsizetype from, qsizetype n)
{
    // The range may straddle the two stretches of the text. With a front of 10, pos 8 and n 5, two
    // characters are compared in front and, only if both match, three more from back[0] on.
    const std::span<const char16_t> front = text.front();
    const std::span<const char16_t> back = text.back();
    const qsizetype f = qsizetype(front.size());
    qsizetype done = 0;
    if (pos < f) {
        const qsizetype k = std::min(n, f - pos);
        const qsizetype same = samePrefix(front.data() + pos, k, seg, from);
        if (same < k)
            return same;
        done = k;
    }
    if (done < n)
        done += samePrefix(back.data() + (pos + done - f), n - done, seg, from + done);
    return done;
}

// How many of the n plain characters of text before end equal those of seg
// before segEnd, counted from the end.
qsizetype sameBackwardAt(const CodeText &text, qsizetype end, const StoredText &seg, qsizetype segEnd, qsizetype n)
{
    // The mirror image of sameForwardAt, starting in back. With a front of 10, end 12 and n 5, the
    // last two characters are compared in back, then up to three at the end of front.
    const std::span<const char16_t> front = text.front();
    const std::span<const char16_t> back = text.back();
    const qsizetype f = qsizetype(front.size());
    qsizetype done = 0;
    if (end > f) {
        const qsizetype k = std::min(n, end - f);
        const qsizetype same = sameSuffix(back.data() + (end - f), k, seg, segEnd);
        if (same < k)
            return same;
        done = k;
    }
    if (done < n)
        done += sameSuffix(front.data() + (end - done), n - done, seg, segEnd - done);
    return done;
}

} // namespace

Edit editFor(const CodeText &text, const Parts &parts)
{
    return editFor(text, piecesOf(parts));
}

Edit editFor(const CodeText &text, const Pieces &pieces)
{
    // Only the span between the common prefix and suffix.
    const qsizetype oldLen = text.plainLength();
    // The lengths of the pieces must add up to this, since the suffix and the gathering below
    // place each piece by them.
    const qsizetype newLen = pieces.length;
    // The prefix and suffix together may not exceed the shorter text, or they would overlap. Going
    // from "aa" to "aaa", the prefix takes 2, nothing is left for the suffix, and the edit inserts
    // one "a" at 2.
    const qsizetype common = std::min(oldLen, newLen);
    qsizetype prefix = 0;
    for (const StoredText &seg : pieces.text) {
        const qsizetype n = std::min(seg.length, common - prefix);
        const qsizetype same = sameForwardAt(text, prefix, seg, 0, n);
        prefix += same;
        // Stops at a difference, and also when the common length ran out inside this piece.
        if (same < seg.length)
            break;
    }
    qsizetype suffix = 0;
    for (auto seg = pieces.text.rbegin(); seg != pieces.text.rend(); ++seg) {
        const qsizetype n = std::min(seg->length, common - prefix - suffix);
        const qsizetype same = sameBackwardAt(text, oldLen - suffix, *seg, seg->length, n);
        suffix += same;
        if (same < seg->length)
            break;
    }
    if (prefix == oldLen && prefix == newLen)
        return {};
    // The new characters, gathered from the pieces they lie in.
    QString middle;
    // The start of the current piece within the new text; lo and hi clip the piece to the part
    // that changed.
    qsizetype at = 0;
    const qsizetype from = prefix;
    const qsizetype to = newLen - suffix;
    for (const StoredText &seg : pieces.text) {
        const qsizetype lo = std::max(from, at);
        const qsizetype hi = std::min(to, at + seg.length);
        if (lo < hi)
            middle += seg.mid(lo - at, hi - lo);
        at += seg.length;
    }
    // The first two values are positions in the old text, the string is from the new one. "abcd"
    // to "abXcd" gives prefix 2, suffix 2 and the edit {2, 2, "X"}.
    return {int(prefix), int(oldLen - suffix), middle};
}

bool readInto(QStringView s, CodeText &text, Font *font)
{
    // A string without the magic is taken as plain text: it replaces the content, and font is left
    // untouched.
    if (!isRichText(s)) {
        text.setPlain(CodeText::toPlainForm(s));
        return true;
    }
    const std::optional<Parts> parts = read(s);
    // Nothing has been changed yet at this point, so a string that cannot be read leaves both text
    // and font as they were.
    if (!parts)
        return false;
    if (font)
        *font = {parts->fontName.toString(), parts->fontSize, parts->bold};
    const Pieces pieces = piecesOf(*parts);
    const Edit edit = editFor(text, pieces);
    if (!edit.isEmpty())
        text.replace(edit.from, edit.to - edit.from, edit.text);
    // Runs even when the text is the same, as the colours alone may differ. It must follow the
    // replacement, because the runs count characters of the new text.
    text.restoreColours(pieces.palette, pieces.runs);
    return true;
}

} // namespace RichTextCodec
