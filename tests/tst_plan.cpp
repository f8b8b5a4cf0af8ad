// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "plan.h"
#include "rationaltype.h"

#include <QTest>

using Tallyra::Rational;

namespace {

// The fewest units by trying each count in turn, for small totals.
std::optional<qint64> unitsByTrying(int tcp, int tnu, const Rational &target, int grade)
{
    // The search starts at 0, so totals already at the target give 0. The sweep below needs far
    // fewer than 1000 counts: its largest answer is 188, for -40 points over 12 units to 4.50 at
    // grade 5, where 900 points over 200 units meet the target exactly.
    for (qint64 units = 0; units <= 1000; ++units) {
        // The narrowing to int loses nothing for the totals of the sweep: at most 40 + 5 * 1000
        // points and 12 + 1000 units.
        if (Tallyra::gpaReaches(int(tcp + grade * units), int(tnu + units), target))
            return units;
    }
    // Running out of counts stands for "cannot be reached" and has to compare equal to the empty
    // answer of unitsToReach().
    return std::nullopt;
}

// Whether the GPA after that many units at the grade reaches the target, in
// 64 bits: the totals after them may leave the 32-bit range.
bool reachesAfter(int tcp, int tnu, qint64 units, int grade, const Rational &target)
{
    // The 64-bit count of units lifts the whole sum to 64 bits. 2000000000 points and 500000000
    // units at 5 make 4500000000, past what an int holds.
    const qint64 points = tcp + grade * units;
    const qint64 allUnits = tnu + units;
    // Multiplying across avoids a rounded quotient: 27 points over 6 units against 450/100 is 2700
    // >= 2700, exactly met. The step is valid only for a positive sum of units, hence the first
    // condition. It also keeps 4 points over 0 units from passing as 400 >= 0.
    return allUnits > 0 && points * target.denominator >= target.numerator * allUnits;
}

// One string for the whole list lets a single comparison check order, length and values, and a
// failure prints both rankings. arg() writes a double with 6 significant digits, so 13/3 becomes
// 4.33333. An empty list gives an empty string.
QString describe(const QList<Tallyra::Retake> &retakes)
{
    QStringList lines;
    for (const Tallyra::Retake &retake : retakes) {
        lines.append(QStringLiteral("%1 %2/%3 gpa %4 rise %5")
                         .arg(retake.name)
                         .arg(retake.unit)
                         .arg(retake.grade)
                         .arg(retake.gpa)
                         .arg(retake.rise));
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

// Qt Test runs a slot once for each row of the table built by the slot of the same name with _data
// added, so the two must be renamed together. The calculations are checked against hand-worked
// rows, and unitsToReach() also against a plain search. The tests share no state.
class TestPlan : public QObject
{
    Q_OBJECT

private slots:
    void unitsToReach_data();
    void unitsToReach();
    void unitsToReachMatchesTryingEveryCount();
    void gpaAfter_data();
    void gpaAfter();
    void parseCourseChange_data();
    void parseCourseChange();
    void applyChange_data();
    void applyChange();
    void retakes_data();
    void retakes();
};

void TestPlan::unitsToReach_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<Rational>("target");
    QTest::addColumn<int>("grade");
    QTest::addColumn<qint64>("units"); // -1: cannot be reached

    // 4.50 as a fraction, which keeps the boundary rows below exact.
    const Rational first { 450, 100 };
    QTest::newRow("exactly at the target needs nothing") << 9 << 2 << first << 5 << qint64(0);
    // 904/201 is about 4.4975, and one more unit makes 909/202, exactly 4.5.
    QTest::newRow("a hair below 4.5 needs one unit at 5") << 904 << 201 << first << 5 << qint64(1);
    QTest::newRow("3.5 over 2 units: 4 units at 5 give exactly 4.5")
        << 7 << 2 << first << 5 << qint64(4);
    QTest::newRow("4.4 over 5 units: 1 unit at 5 gives exactly 4.5")
        << 22 << 5 << first << 5 << qint64(1);
    // Each unit at 5 gains only half a point on 4.5. 10 points are 12.5 short of the 22.5 that 5
    // units need, so it takes 25 units: 135/30.
    QTest::newRow("exact boundary after many units: 10 over 5 to 4.5 at 5")
        << 10 << 5 << first << 5 << qint64(25);
    // 22 points are 3 short of 5 * 5, and each further unit at 5 adds as much to the need as to
    // the points, so the 3 stay missing.
    QTest::newRow("grade equal to the target cannot reach it")
        << 22 << 5 << Rational { 5, 1 } << 5 << qint64(-1);
    QTest::newRow("grade below the target cannot reach it") << 22 << 5 << first << 4 << qint64(-1);
    QTest::newRow("target above the top grade cannot be reached")
        << 22 << 5 << Rational { 51, 10 } << 5 << qint64(-1);
    QTest::newRow("a lower grade reaches a lower target")
        << 5 << 5 << Rational { 2, 1 } << 3 << qint64(5);
    QTest::newRow("an empty book reaches 4.5 with one unit at 5")
        << 0 << 0 << first << 5 << qint64(1);
    QTest::newRow("an empty book is at 0 already") << 0 << 0 << Rational { 0, 1 } << 0 << qint64(0);
    QTest::newRow("points without units: the window's GPA is 0 until a unit")
        << 4 << 0 << first << 5 << qint64(1);
    // The sums become 4500000000 points over 1000000000 units, exactly 4.5. One unit fewer falls
    // half a point short.
    QTest::newRow("large totals stay exact")
        << 2000000000 << 500000000 << first << 5 << qint64(500000000);
}

void TestPlan::unitsToReach()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(Rational, target);
    QFETCH(int, grade);
    QFETCH(qint64, units);
    const std::optional<qint64> found = Tallyra::unitsToReach(tcp, tnu, target, grade);
    QCOMPARE(found.value_or(-1), units);
    // Reaching the target is not enough: one unit fewer must miss it, which proves the count the
    // smallest. A count of 0 has no smaller one, and reachesAfter() says false for an empty book
    // even when the target is 0.
    if (found && *found > 0) {
        QVERIFY(reachesAfter(tcp, tnu, *found, grade, target));
        QVERIFY(!reachesAfter(tcp, tnu, *found - 1, grade, target));
    }
}

void TestPlan::unitsToReachMatchesTryingEveryCount()
{
    // Negative totals, which only a file can hold, included: there the sum of
    // units passes through 0 and the comparison turns round.
    const QList<Rational> targets { { 0, 1 }, { 1, 1 }, { 240, 100 }, { 450, 100 }, { 5, 1 } };
    // The ranges make 60750 combinations, with targets at both ends of the grade scale and grades
    // below, at and above the targets.
    for (int tnu = -12; tnu <= 12; ++tnu) {
        for (int tcp = -40; tcp <= 40; ++tcp) {
            for (const Rational &target : targets) {
                for (int grade = 0; grade <= 5; ++grade) {
                    const auto exact = Tallyra::unitsToReach(tcp, tnu, target, grade);
                    const auto tried = unitsByTrying(tcp, tnu, target, grade);
                    // Comparing the optionals themselves keeps "cannot be reached" apart from 0
                    // units. The message carries the inputs, as there is no row name to tell which
                    // combination failed, and QFAIL leaves the test at the first one.
                    if (exact != tried)
                        QFAIL(qPrintable(QStringLiteral("%1/%2 to %3 at %4: %5, trying gives %6")
                                             .arg(tcp)
                                             .arg(tnu)
                                             .arg(Tallyra::decimalText(target))
                                             .arg(grade)
                                             .arg(exact.value_or(-1))
                                             .arg(tried.value_or(-1))));
                }
            }
        }
    }
}

void TestPlan::gpaAfter_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<double>("gpa");

    QTest::newRow("one unit at 5 onto 4.4 over 5") << 22 << 5 << qint64(1) << 4.5;
    QTest::newRow("no units at all") << 0 << 0 << qint64(0) << 0.0;
    // The units fit 64 bits but five times as many points, 2 * 10^19, do not, so the product must
    // not be formed in a qint64.
    QTest::newRow("more units than 64-bit points hold")
        << 0 << 0 << qint64(4000000000000000000) << 5.0;
}

void TestPlan::gpaAfter()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(qint64, units);
    // The grade is fixed at 5 for these rows. QTEST compares doubles with a small relative
    // tolerance, not bit by bit.
    QTEST(Tallyra::gpaAfter(tcp, tnu, units, 5), "gpa");
}

void TestPlan::parseCourseChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("grade");
    // An empty error marks a text that must parse. In the other rows the name, unit and grade are
    // only fillers.
    QTest::addColumn<QString>("error");

    QTest::newRow("name, unit and grade") << "Physics=3,5"
                                          << "Physics" << 3 << 5 << "";
    // The name may itself hold equals signs, and 0 is a valid unit and grade.
    QTest::newRow("split at the last equals sign") << "a=b=0,0"
                                                   << "a=b" << 0 << 0 << "";
    QTest::newRow("blanks in the name kept") << " Art History =2,4"
                                             << " Art History " << 2 << 4 << "";
    QTest::newRow("no equals sign") << "Physics"
                                    << "" << 0 << 0 << "\"Physics\" is not NAME=UNIT,GRADE";
    QTest::newRow("one value") << "Physics=3"
                               << "" << 0 << 0 << "\"Physics=3\" is not NAME=UNIT,GRADE";
    QTest::newRow("three values") << "Physics=3,4,5"
                                  << "" << 0 << 0 << "\"Physics=3,4,5\" is not NAME=UNIT,GRADE";
    QTest::newRow("empty name")
        << "=3,4"
        << "" << 0 << 0
        << "the name is empty, and the window's name field needs at least one character";
    QTest::newRow("name longer than the name field")
        << QString(51, 'x') + "=3,4"
        << "" << 0 << 0
        << "the name is 51 characters long, more than the 50 of the window's name field";
    QTest::newRow("unit above 5") << "P=6,4"
                                  << "" << 0 << 0
                                  << "the unit \"6\" is not a whole number from 0 to 5";
    QTest::newRow("grade not a whole number")
        << "P=3,4.5"
        << "" << 0 << 0 << "the grade \"4.5\" is not a whole number from 0 to 5";
    QTest::newRow("negative grade")
        << "P=3,-1"
        << "" << 0 << 0 << "the grade \"-1\" is not a whole number from 0 to 5";
}

void TestPlan::parseCourseChange()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    Tallyra::CourseChange change;
    QString reason;
    // The result and the reason must agree: true leaves the reason empty, false fills it. The
    // change is looked at only after success.
    QCOMPARE(Tallyra::parseCourseChange(text, change, reason), error.isEmpty());
    QCOMPARE(reason, error);
    if (error.isEmpty()) {
        QTEST(change.name, "name");
        QTEST(change.unit, "unit");
        QTEST(change.grade, "grade");
    }
}

void TestPlan::applyChange_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("name");
    QTest::addColumn<strPairMap_t>("changed");
    QTest::addColumn<int>("unitBefore"); // -1: added

    const strPairMap_t two = bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });
    // The test sets unit 1 and grade 1 in each row, values none of the books start with as a pair.
    QTest::newRow("a new name is added")
        << two << "Physics"
        << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 }, { "Physics", 1, 1 } }) << -1;
    QTest::newRow("a known name gets the values")
        << two << "Chemistry" << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 1, 1 } }) << 3;
    QTest::newRow("names differ by case")
        << two << "algebra"
        << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 }, { "algebra", 1, 1 } }) << -1;
    // Only the entry with unit 3 changes. The other entry of that name stays, and the book does
    // not grow.
    QTest::newRow("of a name held twice, the one the look-up finds")
        << bookOf({ { "M", 2, 2 }, { "M", 3, 3 } }) << "M"
        << bookOf({ { "M", 2, 2 }, { "M", 1, 1 } }) << 3;
}

void TestPlan::applyChange()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QString, name);
    QFETCH(strPairMap_t, changed);
    QFETCH(int, unitBefore);
    // The book is this row's own copy and is changed in place. The result holds the unit and grade
    // from before, or nothing for an added course.
    const std::optional<QPair<int, int>> before = Tallyra::applyChange(book, { name, 1, 1 });
    QCOMPARE(before ? before->first : -1, unitBefore);
    QCOMPARE(book, changed);
}

void TestPlan::retakes_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("ranked");

    // 20 points over 6 units. Chemistry at 5 gives 26/6, Biology at 5 gives 24/6: the new grade
    // replaces the old one and the units stay 6.
    QTest::newRow("largest rise first, the top grade left out")
        << bookOf({ { "Algebra", 2, 5 }, { "Biology", 1, 1 }, { "Chemistry", 3, 3 } })
        << "Chemistry 3/3 gpa 4.33333 rise 1; Biology 1/1 gpa 4 rise 0.666667";
    // A gains 1 * 2 points and C 2 * 1, so both reach 28/6 and the tie is left in name order.
    QTest::newRow("equal rises stay in name order, unit 0 rises nothing")
        << bookOf({ { "C", 2, 4 }, { "A", 1, 3 }, { "B", 0, 0 }, { "D", 3, 5 } })
        << "A 1/3 gpa 4.66667 rise 0.333333; C 2/4 gpa 4.66667 rise 0.333333; B 0/0 gpa 4.33333 "
           "rise 0";
    QTest::newRow("nothing below the top grade") << bookOf({ { "A", 2, 5 } }) << "";
    QTest::newRow("no units: nothing rises")
        << bookOf({ { "A", 0, 1 }, { "B", 0, 2 } }) << "A 0/1 gpa 0 rise 0; B 0/2 gpa 0 rise 0";
    // The GPA is -3/-3, or 1. Raising B to 5 takes 8 points away, but -11/-3 is the higher
    // quotient, so B comes before A with its -7/-3.
    QTest::newRow("negative units from a file rank the other way round")
        << bookOf({ { "A", -1, 1 }, { "B", -2, 1 } })
        << "B -2/1 gpa 3.66667 rise 2.66667; A -1/1 gpa 2.33333 rise 1.33333";
}

void TestPlan::retakes()
{
    QFETCH(strPairMap_t, book);
    QTEST(describe(Tallyra::retakes(book)), "ranked");
}

// Provides main() without a GUI application, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPlan)
#include "tst_plan.moc"
