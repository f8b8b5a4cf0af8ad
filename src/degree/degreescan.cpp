// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreescan.h"

#include "bookfile.h"
#include "bookfolder.h"
#include "standardstreams.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace Tallyra {

namespace {

// In-place writers finish well within this; a damaged book older than it stays damaged.
constexpr qint64 settlingMilliseconds = 2000;

bool changedJustNow(const QString &file)
{
    const QDateTime modified = QFileInfo(file).lastModified();
    return modified.isValid()
        && qAbs(modified.msecsTo(QDateTime::currentDateTime())) < settlingMilliseconds;
}

// A file's times tell a change from the next only to their file system's
// tick, two seconds on FAT: a file read within a tick of its change may
// change again with the same stamp.
constexpr qint64 timeTickMilliseconds = 2000;

bool readTrusted(const BookRead &read)
{
    const qint64 changed =
        read.stamp.changedSeconds * 1000 + read.stamp.changedNanoseconds / 1000000;
    return read.stamp.known && read.readAtMilliseconds - changed > timeTickMilliseconds;
}

BookRead readOne(const QString &file, bool &unsettled)
{
    BookRead read { file, {}, notAFileReason(file), {}, QDateTime::currentMSecsSinceEpoch() };
    if (!read.reason.isEmpty())
        return read;
    ReadFailure failure = ReadFailure::CannotOpen;
    if (readBookFile(file, read.book, read.reason, &failure, &read.stamp))
        read.reason.clear();
    else if (failure == ReadFailure::Damaged && changedJustNow(file))
        unsettled = true;
    return read;
}

// Each book that takes the totals out of range with those before it is left out in turn.
void refuseBooksOutOfRange(QList<BookRead> &books, const QList<Semester> &semesters)
{
    const std::optional<SemesterRefusal> refused = semesterOutOfRange(semesters);
    if (!refused)
        return;
    QList<Semester> rest;
    for (BookRead &read : books) {
        if (read.counts() && read.file == refused->file)
            read.reason = refused->reason;
    }
    for (const Semester &semester : semesters) {
        if (semester.file != refused->file)
            rest.append(semester);
    }
    refuseBooksOutOfRange(books, rest);
}

} // namespace

QList<Semester> DegreeScan::semesters() const
{
    QList<Semester> semesters;
    for (const BookRead &read : books) {
        if (read.counts())
            semesters.append({ read.file, read.book });
    }
    return semesters;
}

bool sameBooks(const DegreeScan &a, const DegreeScan &b)
{
    if (a.failedFolder != b.failedFolder || a.folderReason != b.folderReason
        || a.books.size() != b.books.size())
        return false;
    for (qsizetype i = 0; i < a.books.size(); ++i) {
        const BookRead &x = a.books.at(i);
        const BookRead &y = b.books.at(i);
        if (x.file != y.file || x.reason != y.reason || x.stamp.known != y.stamp.known
            || !untouchedSince(x.stamp, y.stamp) || x.stamp.digest != y.stamp.digest
            || (!x.stamp.known && x.book != y.book))
            return false;
    }
    return true;
}

QString semesterLabel(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const QString suffix = QStringLiteral(".tly");
    return name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size()
        ? name.chopped(suffix.size())
        : name;
}

DegreeScan scanDegree(const QStringList &paths, const DegreeScan &previous)
{
    DegreeScan scan;
    FolderFailure folder;
    const QStringList files = bookFiles(paths, &folder);
    if (!folder.folder.isEmpty() && !folder.readable) {
        scan.failedFolder = folder.folder;
        scan.folderReason = folder.reason;
        return scan;
    }
    QHash<QString, const BookRead *> readBefore;
    for (const BookRead &read : previous.books) {
        if (readTrusted(read))
            readBefore.insert(read.file, &read);
    }
    for (const QString &file : files) {
        if (const BookRead *before = readBefore.value(file);
            before && untouchedSince(before->stamp, fileStampOf(file))) {
            // Whether it takes the totals out of range is worked out anew below.
            scan.books.append(
                { file, before->book, QString(), before->stamp, before->readAtMilliseconds });
            continue;
        }
        // A folder left among the books holds none yet, which the window says itself.
        if (!QFileInfo(file).isDir())
            scan.books.append(readOne(file, scan.unsettled));
    }
    refuseBooksOutOfRange(scan.books, scan.semesters());
    return scan;
}

} // namespace Tallyra
