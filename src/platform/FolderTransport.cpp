/*
 * Copies local files into a directory tree. open only checks that the folder exists; put then does
 * the whole job for one file: it creates the parent directories, turns down a target that is a
 * directory or read-only, copies the bytes into a temporary file beside the target and renames
 * that over it. When put fails, the old target is still in place and error holds the reason. The
 * root path is the one thing kept between calls.
 */
#include "platform/FileTransport.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 256 * 1024;

class FolderTransport : public FileTransport
{
public:
    explicit FolderTransport(const QString &folder) : m_root(QDir::cleanPath(folder)) {}

    bool open(QString &error) override
    {
        if (m_root.isEmpty() || !QFileInfo(m_root).isDir()) {
            error = QStringLiteral("The folder %1 does not exist.").arg(m_root);
            return false;
        }
        return true;
    }

    bool put(const QString &localPath, const QString &relPath,
             const std::function<void(qint64)> &progress, QString &error) override
    {
        const QString target = m_root + QLatin1Char('/') + relPath;
        const QFileInfo info(target);
        if (!makeDirectory(info.absolutePath())) {
            error = QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath());
            return false;
        }
        if (info.exists()) {
            if (info.isDir()) {
                error = QStringLiteral("A folder of that name is in the way.");
                return false;
            }
            // A rename needs write permission on the directory, not on the file it replaces, so
            // without this test a read-only target would be replaced all the same.
            if (!info.permission(QFile::WriteOwner)) {
                error = QStringLiteral("The target holds the file read-only.");
                return false;
            }
        }
        QFile in(localPath);
        if (!in.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Cannot read the file: %1").arg(in.errorString());
            return false;
        }
        // In the target's own directory because rename() cannot cross file systems: a/b.html is
        // written as a/.b.html.pwpart.
        const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".pwpart");
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = QStringLiteral("Cannot write: %1").arg(out.errorString());
            return false;
        }
        // Counts total bytes, not pieces: a 600 KiB file reports 262144, 524288, then 614400. An
        // empty file reports nothing but is still created.
        qint64 done = 0;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(kChunk);
            if (chunk.isEmpty() && in.error() != QFile::NoError) {
                error = QStringLiteral("Cannot read the file: %1").arg(in.errorString());
                out.remove();
                return false;
            }
            if (out.write(chunk) != chunk.size()) {
                error = QStringLiteral("Cannot write: %1").arg(out.errorString());
                out.remove();
                return false;
            }
            done += chunk.size();
            if (progress)
                progress(done);
        }
        // The data must be on the disk before the rename, or a crash could leave the target's name
        // on a file with missing content.
        if (!out.flush() || ::fsync(out.handle()) != 0) {
            error = QStringLiteral("Cannot write: %1").arg(out.errorString());
            out.remove();
            return false;
        }
        out.close();
        // rename() replaces the old file in one step.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
            error = QStringLiteral("Cannot replace the file: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            QFile::remove(temp);
            return false;
        }
        return true;
    }

    void close() override {}
    bool isOpen() const override { return true; }

private:
    QString m_root;
};

} // namespace

std::unique_ptr<FileTransport> makeFolderTransport(const QString &folder)
{
    return std::make_unique<FolderTransport>(folder);
}
