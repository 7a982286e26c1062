#pragma once

#include <QString>

// The preview file is written as UTF-8 with a byte order mark, whatever the
// page's own encoding. The mark is the one sign of an encoding that both
// viewers obey before anything in the page itself (a META tag, NUL bytes
// that set off the engine's guessing), so the viewer always reads the file
// as it was written. The file is the program's own: a link or any other
// file in its place is replaced, never written through.
// The text is also kept in memory, so that a preview file that could not be
// written (a read-only folder) still shows.
bool writePreview(const QString &path, const QString &text, QString *error = nullptr);

// The text of a preview file, decoded as it was written (any other page
// file by its own byte order mark or, failing that, as UTF-8 or
// Windows-1252); for a file whose last write failed, or that cannot be
// read, the text last given to writePreview for it; else empty.
QString readPreview(const QString &path);

// The folder the preview file of a site goes into: the site's folder when
// it is the site's own (inside the site file's folder, or a folder under
// htmlDir), else the site file's folder; the application directory for a
// site without a folder. A site file received from someone else thus never
// makes the program write, or the preview read, anywhere else.
QString previewFolder(const QString &siteDir, const QString &siteFile, const QString &appDir,
                      const QString &htmlDir);
