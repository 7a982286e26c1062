#include "check/CheckCommand.h"

#include "check/CheckSettings.h"
#include "check/MarkupCheck.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>

int runCheckCommand(int argc, char **args)
{
    if (argc < 1) {
        std::fputs("pagewhirl: --check needs at least one FILE\n", stderr);
        return 2;
    }
    const CheckOptions options = readCheckOptions();
    bool anyError = false;
    for (int i = 0; i < argc; ++i) {
        const QByteArray shown(args[i]);
        const TextFileContent content = readTextFile(pathFromNative(shown));
        if (!content.ok) {
            std::fprintf(stderr, "pagewhirl: %s: %s\n", shown.constData(), content.error.toLocal8Bit().constData());
            anyError = true;
            continue;
        }
        const CheckResult result = checkMarkup(content.text, options);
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
