// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plan.h"

#include "translation.h"

#include "booktotals.h"
#include "courserules.h"

#include <algorithm>
#include <limits>

namespace Tallyra {

namespace {

constexpr qint64 noLimit = std::numeric_limits<qint64>::max();

// The smallest x from low to high with x * slope >= need.
std::optional<qint64> smallestSolution(qint64 low, qint64 high, qint64 slope, qint64 need)
{
    if (low > high)
        return std::nullopt;
    if (slope > 0) {
        const qint64 x = std::max(low, ceilDivide(need, slope));
        return x <= high ? std::optional<qint64>(x) : std::nullopt;
    }
    const bool lowSolves = slope == 0 ? need <= 0 : low <= floorDivide(need, slope);
    return lowSolves ? std::optional<qint64>(low) : std::nullopt;
}

std::optional<qint64> fewer(std::optional<qint64> a, std::optional<qint64> b)
{
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

// How many more points retaking the course at the top grade gives.
qint64 pointsGained(const QPair<int, int> &course)
{
    return qint64(course.first) * (topGrade - qint64(course.second));
}

// A GPA as tcp / tnu, 0 without units as the window divides.
struct Fraction
{
    qint64 tcp;
    qint64 tnu;
};

// The totals after retaking the course at the top grade.
Fraction afterRetake(const BookTotals &totals, const QPair<int, int> &course, RetakeRule rule)
{
    if (rule == RetakeRule::All)
        return { totals.tcp + qint64(course.first) * topGrade, totals.tnu + qint64(course.first) };
    return { totals.tcp + pointsGained(course), totals.tnu };
}

// Over one denominator where it can be, not as a difference of two rounded GPAs.
double riseOfRetake(const BookTotals &totals, const QPair<int, int> &course, RetakeRule rule)
{
    if (rule == RetakeRule::Latest)
        return gpaOf(pointsGained(course), totals.tnu);
    const qint64 units = course.first;
    const qint64 allUnits = totals.tnu + units;
    if (totals.tnu == 0 || allUnits == 0) {
        const Fraction after = afterRetake(totals, course, rule);
        return gpaOf(after.tcp, after.tnu) - totals.gpa;
    }
    // (tcp + 5u) / (tnu + u) - tcp / tnu = u (5 tnu - tcp) / (tnu (tnu + u))
    return double(units) * double(topGrade * qint64(totals.tnu) - totals.tcp)
        / (double(totals.tnu) * double(allUnits));
}

bool isAbove(Fraction a, Fraction b)
{
    for (Fraction *gpa : { &a, &b }) {
        if (gpa->tnu == 0)
            *gpa = { 0, 1 };
        else if (gpa->tnu < 0)
            *gpa = { -gpa->tcp, -gpa->tnu };
    }
    return WideInteger(a.tcp) * b.tnu > WideInteger(b.tcp) * a.tnu;
}

} // namespace

std::optional<qint64> unitsToReach(int tcp, int tnu, const Rational &target, int grade)
{
    if (gpaReaches(tcp, tnu, target))
        return 0;
    // After x more units the GPA is (tcp + grade x) / (tnu + x) when the sum
    // of units is not 0. Reaching n / d then means x (d grade - n) >= n tnu - d tcp
    // where that sum is positive, and the opposite where it is negative.
    const qint64 slope = target.denominator * grade - target.numerator;
    const qint64 need = target.numerator * tnu - target.denominator * tcp;
    std::optional<qint64> fewest =
        smallestSolution(std::max<qint64>(1, 1 - qint64(tnu)), noLimit, slope, need);
    if (tnu < 0) {
        fewest = fewer(fewest, smallestSolution(1, -qint64(tnu) - 1, -slope, -need));
        if (target.numerator <= 0)
            fewest = fewer(fewest, -qint64(tnu));
    }
    return fewest;
}

double gpaAfter(int tcp, int tnu, qint64 units, int grade)
{
    // In double: the points of that many units may pass the 64-bit range.
    const double points = double(tcp) + double(grade) * double(units);
    const double allUnits = double(tnu) + double(units);
    return allUnits == 0 ? 0.0 : points / allUnits;
}

bool parseCourseChange(const QString &text, CourseChange &change, QString &error)
{
    const qsizetype equals = text.lastIndexOf(QLatin1Char('='));
    const QStringList values = text.mid(equals + 1).split(QLatin1Char(','));
    if (equals < 0 || values.size() != 2) {
        error = translated("\"%1\" is not NAME=UNIT,GRADE").arg(text);
        return false;
    }
    CourseChange parsed { text.left(equals), 0, 0 };
    error = nameProblem(parsed.name);
    if (!error.isEmpty())
        return false;
    if (!parseCourseValue(values.at(0), translated("unit"), parsed.unit, error)
        || !parseCourseValue(values.at(1), translated("grade"), parsed.grade, error))
        return false;
    change = parsed;
    return true;
}

std::optional<QPair<int, int>> applyChange(strPairMap_t &book, const CourseChange &change)
{
    const auto course = book.find(change.name);
    const QPair<int, int> values(change.unit, change.grade);
    if (course == book.end()) {
        book.insert(change.name, values);
        return std::nullopt;
    }
    const QPair<int, int> before = course.value();
    course.value() = values;
    return before;
}

QList<Retake> retakes(const strPairMap_t &book)
{
    return retakes(book, bookTotals(book), RetakeRule::Latest);
}

QList<Retake> retakes(const strPairMap_t &courses, const BookTotals &totals, RetakeRule rule)
{
    QList<Retake> found;
    for (auto it = courses.cbegin(); it != courses.cend(); ++it) {
        if (it.value().second >= topGrade)
            continue;
        const Fraction after = afterRetake(totals, it.value(), rule);
        found.append({ it.key(), it.value().first, it.value().second, gpaOf(after.tcp, after.tnu),
            riseOfRetake(totals, it.value(), rule), after.tcp, after.tnu });
    }
    const auto gpaAfterRetake = [&totals, rule](const Retake &retake) {
        return afterRetake(totals, { retake.unit, retake.grade }, rule);
    };
    std::stable_sort(
        found.begin(), found.end(), [&gpaAfterRetake](const Retake &a, const Retake &b) {
            return isAbove(gpaAfterRetake(a), gpaAfterRetake(b));
        });
    return found;
}

} // namespace Tallyra
