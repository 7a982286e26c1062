#include "app/CommandLine.h"

#include <QDir>

QString commandLineSiteFile(const QStringList &arguments, const QString &startDir)
{
    const QString text = arguments.mid(1).join(QLatin1Char(' '));
    if (text.isEmpty())
        return text;
    // NOTE: resolved here, once: start-up changes the current directory
    // before the site is opened.
    return QDir::cleanPath(QDir(startDir).absoluteFilePath(text));
}
