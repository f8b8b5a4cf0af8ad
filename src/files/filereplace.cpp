// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereplace.h"

#include "descriptor.h"
#include "filename.h"
#include "fileread.h"
#include "pathwalk.h"
#include "translation.h"
#include "unsavedbooks.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Tallyra {

namespace {

// The temporary file is the target's name and a suffix of this many bytes
// (".XXXXXX").
constexpr qsizetype temporarySuffixLength = 7;
const char accessListAttribute[] = "system.posix_acl_access";
// Far longer than a book takes to be written or read, however large.
constexpr int lockWaitMilliseconds = 2000;
constexpr int lockPollMilliseconds = 5;

bool writeAllAt(int fd, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count =
            ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = EIO;
            return false;
        }
        written += count;
    }
    return true;
}

// The new bytes in full, or the reason (errno) why not. The old ones go
// first, so a write cut short leaves a file that reads as damaged, never as
// the new bytes with the old ones' end.
bool writeWhole(int fd, const QByteArray &bytes)
{
    return ::ftruncate(fd, 0) == 0 && writeAllAt(fd, bytes) && ::fsync(fd) == 0;
}

bool haveProc()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

bool readWhole(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            bytes.truncate(done);
            break;
        }
        done += count;
    }
    return true;
}

// The old file's extended attributes, its access list among them, by name.
bool attributesOf(const Place &place, QList<QPair<QByteArray, QByteArray>> &attributes)
{
    // By the folder's own entry, so a file the user may not read still tells
    // its attributes, as far as the system lets it; without /proc, through
    // the file opened for reading.
    const QByteArray path =
        "/proc/self/fd/" + QByteArray::number(place.folder.get()) + '/' + place.name;
    Descriptor opened;
    if (!haveProc()) {
        opened.reset(::openat(place.folder.get(), place.name.constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!opened.isValid())
            return false;
    }
    const auto list = [&](char *names, size_t size) {
        return opened.isValid() ? ::flistxattr(opened.get(), names, size)
                                : ::llistxattr(path.constData(), names, size);
    };
    const auto get = [&](const QByteArray &name, char *value, size_t size) {
        return opened.isValid() ? ::fgetxattr(opened.get(), name.constData(), value, size)
                                : ::lgetxattr(path.constData(), name.constData(), value, size);
    };
    QByteArray names;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.resize(size);
        const ssize_t listed = list(names.data(), size_t(size));
        if (listed >= 0) {
            names.truncate(listed);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : names.split('\0')) {
        // A file's capabilities go with new bytes, as a write drops them.
        if (name.isEmpty() || name == "security.capability")
            continue;
        QByteArray value;
        for (;;) {
            const ssize_t size = get(name, nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            const ssize_t read = get(name, value.data(), size_t(size));
            if (read >= 0) {
                value.truncate(read);
                attributes.append({ name, value });
                break;
            }
            if (errno != ERANGE)
                break;
        }
    }
    return true;
}

// The old owner and group where the saving user may set them, else the old
// group alone; false where neither, and the file stays the saver's, as a new
// one would be.
bool keepOwnerWherePermitted(int fd, const struct stat &old)
{
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// Gives the new file what the old one had. Only the access list and the
// user's own attributes must come along, or the save fails: without them the
// file could be open to more people than before.
bool keepMetadata(const Place &place, int fd, QString &error)
{
    const struct stat &old = place.old;
    keepOwnerWherePermitted(fd, old);
    QList<QPair<QByteArray, QByteArray>> attributes;
    if (!attributesOf(place, attributes)) {
        error = systemReason(errno);
        return false;
    }
    bool hasAccessList = false;
    for (const auto &[name, value] : std::as_const(attributes)) {
        hasAccessList = hasAccessList || name == accessListAttribute;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0
            && (name.startsWith("system.") || name.startsWith("user."))) {
            error = translated("The file's access list and extended attributes cannot be kept: "
                               "%1")
                        .arg(systemReason(errno));
            return false;
        }
    }
    // One inherited from the folder would let others in where the old file did not.
    if (!hasAccessList && ::fremovexattr(fd, accessListAttribute) != 0 && errno != ENODATA
        && errno != ENOTSUP) {
        error = systemReason(errno);
        return false;
    }
    // Last, so the group bits stay the old access list's mask. Set-ID bits
    // are dropped, as a write would drop them.
    if (::fchmod(fd, old.st_mode & 0777) != 0) {
        error = systemReason(errno);
        return false;
    }
    return true;
}

QByteArray temporaryName(const QByteArray &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(temporarySuffixLength, '.');
    for (qsizetype i = 1; i < suffix.size(); ++i)
        suffix[i] = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return name + suffix;
}

// A new file beside the old, under a name nobody else uses.
int makeTemporary(const Place &place, QByteArray &name, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(place.name);
        const int fd = ::openat(place.folder.get(), name.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The old bytes, kept before they are written over: a write cut short by a
// kill or a power cut leaves a damaged file, and they are still there.
bool keepOldBytes(const Place &place, const QByteArray &oldBytes, QByteArray &kept, QString &error)
{
    QString reason;
    if (keepInUnsavedBooks(place.name, oldBytes, kept, reason))
        return true;
    error = translated("The file cannot be written in place, as its old contents could not be "
                       "kept first in %1: %2")
                .arg(shownFileName(decodedFileName(unsavedBooksFolder())), reason);
    return false;
}

// The folder lets no file be made beside the old one, or lets it not take
// the old one's name, but the old one may be written: over it, its old bytes
// kept first, and put back if the write stops part-way.
bool writeInPlace(const Place &place, const QByteArray &bytes, const ReplaceOptions &options,
    QString &error, FileStamp *written)
{
    const Descriptor file(::openat(place.folder.get(), place.name.constData(),
        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFileReason();
        return false;
    }
    // Another name of the same file would change with it: a backup, or
    // another user's private file where hard links are not protected.
    if (status.st_nlink != 1) {
        error = translated("The file has other names (hard links), which writing it in place "
                           "would change too; it is not written.");
        return false;
    }
    // Readers of ours wait until the file is whole again. A lock that another
    // program keeps for ever must not stop the save, which goes on without it.
    (void)takeFileLock(file.get(), FileLock::Exclusive);
    QByteArray oldBytes;
    if (!readWhole(file.get(), status.st_size, oldBytes)) {
        error = systemReason(errno);
        return false;
    }
    if (options.expected && !unchangedSince(place.folder.get(), place.name, *options.expected)) {
        error = fileChangedReason();
        return false;
    }
    QByteArray kept;
    if (!keepOldBytes(place, oldBytes, kept, error))
        return false;
    if (writeWhole(file.get(), bytes)) {
        if (written) {
            *written = fileStampOf(file.get());
            written->digest = digestOf(bytes);
        }
        return true;
    }
    error = systemReason(errno);
    if (!writeWhole(file.get(), oldBytes)) {
        error = translated("%1. The file's old contents could not be put back: %2. They are "
                           "kept in %3.")
                    .arg(error, systemReason(errno), shownFileName(decodedFileName(kept)));
        return false;
    }
    // With its old time too the file is as it was, and a window that loaded it
    // does not take it for changed by someone else. Only the owner may set the
    // time, so its failure is no fault of its own: the file keeps its old bytes
    // with a new time, and the save's reason is the write's.
    const timespec times[2] = { status.st_atim, status.st_mtim };
    (void)::futimens(file.get(), times);
    return false;
}

// An unnamed file is named through /proc; without it, the file is made
// under a temporary name instead.
int makeUnnamed(const Place &place, QByteArray &temporary, mode_t mode)
{
    if (haveProc()) {
        const int fd = ::openat(place.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    return makeTemporary(place, temporary, mode);
}

bool writeOver(const Place &place, const QByteArray &bytes, const ReplaceOptions &options,
    QString &error, FileStamp *written)
{
    if (::faccessat(place.folder.get(), place.name.constData(), W_OK, AT_EACCESS) != 0) {
        error = systemReason(errno);
        return false;
    }
    const long nameMax = ::fpathconf(place.folder.get(), _PC_NAME_MAX);
    const qsizetype longest = (nameMax > 0 ? nameMax : 255) - temporarySuffixLength;
    if (place.name.size() > longest) {
        error = translated("The file name is too long: a file can be saved safely under a name "
                           "of at most %1 bytes.")
                    .arg(longest);
        return false;
    }
    QByteArray temporary;
    // Private until it is complete and has the old file's permissions.
    const Descriptor file(makeTemporary(place, temporary, 0600));
    if (!file.isValid()) {
        if (errno == EACCES || errno == EPERM)
            return writeInPlace(place, bytes, options, error, written);
        error = systemReason(errno);
        return false;
    }
    if (!writeWhole(file.get(), bytes)) {
        error = systemReason(errno);
    } else if (keepMetadata(place, file.get(), error)) {
        FileStamp stamp = fileStampOf(file.get());
        stamp.digest = digestOf(bytes);
        if (options.expected
            && !unchangedSince(place.folder.get(), place.name, *options.expected)) {
            error = fileChangedReason();
        } else if (::renameat(place.folder.get(), temporary.constData(), place.folder.get(),
                       place.name.constData())
            == 0) {
            if (written)
                *written = stamp;
            return true;
        } else if (errno == EPERM) {
            // A sticky folder lets only the file's owner take its name away.
            ::unlinkat(place.folder.get(), temporary.constData(), 0);
            return writeInPlace(place, bytes, options, error, written);
        } else {
            error = systemReason(errno);
        }
    }
    ::unlinkat(place.folder.get(), temporary.constData(), 0);
    return false;
}

} // namespace

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString fileChangedReason()
{
    return translated("The file has changed on disk since it was read.");
}

bool takeFileLock(int fd, FileLock kind)
{
    struct flock lock = {};
    lock.l_type = kind == FileLock::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int waited = 0;; waited += lockPollMilliseconds) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return true;
        if (waited >= lockWaitMilliseconds)
            return false;
        const timespec poll = { 0, lockPollMilliseconds * 1000L * 1000L };
        ::nanosleep(&poll, nullptr);
    }
}

void releaseFileLock(int fd)
{
    struct flock lock = {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

bool writeNewFile(
    const Place &place, const QByteArray &bytes, unsigned mode, QString &error, FileStamp *written)
{
    QByteArray temporary;
    const Descriptor file(makeUnnamed(place, temporary, mode_t(mode)));
    if (!file.isValid()) {
        error = systemReason(errno);
        return false;
    }
    const auto fail = [&] {
        const int reason = errno;
        error = systemReason(reason);
        if (!temporary.isEmpty())
            ::unlinkat(place.folder.get(), temporary.constData(), 0);
        errno = reason;
        return false;
    };
    if (!writeWhole(file.get(), bytes))
        return fail();
    FileStamp stamp = fileStampOf(file.get());
    stamp.digest = digestOf(bytes);
    const int named = temporary.isEmpty()
        ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(file.get())).constData(),
            place.folder.get(), place.name.constData(), AT_SYMLINK_FOLLOW)
        : ::renameat2(place.folder.get(), temporary.constData(), place.folder.get(),
            place.name.constData(), RENAME_NOREPLACE);
    if (named != 0)
        return fail();
    if (written)
        *written = stamp;
    return true;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString &error, FileStamp *written,
    const ReplaceOptions &options)
{
    Place place;
    if (!findPlace(path, place, error))
        return false;
    if (!place.exists)
        return writeNewFile(place, bytes, options.newFileMode, error, written);
    if (S_ISDIR(place.old.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    if (!S_ISREG(place.old.st_mode)) {
        error = notRegularFileReason();
        return false;
    }
    return writeOver(place, bytes, options, error, written);
}

} // namespace Tallyra
