// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "safefile.h"

#include "translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>

namespace Tallyra {

namespace {

// The temporary file is the target's name and a suffix of this many bytes
// (".XXXXXX").
constexpr qsizetype temporarySuffixLength = 7;
// As many links as the kernel follows in one path.
constexpr int mostLinksFollowed = 40;
const char accessListAttribute[] = "system.posix_acl_access";

QString notRegularFile()
{
    return translated("The file is not a regular file.");
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

FileStamp stampOf(const struct stat &status)
{
    return { true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec) };
}

// Where the file goes: its folder, held open, and its name there.
struct Place
{
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat old = {};
};

// The kernel's protected_symlinks rule: in a sticky folder that everyone may
// write to, only links of the follower or of the folder's owner are followed.
bool mayFollow(const struct stat &link, int folder)
{
    struct stat status = {};
    if (::fstat(folder, &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

QList<QByteArray> componentsOf(const QByteArray &path)
{
    QList<QByteArray> components = path.split('/');
    components.removeAll(QByteArray());
    return components;
}

// Walks the path one name at a time, never letting the system follow a link,
// so each link met is judged before it is followed.
bool findPlace(const QString &path, Place &place, QString &error)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty()) {
        error = systemReason(ENOENT);
        return false;
    }
    const auto openFolder = [&](int at, const char *name) {
        place.folder.reset(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!place.folder.isValid())
            error = systemReason(errno);
        return place.folder.isValid();
    };
    if (!openFolder(AT_FDCWD, encoded.startsWith('/') ? "/" : "."))
        return false;
    QList<QByteArray> pending = componentsOf(encoded);
    // A path or a last link that ends in a slash names a folder, as the kernel reads it.
    bool namesFolder = encoded.endsWith('/');
    int linksFollowed = 0;
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        const bool last = pending.isEmpty();
        struct stat status = {};
        if (::fstatat(place.folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last && !namesFolder) {
                place.name = name;
                return true;
            }
            // As the kernel's open refuses to make a file under a folder's name.
            error = systemReason(errno == ENOENT && last ? EISDIR : errno);
            return false;
        }
        if (S_ISLNK(status.st_mode)) {
            if (!mayFollow(status, place.folder.get())) {
                error = translated("The path leads through a symbolic link that another user "
                                   "made in a shared folder, such as the temporary folder; such "
                                   "a link is not followed.");
                return false;
            }
            if (++linksFollowed > mostLinksFollowed) {
                error = systemReason(ELOOP);
                return false;
            }
            QByteArray target(qsizetype(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
            const ssize_t length =
                ::readlinkat(place.folder.get(), name.constData(), target.data(), target.size());
            if (length < 0 || length >= target.size()) {
                error = systemReason(length < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            target.truncate(length);
            namesFolder = namesFolder || (last && target.endsWith('/'));
            pending = componentsOf(target) + pending;
            if (target.startsWith('/') && !openFolder(AT_FDCWD, "/"))
                return false;
            if (pending.isEmpty()) {
                error = systemReason(EISDIR);
                return false;
            }
            continue;
        }
        if (!S_ISDIR(status.st_mode) && (!last || namesFolder)) {
            error = systemReason(ENOTDIR);
            return false;
        }
        if (last) {
            place.name = name;
            place.exists = true;
            place.old = status;
            return true;
        }
        if (!openFolder(place.folder.get(), name.constData()))
            return false;
    }
    // A path of only slashes names a folder.
    error = systemReason(EISDIR);
    return false;
}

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

// The new bytes in full, or the reason (errno) why not.
bool writeWhole(int fd, const QByteArray &bytes)
{
    return writeAllAt(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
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
    // its attributes, as far as the system lets it.
    const QByteArray path =
        "/proc/self/fd/" + QByteArray::number(place.folder.get()) + '/' + place.name;
    QByteArray names;
    for (;;) {
        const ssize_t size = ::llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.resize(size);
        const ssize_t listed = ::llistxattr(path.constData(), names.data(), size_t(size));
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
            const ssize_t size = ::lgetxattr(path.constData(), name.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            const ssize_t read =
                ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(size));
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

// The folder lets no file be made beside the old one, but the old one may be
// written: over it, keeping its bytes to put back if the write stops part-way.
bool writeInPlace(const Place &place, const QByteArray &bytes, QString &error, FileStamp *written)
{
    const Descriptor file(::openat(
        place.folder.get(), place.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFile();
        return false;
    }
    QByteArray oldBytes;
    if (!readWhole(file.get(), status.st_size, oldBytes)) {
        error = systemReason(errno);
        return false;
    }
    if (writeWhole(file.get(), bytes)) {
        if (written)
            *written = fileStampOf(file.get());
        return true;
    }
    error = systemReason(errno);
    if (!writeWhole(file.get(), oldBytes)) {
        error = translated("%1. The file's old contents could not be put back: %2")
                    .arg(error, systemReason(errno));
        return false;
    }
    // With its old time too the file is as it was, and a window that loaded it
    // does not take it for changed by someone else. Only the owner may set the
    // time; elsewhere the file stays with its old bytes and a new time.
    const timespec times[2] = { status.st_atim, status.st_mtim };
    (void)::futimens(file.get(), times);
    return false;
}

// Writes and names a file that did not exist: an unnamed file is given the
// name once complete, so a name of any length can be saved.
bool writeNew(const Place &place, const QByteArray &bytes, QString &error, FileStamp *written)
{
    Descriptor file(::openat(place.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    QByteArray temporary;
    if (!file.isValid()) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error = systemReason(errno);
            return false;
        }
        file.reset(makeTemporary(place, temporary, 0666));
        if (!file.isValid()) {
            error = systemReason(errno);
            return false;
        }
    }
    const auto dropTemporary = [&] {
        if (!temporary.isEmpty())
            ::unlinkat(place.folder.get(), temporary.constData(), 0);
    };
    if (!writeWhole(file.get(), bytes)) {
        error = systemReason(errno);
        dropTemporary();
        return false;
    }
    const FileStamp stamp = fileStampOf(file.get());
    const int named = temporary.isEmpty()
        ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(file.get())).constData(),
            place.folder.get(), place.name.constData(), AT_SYMLINK_FOLLOW)
        : ::renameat2(place.folder.get(), temporary.constData(), place.folder.get(),
            place.name.constData(), RENAME_NOREPLACE);
    if (named != 0) {
        error = systemReason(errno);
        dropTemporary();
        return false;
    }
    if (written)
        *written = stamp;
    return true;
}

bool writeOver(const Place &place, const QByteArray &bytes, QString &error, FileStamp *written)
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
            return writeInPlace(place, bytes, error, written);
        error = systemReason(errno);
        return false;
    }
    if (!writeWhole(file.get(), bytes)) {
        error = systemReason(errno);
    } else if (keepMetadata(place, file.get(), error)) {
        const FileStamp stamp = fileStampOf(file.get());
        if (::renameat(place.folder.get(), temporary.constData(), place.folder.get(),
                place.name.constData())
            == 0) {
            if (written)
                *written = stamp;
            return true;
        }
        error = systemReason(errno);
    }
    ::unlinkat(place.folder.get(), temporary.constData(), 0);
    return false;
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FileStamp fileStampOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? stampOf(status)
                                                                     : FileStamp();
}

FileStamp fileStampOf(int descriptor)
{
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 ? stampOf(status) : FileStamp();
}

QString specialFileRefusal(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir() ? notRegularFile() : QString();
}

int openRegularFileForReading(const QString &path, QString &error, bool *notRegular)
{
    if (notRegular)
        *notRegular = false;
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return -1;
    }
    if (S_ISDIR(status.st_mode)) {
        // A folder read reads as QFile's open says it, in Qt's own words.
        error = QCoreApplication::translate("QIODevice", "file to open is a directory");
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFile();
        if (notRegular)
            *notRegular = true;
        return -1;
    }
    // Reads of a regular file never block; the flag only kept the open from it.
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file.release();
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString &error, FileStamp *written)
{
    Place place;
    if (!findPlace(path, place, error))
        return false;
    if (!place.exists)
        return writeNew(place, bytes, error, written);
    if (S_ISDIR(place.old.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    if (!S_ISREG(place.old.st_mode)) {
        error = notRegularFile();
        return false;
    }
    return writeOver(place, bytes, error, written);
}

} // namespace Tallyra
