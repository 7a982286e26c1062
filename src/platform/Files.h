#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// How a text file's bytes are encoded. The UTF-16 and UTF-32 forms are only
// ever taken from a file that starts with their byte order mark, which the
// text does not hold and which is written back in front of it.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// Text files are bytes in, the same bytes out: a file with a UTF-16 or UTF-32
// byte order mark is read in that form, one that is valid UTF-8 as UTF-8 (a
// UTF-8 mark stays in the text), any other as Windows-1252, and each is
// written back the same way.
struct TextFileContent
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool ok = false;
    QString error;   // the system's reason when ok is false
};

// Files read whole are held to this size, and only regular files are read:
// a device such as /dev/zero or a pipe would never end or never open.
constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;

struct FileBytes
{
    QByteArray bytes;
    bool ok = false;
    QString error;   // the reason when ok is false
};

// The whole content of the regular file at path, up to limit bytes; a larger
// file is refused.
FileBytes readFileBytes(const QString &path, qint64 limit = kMaxReadBytes);
// True when path names a regular file that can be opened for reading.
bool regularFileReadable(const QString &path);

TextFileContent readTextFile(const QString &path);
// The text of a file's bytes, decoded as readTextFile decodes them.
TextFileContent decodeTextFile(const QByteArray &bytes);

// Whose file a write replaces.
enum class FileOwner {
    // A file the user opened or chose (a page, a site file): a link is
    // written through to its target, and the file keeps its owner, group,
    // mode and other hard links.
    User,
    // A file of the program's own (the preview, a copy in a private
    // directory): a link or any other non-regular file in its place is
    // replaced by a regular file, never written through.
    Program,
};

// Writes bytes to path so that a failed write leaves the old content whole.
// Usually through a temporary file beside path that is renamed over it; a
// user's file with more than one link, or one whose owner and group this
// process cannot give to a new file, is overwritten in place after a backup
// copy has been written beside it.
bool writeFileBytes(const QString &path, const QByteArray &bytes, FileOwner owner, QString *error = nullptr);

// The bytes of text in encoding; characters that Windows-1252 cannot hold
// are written as '?'.
QByteArray encodeText(const QString &text, TextEncoding encoding);
// True when encoding can hold every character of text.
bool encodingHolds(TextEncoding encoding, const QString &text);

bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding, QString *error = nullptr,
                   FileOwner owner = FileOwner::User);

// Removes the temporary files of earlier runs that a killed save left beside
// path: only regular files of this user named like our own temporary files
// for path and last changed before this process started.
void removeStaleTemporaryFiles(const QString &path);
// The same for many paths at once, each folder listed once.
void removeStaleTemporaryFiles(const QStringList &paths);

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

// The application directory: PAGEWHIRL_HOME when set, else the per-user
// data directory (~/.local/share/Pagewhirl). Without a trailing slash.
QString applicationDirectory();
// Where the recovery journals of all running programs live:
// PAGEWHIRL_HOME + "/recovery" when that is set, else the per-user data
// directory + "/recovery".
QString recoveryDirectory();
// Where an installed program keeps its shared files (the manual), or empty
// when the program runs from its build directory.
QString installedDataDirectory();
// The choice itself, given what was found.
QString chooseApplicationDirectory(const QString &homeSetting, const QString &userDataDir);

// Directory of the browser engine's helper program (PAGEWHIRL_SYSTEM_DIR
// when set), without a trailing slash.
QString getSystemDir();
// True when a file named QtWebEngineProcess (any letter case) is in dir.
bool webBrowserInstalled(const QString &dir);

// Creates a directory and its parents; an existing one is no error.
bool makeDirectory(const QString &path);
// Removes a directory only when it is empty.
bool removeEmptyDirectory(const QString &path);
// Copies a file over any existing target (a file of the program's own).
bool copyFileReplacing(const QString &from, const QString &to, QString *error = nullptr);

// file:/// reference to a local path, nothing escaped ("file:///home/a.gif";
// text that does not start with "/" is put after the three slashes as it is).
QString fileUrlText(const QString &path);

// True when the regular files at a and b hold the same bytes.
bool sameFileContent(const QString &a, const QString &b);

// What a path names itself, a link being a link and never what it points to.
enum class PathKind { Missing, File, Directory, Link, Other };
PathKind pathKind(const QString &path);

// One entry of a directory, judged as itself (lstat), never through a link.
struct DirectoryEntry
{
    QString name;
    PathKind kind = PathKind::Other;
};
// The entries of the directory at path, sorted by name. A path that is a
// link, or not a directory, lists nothing and sets *ok false.
QList<DirectoryEntry> listDirectoryNoFollow(const QString &path, bool *ok = nullptr);

// The regular file at path itself: a link is refused, not followed.
FileBytes readFileBytesNoFollow(const QString &path, qint64 limit = kMaxReadBytes);

// Creates the directory at path for this user alone; false when anything,
// a link included, is already there.
bool createPrivateDirectory(const QString &path);
// Gives the directory at path to this user alone (mode 0700). A link is
// refused, so its target never changes mode.
bool restrictDirectoryToOwner(const QString &path);
// Removes path when it is a regular file or a link (the link itself, never
// its target); a directory or anything else stays.
bool removeFileNoFollow(const QString &path);
// Moves the regular file from to the name to, within one file system, when
// nothing is there yet. A link or any other kind of file is not moved.
bool moveFileNoFollow(const QString &from, const QString &to);
// Removes what an interrupted write of the program's own file at path left
// beside it: our temporary files of any age (the caller knows no write of
// path is under way).
void removeTemporaryFilesOf(const QString &path);

// The program's own file as writeProgramFileInPieces fills it: bytes go on
// at its end, and room left with skip is filled in later with writeAt.
class FileInPieces
{
public:
    bool append(QByteArrayView bytes);
    bool skip(qint64 size);
    bool writeAt(qint64 offset, QByteArrayView bytes);

private:
    friend bool writeProgramFileInPieces(const QString &, const std::function<bool(FileInPieces &)> &, bool,
                                         QString *);
    FileInPieces(int fd, bool durable)
        : m_fd(fd)
        , m_durable(durable)
    {
    }

    int m_fd;
    bool m_durable;
    qint64 m_size = 0;
    qint64 m_sentTo = 0;   // the bytes before this are on their way to the disk
};

// Writes the program's own file at path (see FileOwner::Program) as produce
// fills it, through a temporary file renamed into its place. A durable
// file's bytes are sent to the disk while produce is still at work, and are
// all on it when this returns.
bool writeProgramFileInPieces(const QString &path, const std::function<bool(FileInPieces &)> &produce, bool durable,
                              QString *error = nullptr);

// What a lock file of the QLockFile kind says about its program.
enum class LockState {
    Missing,   // nothing at the path
    Held,      // a lock naming a program: QLockFile judges whether it still runs
    Damaged,   // not a regular file (a directory, a link, dangling or not), or
               // not readable as a lock: nobody holds it
};
LockState lockFileState(const QString &path);
// Removes a damaged lock: a file or link is unlinked, an empty directory
// removed. False when something stays at path.
bool removeDamagedLock(const QString &path);
