/*
 * Finds links in a page whose target file or anchor does not exist. A small scanner walks the
 * start tags and their attributes; linkReferences and anchorsIn use it to collect link values and
 * anchor names. LinkChecker::check turns each value into a local path with resolveLink, asks the
 * lookup whether it is there, and reports what is missing. The lookup is a pair of functions, so
 * the checker itself touches no disk, and its answers are kept by path for the checker's lifetime.
 * Links that do not lead to a local file are passed over without a report.
 */
#include "check/LinkCheck.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// Expects the name in upper case, as readAttributes delivers it; the set is compared exactly.
bool isLinkAttribute(const QString &name)
{
    static const QSet<QString> names = {QStringLiteral("HREF"), QStringLiteral("SRC"), QStringLiteral("BACKGROUND"),
                                        QStringLiteral("CODE"), QStringLiteral("CODEBASE"), QStringLiteral("DATA"),
                                        QStringLiteral("ACTION")};
    return names.contains(name);
}

// The few character references a link value is likely to hold.
QString decodeReferences(QStringView value)
{
    if (!value.contains(QLatin1Char('&')))
        return value.toString();
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|quot|apos|lt|gt);?"));
    QString out;
    qsizetype copied = 0;
    // One pass over the source text, so decoded output is not decoded again: "&amp;lt;" becomes
    // "&lt;", not "<".
    QRegularExpressionMatchIterator it = ref.globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(copied, m.capturedStart() - copied);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#38;" is read as decimal 38 and "&#x26;" as hexadecimal 26, both giving "&". Zero,
            // a number above 0x10FFFF or one too large for uint keeps the reference as written.
            const uint code = name.at(1).toLower() == QLatin1Char('x') ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            out += ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                                                       : m.captured(0);
        } else {
            out += name == QLatin1String("amp")    ? QStringLiteral("&")
                   : name == QLatin1String("quot") ? QStringLiteral("\"")
                   : name == QLatin1String("apos") ? QStringLiteral("'")
                   : name == QLatin1String("lt")   ? QStringLiteral("<")
                                                   : QStringLiteral(">");
        }
        copied = m.capturedEnd();
    }
    out += value.mid(copied);
    return out;
}

struct Attribute
{
    QString name;   // upper case
    // Where the value starts, after any opening quote; for an attribute without "=" it is where
    // the name starts.
    int offset;
    // A view into the scanned text, which must outlive it. Null when there is no "=", which keeps
    // a bare attribute apart from an empty value.
    QStringView raw;
};

// The attributes of the tag whose name ends at i; i ends after its '>'.
std::vector<Attribute> readAttributes(QStringView text, int &i)
{
    std::vector<Attribute> out;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && (isSpace(text[i]) || text[i] == QLatin1Char('/')))
            ++i;
        if (i >= n)
            break;
        if (text[i] == QLatin1Char('>')) {
            ++i;
            break;
        }
        const int nameStart = i;
        // A stray "=" gives an empty name, but the code below still steps over it, so the loop
        // moves on.
        while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('>'))
            ++i;
        const QString name = text.mid(nameStart, i - nameStart).toString().toUpper();
        int j = i;
        while (j < n && isSpace(text[j]))
            ++j;
        if (j >= n || text[j] != QLatin1Char('=')) {
            // i stays at the end of the name; the white space after it is skipped at the top of
            // the loop.
            out.push_back({name, nameStart, {}});
            continue;
        }
        i = j + 1;
        while (i < n && isSpace(text[i]))
            ++i;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar quote = text[i];
            const int start = i + 1;
            // A quoted value may hold ">" and line breaks. Without its closing quote it runs to
            // the end of the text.
            qsizetype end = text.indexOf(quote, start);
            if (end < 0)
                end = n;
            out.push_back({name, start, text.mid(start, end - start)});
            i = int(std::min<qsizetype>(end + 1, n));
        } else {
            const int start = i;
            while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('>'))
                ++i;
            out.push_back({name, start, text.mid(start, i - start)});
        }
    }
    return out;
}

// Calls visit(tagName, attributes) for every start tag of text.
template<typename Visit>
void eachStartTag(QStringView text, Visit visit)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0 || lt + 1 >= n)
            return;
        i = int(lt) + 1;
        // Comments are skipped whole, so links and anchors inside them do not count; an unclosed
        // one hides the rest of the text.
        if (text.mid(i).startsWith(QLatin1String("!--"))) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 3);
            i = end < 0 ? n : int(end) + 3;
            continue;
        }
        // End tags, declarations and a lone "<" are no start tags; the search goes on just behind
        // the "<".
        if (!text[i].isLetter())
            continue;
        const int nameStart = i;
        while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char('>') && text[i] != QLatin1Char('/'))
            ++i;
        const QString tag = text.mid(nameStart, i - nameStart).toString().toUpper();
        visit(tag, readAttributes(text, i));
        // Script and style content may hold "<" followed by a letter that is no tag. The scan
        // resumes at the "</", which the letter test then passes over.
        if (tag == QLatin1String("SCRIPT") || tag == QLatin1String("STYLE")) {
            const qsizetype end = text.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            i = end < 0 ? n : int(end);
        }
    }
}

int lineOfOffset(const std::vector<int> &starts, int offset)
{
    return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

} // namespace

std::vector<LinkReference> linkReferences(QStringView text)
{
    std::vector<LinkReference> out;
    eachStartTag(text, [&](const QString &, const std::vector<Attribute> &attributes) {
        QString codebase;
        // Gathered in a pass of its own because CODEBASE may stand after the CODE or DATA it
        // applies to. The last one wins if it is repeated.
        for (const Attribute &a : attributes)
            if (a.name == QLatin1String("CODEBASE"))
                codebase = decodeReferences(a.raw).trimmed();
        for (const Attribute &a : attributes) {
            if (!isLinkAttribute(a.name) || a.raw.isNull())
                continue;
            LinkReference r;
            r.offset = a.offset;
            r.attribute = a.name;
            r.value = decodeReferences(a.raw);
            if (a.name == QLatin1String("CODE") || a.name == QLatin1String("DATA"))
                r.codebase = codebase;
            out.push_back(std::move(r));
        }
    });
    return out;
}

QSet<QString> anchorsIn(QStringView text)
{
    QSet<QString> out;
    eachStartTag(text, [&](const QString &tag, const std::vector<Attribute> &attributes) {
        for (const Attribute &a : attributes) {
            // An ID names an anchor on any tag, a NAME only on A; names keep their case, so "Top"
            // and "top" differ.
            if (a.name == QLatin1String("ID") || (a.name == QLatin1String("NAME") && tag == QLatin1String("A")))
                out.insert(decodeReferences(a.raw));
        }
    });
    return out;
}

// Example: "../img/a%20b.gif?x#top" in folder "/site/pages" gives the fragment "top" and the path
// "/site/img/a b.gif". Early returns skip the assignment of local at the end, so callers must test
// local before using path or fragment.
ResolvedLink resolveLink(const QString &value, const QString &folder)
{
    ResolvedLink out;
    QString v = value.trimmed();
    if (v.isEmpty() || v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1String("//")))
        return out;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(v);
    bool fileUrl = false;
    if (m.hasMatch()) {
        if (m.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return out;
        fileUrl = true;
    }
    // The fragment is cut before the query, since a "?" behind "#" belongs to the fragment.
    // Percent decoding waits until both cuts are made, so "%23" and "%3F" stay part of the file
    // name.
    const qsizetype hash = v.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        out.fragment = QUrl::fromPercentEncoding(v.mid(hash + 1).toUtf8());
        v.truncate(hash);
    }
    const qsizetype query = v.indexOf(QLatin1Char('?'));
    if (query >= 0)
        v.truncate(query);
    if (fileUrl) {
        const QUrl url(v);
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
            return out;
        out.path = QDir::cleanPath(url.path());
    } else {
        const QString path = QUrl::fromPercentEncoding(v.toUtf8());
        // "?x" or "#x" only: the page itself; a page with no folder yet
        // has nothing its relative links could name.
        if (path.isEmpty() || (folder.isEmpty() && !path.startsWith(QLatin1Char('/'))))
            return out;
        out.path = QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : folder + QLatin1Char('/') + path);
    }
    out.local = !out.path.isEmpty();
    return out;
}

LinkLookup diskLinkLookup()
{
    LinkLookup lookup;
    lookup.exists = [](const QString &path) { return QFileInfo::exists(path); };
    // No value means the anchors cannot be known, as for an image or an unreadable page; check()
    // then accepts any fragment.
    lookup.pageText = [](const QString &path) -> std::optional<QString> {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("htm") && suffix != QLatin1String("html"))
            return std::nullopt;
        const TextFileContent content = readTextFile(path);
        if (!content.ok)
            return std::nullopt;
        return content.text;
    };
    return lookup;
}

LinkChecker::LinkChecker(LinkLookup lookup)
    : m_lookup(std::move(lookup))
{
}

bool LinkChecker::exists(const QString &path)
{
    auto it = m_exists.constFind(path);
    if (it != m_exists.constEnd())
        return *it;
    // Both answers are remembered, so a file created later is not noticed by the same checker.
    // Without an exists function every path counts as missing.
    const bool there = m_lookup.exists && m_lookup.exists(path);
    m_exists.insert(path, there);
    return there;
}

// Null means the anchors are unknown, while an empty set means the page has none and any fragment
// is reported. The pointer leads into the cache, so use it before the next call adds an entry.
const QSet<QString> *LinkChecker::anchors(const QString &path)
{
    auto it = m_anchors.find(path);
    if (it == m_anchors.end()) {
        std::optional<QSet<QString>> names;
        if (m_lookup.pageText)
            if (const std::optional<QString> text = m_lookup.pageText(path))
                names = anchorsIn(*text);
        it = m_anchors.insert(path, names);
    }
    return it->has_value() ? &**it : nullptr;
}

std::vector<MarkupProblem> LinkChecker::check(const QString &text, const QString &folder, const QString &selfPath)
{
    std::vector<MarkupProblem> out;
    const std::vector<LinkReference> links = linkReferences(text);
    if (links.empty())
        return out;
    const std::vector<int> starts = lineStarts(text);
    std::optional<QSet<QString>> ownAnchors;
    for (const LinkReference &link : links) {
        QString base = folder;
        if (!link.codebase.isEmpty()) {
            // The codebase is itself relative to the page's folder: "classes" in "/site" makes
            // "/site/classes" the base for the value.
            const ResolvedLink cb = resolveLink(link.codebase, folder);
            if (!cb.local)
                continue;   // the code comes from elsewhere
            base = cb.path;
        }
        const ResolvedLink target = resolveLink(link.value, base);
        if (!target.local)
            continue;
        QString problem;
        bool found = exists(target.path);
        // CODE may name a class without its suffix: "Clock" is tried as "Clock" and then as
        // "Clock.class".
        if (!found && link.attribute == QLatin1String("CODE")
            && !target.path.endsWith(QLatin1String(".class"), Qt::CaseInsensitive))
            found = exists(target.path + QStringLiteral(".class"));
        if (!found) {
            problem = QStringLiteral("\"%1\" not found").arg(link.value.trimmed());
        } else if (!target.fragment.isEmpty()) {
            const QSet<QString> *names = nullptr;
            // A link to the page's own file is checked against the text passed in, which may
            // differ from the copy on disk. Its anchors are collected once, when first needed.
            if (!selfPath.isEmpty() && target.path == QDir::cleanPath(selfPath)) {
                if (!ownAnchors)
                    ownAnchors = anchorsIn(text);
                names = &*ownAnchors;
            } else {
                names = anchors(target.path);
            }
            if (names && !names->contains(target.fragment))
                problem = QStringLiteral("\"%1\": no anchor \"%2\" there").arg(link.value.trimmed(), target.fragment);
        }
        if (problem.isEmpty())
            continue;
        MarkupProblem p;
        p.severity = ProblemSeverity::Link;
        p.offset = link.offset;
        p.line = lineOfOffset(starts, link.offset);
        // Columns count from 1: in a first line <a href="x.htm"> the value has offset 9 and so
        // column 10.
        p.column = link.offset - starts[size_t(p.line - 1)] + 1;
        p.message = problem;
        p.key = QStringLiteral("LINK_TARGET_MISSING");
        out.push_back(std::move(p));
    }
    return out;
}
