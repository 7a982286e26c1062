/*
 * Turns a page's text into a list of problems sorted by position, by running HTML Tidy over it and
 * mapping each message back to the page. checkMarkup starts a thread with a large stack and waits
 * for it; there checkMarkupOnThisThread cuts the text at the nesting limit, adds a document type
 * if none is found and unifies the line breaks. Tidy calls collectMessage, which gathers raw
 * messages that become problems only after tidy is done. PositionIndex then supplies offsets and
 * columns, and tagExtent the tag to mark. Positions in the result refer to the caller's text, not
 * to the altered copy tidy reads.
 */
#include "check/MarkupCheck.h"

#include <QThread>
#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace {

// Bounds the scan of tagExtent in either direction, so that an unclosed quote in a long page does
// not cost a walk to its end for each problem.
constexpr int kTagScanLimit = 8192;

// One message as tidy gave it. Its line still counts a declaration put before the page; that is
// taken off only when the message becomes a problem.
struct RawMessage
{
    TidyReportLevel level;
    int line;
    int column;
    QString key;
    QString message;
};

// Runs inside tidy's own calls. The target vector comes from the document's app data, so that
// pointer must be set before parsing starts. Key and text are copied into QStrings and so can be
// read after the document is released.
Bool TIDY_CALL collectMessage(TidyMessage message)
{
    auto *out = static_cast<std::vector<RawMessage> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    QString text = QString::fromUtf8(tidyGetMessage(message)).simplified();
    out->push_back({tidyGetMessageLevel(message), tidyGetMessageLine(message), tidyGetMessageColumn(message),
                    QString::fromLatin1(tidyGetMessageKey(message)), std::move(text)});
    return no;   // nothing goes to tidy's own error output
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Accepts ASCII only, which lets nestingCutoff narrow each character to a char without loss.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == '-' || u == ':' || u == '_' || u == '.';
}

// Skips blanks, comments and processing instructions at the start of the
// page; true when a DOCTYPE follows.
bool hasDoctype(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text.at(i);
        // A byte order mark is not a space to isSpace(), so it is tested by itself.
        if (c.isSpace() || c == QChar(0xFEFF)) {
            ++i;
        } else if (text.mid(i, 4) == QLatin1String("<!--")) {
            const int end = int(text.indexOf(QLatin1String("-->"), i + 4));
            if (end < 0)
                return false;
            i = end + 3;
        } else if (text.mid(i, 2) == QLatin1String("<?")) {
            const int end = int(text.indexOf(QLatin1Char('>'), i + 2));
            if (end < 0)
                return false;
            i = end + 1;
        } else {
            // The first thing that cannot be skipped decides; a DOCTYPE further down does not
            // count.
            return text.mid(i, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0;
        }
    }
    return false;
}

// Either declaration must end with its only line break, because the check takes exactly one line
// off tidy's line numbers.
QString doctypeLine(AssumedDoctype doctype)
{
    if (doctype == AssumedDoctype::Html5)
        return QStringLiteral("<!DOCTYPE html>\n");
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                          "\"http://www.w3.org/TR/html4/loose.dtd\">\n");
}

// When *shown comes back false, the returned severity is only a filler and must not be used.
ProblemSeverity severityOf(TidyReportLevel level, bool *shown)
{
    *shown = true;
    switch (level) {
    case TidyWarning:
        return ProblemSeverity::Warning;
    case TidyAccess:
        return ProblemSeverity::Access;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        return ProblemSeverity::Error;
    default:
        // Information, configuration notes and the summary lines.
        *shown = false;
        return ProblemSeverity::Warning;
    }
}

// Lines and columns of a text in time independent of the line's length:
// columns count characters, so only the characters beyond 16 bits (two
// UTF-16 units each) make a column differ from the distance to the line start.
class PositionIndex
{
public:
    // Keeps a reference to text, which must outlive the index. Pairs are recorded in ascending
    // order, as the binary searches in pairsIn() need; a lone surrogate is no pair and counts as
    // one character.
    explicit PositionIndex(const QString &text)
        : m_text(text), m_starts(lineStarts(text))
    {
        const QChar *d = text.constData();
        const int n = int(text.size());
        for (int i = 0; i + 1 < n; ++i)
            if (d[i].isHighSurrogate() && d[i + 1].isLowSurrogate())
                m_pairs.push_back(i);
    }

    int lines() const { return int(m_starts.size()); }
    // Does no range check: line must be from 1 to lines().
    int lineStart(int line) const { return m_starts[size_t(line - 1)]; }

    // Index of the end of a line, before its line break.
    int lineEnd(int line) const
    {
        if (line >= lines())
            return int(m_text.size());
        int end = m_starts[size_t(line)] - 1;
        if (end > 0 && m_text.at(end) == QLatin1Char('\n') && m_text.at(end - 1) == QLatin1Char('\r'))
            --end;
        return end;
    }

    int lineOf(int offset) const
    {
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
    }

    // As offsetOf(): the index of a 1-based line and column, clamped to the line.
    int offset(int line, int column) const
    {
        line = std::clamp(line, 1, lines());
        const int start = lineStart(line);
        const int end = lineEnd(line);
        // Computed in 64 bits, so that a huge column cannot overflow when the line start is added.
        const qint64 wanted = std::max(column, 1) - 1;
        int pos = int(std::min<qint64>(start + wanted, end));
        // Each pair before pos pushes it one further.
        for (;;) {
            // Moving pos forward may take in more pairs, so this repeats until nothing changes;
            // pos only grows and stops at end. For a line of one pair followed by "ab", column 3
            // first gives 2, then 3 because of the pair, which is the index of "b".
            const qint64 next = std::min<qint64>(start + wanted + pairsIn(start, pos), end);
            if (next == pos)
                break;
            pos = int(next);
        }
        // Never inside a pair.
        if (pos > start && pos < end && m_text.at(pos).isLowSurrogate() && m_text.at(pos - 1).isHighSurrogate())
            ++pos;
        return pos;
    }

    // Inverse of offset(). For a pair followed by "ab", offset 3 gives 3 - 0 - 1 + 1 = 3.
    int column(int line, int offset) const
    {
        const int start = lineStart(line);
        return offset - start - pairsIn(start, offset) + 1;
    }

private:
    // Pairs that start in [from, to - 1), i.e. lie wholly before to.
    int pairsIn(int from, int to) const
    {
        // Starting the second search at a makes the result 0, not negative, when the range is
        // empty.
        const auto a = std::lower_bound(m_pairs.begin(), m_pairs.end(), from);
        const auto b = std::lower_bound(a, m_pairs.end(), to - 1);
        return int(b - a);
    }

    const QString &m_text;
    std::vector<int> m_starts;
    std::vector<int> m_pairs;
};

void setUpTidy()
{
    // The program speaks English; tidy would otherwise follow the locale.
    static std::once_flag once;
    // The language setting belongs to the whole process, so it is made once however many threads
    // run checks.
    std::call_once(once, [] { tidySetLanguage("en"); });
}

} // namespace

// Tidy reports some problems at a tag's "<" and others just past its ">".
std::pair<int, int> tagExtent(const QString &text, int offset)
{
    const int n = int(text.size());
    if (offset < n && text.at(offset) == QLatin1Char('<')) {
        // A null quote means the scan is outside an attribute value. Inside one, ">" and "<" are
        // plain characters, so the tag in <a title="x>y"> ends at the last character.
        QChar quote;
        for (int j = offset + 1; j < n && j - offset < kTagScanLimit; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                return {offset, j + 1 - offset};
            } else if (c == QLatin1Char('<')) {
                // A new "<" before any ">" means the tag was never closed, so the length stays 0.
                break;
            }
        }
        return {offset, 0};
    }
    // Reached only when no "<" stands at offset, so between two adjoining tags the following one
    // wins. In "<b>x", offset 3 follows the ">" and the backward scan gives start 0, length 3.
    if (offset > 0 && offset <= n && text.at(offset - 1) == QLatin1Char('>')) {
        for (int j = offset - 2; j >= 0 && offset - j < kTagScanLimit; --j) {
            const QChar c = text.at(j);
            if (c == QLatin1Char('<'))
                return {j, offset - j};
            if (c == QLatin1Char('>'))
                break;
        }
    }
    return {offset, 0};
}

QString severityName(ProblemSeverity severity)
{
    switch (severity) {
    case ProblemSeverity::Error:
        return QStringLiteral("error");
    case ProblemSeverity::Warning:
        return QStringLiteral("warning");
    case ProblemSeverity::Access:
        return QStringLiteral("access");
    case ProblemSeverity::Link:
        return QStringLiteral("link");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

std::vector<int> lineStarts(const QString &text)
{
    // The first line always starts at 0, so even an empty text has one line. A final line break
    // adds an empty last line: "a\r\n" gives 0 and 3.
    std::vector<int> starts {0};
    const int n = int(text.size());
    const QChar *d = text.constData();
    for (int i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
            starts.push_back(i + 1);
        } else if (d[i] == QLatin1Char('\n')) {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

// Walks the line character by character, so its time grows with the column. The starts must come
// from lineStarts() of the same text; a column below 1 gives the line's start.
int offsetOf(const QString &text, const std::vector<int> &starts, int line, int column)
{
    line = std::clamp(line, 1, int(starts.size()));
    int pos = starts[size_t(line - 1)];
    const int n = int(text.size());
    for (int k = 1; k < column && pos < n; ++k) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            break;
        pos += (c.isHighSurrogate() && pos + 1 < n && text.at(pos + 1).isLowSurrogate()) ? 2 : 1;
    }
    return pos;
}

// Keeps a count of open elements for each name and their sum in depth, without building a tree.
// With limit 2, "<b><i><u>" reaches depth 3 at the third tag and returns 6.
int nestingCutoff(const QString &text, int limit)
{
    // These have no end tag to lower the depth again; if counted, a long flat page of br tags
    // would reach the limit.
    static const std::unordered_set<std::string> voidElements = {
        "area", "base", "basefont", "bgsound", "br", "col", "command", "embed", "frame", "hr", "image",
        "img", "input", "isindex", "keygen", "link", "menuitem", "meta", "nextid", "param", "source",
        "spacer", "track", "wbr"};
    // Elements whose start tag closes an open one of the same name.
    static const std::unordered_set<std::string> impliedEnd = {
        "a", "p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "thead", "tbody", "tfoot",
        "colgroup", "rb", "rt", "rtc", "rp"};
    // Elements tidy knows; it drops the others, so they nest nothing.
    static const std::unordered_set<std::string> known = {
        "abbr", "acronym", "address", "applet", "article", "aside", "audio", "b", "bdi", "bdo", "big",
        "blink", "blockquote", "body", "button", "canvas", "caption", "center", "cite", "code", "comment",
        "data", "datalist", "del", "details", "dfn", "dialog", "dir", "div", "dl", "em", "fieldset",
        "figcaption", "figure", "font", "footer", "form", "frameset", "h1", "h2", "h3", "h4", "h5", "h6",
        "head", "header", "hgroup", "html", "i", "iframe", "ilayer", "ins", "kbd", "label", "layer",
        "legend", "listing", "main", "map", "mark", "marquee", "math", "menu", "meter", "multicol", "nav",
        "nobr", "noembed", "noframes", "nolayer", "nosave", "noscript", "object", "ol", "output",
        "picture", "plaintext", "pre", "progress", "q", "ruby", "s", "samp", "script", "section",
        "select", "server", "servlet", "slot", "small", "span", "strike", "strong", "style", "sub",
        "summary", "sup", "svg", "table", "template", "textarea", "time", "title", "tt", "u", "ul",
        "var", "video", "xmp"};
    std::unordered_map<std::string, int> open;
    int depth = 0;
    const int n = int(text.size());
    int i = 0;
    std::string name;
    while (i < n) {
        i = int(text.indexOf(QLatin1Char('<'), i));
        if (i < 0 || i + 1 >= n)
            break;
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const bool comment = text.mid(i, 4) == QLatin1String("<!--");
            const int end = comment ? int(text.indexOf(QLatin1String("-->"), i + 4))
                                    : int(text.indexOf(QLatin1Char('>'), i + 2));
            i = end < 0 ? n : end + (comment ? 3 : 1);
            continue;
        }
        const bool endTag = next == QLatin1Char('/');
        int k = i + (endTag ? 2 : 1);
        // A "<" without a letter after it, as in "a < b", is text; the scan moves on by one
        // character.
        if (k >= n || !isAsciiLetter(text.at(k))) {
            ++i;
            continue;
        }
        name.clear();
        while (k < n && isNameChar(text.at(k))) {
            // Longer names are cut to 32 characters, which is more than any name in the sets has,
            // so a cut name matches none of them.
            if (name.size() < 32)
                name.push_back(char(text.at(k).toLower().unicode()));
            ++k;
        }
        const int close = int(text.indexOf(QLatin1Char('>'), k));
        const bool selfClosing = close > 0 && text.at(close - 1) == QLatin1Char('/');
        if (endTag) {
            auto it = open.find(name);
            // An end tag with nothing open under its name is ignored, which keeps depth from
            // falling below zero.
            if (it != open.end() && it->second > 0) {
                --it->second;
                --depth;
            }
        } else if (!selfClosing && !voidElements.count(name) && (known.count(name) || impliedEnd.count(name))) {
            int &count = open[name];
            // A second "<p>" while one is open replaces it, so neither the count nor the depth
            // changes.
            if (!(impliedEnd.count(name) && count > 0)) {
                ++count;
                if (++depth > limit)
                    return i;
            }
            if (name == "script" || name == "style") {
                // Their content is not markup; resume at their end tag.
                const int end = int(text.indexOf(QStringLiteral("</") + QString::fromLatin1(name.c_str()),
                                                 std::max(k, close), Qt::CaseInsensitive));
                // Resuming on the end tag itself, not after it, lets the next round lower the
                // depth that was just raised.
                i = end < 0 ? n : end;
                continue;
            }
        }
        i = close < 0 ? n : close + 1;
    }
    return -1;
}

CheckResult checkMarkupOnThisThread(const QString &text, const CheckOptions &options)
{
    setUpTidy();
    const int cutoff = nestingCutoff(text, kMaxCheckedNesting);
    // The cut text is a prefix of the page, so positions found in it hold for the whole text too.
    const QString checked = cutoff >= 0 ? text.left(cutoff) : text;
    // A page without a DOCTYPE is checked as the assumed type: the
    // declaration goes on a line of its own before the page, so the page's
    // columns stay as they are and its lines move down by one.
    const bool assumed = !hasDoctype(checked);
    const int linesBefore = assumed ? 1 : 0;
    // Tidy counts a lone CR differently; every line break is handed on as LF,
    // which moves no column.
    QString body = (assumed ? doctypeLine(options.assumedDoctype) : QString()) + checked;
    // CR LF must go first: replacing lone CRs before it would turn each CR LF into two line breaks
    // and shift every later line.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray input = body.toUtf8();

    // Filled by the callback through a pointer, so it is declared before the document and outlives
    // it.
    std::vector<RawMessage> raw;
    // One check at a time: a check started while another still runs (its
    // result no longer wanted) waits rather than share the library's
    // process-wide tables with it.
    static std::mutex tidyInUse;
    std::unique_lock<std::mutex> lock(tidyInUse);
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &raw);
    tidySetMessageCallback(doc, collectMessage);
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetBool(doc, TidyShowInfo, no);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    // Tidy stops listing errors beyond this number; the value is set out of reach so that the list
    // is not cut short.
    tidyOptSetInt(doc, TidyShowErrors, 1u << 30);
    // A tab is one column, as it is one character in the code view.
    tidyOptSetInt(doc, TidyTabSize, 1);
    tidyOptSetInt(doc, TidyAccessibilityCheckLevel, ulong(std::clamp(options.accessibilityLevel, 0, 3)));
    tidySetInCharEncoding(doc, "utf8");
    TidyBuffer in;
    tidyBufInit(&in);
    // The buffer borrows the bytes of input without copying them. It is detached, not freed, after
    // the parse, because the QByteArray owns that memory.
    tidyBufAttach(&in, reinterpret_cast<byte *>(const_cast<char *>(input.constData())), uint(input.size()));
    // A negative result means a severe failure, so the repair is skipped; messages collected up to
    // then are still reported.
    if (tidyParseBuffer(doc, &in) >= 0)
        tidyCleanAndRepair(doc);
    tidyBufDetach(&in);
    tidyBufFree(&errors);
    tidyRelease(doc);
    // The rest uses only local data, so a waiting check can go on now.
    lock.unlock();

    CheckResult result;
    const PositionIndex index(text);
    auto add = [&](ProblemSeverity severity, int line, int column, const QString &key, const QString &message) {
        if (line < 1) {
            line = 1;
            column = 1;
        }
        MarkupProblem p;
        p.severity = severity;
        p.line = std::clamp(line, 1, index.lines());
        p.offset = index.offset(p.line, column);
        // Taken back from the clamped offset, so that column and offset agree: column 50 on a line
        // of 10 characters becomes 11.
        p.column = index.column(p.line, p.offset);
        const auto [tagStart, tagLength] = tagExtent(text, p.offset);
        p.tagStart = tagStart;
        p.tagLength = tagLength;
        p.key = key;
        p.message = message;
        result.problems.push_back(std::move(p));
    };
    for (const RawMessage &m : raw) {
        bool shown = false;
        const ProblemSeverity severity = severityOf(m.level, &shown);
        if (!shown || (severity == ProblemSeverity::Warning && !options.showWarnings))
            continue;
        if (severity == ProblemSeverity::Access && options.accessibilityLevel <= 0)
            continue;
        add(severity, m.line - linesBefore, m.column, m.key, m.message);
    }
    if (cutoff >= 0) {
        // The cutoff is already an index into the page, so linesBefore is not taken off here.
        const int line = index.lineOf(cutoff);
        add(ProblemSeverity::Error, line, index.column(line, cutoff), QStringLiteral("NESTING_TOO_DEEP"),
            QStringLiteral("elements nested more than %1 deep: the page is checked only up to here")
                .arg(kMaxCheckedNesting));
    }
    // Stable, so problems at the same offset keep the order in which tidy reported them.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const MarkupProblem &a, const MarkupProblem &b) { return a.offset < b.offset; });
    // Only errors, warnings and access findings are added above, so whatever is left counts as
    // access.
    for (const MarkupProblem &p : result.problems) {
        if (p.severity == ProblemSeverity::Error)
            ++result.errors;
        else if (p.severity == ProblemSeverity::Warning)
            ++result.warnings;
        else
            ++result.access;
    }
    return result;
}

CheckResult checkMarkup(const QString &text, const CheckOptions &options)
{
    CheckResult result;
    // Stays false when the thread could not be started, which is how a failed start is told from a
    // page without problems.
    bool ran = false;
    QThread *thread = QThread::create([&] {
        result = checkMarkupOnThisThread(text, options);
        ran = true;
    });
    // The stack size takes effect only if it is set before start().
    thread->setStackSize(kCheckStackBytes);
    thread->start();
    // The lambda refers to locals of this function, so it must have finished before they are read
    // or go out of scope.
    thread->wait();
    delete thread;
    if (!ran) {
        MarkupProblem p;
        p.message = QStringLiteral("the check could not be started");
        p.key = QStringLiteral("CHECK_NOT_STARTED");
        result.problems.push_back(p);
        result.errors = 1;
    }
    return result;
}
