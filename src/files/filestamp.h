// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FILESTAMP_H
#define TALLYRA_FILESTAMP_H

#include <QByteArray>
#include <QString>

namespace Tallyra {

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
    // The inode's change time, which no program can set back: compared by
    // unchangedSince, not here, as putting a file's own bytes back changes it.
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    // What the file held when read or written, where that is known.
    QByteArray digest;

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

// The same file, of the same size, modification and change time: nothing
// wrote it in between, whatever times were put back.
bool untouchedSince(const FileStamp &then, const FileStamp &now);

// The digest that stamps keep of a file's bytes.
QByteArray digestOf(const QByteArray &bytes);

// Whether what the file named in folder holds now is what the stamp saw:
// untouched since, or holding the very bytes again (only its times changed).
// True where then or the file is not known, as there is nothing to lose.
bool unchangedSince(int folder, const QByteArray &name, const FileStamp &then);
bool unchangedSince(const QString &path, const FileStamp &then);

} // namespace Tallyra

#endif // TALLYRA_FILESTAMP_H
