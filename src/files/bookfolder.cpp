// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfolder.h"

#include "filename.h"
#include "fileread.h"
#include "standardstreams.h"
#include "translation.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace Tallyra {

namespace {

// Turns arguments into a list of files, a folder standing for the course books in it. bookFiles
// gets a folder's books from folderBooks, which picks them by name and sorts them with
// naturallyBefore. Where it gets none, the argument stays as it is and the first such failure is
// reported, noBooksReason looking one level deeper for a hint. Only ASCII digits count as digits.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits, or of other characters, that starts at from.
QStringView runAt(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && isDigit(text.at(end)) == isDigit(text.at(from)))
        ++end;
    return QStringView(text).mid(from, end - from);
}

QStringView withoutLeadingZeros(QStringView digits)
{
    qsizetype zeros = 0;
    // The last digit stays even if it is 0, so "000" becomes "0" and not an empty run.
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}

// Negative, 0 or positive as digits a stand for less, as much or more than b.
int compareValues(QStringView a, QStringView b)
{
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    // Without leading zeros the longer run is the larger number, so 10 comes after 2, and runs of
    // any length compare without overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// A folder of students' folders is a mistake a shell pattern mends.
bool holdsFoldersOfBooks(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QStringList books;
        QString ignored;
        // A child that cannot be read counts as holding no books, and its error is dropped.
        if (folderBooks(dir.filePath(child), books, ignored) && !books.isEmpty())
            return true;
    }
    return false;
}

QString noBooksReason(const QString &folder)
{
    if (!holdsFoldersOfBooks(folder))
        return translated("the folder holds no course book (.tly)");
    QString pattern = folder;
    while (pattern.size() > 1 && pattern.endsWith(QLatin1Char('/')))
        pattern.chop(1);
    return translated("the folder holds no course book (.tly), but folders that do: give them "
                      "as %1/*/")
        .arg(pattern);
}

} // namespace

bool naturallyBefore(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    // For y1s2 and y1s10 the runs y, 1 and s are equal, then 2 against 10 decides.
    while (i < a.size() && j < b.size()) {
        const QStringView runA = runAt(a, i);
        const QStringView runB = runAt(b, j);
        const bool digits = isDigit(runA.front()) && isDigit(runB.front());
        const int order = digits ? compareValues(runA, runB) : runA.compare(runB);
        if (order != 0)
            return order < 0;
        // Each index moves by its own run's length, as 01 and 1 are equal in value but not in
        // size.
        i += runA.size();
        j += runB.size();
    }
    // One name is used up: it comes first if it is a, the other way round if it is b.
    if (i < a.size() || j < b.size())
        return j < b.size();
    // Only leading zeros can differ now. Plain order puts 01 before 1, so that different names
    // never tie in the sort.
    return a < b;
}

namespace {

bool isBookName(const QByteArray &name)
{
    return !name.startsWith('.') && name.size() > 4 && name.right(4).toLower() == ".tly";
}

bool isFolder(const QString &path)
{
    struct stat status = {};
    // Links are followed, so a link to a folder is a folder; a path that cannot be looked at is
    // not, and bookFiles passes it on as a file.
    return ::stat(encodedFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool folderBooks(const QString &folder, QStringList &books, QString &error)
{
    // By the names' bytes: Qt would turn a name that is not UTF-8 into one
    // that names no file.
    DIR *directory = ::opendir(encodedFileName(folder).constData());
    if (!directory) {
        error = systemReason(errno);
        return false;
    }
    QStringList names;
    while (const dirent *entry = ::readdir(directory)) {
        // Special files too, so that a FIFO among the books is refused by name, not skipped.
        struct stat status = {};
        // A name whose status cannot be had, such as a dangling link, is kept too; only a known
        // folder is left out.
        if (isBookName(entry->d_name)
            && (::fstatat(::dirfd(directory), entry->d_name, &status, 0) != 0
                || !S_ISDIR(status.st_mode)))
            names.append(decodedFileName(entry->d_name));
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end(), naturallyBefore);
    const QDir dir(folder);
    books.clear();
    for (const QString &name : std::as_const(names))
        books.append(dir.filePath(name));
    return true;
}

QStringList bookFiles(const QStringList &arguments, FolderFailure *failure)
{
    QStringList files;
    for (const QString &argument : arguments) {
        QStringList books;
        QString reason;
        if (argument == standardStream || !isFolder(argument)) {
            files.append(argument);
        } else if (folderBooks(argument, books, reason) && !books.isEmpty()) {
            files.append(books);
        } else {
            // folderBooks gives a reason only when it cannot open the folder, so none here means
            // it was read and holds no book.
            const bool readable = reason.isEmpty();
            if (readable)
                reason = noBooksReason(argument);
            files.append(argument);
            if (failure && failure->folder.isEmpty())
                *failure = { argument, reason, readable };
        }
    }
    return files;
}

} // namespace Tallyra
