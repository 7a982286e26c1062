#pragma once

#include <QString>
#include <QStringList>

// The site file named on the command line: the whole argument text (the
// program's own name left out), resolved against startDir, the directory
// the program was started from; empty when there is no argument text.
QString commandLineSiteFile(const QStringList &arguments, const QString &startDir);
