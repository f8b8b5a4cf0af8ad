// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreerules.h"

#include <algorithm>

namespace Tallyra {

namespace {

// Converts the retake and class rules to and from their names, and applies a class rule to bounds
// and shown GPAs. Rather than rounding a CGPA before comparing it, boundUnder moves the bound, so
// one exact comparison serves all the class rules. Totals without units are answered before any
// comparison or division.
template<typename Rule> std::optional<Rule> ruleNamed(const QStringList &names, const QString &name)
{
    // The position in the list becomes the enum value, so both must keep the same order; an
    // unknown name gives -1 and no rule.
    const qsizetype index = names.indexOf(name);
    return index < 0 ? std::nullopt : std::optional<Rule>(Rule(index));
}

// Without units there is no CGPA, so no class is had, secured or next.
bool hasUnits(qint64 tnu)
{
    return tnu != 0;
}

} // namespace

QStringList retakeRuleNames()
{
    return { QStringLiteral("all"), QStringLiteral("latest") };
}

QStringList classRuleNames()
{
    return { QStringLiteral("exact"), QStringLiteral("round"), QStringLiteral("cut") };
}

QString ruleName(RetakeRule rule)
{
    return retakeRuleNames().at(int(rule));
}

QString ruleName(ClassRule rule)
{
    return classRuleNames().at(int(rule));
}

std::optional<RetakeRule> retakeRuleNamed(const QString &name)
{
    return ruleNamed<RetakeRule>(retakeRuleNames(), name);
}

std::optional<ClassRule> classRuleNamed(const QString &name)
{
    return ruleNamed<ClassRule>(classRuleNames(), name);
}

// Hundredths h reach the bound when h >= c, the bound's hundredths rounded up.
// A cut CGPA x has h >= c exactly when x >= c / 100; a rounded one when
// x + 1/200 >= c / 100.
Rational boundUnder(ClassRule rule, const Rational &bound)
{
    if (rule == ClassRule::Exact)
        return bound;
    // A bound of 2.405 is 240.5 hundredths, rounded up to 241: cut then needs 241/100, and round
    // needs 481/200, which is 2.405 again. For 4.50 they are 450/100 and 899/200, or 4.495.
    const qint64 hundredths = ceilDivide(100 * bound.numerator, bound.denominator);
    return rule == ClassRule::Cut ? Rational { hundredths, 100 }
                                  : Rational { 2 * hundredths - 1, 200 };
}

bool reachesUnder(ClassRule rule, qint64 tcp, qint64 tnu, const Rational &bound)
{
    return hasUnits(tnu) && gpaReaches(tcp, tnu, boundUnder(rule, bound));
}

Bands bandsUnder(const DegreeRules &rules)
{
    Bands bands = rules.bands;
    for (DegreeClass &degreeClass : bands.classes)
        degreeClass.lowerBound = boundUnder(rules.classes, degreeClass.lowerBound);
    return bands;
}

QString degreeClass(const DegreeRules &rules, int tcp, int tnu)
{
    return hasUnits(tnu) ? degreeClass(bandsUnder(rules), tcp, tnu) : QString();
}

std::optional<DegreeClass> nextClass(const DegreeRules &rules, int tcp, int tnu)
{
    if (!hasUnits(tnu))
        return std::nullopt;
    const std::optional<DegreeClass> next = nextClass(bandsUnder(rules), tcp, tnu);
    if (!next)
        return std::nullopt;
    const QList<DegreeClass> &classes = rules.bands.classes;
    // The class found carries a moved bound, so its name leads back to the bound as given; names
    // must differ for this to find the right one.
    return *std::find_if(classes.cbegin(), classes.cend(),
        [&next](const DegreeClass &candidate) { return candidate.name == next->name; });
}

qint64 tableGpaHundredths(ClassRule rule, WideInteger tcp, WideInteger tnu)
{
    if (tnu == 0)
        return 0;
    // A tcp of 1124 over a tnu of 250 is 4.496: round shows 4.50, while exact and cut show 4.49.
    return hundredthsOf(tcp, tnu, rule == ClassRule::Round ? Rounding::HalfUp : Rounding::Down);
}

QString tableGpaText(ClassRule rule, WideInteger tcp, WideInteger tnu)
{
    return hundredthsText(tableGpaHundredths(rule, tcp, tnu));
}

} // namespace Tallyra
