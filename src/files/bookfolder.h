// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKFOLDER_H
#define TALLYRA_BOOKFOLDER_H

#include <QString>
#include <QStringList>

namespace Tallyra {

// Names in natural order: runs of digits compare by their value, so y1s2
// comes before y1s10; all else, and names that only differ in leading zeros,
// in QString order.
bool naturallyBefore(const QString &a, const QString &b);

// The course books a folder stands for: the files in it whose names end in
// .tly (in any letter case; hidden files left out), in natural order, each
// as the folder's path and its name. False with the system's reason when the
// folder cannot be read; an empty list when it holds no book.
bool folderBooks(const QString &folder, QStringList &books, QString &error);

// A folder that could not be read or held no book, and why.
struct FolderFailure
{
    QString folder;
    QString reason;
    bool readable = false; // read, but holding no book
};

// The files the arguments name, in their order, each folder replaced by its
// books and "-" (standard input) kept as it is, also where a folder has that
// name. A folder that cannot be read or holds no book is kept as it is, and
// the first such goes to failure; where it holds folders of books, the
// reason says to give them as FOLDER/*/.
QStringList bookFiles(const QStringList &arguments, FolderFailure *failure = nullptr);

} // namespace Tallyra

#endif // TALLYRA_BOOKFOLDER_H
