// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_REMAININGUNITS_H
#define TALLYRA_REMAININGUNITS_H

#include "degreerules.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tallyra {

// What a class asks of the units still to take.
struct ClassNeed
{
    enum State { Secured, Needs, OutOfReach };

    DegreeClass degreeClass; // with its own bound
    State state = Needs;
    qint64 points = 0; // the fewest grade points over those units, when it needs some
    double average = 0; // those points per unit
};

// For each class with a bound, the highest first: whether grade 0 on every
// one of units more units still keeps the CGPA in it or above (secured),
// grade 5 on every one cannot bring it there (out of reach), or else the
// least whole number of grade points they must bring, under the rules.
// Grades are whole numbers per unit, so every total from 0 to 5 per unit can
// be had. With no units taken and none to take there is no class, so every
// class is out of reach. The totals must stay in range, units from 0 to
// 2^31 - 1.
QList<ClassNeed> classNeeds(const DegreeRules &rules, int tcp, int tnu, int units);

// The class above the degree's, how far its bound is and how many units at
// the top grade reach it (nothing when none do).
struct NextClass
{
    DegreeClass degreeClass;
    double gap = 0;
    std::optional<qint64> units;
};

// The next class of the totals under the rules, measured to where the class
// rule puts its bound; none in the top class.
std::optional<NextClass> nextClassReach(const DegreeRules &rules, int tcp, int tnu);

// How far the totals are from the next class's bound as the class rule puts
// it, by the tables' 2-decimal rule, rounded up so it never reads as less.
QString gapText(const DegreeRules &rules, const NextClass &next, int tcp, int tnu);

} // namespace Tallyra

#endif // TALLYRA_REMAININGUNITS_H
