// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathwalk.h"

#include "filename.h"
#include "fileread.h"
#include "translation.h"

#include <QList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Tallyra {

namespace {

// As many links as the kernel follows in one path.
constexpr int mostLinksFollowed = 40;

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

// The kernel's own entries: its links there (/proc/self/fd/N, /proc/PID/root)
// lead to open files and other namespaces, not to the names they read as.
bool isProc(int folder)
{
    struct statfs status = {};
    return ::fstatfs(folder, &status) == 0 && status.f_type == PROC_SUPER_MAGIC;
}

QList<QByteArray> componentsOf(const QByteArray &path)
{
    QList<QByteArray> components = path.split('/');
    components.removeAll(QByteArray());
    return components;
}

} // namespace

bool findPlace(const QString &path, Place &place, QString &error)
{
    const QByteArray encoded = encodedFileName(path);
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
        if (isProc(place.folder.get())) {
            error = translated("The path leads into /proc, whose entries are the kernel's, not "
                               "files to write; standard output is -.");
            return false;
        }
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

} // namespace Tallyra
