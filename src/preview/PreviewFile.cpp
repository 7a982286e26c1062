#include "preview/PreviewFile.h"

#include "platform/Files.h"

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

} // namespace

bool writePreview(const QString &path, const QString &text, QString *error)
{
    // A page that starts with its own mark keeps it, and only it.
    const QString content = text.startsWith(kByteOrderMark) ? text : kByteOrderMark + text;
    return writeTextFile(path, content, TextEncoding::Utf8, error, FileOwner::Program);
}

QString readPreview(const QString &path)
{
    const FileBytes file = readFileBytes(path);
    if (!file.ok)
        return QString();
    QString text = decodeTextFile(file.bytes).text;
    if (text.startsWith(kByteOrderMark))
        text.remove(0, 1);
    return text;
}
