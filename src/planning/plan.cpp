#include "plan.h"

#include "translation.h"

#include "booktotals.h"
#include "courserules.h"

#include <algorithm>
#include <limits>

namespace Tallyra {

namespace {

constexpr qint64 noLimit = std::numeric_limits<qint64>::max();

qint64 floorDivide(qint64 a, qint64 b)
{
    const qint64 quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

qint64 ceilDivide(qint64 a, qint64 b)
{
    const qint64 quotient = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? quotient + 1 : quotient;
}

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
    const BookTotals totals = bookTotals(book);
    QList<Retake> found;
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        if (it.value().second >= topGrade)
            continue;
        const qint64 gained = pointsGained(it.value());
        found.append({ it.key(), it.value().first, it.value().second,
            gpaOf(totals.tcp + gained, totals.tnu), gpaOf(gained, totals.tnu) });
    }
    // The rise is gained / tnu: ranked on the exact points, turned round when tnu is negative.
    const int direction = totals.tnu > 0 ? 1 : totals.tnu < 0 ? -1 : 0;
    const auto rank = [direction](const Retake &retake) {
        return direction * pointsGained({ retake.unit, retake.grade });
    };
    std::stable_sort(found.begin(), found.end(),
        [&rank](const Retake &a, const Retake &b) { return rank(a) > rank(b); });
    return found;
}

} // namespace Tallyra
