// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SEMESTERFILES_H
#define TALLYRA_SEMESTERFILES_H

#include "degree.h"

#include <QString>
#include <QStringList>

#include <functional>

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

// The arguments in their order, each folder replaced by its books. False,
// with the folder that failed and why, when a folder cannot be read.
bool semesterFiles(
    const QStringList &arguments, QStringList &files, QString &failedFolder, QString &error);

// Reads one book whole: false, and the reason, when it cannot.
using BookReader = std::function<bool(const QString &file, strPairMap_t &book, QString &error)>;

// The semesters of the files, in their order, each book read by readBook. False,
// with the file that failed and why, when a book cannot be read or the
// books' totals together leave the range.
bool readSemesters(const QStringList &files, const BookReader &readBook, QList<Semester> &semesters,
    QString &failed, QString &error);

} // namespace Tallyra

#endif // TALLYRA_SEMESTERFILES_H
