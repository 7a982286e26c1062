#pragma once

#include <QString>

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

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

// The application directory: PAGEWHIRL_HOME when set; else the program
// file's directory when it is writable and not an installed program's
// directory; else the per-user data directory. Without a trailing slash.
QString applicationDirectory();
// Where an installed program keeps its shared files (the manual), or empty
// when the program runs from its build directory.
QString installedDataDirectory();
// The choice itself, given what was found.
QString chooseApplicationDirectory(const QString &homeSetting, const QString &programDir,
                                   bool programDirWritable, const QString &userDataDir);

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
