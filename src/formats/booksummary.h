// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKSUMMARY_H
#define TALLYRA_BOOKSUMMARY_H

#include "booktotals.h"
#include "csv.h"
#include "degreerules.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Tallyra {

// One line of a summary: a book's file, or a folder's semesters, and what it
// holds, or why it could not be read.
struct BookSummary
{
    QString file;
    QString error; // empty when the book was read
    int courses = 0;
    BookTotals totals;
    QString degreeClass; // empty without units, or when the bands give the GPA none
};

// The GPA as text in the three forms below (the table's and the CSV's GPA,
// JSON's gpaText) has 2 decimals, as tables show them under the class rule.
//
// Columns FILE, COURSES, TNU, TCP, GPA, CLASS under a heading, two spaces
// apart, numbers to the right; an unread file has "error: " and the reason
// after its name, a GPA without class "–". In the system locale's encoding.
QByteArray summaryTable(const QList<BookSummary> &summaries, ClassRule rule);

// The header file,courses,tnu,tcp,gpa,class,error and a record per book;
// unread files have only file and error. UTF-8, with the byte-order mark
// first when asked.
QByteArray summaryCsv(const QList<BookSummary> &summaries, ClassRule rule,
    ByteOrderMark mark = ByteOrderMark::Without);

// A JSON array, one object per line: file, courses, tnu, tcp, gpa (the
// shortest number that reads back as the same double), gpaText, gpaFraction
// ("tcp/tnu") and class (null when there is none), or file and error. UTF-8.
QByteArray summaryJson(const QList<BookSummary> &summaries, ClassRule rule);

} // namespace Tallyra

#endif // TALLYRA_BOOKSUMMARY_H
