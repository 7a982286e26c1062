#pragma once

#include <QString>

// Text files are bytes in, the same bytes out: a file that is valid UTF-8 is
// read as UTF-8, any other as Windows-1252, and written back the same way.
struct TextFileContent
{
    QString text;
    bool utf8 = true;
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

// Writes to a temporary file beside path and renames it over path, so a
// failed write leaves the old file whole. Characters that Windows-1252 cannot
// hold are written as '?'.
bool writeTextFile(const QString &path, const QString &text, bool utf8, QString *error = nullptr);

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

// The application directory: PAGEWHIRL_HOME when set, else the per-user
// data directory (~/.local/share/Pagewhirl). Without a trailing slash.
QString applicationDirectory();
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
// Copies a file over any existing target.
bool copyFileReplacing(const QString &from, const QString &to, QString *error = nullptr);

// file:/// reference to a local path, nothing escaped ("file:///home/a.gif";
// text that does not start with "/" is put after the three slashes as it is).
QString fileUrlText(const QString &path);
