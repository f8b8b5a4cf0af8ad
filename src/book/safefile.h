// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SAFEFILE_H
#define TALLYRA_SAFEFILE_H

#include <QByteArray>
#include <QString>

namespace Tallyra {

// A write past a file size limit would kill the process with SIGXFSZ, and an
// unsaved book with it; ignored, the write fails with EFBIG ("File too large")
// instead, whoever writes (the toolkit writes its own settings too). Each
// program calls this first.
void ignoreFileSizeSignal();

// Which file a path named when it was read or written: two stamps differ
// when the file was changed or replaced in between.
struct FileStamp
{
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.known == b.known && a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modifiedSeconds == b.modifiedSeconds
            && a.modifiedNanoseconds == b.modifiedNanoseconds;
    }
    friend bool operator!=(const FileStamp &a, const FileStamp &b) { return !(a == b); }
};

// The stamp of the file the path leads to now; not known when there is none.
FileStamp fileStampOf(const QString &path);
FileStamp fileStampOf(int descriptor);

// Replaces the file at path with the bytes, all or nothing: they are written
// beside it and renamed over it only once every byte is on the disk. The new
// file keeps the old one's permission bits, access list, extended attributes
// and, where the user may set them, owner and group. Where the folder lets no
// file be made beside it, the old file is written in place, and put back as
// it was when that fails. A symbolic link is followed only where the kernel's
// protected_symlinks rule would follow it. On failure the old file is as it
// was, no temporary is left, and error gives the system's reason. written
// gets the stamp of the file written.
bool replaceFile(
    const QString &path, const QByteArray &bytes, QString &error, FileStamp *written = nullptr);

// Why the path must not be opened at all, or nothing: a FIFO or a device
// would block the open or never end. A folder is left to the open, which
// names the fault.
QString specialFileRefusal(const QString &path);

// Opens the path for reading without blocking, whatever was put there since
// it was looked at: -1 and the reason in error unless it is a regular file
// now (the system's words where the open fails, QFile's for a folder).
// notRegular tells the refusal of anything else from a failed open.
int openRegularFileForReading(const QString &path, QString &error, bool *notRegular = nullptr);

// The system's words for an errno value, as Qt gives them for a failed open.
QString systemReason(int error);

} // namespace Tallyra

#endif // TALLYRA_SAFEFILE_H
