#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes on Linux, and not every name is UTF-8. Qt decodes a
// name that is not with U+FFFD in place of each odd byte, so the name can
// never be opened again. Here such a byte is carried in the text as one
// character from U+DC80 to U+DCFF (a lone low surrogate, which no UTF-8 name
// decodes to), so that every name survives the trip to text and back.

// The bytes of path as the file system holds them.
QByteArray nativePath(const QString &path);
// The path that names the file with these bytes.
QString pathFromNative(const QByteArray &bytes);

// The name as a user reads it in a tab or a site name: as it is when its
// bytes are UTF-8, otherwise those bytes read as Windows-1252 (the likely
// source of such a name).
QString readableName(const QString &name);

// A path as Qt's dialogs give it, with U+FFFD in place of bytes that are not
// UTF-8, turned into the path of the file it was shown for: a missing part
// of it is matched against the names its folder holds, when exactly one name
// shows that way. Any other path is given back unchanged.
QString existingPathFor(const QString &shown);
