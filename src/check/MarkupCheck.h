#pragma once

#include <QString>
#include <utility>
#include <vector>

// A check of a page's markup with the HTML tidy library. Pure: no widgets,
// no settings, the text is never changed.

// Link: a local link whose target is missing (the link check's rows).
enum class ProblemSeverity { Error, Warning, Access, Link };

enum class AssumedDoctype { Html401Transitional, Html5 };

struct CheckOptions
{
    int accessibilityLevel = 0;   // 0 off, 1 to 3 as tidy counts them
    bool showWarnings = true;     // false: errors (and access findings) only
    bool checkLinks = true;       // local link targets too (LinkCheck)
    // The document type a page without a DOCTYPE is checked as.
    AssumedDoctype assumedDoctype = AssumedDoctype::Html401Transitional;
};

struct MarkupProblem
{
    ProblemSeverity severity = ProblemSeverity::Error;
    int line = 1;       // 1-based
    int column = 1;     // 1-based, in characters (not bytes, not UTF-16 units)
    int offset = 0;     // index into the checked text
    // The offending tag, when the position is at its start or just past its
    // end; tagLength is 0 when no tag is there.
    int tagStart = 0;
    int tagLength = 0;
    QString message;
    QString key;        // tidy's name for the message, e.g. "MISSING_ENDTAG_BEFORE"
};

struct CheckResult
{
    std::vector<MarkupProblem> problems;   // sorted by position
    int errors = 0;
    int warnings = 0;
    int access = 0;
};

// Checks text on a thread of its own with a stack deep enough for tidy's
// recursive parser; waits for it. Lines end with CR LF, lone CR or lone LF.
CheckResult checkMarkup(const QString &text, const CheckOptions &options);
// The same on the calling thread; the caller provides the stack (see
// kCheckStackBytes).
CheckResult checkMarkupOnThisThread(const QString &text, const CheckOptions &options);

// The stack a checking thread is given.
constexpr unsigned kCheckStackBytes = 256u * 1024u * 1024u;

// "error", "warning", "access" or "link".
QString severityName(ProblemSeverity severity);

// Index at which the estimated element nesting of text first goes beyond
// limit, or -1. Text from there on is not handed to tidy.
int nestingCutoff(const QString &text, int limit);
constexpr int kMaxCheckedNesting = 10000;

// The tag that starts at offset, or that ends right before it, as (start,
// length); length 0 when there is no such tag.
std::pair<int, int> tagExtent(const QString &text, int offset);

// Line starts of text (CR LF, lone CR and lone LF each end a line), and the
// index of a 1-based line and column in characters, clamped to the line.
std::vector<int> lineStarts(const QString &text);
int offsetOf(const QString &text, const std::vector<int> &starts, int line, int column);
