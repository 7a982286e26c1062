/*
 * Reads a registry saved as text into a tree of keys in memory and answers lookups by path or by
 * key index. parse() decodes the bytes, accepts one of three header lines and then walks the rest:
 * a section line selects a key through ensureKey(), and the value lines below it are stored in
 * that key. Keys live in one array and refer to each other by index, with index 0 as the root, so
 * the array can grow without breaking links. Key and value names are matched without regard to
 * case.
 */
#include "platform/Registry.h"

#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QStringDecoder>

namespace {

// Chosen by the header line. It decides how section paths are read, whether they begin with a root
// key's name, and how the bytes of text values are decoded.
enum class Format { Wine, Regedit, RegeditAnsi };

// A byte order mark settles the encoding. Without one the bytes are tried as UTF-8, and a single
// malformed sequence makes the whole file Latin-1, where every byte is a character.
QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The match is exact, letter case included; the caller has trimmed the line.
std::optional<Format> formatOf(QStringView header)
{
    if (header == u"WINE REGISTRY Version 2")
        return Format::Wine;
    if (header == u"Windows Registry Editor Version 5.00")
        return Format::Regedit;
    if (header == u"REGEDIT4")
        return Format::RegeditAnsi;
    return std::nullopt;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads escaped text from pos up to the unescaped endChar and leaves pos
// after it. Wine writes \\, \", \[, \], C escapes (\n, \t, ...), octal and
// \x hex escapes; exported files use only \\ and \", a subset of these.
std::optional<QString> readEscaped(QStringView line, int &pos, QChar endChar)
{
    // pos is the caller's cursor and moves even when the read fails. Without the closing endChar,
    // or with a backslash as the last character, there is no result and the caller drops the line.
    QString out;
    const int n = int(line.size());
    while (pos < n) {
        // A run without escapes goes in at once.
        int run = pos;
        while (run < n && line.at(run) != endChar && line.at(run) != QLatin1Char('\\'))
            ++run;
        out += line.mid(pos, run - pos);
        pos = run;
        if (pos >= n)
            break;
        const QChar c = line.at(pos);
        ++pos;
        if (c == endChar)
            return out;
        if (pos >= n)
            return std::nullopt;
        const char16_t e = line.at(pos).unicode();
        ++pos;
        switch (e) {
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 't': out += QChar(9); break;
        case 'n': out += QChar(10); break;
        case 'v': out += QChar(11); break;
        case 'f': out += QChar(12); break;
        case 'r': out += QChar(13); break;
        case 'e': out += QChar(27); break;
        // Takes up to four hex digits and stops at the first other character: \x41g gives "A" and
        // then "g". With no digit at all the x stands for itself.
        case 'x': {
            int value = 0;
            int digits = 0;
            while (digits < 4 && pos < n && hexDigit(line.at(pos)) >= 0) {
                value = value * 16 + hexDigit(line.at(pos++));
                ++digits;
            }
            out += digits ? QChar(value) : QChar(u'x');
            break;
        }
        default:
            // Octal takes up to three digits, the first already in e: \101 is 1, then 1*8+0 = 8,
            // then 8*8+1 = 65, an "A". Any character without a meaning of its own stands for
            // itself, which covers the escaped backslash, quote and brackets.
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                for (int digits = 1; digits < 3 && pos < n; ++digits) {
                    const char16_t d = line.at(pos).unicode();
                    if (d < '0' || d > '7')
                        break;
                    value = value * 8 + (d - '0');
                    ++pos;
                }
                out += QChar(value);
            } else {
                out += QChar(e);
            }
        }
    }
    return std::nullopt;
}

void skipBlanks(QStringView line, int &pos)
{
    while (pos < line.size() && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t')))
        ++pos;
}

// Where a line's data goes on in the next line: the position of a final
// backslash outside any quoted text, or -1. Quoted text never goes on, so a
// line that continues leaves no quote open for the next one.
int continuationAt(QStringView line)
{
    bool quoted = false;
    int lastOutside = -1;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
            // Blanks are not recorded, so a backslash followed only by blanks still counts as the
            // final one.
            lastOutside = i;
        }
    }
    return !quoted && lastOutside >= 0 && line.at(lastOutside) == QLatin1Char('\\') ? lastOutside : -1;
}

// "4d,00,65,00" (blanks allowed) to bytes; nothing when a byte is malformed.
std::optional<QByteArray> parseHexBytes(QStringView data)
{
    // Each part is one or two digits: "4d" is 4*16+13 = 77. No data at all is a valid empty
    // result, but an empty part, as after a trailing comma, fails the whole list.
    QByteArray bytes;
    const QString compact = data.toString().remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return bytes;
    for (const QString &part : compact.split(QLatin1Char(','))) {
        if (part.isEmpty() || part.size() > 2)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        bytes.append(char(value));
    }
    return bytes;
}

// Leading, trailing and doubled backslashes add no names, so an empty path gives an empty list,
// which the lookups take as the starting key itself.
QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Exported files name the root key; Wine's machine file is relative to the
// machine root, and the classes root is its Software\Classes.
QStringList machinePath(QStringList names)
{
    if (names.isEmpty())
        return names;
    // Other roots keep their name as the first key. HKCR\.htm becomes Software\Classes\.htm, the
    // same key that a path under the machine root reaches.
    const QString root = names.first().toUpper();
    if (root == QLatin1String("HKEY_LOCAL_MACHINE") || root == QLatin1String("HKLM")) {
        names.removeFirst();
    } else if (root == QLatin1String("HKEY_CLASSES_ROOT") || root == QLatin1String("HKCR")) {
        names.removeFirst();
        names.prepend(QStringLiteral("Classes"));
        names.prepend(QStringLiteral("Software"));
    }
    return names;
}

} // namespace

// The file chosen in the settings comes first, then the Wine prefix from the environment, then the
// default prefix in the home folder. Nothing here checks that the file exists.
QString Registry::defaultFile()
{
    const QString chosen = SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Registry File"));
    if (!chosen.isEmpty())
        return chosen;
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty())
        return prefix + QStringLiteral("/system.reg");
    return QDir::homePath() + QStringLiteral("/.wine/system.reg");
}

// A file that cannot be read gives the same empty registry as one with an unknown header.
Registry Registry::load(const QString &path)
{
    const FileBytes file = readFileBytes(path);
    return file.ok ? parse(file.bytes) : Registry();
}

// A wrong header gives up the whole file; after that a malformed line costs only itself, and
// parsing goes on with the next.
Registry Registry::parse(const QByteArray &bytes)
{
    Registry reg;
    // Lines are read as views of the whole text: only values and names are
    // copied out of it.
    const QString text = decodeFile(bytes);
    qsizetype next = 0;
    bool more = true;
    // Returns the next line without its line end. more turns false with the piece after the last
    // newline, so "a\nb" gives "a" with more still true, then "b" with more false. The views point
    // into text, which has to stay unchanged while they are in use.
    auto nextLine = [&]() {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), next);
        QStringView line = QStringView(text).mid(next, end < 0 ? text.size() - next : end - next);
        more = end >= 0;
        next = end < 0 ? text.size() : end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    };

    // Blank lines may come before the header, but the first line with content has to be one.
    std::optional<Format> format;
    while (more && !format) {
        const QStringView line = nextLine().trimmed();
        if (line.isEmpty())
            continue;
        format = formatOf(line);
        if (!format)
            return Registry();
    }
    if (!format)
        return Registry();

    int current = -1;
    while (more) {
        QStringView line = nextLine();
        int pos = 0;
        skipBlanks(line, pos);
        if (pos >= line.size())
            continue;
        const QChar first = line.at(pos);
        if (first == QLatin1Char(';') || first == QLatin1Char('#'))
            continue;

        if (first == QLatin1Char('[')) {
            ++pos;
            // Reset first, so that the values under a header that can't be used are dropped and do
            // not land in the previous key.
            current = -1;
            std::optional<QString> path;
            // Wine escapes a bracket inside a path, so the first bare one ends it and the rest of
            // the line is ignored. Exports leave brackets as they are, so there the last one on
            // the line counts. An export path that is empty or starts with "-" selects no key.
            if (*format == Format::Wine) {
                path = readEscaped(line, pos, QLatin1Char(']'));
            } else {
                const int close = int(line.lastIndexOf(QLatin1Char(']')));
                if (close > pos && line.at(pos) != QLatin1Char('-'))
                    path = line.mid(pos, close - pos).toString();
            }
            if (!path)
                continue;
            QStringList names = splitPath(*path);
            if (*format != Format::Wine)
                names = machinePath(names);
            current = reg.ensureKey(names);
            continue;
        }

        // Each part is scanned once and appended once, so a value spread
        // over many lines costs no more than one long line.
        QString joined;
        for (int at = continuationAt(line); at >= 0 && more;) {
            if (joined.isNull())
                joined = line.toString();
            joined.truncate(at);
            const QStringView part = nextLine().trimmed();
            at = continuationAt(part);
            joined += part;
            if (at >= 0)
                at += int(joined.size() - part.size());
            line = joined;
        }
        // Checked only after the joining, so the continuation lines of a dropped value are used up
        // with it and not read as lines of their own.
        if (current < 0)
            continue;

        // Stays empty for an @ line, which holds the key's default value.
        QString name;
        if (first == QLatin1Char('@')) {
            ++pos;
        } else if (first == QLatin1Char('"')) {
            ++pos;
            const std::optional<QString> quoted = readEscaped(line, pos, QLatin1Char('"'));
            if (!quoted)
                continue;
            name = *quoted;
        } else {
            continue;
        }
        skipBlanks(line, pos);
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue;
        ++pos;
        skipBlanks(line, pos);
        const QStringView data = line.mid(pos);

        Value value;
        if (data.startsWith(u'"')) {
            ++pos;
            const std::optional<QString> text = readEscaped(line, pos, QLatin1Char('"'));
            if (!text)
                continue;
            value = {String, *text};
        } else if (data.startsWith(u"str(")) {
            // The type is decimal here, but hexadecimal in the hex form below. For str(2):"x" the
            // bracket closes at 5, the colon and quote are at 6 and 7, and the text starts at 8,
            // which is close + 3. A missing bracket or number leaves ok false.
            const int close = int(data.indexOf(u')'));
            bool ok = false;
            const int type = close > 4 ? data.mid(4, close - 4).toInt(&ok) : 0;
            if (!ok || data.mid(close + 1, 2) != u":\"")
                continue;
            pos += close + 3;
            const std::optional<QString> text = readEscaped(line, pos, QLatin1Char('"'));
            if (!text)
                continue;
            value = {ValueType(type), *text};
        } else if (data.startsWith(u"hex")) {
            // Plain hex: is binary, with its colon at 3. In hex(7): the bracket closes at 5, which
            // puts the colon at 6.
            int type = Binary;
            int colon = 3;
            if (data.mid(3, 1) == u"(") {
                const int close = int(data.indexOf(u')'));
                bool ok = false;
                type = close > 4 ? data.mid(4, close - 4).toInt(&ok, 16) : 0;
                if (!ok)
                    continue;
                colon = close + 1;
            }
            if (data.mid(colon, 1) != u":")
                continue;
            const std::optional<QByteArray> raw = parseHexBytes(data.mid(colon + 1));
            if (!raw)
                continue;
            value.type = ValueType(type);
            // Only the text types keep their data; for the others just the type is stored.
            // REGEDIT4 files hold one byte per character, the other formats two, low byte first:
            // 4d,00 is "M".
            if (type == String || type == ExpandString || type == MultiString) {
                value.text = *format == Format::RegeditAnsi
                                 ? QString::fromLatin1(*raw)
                                 : QStringDecoder(QStringDecoder::Utf16LE).decode(*raw);
            }
        } else if (data.startsWith(u"dword:")) {
            // The number is only checked for its form; what is kept is that the value exists and
            // is a DWord.
            bool ok = false;
            (void)data.mid(6).trimmed().toUInt(&ok, 16);
            if (!ok)
                continue;
            value.type = DWord;
        } else if (data == u"-") {
            // A lone minus takes back a value that an earlier line gave this key.
            reg.m_keys[size_t(current)].values.remove(name.toLower());
            continue;
        } else {
            continue;
        }
        // A name that appears twice in a key keeps the later value. Lower case is what the lookups
        // in Values expect.
        reg.m_keys[size_t(current)].values.insert(name.toLower(), value);
    }
    return reg;
}

namespace {

// Up to this many subkeys a key is looked through rather than indexed.
constexpr qsizetype kUnindexedChildren = 16;

} // namespace

// The child has to be in m_keys already: k is a reference into that array, and adding a key here
// could move it. subKeys and children run in parallel, so the same position in both means the same
// subkey.
void Registry::addChild(int parent, const QString &name, int child)
{
    Key &k = m_keys[size_t(parent)];
    k.subKeys << name;
    k.children << child;
    if (k.children.size() > kUnindexedChildren) {
        // The 17th subkey builds the index from all of them, itself included; each later one adds
        // a single entry.
        if (k.childIndex.isEmpty())
            for (qsizetype i = 0; i < k.subKeys.size(); ++i)
                k.childIndex.insert(k.subKeys.at(i).toLower(), k.children.at(i));
        else
            k.childIndex.insert(name.toLower(), child);
    }
    m_keys[size_t(child)].name = name;
}

// Returns the key for a path and creates what is missing on the way. Neighbouring sections mostly
// share their first names, so the last path is remembered: after Software\Classes\.htm, a path
// Software\Classes\.html starts at the key of Classes and looks up one name.
int Registry::ensureKey(const QStringList &names)
{
    int key = 0;
    qsizetype shared = 0;
    while (shared < names.size() && shared < m_lastNames.size()
           && names.at(shared).compare(m_lastNames.at(shared), Qt::CaseInsensitive) == 0)
        ++shared;
    m_lastNames = names;
    // m_lastKeys holds at position i the key reached after i + 1 names. Cut to the shared part,
    // its last entry is the deepest key both paths have in common, and the loop below fills in the
    // rest.
    m_lastKeys.resize(size_t(shared));
    if (shared > 0)
        key = m_lastKeys.back();
    for (qsizetype n = shared; n < names.size(); ++n) {
        const QString &name = names.at(n);
        const int found = childOf(key, name);
        if (found >= 0) {
            key = found;
        } else {
            const int child = int(m_keys.size());
            // This may move the whole array, so only indexes are held across it, no references to
            // keys.
            m_keys.emplace_back();
            addChild(key, name, child);
            key = child;
        }
        m_lastKeys.push_back(key);
    }
    return key;
}

// The parent index is not checked here; the callers do that. The test against kUnindexedChildren
// has to stay the same as in addChild(), which fills childIndex only above that count.
int Registry::childOf(int parent, QStringView name) const
{
    const Key &k = m_keys[size_t(parent)];
    if (k.children.size() > kUnindexedChildren)
        return k.childIndex.value(name.toString().toLower(), -1);
    for (qsizetype i = 0; i < k.subKeys.size(); ++i)
        if (QStringView(k.subKeys.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return k.children.at(i);
    return -1;
}

// An empty path gives from itself. A bad start or a name that is not found gives -1, which the
// other lookups accept and answer with nothing.
int Registry::keyAt(int from, const QString &relativePath) const
{
    if (from < 0 || size_t(from) >= m_keys.size())
        return -1;
    int key = from;
    for (const QString &name : splitPath(relativePath)) {
        key = childOf(key, name);
        if (key < 0)
            return -1;
    }
    return key;
}

// The pointer goes into m_keys and holds only until a key is added.
const Registry::Key *Registry::findKey(const QString &path) const
{
    const int key = keyAt(0, path);
    return key < 0 ? nullptr : &m_keys[size_t(key)];
}

QList<int> Registry::subKeyIds(int key) const
{
    return key < 0 || size_t(key) >= m_keys.size() ? QList<int>() : m_keys[size_t(key)].children;
}

QString Registry::keyName(int key) const
{
    return key < 0 || size_t(key) >= m_keys.size() ? QString() : m_keys[size_t(key)].name;
}

int Registry::subKeyNamed(int key, QStringView name) const
{
    if (key < 0 || size_t(key) >= m_keys.size())
        return -1;
    return childOf(key, name);
}

// No result means that the key or value is missing or is not of a text type, which keeps these
// cases apart from a value whose text is empty.
std::optional<QString> Registry::stringValue(int key, const QString &name) const
{
    if (key < 0 || size_t(key) >= m_keys.size())
        return std::nullopt;
    const Value *v = m_keys[size_t(key)].values.find(name.toLower());
    if (!v || (v->type != String && v->type != ExpandString && v->type != MultiString))
        return std::nullopt;
    return v->text;
}

void Registry::Values::insert(const QString &lowerName, const Value &value)
{
    const qsizetype at = indexOf(lowerName);
    if (at >= 0) {
        m_list[size_t(at)].second = value;
        return;
    }
    m_list.emplace_back(lowerName, value);
    // Up to eight values are searched in the list. The ninth fills the index with all of them, and
    // from then on it has to be kept up with every addition.
    if (!m_index.isEmpty()) {
        m_index.insert(lowerName, qsizetype(m_list.size()) - 1);
    } else if (m_list.size() > 8) {
        for (size_t i = 0; i < m_list.size(); ++i)
            m_index.insert(m_list[i].first, qsizetype(i));
    }
}

// The entry is reset but stays in the list, since taking it out would shift the positions held in
// m_index. A later insert of the same name uses the slot again.
void Registry::Values::remove(const QString &lowerName)
{
    const qsizetype at = indexOf(lowerName);
    if (at >= 0)
        m_list[size_t(at)].second = Value();
}

// An entry of type None counts as missing. The pointer holds only until the next insert, which may
// move the list.
const Registry::Value *Registry::Values::find(const QString &lowerName) const
{
    const qsizetype at = indexOf(lowerName);
    return at >= 0 && m_list[size_t(at)].second.type != None ? &m_list[size_t(at)].second : nullptr;
}

// Compares exactly, so the name has to be in lower case already.
qsizetype Registry::Values::indexOf(const QString &lowerName) const
{
    if (!m_index.isEmpty())
        return m_index.value(lowerName, -1);
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].first == lowerName)
            return qsizetype(i);
    return -1;
}

bool Registry::hasKey(const QString &path) const
{
    return findKey(path) != nullptr;
}

// The names come in the order the file first mentions them, in the spelling used there; a missing
// key gives an empty list.
QStringList Registry::subKeys(const QString &path) const
{
    const Key *key = findKey(path);
    return key ? key->subKeys : QStringList();
}

std::optional<QString> Registry::stringValue(const QString &path, const QString &name) const
{
    return stringValue(keyAt(0, path), name);
}
