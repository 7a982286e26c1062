#include "platform/Files.h"

#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

#include <dirent.h>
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
int openRegularFile(const QString &path, QString &error, struct stat &st, bool followLinks = true)
{
    const QByteArray name = nativePath(path);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = name.isEmpty() ? -1 : ::open(name.constData(), flags);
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

QString tooLarge(qint64 limit)
{
    return QStringLiteral("It is larger than %1 MB.").arg(limit / (1024 * 1024));
}

} // namespace

namespace {

FileBytes readRegularFile(const QString &path, qint64 limit, bool followLinks)
{
    FileBytes r;
    struct stat st {};
    const int fd = openRegularFile(path, r.error, st, followLinks);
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

} // namespace

FileBytes readFileBytes(const QString &path, qint64 limit)
{
    return readRegularFile(path, limit, true);
}

FileBytes readFileBytesNoFollow(const QString &path, qint64 limit)
{
    return readRegularFile(path, limit, false);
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

namespace {

struct ByteOrderMark
{
    QByteArrayView bytes;
    TextEncoding encoding;
    QStringConverter::Encoding converter;
};

// The four-byte UTF-32 LE mark begins with the UTF-16 LE one: it comes first.
const ByteOrderMark kMarks[] = {
    {QByteArrayView("\xFF\xFE\x00\x00", 4), TextEncoding::Utf32LE, QStringConverter::Utf32LE},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), TextEncoding::Utf32BE, QStringConverter::Utf32BE},
    {QByteArrayView("\xFF\xFE", 2), TextEncoding::Utf16LE, QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), TextEncoding::Utf16BE, QStringConverter::Utf16BE},
};

const ByteOrderMark *markOf(TextEncoding encoding)
{
    for (const ByteOrderMark &m : kMarks)
        if (m.encoding == encoding)
            return &m;
    return nullptr;
}

} // namespace

TextFileContent decodeTextFile(const QByteArray &bytes)
{
    TextFileContent r;
    r.ok = true;
    for (const ByteOrderMark &m : kMarks) {
        if (!bytes.startsWith(m.bytes))
            continue;
        QStringDecoder wide(m.converter, QStringConverter::Flag::Stateless);
        QString text = wide.decode(QByteArrayView(bytes).sliced(m.bytes.size()));
        // Only what reads back to the same bytes is taken in this form; a
        // cut-off or broken file is kept byte for byte as Windows-1252.
        if (!wide.hasError() && encodeText(text, m.encoding) == bytes) {
            r.text = std::move(text);
            r.encoding = m.encoding;
            return r;
        }
        break;
    }
    // Stateless: a character cut off at the end of the file is an error too,
    // not a byte quietly held back (and lost at the next save).
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        r.text = decodeWindows1252(bytes);
        r.encoding = TextEncoding::Windows1252;
    } else {
        r.text = std::move(text);
        r.encoding = TextEncoding::Utf8;
    }
    return r;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return encodeWindows1252(text);
    if (const ByteOrderMark *m = markOf(encoding)) {
        QStringEncoder enc(m->converter, QStringConverter::Flag::Stateless);
        return m->bytes.toByteArray() + QByteArray(enc.encode(text));
    }
    QStringEncoder enc(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return enc.encode(text);
}

bool encodingHolds(TextEncoding encoding, const QString &text)
{
    return encoding != TextEncoding::Windows1252 || decodeWindows1252(encodeWindows1252(text)) == text;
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

namespace {

// When this process started, to the second: temporary files last changed
// before it belong to an earlier run.
const time_t kProcessStart = ::time(nullptr);

const QString kTempInfix = QStringLiteral(".pagewhirl-");
const QString kBackupInfix = QStringLiteral(".pagewhirl-backup-");

QString describeError(int code)
{
    if (code == ENOSPC || code == EDQUOT)
        return QStringLiteral("The disk is full.");
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString *error, int code)
{
    if (error)
        *error = describeError(code);
    return false;
}

bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Writes all of bytes at offset at of fd.
bool writeAll(int fd, QByteArrayView bytes, off_t at = 0)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// The start of the names of our files beside a file named fileName: hidden,
// and short enough that the whole name stays within the file system's limit.
QString besidePrefix(const QString &fileName, const QString &infix)
{
    return QLatin1Char('.') + fileName.left(50) + infix;
}

// A hidden file beside target named after it, "<prefix>XXXXXX".
int createBeside(const QString &target, const QString &infix, QByteArray &name)
{
    const QFileInfo info(target);
    name = nativePath(info.path() + QLatin1Char('/') + besidePrefix(info.fileName(), infix)
                             + QStringLiteral("XXXXXX"));
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// NOTE: read once, at start-up: umask can only be read by setting it, which
// would race the journal's writer thread.
const mode_t kDefaultMode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}();

using ContentWriter = std::function<bool(int fd)>;

enum class ReplaceResult { Done, Failed, CannotKeepOwner };

// Writes a new file beside target, gives it the owner, group and mode of
// keep (when given) and renames it over target. A durable file is on the
// disk before it takes the old one's place.
ReplaceResult replaceThroughTemporary(const QString &target, const ContentWriter &write, const struct stat *keep,
                                      bool durable, QString *error)
{
    QByteArray temp;
    const int fd = createBeside(target, kTempInfix, temp);
    if (fd < 0) {
        fail(error, errno);
        return ReplaceResult::Failed;
    }
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temp.constData());
        fail(error, code);
        return ReplaceResult::Failed;
    };
    if (keep) {
        if ((keep->st_uid != ::geteuid() || keep->st_gid != ::getegid())
            && ::fchown(fd, keep->st_uid, keep->st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.constData());
            return ReplaceResult::CannotKeepOwner;
        }
        if (::fchmod(fd, keep->st_mode & 07777) != 0)
            return abandon(errno);
    } else if (::fchmod(fd, kDefaultMode) != 0) {
        return abandon(errno);
    }
    if (!write(fd) || (durable && ::fsync(fd) != 0))
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        fail(error, code);
        return ReplaceResult::Failed;
    }
    if (::rename(temp.constData(), nativePath(target).constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        fail(error, code);
        return ReplaceResult::Failed;
    }
    return ReplaceResult::Done;
}

// Overwrites target where it is, so that its other names see the new text;
// its old bytes are first copied beside it and put back if the write fails.
bool overwriteInPlace(const QString &target, const QByteArray &bytes, QString *error)
{
    const FileBytes old = readFileBytes(target, std::numeric_limits<qint64>::max());
    if (!old.ok)
        return failWith(error, old.error);
    QByteArray backupName;
    const int backup = createBeside(target, kBackupInfix, backupName);
    if (backup < 0)
        return fail(error, errno);
    if (!writeAll(backup, old.bytes) || ::fsync(backup) != 0) {
        const int code = errno;
        ::close(backup);
        ::unlink(backupName.constData());
        return fail(error, code);
    }
    ::close(backup);
    const int fd = ::open(nativePath(target).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int code = errno;
        ::unlink(backupName.constData());
        return fail(error, code);
    }
    // Overwriting before truncating: the old size needs no new space, so
    // putting the old bytes back works on a full disk too.
    if (writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0) {
        ::close(fd);
        ::unlink(backupName.constData());
        return true;
    }
    const int code = errno;
    const bool restored = writeAll(fd, old.bytes) && ::ftruncate(fd, off_t(old.bytes.size())) == 0
                          && ::fsync(fd) == 0;
    ::close(fd);
    if (restored) {
        ::unlink(backupName.constData());
        return fail(error, code);
    }
    return failWith(error, describeError(code) + QStringLiteral(" The old content is kept in \"")
                               + pathFromNative(backupName) + QStringLiteral("\"."));
}

bool writeFile(const QString &path, const ContentWriter &write, const QByteArray *inPlaceBytes, FileOwner owner,
               QString *error)
{
    const QByteArray name = nativePath(path);
    if (name.isEmpty())
        return fail(error, ENOENT);
    struct stat st {};
    if (owner == FileOwner::Program) {
        // A link, a device or a pipe in the place of our file is replaced,
        // never written through; only a directory stays. The program's files
        // are written again when lost (the preview at every mouse-up), so
        // they are not forced onto the disk.
        if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return failWith(error, QStringLiteral("It is a directory."));
        return replaceThroughTemporary(path, write, nullptr, false, error) == ReplaceResult::Done;
    }
    // A user's link is written through to the file it names.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    removeStaleTemporaryFiles(target);
    if (::stat(nativePath(target).constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(error, errno);
        return replaceThroughTemporary(target, write, nullptr, true, error) == ReplaceResult::Done;
    }
    if (S_ISDIR(st.st_mode))
        return failWith(error, QStringLiteral("It is a directory."));
    if (!S_ISREG(st.st_mode))
        return failWith(error, QStringLiteral("It is not a regular file."));
    if (st.st_nlink == 1) {
        switch (replaceThroughTemporary(target, write, &st, true, error)) {
        case ReplaceResult::Done:
            return true;
        case ReplaceResult::Failed:
            return false;
        case ReplaceResult::CannotKeepOwner:
            break;
        }
    }
    if (inPlaceBytes)
        return overwriteInPlace(target, *inPlaceBytes, error);
    return failWith(error, QStringLiteral("It has other names or another owner and cannot be replaced."));
}

} // namespace

bool writeFileBytes(const QString &path, const QByteArray &bytes, FileOwner owner, QString *error)
{
    return writeFile(path, [&bytes](int fd) { return writeAll(fd, bytes); }, &bytes, owner, error);
}

bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding, QString *error, FileOwner owner)
{
    return writeFileBytes(path, encodeText(text, encoding), owner, error);
}

namespace {

// Removes our temporary files beside each of paths, those of earlier runs
// unless anyAge: only regular files of this user, named exactly as ours are.
// Each folder is listed once, however many of its files are named.
void removeTemporaryFilesBeside(const QStringList &paths, bool anyAge)
{
    QHash<QString, QSet<QString>> prefixesIn;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        prefixesIn[info.path()].insert(besidePrefix(info.fileName(), kTempInfix));
    }
    for (auto folder = prefixesIn.cbegin(); folder != prefixesIn.cend(); ++folder) {
        const QDir dir(folder.key());
        // NOTE: no name filter: a page's own name may hold wildcard characters.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : names) {
            // Our names are the prefix and six characters mkostemp puts in:
            // letters and digits only.
            if (entry.size() <= 6 || !folder->contains(entry.chopped(6)))
                continue;
            const QStringView suffix = QStringView(entry).last(6);
            if (!std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
                    return c.unicode() < 0x80 && (c.isLetterOrNumber());
                }))
                continue;
            const QByteArray name = nativePath(dir.filePath(entry));
            struct stat st {};
            if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                && (anyAge || st.st_mtime < kProcessStart))
                ::unlink(name.constData());
        }
    }
}

} // namespace

void removeStaleTemporaryFiles(const QString &path)
{
    removeTemporaryFilesBeside({path}, false);
}

void removeStaleTemporaryFiles(const QStringList &paths)
{
    removeTemporaryFilesBeside(paths, false);
}

void removeTemporaryFilesOf(const QString &path)
{
    removeTemporaryFilesBeside({path}, true);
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

QString recoveryDirectory()
{
    const QString home = qEnvironmentVariable("PAGEWHIRL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath()) + QStringLiteral("/recovery");
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/Pagewhirl");
    return QDir::cleanPath(data) + QStringLiteral("/recovery");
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
    const int src = openRegularFile(from, why, st);
    if (src < 0)
        return failWith(error, why);
    int readError = 0;
    const auto copy = [src, &readError](int fd) {
        std::vector<char> buffer(1 << 20);
        off_t at = 0;
        while (true) {
            const ssize_t n = ::read(src, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                readError = errno;
                return false;
            }
            if (n == 0)
                return true;
            ssize_t done = 0;
            while (done < n) {
                const ssize_t w = ::pwrite(fd, buffer.data() + done, size_t(n - done), at + done);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                done += w;
            }
            at += n;
        }
    };
    const bool copied = writeFile(to, copy, nullptr, FileOwner::Program, error);
    ::close(src);
    if (readError != 0)
        return fail(error, readError);
    return copied;
}

bool sameFileContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile() || fa.size() != fb.size()
        || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 20);
        if (x != fb.read(1 << 20) || (x.isEmpty() && fa.error() != QFileDevice::NoError))
            return false;
    }
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

QString fileUrlText(const QString &path)
{
    // Three slashes in all, also for text that is not an absolute path.
    return QStringLiteral("file:///") + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

namespace {

PathKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::File;
    if (S_ISDIR(mode))
        return PathKind::Directory;
    if (S_ISLNK(mode))
        return PathKind::Link;
    return PathKind::Other;
}

} // namespace

PathKind pathKind(const QString &path)
{
    const QByteArray name = nativePath(path);
    struct stat st {};
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return PathKind::Missing;
    return kindOf(st.st_mode);
}

QList<DirectoryEntry> listDirectoryNoFollow(const QString &path, bool *ok)
{
    QList<DirectoryEntry> out;
    if (ok)
        *ok = false;
    const QByteArray name = nativePath(path);
    const int fd = name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    while (const dirent *d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        struct stat st {};
        DirectoryEntry e;
        e.name = pathFromNative(QByteArray(d->d_name));
        // fstatat on the open directory: the entry is judged where it was listed.
        e.kind = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? kindOf(st.st_mode) : PathKind::Missing;
        if (e.kind != PathKind::Missing)
            out << e;
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) { return a.name < b.name; });
    if (ok)
        *ok = true;
    return out;
}

bool createPrivateDirectory(const QString &path)
{
    const QByteArray name = nativePath(path);
    return !name.isEmpty() && ::mkdir(name.constData(), 0700) == 0;
}

bool restrictDirectoryToOwner(const QString &path)
{
    const QByteArray name = nativePath(path);
    const int fd = name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return done;
}

bool removeFileNoFollow(const QString &path)
{
    const PathKind kind = pathKind(path);
    return (kind == PathKind::File || kind == PathKind::Link) && ::unlink(nativePath(path).constData()) == 0;
}

bool moveFileNoFollow(const QString &from, const QString &to)
{
    // NOTE: link() then unlink() rather than rename(): link fails when
    // anything, a dangling link included, already has the new name.
    if (pathKind(from) != PathKind::File)
        return false;
    const QByteArray source = nativePath(from);
    if (::link(source.constData(), nativePath(to).constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

namespace {

// A durable file's bytes are sent to the disk each time this many more are
// written, so that the closing fsync waits only for the last of them.
constexpr qint64 kSendToDiskBytes = 8 * 1024 * 1024;

} // namespace

bool FileInPieces::append(QByteArrayView bytes)
{
    if (!writeAll(m_fd, bytes, off_t(m_size)))
        return false;
    m_size += bytes.size();
    if (m_durable && m_size - m_sentTo >= kSendToDiskBytes) {
        // Only starts the writing; the fsync at the end still waits for it.
        ::sync_file_range(m_fd, off_t(m_sentTo), off_t(m_size - m_sentTo), SYNC_FILE_RANGE_WRITE);
        m_sentTo = m_size;
    }
    return true;
}

bool FileInPieces::skip(qint64 size)
{
    m_size += size;
    return true;
}

bool FileInPieces::writeAt(qint64 offset, QByteArrayView bytes)
{
    return offset >= 0 && offset + bytes.size() <= m_size && writeAll(m_fd, bytes, off_t(offset));
}

bool writeProgramFileInPieces(const QString &path, const std::function<bool(FileInPieces &)> &produce, bool durable,
                              QString *error)
{
    if (path.isEmpty())
        return fail(error, ENOENT);
    if (pathKind(path) == PathKind::Directory)
        return failWith(error, QStringLiteral("It is a directory."));
    const auto write = [&](int fd) {
        FileInPieces file(fd, durable);
        return produce(file);
    };
    return replaceThroughTemporary(path, write, nullptr, durable, error) == ReplaceResult::Done;
}

LockState lockFileState(const QString &path)
{
    switch (pathKind(path)) {
    case PathKind::Missing:
        return LockState::Missing;
    case PathKind::File:
        break;
    default:
        return LockState::Damaged;
    }
    const FileBytes file = readFileBytesNoFollow(path, 4096);
    if (!file.ok)
        return LockState::Damaged;
    // A process id, the program's name and the host, a line each.
    const QList<QByteArray> lines = file.bytes.split('\n');
    bool numeric = false;
    const qint64 pid = lines.value(0).toLongLong(&numeric);
    return numeric && pid > 0 && lines.size() >= 3 ? LockState::Held : LockState::Damaged;
}

bool removeDamagedLock(const QString &path)
{
    const QByteArray name = nativePath(path);
    switch (pathKind(path)) {
    case PathKind::Missing:
        return true;
    case PathKind::Directory:
        return ::rmdir(name.constData()) == 0;
    default:
        return ::unlink(name.constData()) == 0;
    }
}
