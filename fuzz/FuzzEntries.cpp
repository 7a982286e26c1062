/*
 * Feeds arbitrary bytes to the program's readers and aborts the process when a property of the
 * result does not hold. runFuzzEntry picks one entry by target name; the entry parses or decodes
 * its bytes and passes its findings to check. The site file, journal and text file entries are
 * round trips: what was read is written out and compared. The others test structure, such as
 * positions, counts and sizes. No state is kept between inputs apart from the colour scheme, which
 * is built once.
 */
#include "FuzzEntries.h"

#include "app/Program.h"
#include "check/MarkupCheck.h"
#include "dialogs/frmActiveX.h"
#include "editor/Colouring.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "site/RecoveryJournal.h"
#include "site/SiteFile.h"

#include <QStringEncoder>
#include <cstdio>
#include <cstdlib>

namespace {

// Calls abort rather than assert, so a broken invariant stops the run in builds with NDEBUG too,
// and a fuzzer records it as a crash.
void check(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// The ok flag is compared as well, so a written file that is refused on reading back counts as a
// difference.
bool sameContent(const SiteFileContent &a, const SiteFileContent &b)
{
    return a.ok == b.ok && a.siteDir == b.siteDir && a.sitePrivateDir == b.sitePrivateDir
        && a.siteFile == b.siteFile && a.siteName == b.siteName && a.pages == b.pages;
}

} // namespace

void fuzzSiteFile(const QByteArray &bytes)
{
    const SiteFileContent c = parseSiteFile(decodeTextFile(bytes).text);
    if (!c.ok)
        return;
    // Tested before the copy below, which asks the site record for a slot for each page listed.
    check(c.pages.size() <= kMaxPages, "no more than 128 pages");
    for (const SiteFilePage &p : c.pages)
        check(!p.pageFile.isEmpty(), "every page has a file");

    // What a save writes must read back as the same site.
    SiteRecord site;
    site.siteDir = c.siteDir;
    site.sitePrivateDir = c.sitePrivateDir;
    site.siteFile = c.siteFile;
    site.siteName = c.siteName;
    // Slots count from 1 and the parsed list from 0: three pages fill slots 1, 2 and 3 from
    // entries 0, 1 and 2.
    for (int i = 1; i <= int(c.pages.size()); ++i) {
        PageRecord &p = site.page(i);
        p.pageFile = c.pages.at(i - 1).pageFile;
        p.pageCaption = c.pages.at(i - 1).pageCaption;
        p.freeSlot = 0;
    }
    // This encoder adds no byte order mark by default, so one at the front of the bytes comes from
    // the composed text.
    QStringEncoder utf8(QStringConverter::Utf8);
    const QByteArray written = utf8.encode(composeSiteFile(site));
    // A byte order mark at the start of the first field is taken for the
    // file's own when read back; nothing else may change.
    if (c.siteDir.startsWith(QChar(0xFEFF)))
        return;
    // Compared with the first parse, not with the input bytes, so a file laid out differently may
    // still pass.
    check(sameContent(parseSiteFile(decodeTextFile(written).text), c), "a written site file reads back the same");
}

void fuzzRegistry(const QByteArray &bytes)
{
    const Registry registry = Registry::parse(bytes);
    // Every key a walk from the root is shown can be looked up again. The
    // walk stops at a depth real registries never reach: looking up each
    // key of a very deep chain by its whole path would itself be quadratic.
    constexpr int kWalkDepth = 32;
    // A breadth-first queue of key paths with their depths; the empty path at depth 0 is the root.
    QList<QPair<QString, int>> queue {{QString(), 0}};
    // Goes by index because the body appends to the list while it is being walked.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        // Takes a copy, not a reference: the append below may move the list's storage.
        const auto [parent, depth] = queue.at(i);
        // Keys at depth 32 have been looked up already; only their subkeys are left out.
        if (depth == kWalkDepth)
            continue;
        for (const QString &name : registry.subKeys(parent)) {
            // Top-level names get no leading backslash: A under the root stays A, and B below it
            // becomes A\B.
            const QString path = parent.isEmpty() ? name : parent + QLatin1Char('\\') + name;
            check(registry.hasKey(path), "a listed subkey exists");
            queue.append({path, depth + 1});
        }
    }
    // What the ActiveX dialog lists from it.
    (void)walkControls(registry);
}

void fuzzColouring(const QByteArray &bytes)
{
    // Set up on the first input and reused for the life of the process.
    static const ColourScheme scheme = [] {
        initHTMLArray();
        return ColourScheme::fromProgram();
    }();
    QString text;
    // Only the lowest bit decides. With an odd first byte, 7 bytes give 3 code units from the 6
    // that follow; with 8 bytes the last one is dropped. With an even one, the first byte is
    // itself part of the decoded text.
    if (!bytes.isEmpty() && (bytes.at(0) & 1))
        text = QString(reinterpret_cast<const QChar *>(bytes.constData() + 1), (bytes.size() - 1) / 2);
    else
        text = decodeTextFile(bytes).text;
    const int n = int(text.size());
    const QList<quint32> allowed {scheme.plain, scheme.tags, scheme.attributes, scheme.values, scheme.comments};

    const std::vector<quint32> whole = computeColours(text, 0, n, scheme);
    check(whole.size() == size_t(n), "one colour per character");
    for (const quint32 c : whole)
        check(allowed.contains(c), "only the scheme's colours");

    // A part of the text: nothing outside it is coloured.
    const int b = n / 4;
    // For 10 characters the part is 2 up to but not including 8, so 0, 1, 8 and 9 must stay plain.
    // Below 4 characters the part is the whole text.
    const int e = n - n / 4;
    const std::vector<quint32> part = computeColours(text, b, e, scheme);
    // The result is indexed by position in the whole text, not in the part, and the loop below
    // relies on this size.
    check(part.size() == size_t(n), "one colour per character of a part");
    for (int k = 0; k < n; ++k)
        if (k < b || k >= e)
            check(part[size_t(k)] == scheme.plain, "nothing outside the part is coloured");
}

void fuzzJournalEntry(const QByteArray &bytes)
{
    const ParsedJournalEntry parsed = parseJournalEntry(bytes);
    check(parsed.ok || !parsed.problem.isEmpty(), "a refused entry says why");
    if (!parsed.ok)
        return;
    const JournalEntry &e = parsed.entry;
    check(e.slot >= 1 && e.slot <= kMaxPages, "an entry's page is one of the site's");
    // What the journal writes must read back as the same entry.
    const ParsedJournalEntry again = parseJournalEntry(composeJournalEntry(e).toUtf8());
    // The entry is compared only if the second parse accepted it.
    check(again.ok && again.entry == e, "a written entry reads back the same");
}

void fuzzMarkupCheck(const QByteArray &bytes)
{
    CheckOptions options;
    // Empty input counts as a zero byte: level 0, warnings shown, HTML 4.01 Transitional.
    const char pick = bytes.isEmpty() ? 0 : bytes.at(0);
    // The low two bits give a level from 0 to 3, bit 4 hides warnings and bit 8 picks HTML 5. So
    // 13 (8 + 4 + 1) means level 1, no warnings, HTML 5.
    options.accessibilityLevel = pick & 3;
    options.showWarnings = !(pick & 4);
    options.assumedDoctype = (pick & 8) ? AssumedDoctype::Html5 : AssumedDoctype::Html401Transitional;
    const QString text = decodeTextFile(bytes.mid(1)).text;
    const QString before = text;
    const CheckResult r = checkMarkup(text, options);
    check(text == before, "the check changes no text");
    const std::vector<int> starts = lineStarts(text);
    int errors = 0;
    int warnings = 0;
    int access = 0;
    // Starting from 0 also rules out a negative first offset. Equal offsets may follow each other,
    // and an offset may sit at the very end of the text.
    int previous = 0;
    for (const MarkupProblem &p : r.problems) {
        check(p.offset >= previous && p.offset <= text.size(), "problems in the text, sorted by position");
        previous = p.offset;
        check(p.line >= 1 && p.line <= int(starts.size()) && p.column >= 1, "a line and column in the text");
        // Comes after the range test above, so offsetOf is only given a line that exists in
        // starts.
        check(offsetOf(text, starts, p.line, p.column) == p.offset, "line and column lead to the position");
        check(p.tagStart >= 0 && p.tagLength >= 0 && p.tagStart + p.tagLength <= text.size(), "a tag in the text");
        check(p.severity != ProblemSeverity::Warning || options.showWarnings, "warnings only when asked for");
        check(p.severity != ProblemSeverity::Access || options.accessibilityLevel > 0, "access only when asked for");
        errors += p.severity == ProblemSeverity::Error;
        warnings += p.severity == ProblemSeverity::Warning;
        access += p.severity == ProblemSeverity::Access;
    }
    // Recounted from the list itself, so a problem added without its total, or the reverse, shows
    // up here.
    check(errors == r.errors && warnings == r.warnings && access == r.access, "the counts add up");
}

void fuzzTextFile(const QByteArray &bytes)
{
    const TextFileContent c = decodeTextFile(bytes);
    check(c.ok, "every file's bytes are read");
    // Whatever the text alone does not carry about the bytes has to be recoverable from the
    // encoding, or this comparison fails.
    check(encodeText(c.text, c.encoding) == bytes, "a page written back unedited is the same bytes");
    check(encodingHolds(c.encoding, c.text), "the encoding read holds the text read");
}

// The names must match kFuzzTargets, so a new target needs a branch here too. True means only that
// the name was known and the entry returned; a broken invariant never gets back here.
bool runFuzzEntry(const QString &name, const QByteArray &bytes)
{
    if (name == QLatin1String("site_file"))
        fuzzSiteFile(bytes);
    else if (name == QLatin1String("registry"))
        fuzzRegistry(bytes);
    else if (name == QLatin1String("colouring"))
        fuzzColouring(bytes);
    else if (name == QLatin1String("markup_check"))
        fuzzMarkupCheck(bytes);
    else if (name == QLatin1String("journal_entry"))
        fuzzJournalEntry(bytes);
    else if (name == QLatin1String("text_file"))
        fuzzTextFile(bytes);
    else
        return false;
    return true;
}
