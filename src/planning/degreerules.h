// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREERULES_H
#define TALLYRA_DEGREERULES_H

#include "degreeclass.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Tallyra {

// Which attempts at a course count: every one, or only those in the latest
// semester that holds its name.
enum class RetakeRule { All, Latest };

// What the class is read from: the exact CGPA, or the CGPA first rounded half
// up, or cut, to 2 decimals.
enum class ClassRule { Exact, Round, Cut };

// The names the command line gives the rules, in the order of the enums.
QStringList retakeRuleNames();
QStringList classRuleNames();
QString ruleName(RetakeRule rule);
QString ruleName(ClassRule rule);
std::optional<RetakeRule> retakeRuleNamed(const QString &name);
std::optional<ClassRule> classRuleNamed(const QString &name);

struct DegreeRules
{
    RetakeRule retakes = RetakeRule::All;
    ClassRule classes = ClassRule::Exact;
    Bands bands = defaultBands();
};

// The exact bound a CGPA must reach for the rule to put it at or above bound.
Rational boundUnder(ClassRule rule, const Rational &bound);

// Whether the CGPA tcp / tnu is at or above the bound under the rule; never
// without units.
bool reachesUnder(ClassRule rule, qint64 tcp, qint64 tnu, const Rational &bound);

// The bands with each bound moved to where the class rule puts it.
Bands bandsUnder(const DegreeRules &rules);

// The class of the totals under the rules: empty without units, or when the
// bands give the CGPA none.
QString degreeClass(const DegreeRules &rules, int tcp, int tnu);

// The lowest class, with its own bound, that the CGPA does not reach under the
// rules; none in the top class, and none without units, which have no class.
std::optional<DegreeClass> nextClass(const DegreeRules &rules, int tcp, int tnu);

// The GPA as tables show it under the rule: 2 decimals, rounded half up under
// round and cut under exact and cut, so that it never contradicts its class;
// "0.00" without units, as the window's GPA is 0. Every GPA a text shows,
// and every rise of one (the difference of the two GPAs shown), is this.
qint64 tableGpaHundredths(ClassRule rule, WideInteger tcp, WideInteger tnu);
QString tableGpaText(ClassRule rule, WideInteger tcp, WideInteger tnu);

} // namespace Tallyra

#endif // TALLYRA_DEGREERULES_H
