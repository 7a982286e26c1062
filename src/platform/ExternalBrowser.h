#pragma once

#include <QString>

// Shows file in a web browser of its own window. browser is the browser
// chosen in the options: "Netscape" or "Explorer" (or empty) mean the
// desktop's default browser, anything else is the path of the browser's
// program, which is started with the file's URL as its one argument. False,
// with error telling the user why, when no browser could be started.
bool openInWebBrowser(const QString &file, const QString &browser, QString *error);
