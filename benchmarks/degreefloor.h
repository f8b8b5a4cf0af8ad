// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREEFLOOR_H
#define TALLYRA_DEGREEFLOOR_H

#include "bookfile.h"
#include "bookfolder.h"
#include "degree.h"

// The degree window's floors: the folder's books read and their figures
// worked out by the libraries alone, every book counting.
inline Tallyra::DegreeFigures figuresReadByTheLibraries(const QString &folder)
{
    QStringList books;
    QString error;
    Tallyra::folderBooks(folder, books, error);
    QList<Tallyra::Semester> semesters;
    for (const QString &file : books) {
        strPairMap_t book;
        if (Tallyra::readBookFile(file, book, error))
            semesters.append({ file, book });
    }
    return Tallyra::degreeFigures(semesters, Tallyra::RetakeRule::All);
}

#endif // TALLYRA_DEGREEFLOOR_H
