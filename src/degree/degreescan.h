// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREESCAN_H
#define TALLYRA_DEGREESCAN_H

#include "coursebook.h"
#include "degree.h"
#include "filestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Tallyra {

// One book of the degree as read: its courses, or why it could not be used.
struct BookRead
{
    QString file;
    strPairMap_t book;
    QString reason; // empty when the book counts
    // The file as it was read, known only when its book was read whole: a
    // later scan keeps the book while the file stays untouched since, and
    // it was read long enough after its last change (readTrusted).
    FileStamp stamp;
    qint64 readAtMilliseconds = 0; // since the epoch, as the file's times are

    bool counts() const { return reason.isEmpty(); }
};

// What the books and folders named hold, read once and never written.
struct DegreeScan
{
    QString failedFolder; // a folder that could not be read, and why
    QString folderReason;
    QList<BookRead> books;
    // A book looked damaged just after it changed: another program may be
    // writing it in place, so it is worth reading again before saying so.
    bool unsettled = false;

    QList<Semester> semesters() const;
};

// The semester's name as the window shows it: the file's name without .tly.
QString semesterLabel(const QString &file);

// Reads the books the paths name, each folder standing for its books in
// natural order, as tallyra-book reads them; a book that cannot be read, or
// that takes the totals out of range with the books before it, is kept with
// the reason in tallyra-book's words. Safe to run outside the GUI thread.
// Every file is looked at again, but a book previous read whole from a file
// untouched since (the same device, inode, size, modification and change
// time) is kept as it was read instead of being read again.
DegreeScan scanDegree(const QStringList &paths, const DegreeScan &previous = {});

// Whether two scans hold the same books read from the same files, so that
// what one shows the other would show alike.
bool sameBooks(const DegreeScan &a, const DegreeScan &b);

} // namespace Tallyra

#endif // TALLYRA_DEGREESCAN_H
