/*
 * Runs the markup check over the files named on the command line. The stored options are read
 * once, and one LinkChecker serves the whole run, so a target that several files link to is looked
 * up once. Each file is read, passed through checkMarkup and, if the options ask for it, the link
 * check; both lists are merged into source order before printing. Errors are gathered on the way
 * and decide the exit status at the end.
 */
#include "check/CheckCommand.h"

#include "check/CheckSettings.h"
#include "check/LinkCheck.h"
#include "check/MarkupCheck.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <cstdio>

int runCheckCommand(int argc, char **args)
{
    bool linksAreErrors = false;
    if (argc >= 1 && std::strcmp(args[0], "--links-are-errors") == 0) {
        linksAreErrors = true;
        --argc;
        ++args;
    }
    if (argc < 1) {
        std::fputs("pagewhirl: --check needs at least one FILE\n", stderr);
        return 2;
    }
    const CheckOptions options = readCheckOptions();
    LinkChecker links(diskLinkLookup());
    bool anyError = false;
    for (int i = 0; i < argc; ++i) {
        const QByteArray shown(args[i]);
        const TextFileContent content = readTextFile(pathFromNative(shown));
        if (!content.ok) {
            std::fprintf(stderr, "pagewhirl: %s: %s\n", shown.constData(), content.error.toLocal8Bit().constData());
            anyError = true;
            continue;
        }
        CheckResult result = checkMarkup(content.text, options);
        if (options.checkLinks) {
            const QFileInfo file(QFile::decodeName(shown));
            std::vector<MarkupProblem> missing = links.check(content.text, file.absolutePath(), file.absoluteFilePath());
            // Missing links keep the severity "link" in the printed line; this raises only the
            // count that decides the exit status.
            if (linksAreErrors)
                result.errors += int(missing.size());
            result.problems.insert(result.problems.end(), missing.begin(), missing.end());
            // Stable, so at equal offsets a markup problem stays ahead of the link problem
            // appended after it.
            std::stable_sort(result.problems.begin(), result.problems.end(),
                             [](const MarkupProblem &a, const MarkupProblem &b) { return a.offset < b.offset; });
        }
        for (const MarkupProblem &p : result.problems) {
            const QByteArray line = shown + ':' + QByteArray::number(p.line) + ':' + QByteArray::number(p.column)
                                    + ": " + severityName(p.severity).toUtf8() + ": " + p.message.toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        }
        anyError = anyError || result.errors > 0;
    }
    std::fflush(stdout);
    return anyError ? 1 : 0;
}
