#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, so any byte survives a
// round trip.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *d++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighTable[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        unsigned char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = static_cast<unsigned char>(u);
        } else {
            for (size_t i = 0; i < kHighTable.size(); ++i) {
                if (kHighTable[i] == u) {
                    b = static_cast<unsigned char>(0x80 + i);
                    break;
                }
            }
        }
        *d++ = static_cast<char>(b);
    }
    return out;
}

namespace {

// Opens path for reading when it is a regular file. O_NONBLOCK keeps a pipe
// from blocking the open; fstat then judges what was really opened.
int openRegularFile(const QString &path, QString &error, struct stat &st)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(name.isEmpty() ? ENOENT : errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? QStringLiteral("It is a directory.")
                                    : QStringLiteral("It is not a regular file.");
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// QSaveFile would rename its new file over a device or a pipe (as the
// superuser even over /dev/zero): only a regular file, or none, is replaced.
bool replaceable(const QString &path, QString *error)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return true;
    if (error)
        *error = QStringLiteral("It is not a regular file.");
    return false;
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("It is larger than %1 MB.").arg(limit / (1024 * 1024));
}

} // namespace

FileBytes readFileBytes(const QString &path, qint64 limit)
{
    FileBytes r;
    struct stat st {};
    const int fd = openRegularFile(path, r.error, st);
    if (fd < 0)
        return r;
    if (st.st_size > limit) {
        ::close(fd);
        r.error = tooLarge(limit);
        return r;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = f.errorString();
        return r;
    }
    // The size is only a hint: files of /proc report 0, and a file may grow
    // while it is read.
    r.bytes.reserve(qsizetype(st.st_size));
    constexpr qint64 kChunk = 1 << 20;
    while (true) {
        const QByteArray chunk = f.read(kChunk);
        if (f.error() != QFileDevice::NoError) {
            r.error = f.errorString();
            r.bytes.clear();
            return r;
        }
        if (chunk.isEmpty())
            break;
        if (r.bytes.size() + chunk.size() > limit) {
            r.error = tooLarge(limit);
            r.bytes.clear();
            return r;
        }
        r.bytes += chunk;
    }
    r.ok = true;
    return r;
}

bool regularFileReadable(const QString &path)
{
    QString error;
    struct stat st {};
    const int fd = openRegularFile(path, error, st);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TextFileContent decodeTextFile(const QByteArray &bytes)
{
    TextFileContent r;
    // Stateless: a character cut off at the end of the file is an error too,
    // not a byte quietly held back (and lost at the next save).
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        r.text = decodeWindows1252(bytes);
        r.utf8 = false;
    } else {
        r.text = std::move(text);
        r.utf8 = true;
    }
    r.ok = true;
    return r;
}

TextFileContent readTextFile(const QString &path)
{
    const FileBytes file = readFileBytes(path);
    if (!file.ok) {
        TextFileContent r;
        r.error = file.error;
        return r;
    }
    return decodeTextFile(file.bytes);
}

bool writeTextFile(const QString &path, const QString &text, bool utf8, QString *error)
{
    QByteArray bytes;
    if (utf8) {
        QStringEncoder enc(QStringConverter::Utf8, QStringConverter::Flag::Default);
        bytes = enc.encode(text);
    } else {
        bytes = encodeWindows1252(text);
    }
    if (!replaceable(path, error))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // NOTE: the flush must be checked here: a failure of the buffered tail
    // inside commit() is not seen by QSaveFile, which would then rename the
    // cut-off file over the old one.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString chooseApplicationDirectory(const QString &homeSetting, const QString &userDataDir)
{
    if (!homeSetting.isEmpty())
        return QDir::cleanPath(QDir(homeSetting).absolutePath());
    return QDir::cleanPath(userDataDir);
}

QString installedDataDirectory()
{
    const QString dir = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                        + QStringLiteral("/../share/pagewhirl"));
    return QFileInfo::exists(dir + QStringLiteral("/Pagewhirl.hlp")) ? dir : QString();
}

QString applicationDirectory()
{
    // NOTE: never the program's own directory, not even for a program run
    // from its build directory: the user's sites must survive rm -rf build.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/Pagewhirl");
    const QString dir = chooseApplicationDirectory(qEnvironmentVariable("PAGEWHIRL_HOME"), data);
    QDir().mkpath(dir);
    return dir;
}

QString getSystemDir()
{
    const QString dir = qEnvironmentVariable("PAGEWHIRL_SYSTEM_DIR");
    QString out = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) : dir;
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

bool webBrowserInstalled(const QString &dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names)
        if (name.compare(QLatin1String("QtWebEngineProcess"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool makeDirectory(const QString &path)
{
    return QDir().mkpath(path);
}

bool removeEmptyDirectory(const QString &path)
{
    // rmdir fails on a directory that still holds files, which is the point.
    return QDir().rmdir(path);
}

bool copyFileReplacing(const QString &from, const QString &to, QString *error)
{
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    // Only a regular file is copied: a device would fill the disk.
    QString why;
    struct stat st {};
    const int fd = openRegularFile(from, why, st);
    QFile src;
    if (fd < 0 || !src.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = fd < 0 ? why : src.errorString();
        return false;
    }
    if (!replaceable(to, error))
        return false;
    QSaveFile dst(to);
    if (!dst.open(QIODevice::WriteOnly)) {
        if (error)
            *error = dst.errorString();
        return false;
    }
    while (!src.atEnd()) {
        const QByteArray chunk = src.read(1 << 20);
        if (chunk.isEmpty() && src.error() != QFileDevice::NoError)
            break;
        if (dst.write(chunk) != chunk.size() || !dst.flush()) {
            if (error)
                *error = dst.errorString();
            dst.cancelWriting();
            return false;
        }
    }
    if (src.error() != QFileDevice::NoError) {
        if (error)
            *error = src.errorString();
        dst.cancelWriting();
        return false;
    }
    if (!dst.commit()) {
        if (error)
            *error = dst.errorString();
        return false;
    }
    return true;
}

QString fileUrlText(const QString &path)
{
    // Three slashes in all, also for text that is not an absolute path.
    return QStringLiteral("file:///") + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}
