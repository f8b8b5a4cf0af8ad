// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PLANREPORT_H
#define TALLYRA_PLANREPORT_H

#include "booktotals.h"
#include "degreerules.h"
#include "plan.h"
#include "rational.h"
#include "remainingunits.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace Tallyra {

// A what-if change as made, with the unit and grade the course had before;
// nothing for a course it added.
struct ChangeMade
{
    CourseChange change;
    std::optional<QPair<int, int>> before;
};

// What a target takes at a grade: nothing when no number of units reaches
// it, 0 when it is reached; the GPA after the units.
struct TargetAnswer
{
    Rational target;
    int grade = 0;
    std::optional<qint64> units;
    double gpaThen = 0;
};

// Every figure the plan shows, worked out once for either format; what was
// not asked for is left out.
struct PlanFigures
{
    QList<ChangeMade> changes;
    int courses = 0;
    BookTotals totals;
    QString degreeClass; // empty when there is none
    std::optional<NextClass> next;
    std::optional<TargetAnswer> target;
    std::optional<QList<Retake>> retakes;
    std::optional<int> remainingUnits;
    QList<ClassNeed> needs;
};

// The average the points make over the units, rounded up to 2 decimals, so
// that it never reads as less than they need.
QString averageText(qint64 points, int units);

// A line per change ("Set NAME: unit U, grade G (was unit U, grade G)" or
// "(new course)"), then "Courses:", "TNU:", "TCP:", "GPA:" (as tables show
// it under the class rule), "Class:" ("–" for none) and "Next class:" (its
// bound, the gap and the units at grade 5, or "none"); when asked, the
// target's line, the retakes with the largest rise first and what each class
// needs of the remaining units (points and their average rounded up, or
// secured, or out of reach). Names from the books and the bands are escaped
// as the tables escape them, so that every item keeps its one line and
// nothing read reaches the terminal. In the system locale's encoding.
QByteArray planText(const PlanFigures &figures, const DegreeRules &rules);

// {"changes":[{"name","unit","grade","was"}...],"courses","tnu","tcp","cgpa",
// "cgpaFraction","cgpaText","class","nextClass"}, with "target", "retakes"
// and "remainingUnits" when asked: each GPA the shortest number that reads
// back as the same double, its fraction the exact "tcp/tnu", bounds as
// decimals in strings, what cannot be reached, the class without one and
// the next class at the top null. One line, UTF-8.
QByteArray planJson(const PlanFigures &figures, const DegreeRules &rules);

} // namespace Tallyra

#endif // TALLYRA_PLANREPORT_H
