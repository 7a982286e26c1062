#pragma once

#include <QString>

// The preview file is written as UTF-8 with a byte order mark, whatever the
// page's own encoding. The mark is the one sign of an encoding that both
// viewers obey before anything in the page itself (a META tag, NUL bytes
// that set off the engine's guessing), so the viewer always reads the file
// as it was written. The file is the program's own: a link or any other
// file in its place is replaced, never written through.
bool writePreview(const QString &path, const QString &text, QString *error = nullptr);

// The text of a preview file, decoded as it was written (any other page
// file by its own byte order mark or, failing that, as UTF-8 or
// Windows-1252); empty when it cannot be read.
QString readPreview(const QString &path);
