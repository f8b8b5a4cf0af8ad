// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FILEREPLACE_H
#define TALLYRA_FILEREPLACE_H

#include "filestamp.h"
#include "pathwalk.h"

#include <QByteArray>
#include <QString>

namespace Tallyra {

// A write past a file size limit would kill the process with SIGXFSZ, and an
// unsaved book with it; ignored, the write fails with EFBIG ("File too large")
// instead, whoever writes (the toolkit writes its own settings too). Each
// program calls this first.
void ignoreFileSizeSignal();

struct ReplaceOptions
{
    // The permission bits of a file that did not exist, less the umask.
    unsigned newFileMode = 0666;
    // The file as it was last read or written: where another program has
    // changed it since, by the time the new file would take its place, the
    // replacement fails with fileChangedReason.
    const FileStamp *expected = nullptr;
};

// Replaces the file at path with the bytes, all or nothing: they are written
// beside it and renamed over it only once every byte is on the disk. The new
// file keeps the old one's permission bits, access list, extended attributes
// and, where the user may set them, owner and group. Where the folder lets no
// file be made beside it, or (sticky) lets it not take the old one's name,
// the old file is written in place: only a regular file of one link, its old
// bytes kept first in the unsaved-books folder, then written over, and put
// back as they were when that fails. A symbolic link is followed only where
// the kernel's protected_symlinks rule would follow it. On failure the old
// file is as it was, no temporary is left, and error gives the system's
// reason. written gets the stamp of the file written.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &error,
    FileStamp *written = nullptr, const ReplaceOptions &options = {});

// Why a replacement with an expected stamp did not happen.
QString fileChangedReason();

// The advisory lock over a whole file (an open file description lock) that
// an in-place write holds while the file is not whole, and that a reader of a
// book takes shared: each waits a while for the other, never for ever, so a
// reader of ours never takes a book part-written by a writer of ours. Other
// programs neither take it nor heed it. False only where another still
// holds it after the wait; where the file system has no locks, true.
enum class FileLock { Shared, Exclusive };
bool takeFileLock(int fd, FileLock kind);
void releaseFileLock(int fd);

// Writes a file that does not exist at place, named only once every byte is
// on the disk; errno and error give why not (EEXIST: the name is taken).
bool writeNewFile(const Place &place, const QByteArray &bytes, unsigned mode, QString &error,
    FileStamp *written = nullptr);

} // namespace Tallyra

#endif // TALLYRA_FILEREPLACE_H
