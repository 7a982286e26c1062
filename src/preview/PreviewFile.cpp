#include "preview/PreviewFile.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

struct Remembered
{
    QString text;
    bool written = false;
};

// The last text given for each preview file path.
QHash<QString, Remembered> &remembered()
{
    static QHash<QString, Remembered> texts;
    return texts;
}

// path made absolute against base, "..", "." and, where it exists, links resolved.
QString resolved(const QString &path, const QString &base)
{
    const QString absolute = QDir::cleanPath(QDir(base).absoluteFilePath(path));
    const QString real = QFileInfo(absolute).canonicalFilePath();
    return real.isEmpty() ? absolute : real;
}

bool within(const QString &path, const QString &dir)
{
    return path == dir || path.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

} // namespace

bool writePreview(const QString &path, const QString &text, QString *error)
{
    // A page that starts with its own mark keeps it, and only it.
    const QString content = text.startsWith(kByteOrderMark) ? text : kByteOrderMark + text;
    const bool written = writeTextFile(path, content, TextEncoding::Utf8, error, FileOwner::Program);
    // The caller's text, not the copy with the mark: it shares the page's
    // own text, so that a big page is not held a second time.
    remembered().insert(path, Remembered {text, written});
    return written;
}

QString readPreview(const QString &path)
{
    const auto kept = remembered().constFind(path);
    QString text;
    if (kept != remembered().constEnd() && !kept->written) {
        text = kept->text;
    } else if (const FileBytes file = readFileBytes(path); file.ok) {
        text = decodeTextFile(file.bytes).text;
    } else if (kept != remembered().constEnd()) {
        text = kept->text;
    }
    if (text.startsWith(kByteOrderMark))
        text.remove(0, 1);
    return text;
}

QString previewFolder(const QString &siteDir, const QString &siteFile, const QString &appDir,
                      const QString &htmlDir)
{
    if (siteDir.isEmpty())
        return appDir;
    const QString fileFolder = siteFile.isEmpty() ? QString() : resolved(QFileInfo(siteFile).absolutePath(), appDir);
    const QString folder = resolved(siteDir, fileFolder.isEmpty() ? appDir : fileFolder);
    const QString sites = resolved(htmlDir, appDir);
    if ((!fileFolder.isEmpty() && within(folder, fileFolder)) || (folder != sites && within(folder, sites)))
        return QFileInfo(siteDir).isAbsolute() ? siteDir : folder;
    return fileFolder.isEmpty() ? appDir : fileFolder;
}
