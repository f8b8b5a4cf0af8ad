// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filestamp.h"

#include "descriptor.h"
#include "filename.h"

#include <QCryptographicHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tallyra {

namespace {

// Turns the system's record of a file into a stamp and judges by it whether the file still holds
// what was seen. Identity, size and times are compared first. Only when they differ, while the
// size is the same and the old stamp has a digest, is the file read and hashed. Stamps made here
// have no digest; one that is to allow that second test gets it elsewhere, as digestOf makes it.
FileStamp stampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modifiedSeconds = qint64(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    stamp.changedSeconds = qint64(status.st_ctim.tv_sec);
    stamp.changedNanoseconds = qint64(status.st_ctim.tv_nsec);
    return stamp;
}

// Reads from the descriptor's present offset to the end. An empty result means a read failed, as
// even an empty file has a 32-byte digest.
QByteArray digestOfFile(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return QByteArray();
        if (count == 0)
            return hash.result();
        hash.addData(QByteArrayView(buffer, count));
    }
}

} // namespace

FileStamp fileStampOf(const QString &path)
{
    struct stat status = {};
    return ::stat(encodedFileName(path).constData(), &status) == 0 ? stampOf(status) : FileStamp();
}

FileStamp fileStampOf(int descriptor)
{
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 ? stampOf(status) : FileStamp();
}

bool untouchedSince(const FileStamp &then, const FileStamp &now)
{
    // Two stamps that are both not known also pass.
    return then == now && then.changedSeconds == now.changedSeconds
        && then.changedNanoseconds == now.changedNanoseconds;
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool unchangedSince(int folder, const QByteArray &name, const FileStamp &then)
{
    struct stat status = {};
    // Flag 0 follows a link, so it is the file it leads to that is compared.
    if (!then.known || ::fstatat(folder, name.constData(), &status, 0) != 0)
        return true;
    const FileStamp now = stampOf(status);
    if (untouchedSince(then, now))
        return true;
    // A file that went from 10 bytes to 12 cannot hold the same bytes, so it is not read.
    if (then.digest.isEmpty() || now.size != then.size || !S_ISREG(status.st_mode))
        return false;
    // Should a FIFO take the name after the check above, O_NONBLOCK keeps the open from waiting
    // for a writer.
    const Descriptor file(
        ::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A failed read gives an empty digest, which cannot equal the one in then, so an unreadable
    // file counts as changed.
    return file.isValid() && digestOfFile(file.get()) == then.digest;
}

bool unchangedSince(const QString &path, const FileStamp &then)
{
    return unchangedSince(AT_FDCWD, encodedFileName(path), then);
}

} // namespace Tallyra
