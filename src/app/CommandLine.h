#pragma once

#include <QString>
#include <QStringList>

// The site file named on the command line: the whole argument text (the
// program's own name left out), resolved against startDir, the directory
// the program was started from; empty when there is no argument text.
QString commandLineSiteFile(const QStringList &arguments, const QString &startDir);

// The files named on the command line, resolved against startDir: the
// whole argument text when it names a file (a name with blanks may come as
// several arguments) or when some argument names none; otherwise each
// argument, so several pages open at once. Empty for no arguments.
QStringList commandLineFiles(const QStringList &arguments, const QString &startDir);
