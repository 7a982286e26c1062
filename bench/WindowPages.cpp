#include "WindowPages.h"

#include "BigPages.h"

#include "platform/Files.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

// What writeSite put in the site's only page.
QString firstPage(const QString &home, const char *name)
{
    return home + QStringLiteral("/HTML/") + QLatin1String(name) + QStringLiteral("/page1.html");
}

} // namespace

int runWindowPagesIfAsked(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], kWindowPagesSwitch) != 0)
        return -1;
    if (argc < 3) {
        std::fprintf(stderr, "%s needs a folder\n", kWindowPagesSwitch);
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[2]);
    // A page of ordinary lines, the same page on one line, and a big page:
    // HTML/<name>/page1.html, listed in WebSites/<name>.site.
    writeSite(home, QStringLiteral("Lines1mb"), 1, 1024 * 1024);
    writeSite(home, QStringLiteral("OneLine1mb"), 1, 1024 * 1024);
    writeSite(home, QStringLiteral("Big20mb"), 1, 20 * 1024 * 1024);
    const QString path = firstPage(home, "OneLine1mb");
    const TextFileContent lines = readTextFile(path);
    const bool ok = lines.ok && writeTextFile(path, joinLines(lines.text, 0), TextEncoding::Utf8);
    return ok ? 0 : 1;
}
