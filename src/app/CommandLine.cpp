/*
 * Turns the program's arguments into absolute, cleaned paths, trying them first as one name with
 * blanks and only then as separate files.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString commandLineSiteFile(const QStringList &arguments, const QString &startDir)
{
    const QString text = arguments.mid(1).join(QLatin1Char(' '));
    if (text.isEmpty())
        return text;
    // NOTE: resolved here, once: start-up changes the current directory
    // before the site is opened.
    return QDir::cleanPath(QDir(startDir).absoluteFilePath(text));
}

QStringList commandLineFiles(const QStringList &arguments, const QString &startDir)
{
    const QString whole = commandLineSiteFile(arguments, startDir);
    // With a single argument there is nothing to split, so its path is returned even if no such
    // file exists.
    if (whole.isEmpty() || arguments.size() <= 2 || QFileInfo::exists(whole))
        return whole.isEmpty() ? QStringList {} : QStringList {whole};
    QStringList files;
    for (const QString &argument : arguments.mid(1)) {
        const QString path = QDir::cleanPath(QDir(startDir).absoluteFilePath(argument));
        // One directory or missing name discards the files gathered so far.
        if (!QFileInfo(path).isFile())
            return {whole};
        files << path;
    }
    return files;
}
