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

#include <functional>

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
    QByteArray encoding; // as CsvReader takes it: empty for UTF-8 or UTF-16 by its mark
    QStringList columns; // the header's names of the three columns; empty: known names
    LetterGrades grades = defaultLetterGrades();
    QString sheet; // a workbook's sheet by name or number; empty: the first
};

// The book as CSV in UTF-8: the header name,unit,grade, then one record per
// course in key order, CR LF after each; with the byte-order mark first for
// spreadsheets that take text without one for their own code page. False,
// naming the course, when UTF-8 cannot hold a name exactly.
bool bookCsv(const strPairMap_t &book, QByteArray &csv, QString &error,
    ByteOrderMark mark = ByteOrderMark::Without);

// Hands out records one at a time, as CsvReader::next does.
using RecordSource = std::function<CsvReader::Result(CsvRecord &, CsvError &)>;

// The course book file's bytes (as encodeBook writes them) from a
// spreadsheet's rows. Columns are found by the header: the first row, among
// those before the first course, that names the three columns, by the names
// import knows (such as name, course title, units, credit, grade point, gp,
// grade) or by how.columns; the rows above it are left out, and notes says
// so. Without such a row the first three columns are taken. Other columns
// are ignored. A unit or grade may have zero decimals ("3.0"), a grade may be
// a letter of how.grades in any letter case. A row after the courses that
// begins with a summary label (TOTAL, GPA, TNU...) ends them; notes says so.
//
// All or nothing: false, and the first bad line with the reason, when a name
// does not suit the window's name field or is repeated, a unit or grade is
// not a whole number from 0 to 5, or the book would be larger than a course
// book file can be (checked as the courses come, so no more courses are held
// than such a book can have); or when the rows cannot be read.
bool importRecords(const RecordSource &next, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes = nullptr);

// The same from a spreadsheet's CSV, read from input as it comes.
bool importCsv(QIODevice &input, const CsvImport &how, QByteArray &book, CsvError &error,
    QList<CsvError> *notes = nullptr);

} // namespace Tallyra

#endif // TALLYRA_CSVBOOK_H
