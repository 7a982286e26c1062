#pragma once

#include <QString>

// What tells one version of a file from another without reading it: the
// inode (a file replaced by rename gets a new one), the size and the
// modification time to the nanosecond.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at path now; exists is false when there is none.
FileStamp fileStamp(const QString &path);
