// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREE_H
#define TALLYRA_DEGREE_H

#include "booktotals.h"
#include "coursebook.h"
#include "degreerules.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace Tallyra {

// One semester of a degree: a course book and the file it was read from.
struct Semester
{
    QString file;
    strPairMap_t book;
};

// A semester's own totals, and the degree's after it under the retake rule.
struct SemesterFigures
{
    QString file;
    int courses = 0;
    BookTotals own;
    BookTotals cumulative;
    QSet<QString> replacedLater; // its course names a later semester takes again, under latest
};

struct DegreeFigures
{
    QList<SemesterFigures> semesters;
    BookTotals totals; // after the last semester
};

// Whether every total the degree can form, under either rule and with any
// courses left out, stays inside the 32-bit range, as a single book's must.
bool degreeTotalsStayInRange(const QList<Semester> &semesters);

// A semester refused from a degree, and why.
struct SemesterRefusal
{
    QString file;
    QString reason;
};

// The first semester whose book, with the books before it, takes the totals
// out of range; nothing when they all stay in it.
std::optional<SemesterRefusal> semesterOutOfRange(const QList<Semester> &semesters);

// The semesters' figures in their order: under all every course of every
// semester counts; under latest a name that comes again in a later semester
// replaces its earlier attempts. Within one semester every course counts, a
// name held twice too, as in a book's own totals. The degree's totals must
// stay in range.
DegreeFigures degreeFigures(const QList<Semester> &semesters, RetakeRule rule);

// The courses that count under the rule: every course of every semester, or
// under latest each name once, however often it was taken.
int coursesCounted(const QList<Semester> &semesters, RetakeRule rule);

// Each course name's latest attempt: its courses in the last semester holding it.
strPairMap_t latestAttempts(const QList<Semester> &semesters);

// The units of the courses that count under the rule, summed per grade point,
// from grade 0 to the top grade.
QList<qint64> unitsPerGrade(const QList<Semester> &semesters, RetakeRule rule);

} // namespace Tallyra

#endif // TALLYRA_DEGREE_H
