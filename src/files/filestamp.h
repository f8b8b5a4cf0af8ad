// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FILESTAMP_H
#define TALLYRA_FILESTAMP_H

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

} // namespace Tallyra

#endif // TALLYRA_FILESTAMP_H
