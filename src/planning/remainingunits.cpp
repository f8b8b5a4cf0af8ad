// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remainingunits.h"

#include "courserules.h"
#include "plan.h"
#include "rational.h"

namespace Tallyra {

namespace {

ClassNeed classNeed(
    const DegreeRules &rules, const DegreeClass &degreeClass, int tcp, int tnu, int units)
{
    const qint64 allUnits = qint64(tnu) + units;
    if (reachesUnder(rules.classes, tcp, allUnits, degreeClass.lowerBound))
        return { degreeClass, ClassNeed::Secured, 0, 0 };
    // More points only raise the CGPA over a positive number of units; over
    // none or fewer, the CGPA that 0 points miss stays missed.
    if (allUnits <= 0)
        return { degreeClass, ClassNeed::OutOfReach, 0, 0 };
    // (tcp + p) / allUnits >= n / d for the least whole p.
    const Rational bound = boundUnder(rules.classes, degreeClass.lowerBound);
    const qint64 points =
        ceilDivide(bound.numerator * allUnits - bound.denominator * tcp, bound.denominator);
    if (points > qint64(topGrade) * units)
        return { degreeClass, ClassNeed::OutOfReach, 0, 0 };
    return { degreeClass, ClassNeed::Needs, points, double(points) / units };
}

} // namespace

QList<ClassNeed> classNeeds(const DegreeRules &rules, int tcp, int tnu, int units)
{
    QList<ClassNeed> needs;
    for (const DegreeClass &degreeClass : rules.bands.classes)
        needs.append(classNeed(rules, degreeClass, tcp, tnu, units));
    return needs;
}

std::optional<NextClass> nextClassReach(const DegreeRules &rules, int tcp, int tnu)
{
    const std::optional<DegreeClass> next = nextClass(rules, tcp, tnu);
    if (!next)
        return std::nullopt;
    const Rational bound = boundUnder(rules.classes, next->lowerBound);
    return NextClass { *next, gapTo(tcp, tnu, bound), unitsToReach(tcp, tnu, bound, topGrade) };
}

QString gapText(const DegreeRules &rules, const NextClass &next, int tcp, int tnu)
{
    return hundredthsText(
        gapHundredths(tcp, tnu, boundUnder(rules.classes, next.degreeClass.lowerBound)));
}

} // namespace Tallyra
