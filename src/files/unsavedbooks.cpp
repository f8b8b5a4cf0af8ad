// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unsavedbooks.h"

#include "descriptor.h"
#include "fileread.h"
#include "filereplace.h"
#include "pathwalk.h"
#include "translation.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tallyra {

namespace {

constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;

QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *user = ::getpwuid(::geteuid());
    return user ? QByteArray(user->pw_dir) : QByteArray();
}

// Each folder of the path, made where it is missing; links on the way are
// the user's own choice of where the state lies.
int openOrMakeFolders(const QByteArray &path)
{
    Descriptor folder(::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const QByteArray &name : path.split('/')) {
        if (name.isEmpty() || !folder.isValid())
            continue;
        if (::mkdirat(folder.get(), name.constData(), privateFolderMode) != 0 && errno != EEXIST)
            return -1;
        folder.reset(::openat(folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    // Readable, so it can be listed, synced and its mode set.
    return folder.isValid() ? ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
}

// Ours alone: a folder another user made there could let them read the books.
bool makePrivate(int folder)
{
    struct stat status = {};
    if (::fstat(folder, &status) != 0)
        return false;
    if (status.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    return (status.st_mode & 07777) == privateFolderMode
        || ::fchmod(folder, privateFolderMode) == 0;
}

int openUnsavedBooksFolder()
{
    Descriptor folder(openOrMakeFolders(unsavedBooksFolder()));
    if (!folder.isValid() || !makePrivate(folder.get()))
        return -1;
    return folder.release();
}

QByteArray keptName(const QByteArray &fileName, const QDateTime &now, int attempt)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    const bool hasExtension = dot > 0;
    QByteArray name = hasExtension ? fileName.left(dot) : fileName;
    name += '-' + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz")).toLatin1();
    if (attempt > 0)
        name += '-' + QByteArray::number(attempt + 1);
    return hasExtension ? name + fileName.mid(dot) : name;
}

struct KeptFile
{
    QByteArray name;
    timespec modified;
};

QList<KeptFile> keptFiles(int folder)
{
    QList<KeptFile> files;
    DIR *listing = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return files;
    while (const dirent *entry = ::readdir(listing)) {
        struct stat status = {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode))
            files.append({ entry->d_name, status.st_mtim });
    }
    ::closedir(listing);
    std::sort(files.begin(), files.end(), [](const KeptFile &a, const KeptFile &b) {
        return a.modified.tv_sec != b.modified.tv_sec ? a.modified.tv_sec > b.modified.tv_sec
                                                      : a.modified.tv_nsec > b.modified.tv_nsec;
    });
    return files;
}

void removeOldest(int folder, const QByteArray &kept)
{
    const qint64 oldest = QDateTime::currentSecsSinceEpoch() - qint64(keptFileDays) * 24 * 3600;
    int newer = 0;
    for (const KeptFile &file : keptFiles(folder)) {
        if (file.name == kept)
            continue;
        // The one just kept counts among the newest.
        if (++newer >= mostKeptFiles || file.modified.tv_sec < oldest)
            ::unlinkat(folder, file.name.constData(), 0);
    }
}

} // namespace

QByteArray unsavedBooksFolder()
{
    QByteArray state = qgetenv("XDG_STATE_HOME");
    // Relative paths are to be ignored, as the base directory rules say.
    if (!state.startsWith('/'))
        state = homeFolder() + "/.local/state";
    return state + "/tallyra/unsaved";
}

bool keepInUnsavedBooks(
    const QByteArray &fileName, const QByteArray &bytes, QByteArray &keptPath, QString &error)
{
    Place place;
    place.folder.reset(openUnsavedBooksFolder());
    if (!place.folder.isValid()) {
        error = systemReason(errno);
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int attempt = 0;; ++attempt) {
        place.name = keptName(fileName, now, attempt);
        if (writeNewFile(place, bytes, privateFileMode, error))
            break;
        if (errno != EEXIST || attempt >= 100)
            return false;
    }
    // The name on the disk too, so a power cut cannot take the kept file.
    if (::fsync(place.folder.get()) != 0 && errno != EINVAL) {
        error = systemReason(errno);
        return false;
    }
    removeOldest(place.folder.get(), place.name);
    keptPath = unsavedBooksFolder() + '/' + place.name;
    return true;
}

} // namespace Tallyra
