// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CSVBOOK_H
#define TALLYRA_CSVBOOK_H

#include "coursebook.h"
#include "csv.h"
#include "lettergrades.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Tallyra {

// A separator named as ",", ";" or "tab" (or a tab itself).
bool parseCsvSeparator(const QString &text, char &separator, QString &error);

// The header names of the name, unit and grade columns from "NAME,UNIT,GRADE":
// trimmed, none empty, and different in any letter case.
bool parseCsvColumns(const QString &text, QStringList &columns, QString &error);

// How a spreadsheet's CSV is read.
struct CsvImport
{
    char separator = 0; // as CsvReader takes it: 0 finds it in the first line
    QStringList columns; // the header's names of the three columns; empty: known names
    LetterGrades grades = defaultLetterGrades();
};

// The book as CSV in UTF-8: the header name,unit,grade, then one record per
// course in key order, CR LF after each; with the byte-order mark first for
// spreadsheets that take text without one for their own code page. False,
// naming the course, when UTF-8 cannot hold a name exactly.
bool bookCsv(const strPairMap_t &book, QByteArray &csv, QString &error,
    ByteOrderMark mark = ByteOrderMark::Without);

// The course book file's bytes (as encodeBook writes them) from a
// spreadsheet's CSV, read from input as it comes. Columns are found by the
// header: the first record is one when it names a known column (such as
// name, course title, units, credit, grade point, gp, grade) and its second
// and third fields are not a unit and a grade; with how.columns it must be
// one. Without a header the first three columns are taken. Other columns are
// ignored. A unit or grade may have zero decimals ("3.0"), a grade may be a
// letter of how.grades in any letter case.
//
// All or nothing: false, and the first bad line with the reason, when a name
// does not suit the window's name field or is repeated, a unit or grade is
// not a whole number from 0 to 5, or the book would be larger than a course
// book file can be (checked as the courses come, so no more courses are held
// than such a book can have); or when the text is not CSV or cannot be read.
bool importCsv(QIODevice &input, const CsvImport &how, QByteArray &book, CsvError &error);

} // namespace Tallyra

#endif // TALLYRA_CSVBOOK_H
