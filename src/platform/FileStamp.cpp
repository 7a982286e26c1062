/*
 * Fills a stamp from one stat call, so a link yields its target's values.
 */
#include "platform/FileStamp.h"

#include "platform/FileNames.h"


#include <sys/stat.h>

FileStamp fileStamp(const QString &path)
{
    FileStamp s;
    const QByteArray name = nativePath(path);
    struct stat st {};
    // Any stat failure, not only a missing file, returns the default stamp.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}
