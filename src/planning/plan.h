// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PLAN_H
#define TALLYRA_PLAN_H

#include "booktotals.h"
#include "coursebook.h"
#include "degreerules.h"
#include "rational.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tallyra {

// The fewest further units at the grade after which the GPA, as the window
// computes it, is at least the target: 0 when it is already, nothing when
// no number of units reaches it. Exact for any 32-bit totals.
std::optional<qint64> unitsToReach(int tcp, int tnu, const Rational &target, int grade);

// The GPA after that many further units at the grade.
double gpaAfter(int tcp, int tnu, qint64 units, int grade);

// A what-if course: "NAME=UNIT,GRADE", split at the last equals sign.
struct CourseChange
{
    QString name;
    int unit = 0;
    int grade = 0;
};

bool parseCourseChange(const QString &text, CourseChange &change, QString &error);

// Gives the course the window's look-up finds by the name the change's
// values, or adds it; the values it had before, or nothing when it was added.
std::optional<QPair<int, int>> applyChange(strPairMap_t &book, const CourseChange &change);

// A course below the top grade and what retaking it at the top grade would give.
struct Retake
{
    QString name;
    int unit = 0;
    int grade = 0;
    double gpa = 0;
    double rise = 0;
    // The totals after the retake, exact.
    qint64 tcpThen = 0;
    qint64 tnuThen = 0;
};

// Every course below the top grade, the greatest rise of the GPA first;
// courses that raise it equally stay in name order.
QList<Retake> retakes(const strPairMap_t &book);

// The same for courses whose attempts make up totals with others, ranked
// exactly: under latest a retake replaces the course, under all it adds an
// attempt at the top grade.
QList<Retake> retakes(const strPairMap_t &courses, const BookTotals &totals, RetakeRule rule);

} // namespace Tallyra

#endif // TALLYRA_PLAN_H
