/*
 * Converts file names between the bytes the system holds and QString text, carrying each byte
 * outside valid UTF-8 as U+DC00 plus its value. pathFromNative writes these escapes and nativePath
 * turns them back, so the two must agree on the range. readableName and existingPathFor both go
 * through nativePath: the first picks a decoding for display, the second searches folders for a
 * name that Qt showed with U+FFFD.
 */
#include "platform/FileNames.h"

#include "platform/Files.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr QChar kReplacement(0xFFFD);

// Bytes below 0x80 are valid UTF-8 by themselves and are never escaped, so the range starts at
// 0xDC80.
bool isEscapedByte(char16_t u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none.
int sequenceAt(const QByteArray &bytes, qsizetype i, char32_t &c)
{
    const auto at = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar b = at(i);
    int len = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only values past
    // U+10FFFF, so neither starts a sequence.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2; c = b & 0x1F; min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3; c = b & 0x0F; min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4; c = b & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > bytes.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const uchar t = at(i + k);
        if ((t & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (t & 0x3F);
    }
    // min rejects overlong forms: E0 80 AF gives 0x2F, below 0x800. Encoded surrogates are refused
    // too, or ED B3 A9 would become U+DCE9 and leave nativePath as the single byte E9.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Making the QString is what runs the decoder; hasError tells nothing before that.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

bool exists(const QByteArray &native)
{
    // lstat, so a dangling link counts as existing.
    struct stat st {};
    return !native.isEmpty() && ::lstat(native.constData(), &st) == 0;
}

} // namespace

QByteArray nativePath(const QString &path)
{
    const bool plain = std::none_of(path.cbegin(), path.cend(), [](QChar c) { return c.isSurrogate(); });
    if (plain)
        return QFile::encodeName(path);
    QByteArray out;
    out.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        // Pairs are tested first: U+1F4A9 is D83D DCA9, and its low half alone would pass for the
        // escaped byte A9.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path.at(i + 1).unicode()));
            ++i;
        } else if (isEscapedByte(u)) {
            out += char(u - kEscapeBase);
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, kReplacement.unicode());
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString pathFromNative(const QByteArray &bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int len = sequenceAt(bytes, i, c);
        if (len == 0) {
            // Byte E9 becomes U+DCE9. Only one byte is consumed, so a valid sequence right after
            // it is still found.
            out += QChar(char16_t(kEscapeBase + uchar(bytes.at(i))));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&c, 1);
        i += len;
    }
    return out;
}

QString readableName(const QString &name)
{
    const QByteArray bytes = nativePath(name);
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}

QString existingPathFor(const QString &shown)
{
    if (!shown.contains(kReplacement) || exists(nativePath(shown)))
        return shown;
    const QStringList parts = shown.split(QLatin1Char('/'));
    QByteArray found;
    for (qsizetype n = 0; n < parts.size(); ++n) {
        if (n > 0)
            found += '/';
        const QByteArray part = nativePath(parts.at(n));
        if (!parts.at(n).contains(kReplacement) || exists(found + part)) {
            found += part;
            continue;
        }
        // Each odd byte of the name shows as U+FFFD: the names in the folder
        // that show as this part are the candidates.
        QByteArray match;
        int matches = 0;
        // found ends in a slash here, unless this is the first part of a relative path, which is
        // looked up in the current directory.
        if (DIR *dir = ::opendir(found.isEmpty() ? "." : found.constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (QFile::decodeName(name) == parts.at(n)) {
                    match = name;
                    ++matches;
                }
            }
            ::closedir(dir);
        }
        // With no match or several, a guess could name the wrong file, so the path stays as given.
        if (matches != 1)
            return shown;
        found += match;
    }
    return pathFromNative(found);
}
