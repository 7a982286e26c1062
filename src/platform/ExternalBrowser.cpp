#include "platform/ExternalBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool openInWebBrowser(const QString &file, const QString &browser, QString *error)
{
    const QUrl url = QUrl::fromLocalFile(file);
    const bool desktopDefault = browser.isEmpty() || browser == QLatin1String("Netscape")
                                || browser == QLatin1String("Explorer");
    if (desktopDefault) {
        if (QDesktopServices::openUrl(url))
            return true;
        *error = QStringLiteral("No web browser was found to show the page.\r\n"
                                "Choose one under Web Browser in the options.");
        return false;
    }
    // The program is started directly, without a shell, so nothing in the
    // path or the file name is read as a command.
    const QFileInfo program(browser);
    if (program.isFile() && program.isExecutable()
        && QProcess::startDetached(program.absoluteFilePath(), {url.toString()}))
        return true;
    *error = QStringLiteral("No web browser was found at \"") + browser + QStringLiteral("\".\r\n")
             + QStringLiteral("Choose one under Web Browser in the options.");
    return false;
}
