// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreerules.h"
#include "remainingunits.h"

#include <QTest>

using Tallyra::ClassNeed;
using Tallyra::ClassRule;
using Tallyra::DegreeRules;

// Checks the arithmetic of a degree: the names of the rules, the two-decimal GPA text, the class a
// CGPA earns, the class after it and the points still needed for each band. Rows of hand-worked
// totals cover the boundaries, while two loops go through small totals exhaustively and compare
// the library with the integer arithmetic of the helpers below, which call nothing in the library.
// The tests share no state beyond the constant lists of default bands, which have to follow the
// library's defaults. The macro lets a ClassRule be a column of test data.
Q_DECLARE_METATYPE(ClassRule)

namespace {

// Sets the class rule alone, so the bands and the retake rule stay at their defaults. The tests
// that compare with defaultHundredths and defaultNames depend on that.
DegreeRules rulesOf(ClassRule rule)
{
    DegreeRules rules;
    rules.classes = rule;
    return rules;
}

// The default bands' bounds in hundredths, the highest first, and their names.
const QList<int> defaultHundredths { 450, 350, 240, 150, 100 };
// Paired with defaultHundredths by index. "Fail" is left out, as it has no bound; className
// returns it when no bound is reached.
const QStringList defaultNames { "First Class", "Second Class Upper", "Second Class Lower",
    "Third Class", "Pass" };

// The CGPA of small non-negative totals in hundredths as a school writes it
// down: rounded half up, or cut; under exact, cut for showing.
int hundredthsAsWritten(int tcp, int tnu, ClassRule rule)
{
    // Adding half the divisor before an integer division rounds half up: 899 / 200 gives (179800 +
    // 200) / 400 = 450, where the cut gives 89900 / 200 = 449. The division truncates toward zero,
    // so this holds for non-negative totals, and tnu must not be 0.
    return rule == ClassRule::Round ? (200 * tcp + tnu) / (2 * tnu) : 100 * tcp / tnu;
}

// Whether the school puts the CGPA at or above the bound: under exact the
// fraction itself, otherwise the figure written down.
bool schoolReaches(int tcp, int tnu, int boundHundredths, ClassRule rule)
{
    // Multiplying both sides out avoids a division that would lose the remainder. For 1799 / 400
    // the exact test is 179900 >= 180000, which fails, while the rounded figure 450 reaches the
    // bound of 450.
    if (rule == ClassRule::Exact)
        return 100 * tcp >= boundHundredths * tnu;
    return hundredthsAsWritten(tcp, tnu, rule) >= boundHundredths;
}

// Goes down from the highest bound, so the first one reached is the class. Needs tnu above 0,
// since two of the rules divide by it.
QString className(int tcp, int tnu, ClassRule rule)
{
    for (int i = 0; i < defaultHundredths.size(); ++i) {
        if (schoolReaches(tcp, tnu, defaultHundredths.at(i), rule))
            return defaultNames.at(i);
    }
    return "Fail";
}

// Turns the needs into one line of text, so that a row of test data can hold what is expected of
// all bands at once and a failure shows them side by side.
QString describe(const QList<ClassNeed> &needs)
{
    QStringList lines;
    for (const ClassNeed &need : needs) {
        // Points and average are printed for the remaining state alone, as the other two say
        // enough by themselves. The average comes out with six significant digits: 35 points over
        // 9 units read 3.88889.
        const QString what = need.state == ClassNeed::Secured ? QStringLiteral("secured")
            : need.state == ClassNeed::OutOfReach
            ? QStringLiteral("out of reach")
            : QStringLiteral("%1 points, %2 each").arg(need.points).arg(need.average);
        lines.append(need.degreeClass.name + QStringLiteral(": ") + what);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the rows for the slot of the same name without the ending, which then runs
// once for each row.
class TestDegreeRules : public QObject
{
    Q_OBJECT

private slots:
    void ruleNames();
    void tableGpaText_data();
    void tableGpaText();
    void degreeClass_data();
    void degreeClass();
    void classesMatchTheFigureWrittenDown();
    void nextClass_data();
    void nextClass();
    void classNeeds_data();
    void classNeeds();
    void classNeedsMatchTryingEveryTotal();
    void ownBands_data();
    void ownBands();
};

void TestDegreeRules::ruleNames()
{
    QCOMPARE(Tallyra::retakeRuleNames(), QStringList({ "all", "latest" }));
    QCOMPARE(Tallyra::classRuleNames(), QStringList({ "exact", "round", "cut" }));
    QCOMPARE(Tallyra::retakeRuleNamed("latest"), Tallyra::RetakeRule::Latest);
    QCOMPARE(Tallyra::classRuleNamed("cut"), ClassRule::Cut);
    QCOMPARE(Tallyra::ruleName(ClassRule::Round), QString("round"));
    QCOMPARE(Tallyra::ruleName(Tallyra::RetakeRule::All), QString("all"));
    // Names are matched with their case, so "Exact" finds no rule although "exact" is one.
    QVERIFY(!Tallyra::classRuleNamed("Exact"));
    QVERIFY(!Tallyra::retakeRuleNamed(""));
    // Other tests lean on these defaults: ownBands sets no class rule and expects the figures of
    // the exact one.
    QCOMPARE(DegreeRules().retakes, Tallyra::RetakeRule::All);
    QCOMPARE(DegreeRules().classes, ClassRule::Exact);
}

// One row holds the text for all three rules. In the last row 100 * 2147483647 no longer fits 32
// bits, so the text has to be worked out in a wider type; the CGPA there is 5 less 3 / 429496730,
// which rounds to 5.00 and is cut to 4.99.
void TestDegreeRules::tableGpaText_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("cut");

    QTest::newRow("4.4975 is cut under exact, so it never shows 4.50 beside Second Class Upper")
        << 1799 << 400 << "4.49"
        << "4.50"
        << "4.49";
    QTest::newRow("exactly 4.5") << 9 << 2 << "4.50"
                                 << "4.50"
                                 << "4.50";
    QTest::newRow("4.495 rounds half up") << 899 << 200 << "4.49"
                                          << "4.50"
                                          << "4.49";
    QTest::newRow("4.4949 rounds down") << 44949 << 10000 << "4.49"
                                        << "4.49"
                                        << "4.49";
    QTest::newRow("two thirds") << 2 << 3 << "0.66"
                                << "0.67"
                                << "0.66";
    QTest::newRow("top grade") << 15 << 3 << "5.00"
                               << "5.00"
                               << "5.00";
    QTest::newRow("no points") << 0 << 3 << "0.00"
                               << "0.00"
                               << "0.00";
    QTest::newRow("no units: GPA 0 as the window's") << 0 << 0 << "0.00"
                                                     << "0.00"
                                                     << "0.00";
    QTest::newRow("above 10") << 21 << 2 << "10.50"
                              << "10.50"
                              << "10.50";
    // A file may hold negative values; cut goes down, as the class does.
    QTest::newRow("negative third") << -1 << 3 << "-0.34"
                                    << "-0.33"
                                    << "-0.34";
    QTest::newRow("negative units") << 7 << -2 << "-3.50"
                                    << "-3.50"
                                    << "-3.50";
    // -1 / 300 is a third of a hundredth below 0: going down gives -0.01, and rounding gives 0,
    // which has to be written without a minus sign.
    QTest::newRow("a hair below 0 rounds to 0") << -1 << 300 << "-0.01"
                                                << "0.00"
                                                << "-0.01";
    // 3 points short of 5 per unit.
    QTest::newRow("32-bit totals") << 2147483647 << 429496730 << "4.99"
                                   << "5.00"
                                   << "4.99";
}

void TestDegreeRules::tableGpaText()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    // QTEST compares the value with the column it names, in the current row, so a wrong column
    // name here would test another rule's text.
    QTEST(Tallyra::tableGpaText(ClassRule::Exact, tcp, tnu), "exact");
    QTEST(Tallyra::tableGpaText(ClassRule::Round, tcp, tnu), "round");
    QTEST(Tallyra::tableGpaText(ClassRule::Cut, tcp, tnu), "cut");
}

// The class expected under each rule sits in a column named after the rule, which is how
// degreeClass finds it. The totals are chosen around the bounds: 4499 / 1000 is 449.9 hundredths,
// so it rounds to 450 and is cut to 449.
void TestDegreeRules::degreeClass_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("cut");

    const QString first = "First Class";
    const QString upper = "Second Class Upper";
    const QString lower = "Second Class Lower";
    QTest::newRow("boundary hit exactly") << "" << 9 << 2 << first << first << first;
    QTest::newRow("boundary missed by 1/1000: 4.499 rounds to 4.50")
        << "" << 4499 << 1000 << upper << first << upper;
    QTest::newRow("4.4975") << "" << 1799 << 400 << upper << first << upper;
    QTest::newRow("4.495 rounds up to the boundary") << "" << 899 << 200 << upper << first << upper;
    QTest::newRow("4.4949 rounds down") << "" << 44949 << 10000 << upper << upper << upper;
    QTest::newRow("3.5 boundary missed by 1/1000") << "" << 3499 << 1000 << lower << upper << lower;
    QTest::newRow("no units: no class, not Fail") << "" << 0 << 0 << ""
                                                  << ""
                                                  << "";
    QTest::newRow("units without points: Fail") << "" << 0 << 3 << "Fail"
                                                << "Fail"
                                                << "Fail";
    // Merit from 3.455: a rounded 3.46 reaches it, from 3.455 up; a cut 3.46
    // only from 3.46 up.
    const QString merit = "Merit=3.455,Other";
    // The rule applies to the CGPA and not to the bound. 3.455 is cut to 3.45, which is below the
    // bound of 3.455, though the fraction itself meets it.
    QTest::newRow("three-decimal bound at it") << merit << 3455 << 1000 << "Merit"
                                               << "Merit"
                                               << "Other";
    // 345.4 hundredths round to 345, and 3.45 is below 3.455, so the row is Other under all three
    // rules.
    QTest::newRow("three-decimal bound 1/1000 below") << merit << 3454 << 1000 << "Other"
                                                      << "Other"
                                                      << "Other";
    QTest::newRow("three-decimal bound, cut to 3.45") << merit << 3459 << 1000 << "Merit"
                                                      << "Merit"
                                                      << "Other";
    QTest::newRow("three-decimal bound, cut to 3.46") << merit << 3460 << 1000 << "Merit"
                                                      << "Merit"
                                                      << "Merit";
    // Without a last name that has no bound, a CGPA below the lowest bound has no class at all: 1
    // / 1 is below 2, and no Fail is made up for it.
    QTest::newRow("bands without a class below") << "A=2" << 1 << 1 << ""
                                                 << ""
                                                 << "";
}

void TestDegreeRules::degreeClass()
{
    QFETCH(QString, bands);
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    // Pairs each rule with the name of its column, so one row is checked three times.
    for (const auto &[rule, column] : { std::pair(ClassRule::Exact, "exact"),
             std::pair(ClassRule::Round, "round"), std::pair(ClassRule::Cut, "cut") }) {
        // Built anew for each rule, so the bands parsed in one pass are not carried into the next.
        DegreeRules rules = rulesOf(rule);
        QString error;
        if (!bands.isEmpty())
            QVERIFY2(Tallyra::parseBands(bands, rules.bands, error), qPrintable(error));
        QTEST(Tallyra::degreeClass(rules, tcp, tnu), column);
    }
}

void TestDegreeRules::classesMatchTheFigureWrittenDown()
{
    for (ClassRule rule : { ClassRule::Exact, ClassRule::Round, ClassRule::Cut }) {
        // Starts at 1 because the helpers divide by tnu. With up to 5 points a unit this makes
        // 36420 totals for each rule, among them the fractions that fall exactly on a bound or on
        // half a hundredth.
        for (int tnu = 1; tnu <= 120; ++tnu) {
            for (int tcp = 0; tcp <= 5 * tnu; ++tcp) {
                const QString found = Tallyra::degreeClass(rulesOf(rule), tcp, tnu);
                const QString text = Tallyra::tableGpaText(rule, tcp, tnu);
                const int hundredths = hundredthsAsWritten(tcp, tnu, rule);
                // The remainder is padded to two digits: 405 hundredths are written 4.05, not 4.5.
                const QString written = QStringLiteral("%1.%2")
                                            .arg(hundredths / 100)
                                            .arg(hundredths % 100, 2, 10, QChar('0'));
                // Compares first and builds the message on a difference alone, as this runs more
                // than 100000 times. The message names the totals and the rule, which a loop would
                // otherwise hide.
                if (found != className(tcp, tnu, rule) || text != written)
                    QFAIL(qPrintable(QStringLiteral("%1/%2 under %3: %4 %5, expected %6 %7")
                                         .arg(tcp)
                                         .arg(tnu)
                                         .arg(Tallyra::ruleName(rule), text, found, written,
                                             className(tcp, tnu, rule))));
            }
        }
    }
}

void TestDegreeRules::nextClass_data()
{
    QTest::addColumn<ClassRule>("rule");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("next");

    QTest::newRow("exact: 4.499 has First Class from its own bound next")
        << ClassRule::Exact << 4499 << 1000 << "First Class 4.50";
    QTest::newRow("round: 4.499 is First Class already") << ClassRule::Round << 4499 << 1000 << "";
    // 449.4 hundredths round to 449, so First Class is still ahead. The text has to give the
    // band's own bound, 4.50, and not 4.495, the CGPA from which rounding would reach it.
    QTest::newRow("round: 4.494 has First Class from 4.50 next, not 4.495")
        << ClassRule::Round << 4494 << 1000 << "First Class 4.50";
    QTest::newRow("cut: 3.499 has Second Class Upper next")
        << ClassRule::Cut << 3499 << 1000 << "Second Class Upper 3.50";
    QTest::newRow("no units: no class, so none is next") << ClassRule::Exact << 0 << 0 << "";
    QTest::newRow("units without points: Pass next") << ClassRule::Round << 0 << 7 << "Pass 1.00";
}

void TestDegreeRules::nextClass()
{
    QFETCH(ClassRule, rule);
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    const auto next = Tallyra::nextClass(rulesOf(rule), tcp, tnu);
    // The bound is written with the decimals its band has: 4.50 for a default band, and 3 for a
    // band given as A=3 in ownBands.
    QTEST(next ? next->name + ' ' + Tallyra::decimalText(next->lowerBound) : QString(), "next");
}

void TestDegreeRules::classNeeds_data()
{
    QTest::addColumn<ClassRule>("rule");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("needs");

    // 4.0 over 10 units, 10 to go: 20 units need 90, 70, 48, 30, 20 points.
    QTest::newRow("halfway at 4.0")
        << ClassRule::Exact << 40 << 10 << 10
        << "First Class: 50 points, 5 each; Second Class Upper: 30 points, 3 each; "
           "Second Class Lower: 8 points, 0.8 each; Third Class: secured; Pass: secured";
    // 200 units: 900 points for 4.5; 899 (4.495) once rounded; 3.5 needs 700.
    QTest::newRow("nothing taken yet, exact")
        << ClassRule::Exact << 0 << 0 << 200
        << "First Class: 900 points, 4.5 each; Second Class Upper: 700 points, 3.5 each; "
           "Second Class Lower: 480 points, 2.4 each; Third Class: 300 points, 1.5 each; "
           "Pass: 200 points, 1 each";
    // Rounding lowers what is needed by half a hundredth: 899 points over 200 units are 4.495,
    // which is written 4.50, so one point fewer than under exact will do.
    QTest::newRow("nothing taken yet, round")
        << ClassRule::Round << 0 << 0 << 200
        << "First Class: 899 points, 4.495 each; Second Class Upper: 699 points, 3.495 each; "
           "Second Class Lower: 479 points, 2.395 each; Third Class: 299 points, 1.495 each; "
           "Pass: 199 points, 0.995 each";
    // The same points as under exact. Against a bound of two decimals, cutting the CGPA to two
    // decimals cannot change whether it reaches the bound.
    QTest::newRow("nothing taken yet, cut") << ClassRule::Cut << 0 << 0 << 200
                                            << "First Class: 900 points, 4.5 each; "
                                               "Second Class Upper: 700 points, 3.5 each; "
                                               "Second Class Lower: 480 points, 2.4 each; "
                                               "Third Class: 300 points, 1.5 each; "
                                               "Pass: 200 points, 1 each";
    // 1.0 over 10, 2 to go: 12 units need 54, 42, 28.8, 18, 12 points; 2 units bring at most 10.
    QTest::newRow("out of reach")
        << ClassRule::Exact << 10 << 10 << 2
        << "First Class: out of reach; Second Class Upper: out of reach; "
           "Second Class Lower: out of reach; Third Class: 8 points, 4 each; "
           "Pass: 2 points, 1 each";
    // Ten units in all need 45 points for 4.5, and nine units at grade 5 bring exactly 45. The
    // limit itself has to count as within reach.
    QTest::newRow("grade 5 on every unit just reaches it")
        << ClassRule::Exact << 0 << 1 << 9
        << "First Class: 45 points, 5 each; Second Class Upper: 35 points, 3.88889 each; "
           "Second Class Lower: 24 points, 2.66667 each; Third Class: 15 points, 1.66667 each; "
           "Pass: 10 points, 1.11111 each";
    // 90 points over the 20 units are 4.5 even if the ten units to go bring nothing.
    QTest::newRow("secured at the bound exactly")
        << ClassRule::Exact << 90 << 10 << 10
        << "First Class: secured; Second Class Upper: secured; Second Class Lower: secured; "
           "Third Class: secured; Pass: secured";
    QTest::newRow("no units to go: what it is now")
        << ClassRule::Exact << 44 << 10 << 0
        << "First Class: out of reach; Second Class Upper: secured; "
           "Second Class Lower: secured; Third Class: secured; Pass: secured";
    // 4.49 over 100 units with 1 to go: exact needs (4.5 * 101 - 449) = 5.5
    // points: out of reach; rounded, 4.495 * 101 - 449 = 5.0 points.
    QTest::newRow("the class rule decides: exact")
        << ClassRule::Exact << 449 << 100 << 1
        << "First Class: out of reach; Second Class Upper: secured; "
           "Second Class Lower: secured; Third Class: secured; Pass: secured";
    QTest::newRow("the class rule decides: round")
        << ClassRule::Round << 449 << 100 << 1
        << "First Class: 5 points, 5 each; Second Class Upper: secured; "
           "Second Class Lower: secured; Third Class: secured; Pass: secured";
    // The points go past 32 bits and are rounded up to a whole point: 4.5 * 2147483647 =
    // 9663676411.5 becomes 9663676412.
    QTest::newRow("the most units the totals allow")
        << ClassRule::Exact << 0 << 0 << 2147483647
        << "First Class: 9663676412 points, 4.5 each; "
           "Second Class Upper: 7516192765 points, 3.5 each; "
           "Second Class Lower: 5153960753 points, 2.4 each; "
           "Third Class: 3221225471 points, 1.5 each; Pass: 2147483647 points, 1 each";
}

void TestDegreeRules::classNeeds()
{
    QFETCH(ClassRule, rule);
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(int, units);
    QTEST(describe(Tallyra::classNeeds(rulesOf(rule), tcp, tnu, units)), "needs");
}

// Checks classNeeds against a search through all the points the remaining units can bring, for
// small totals under the three rules. The search knows nothing of a formula, so it would show an
// answer that is off by one point.
void TestDegreeRules::classNeedsMatchTryingEveryTotal()
{
    for (ClassRule rule : { ClassRule::Exact, ClassRule::Round, ClassRule::Cut }) {
        for (int tnu = 0; tnu <= 12; ++tnu) {
            for (int tcp = 0; tcp <= 5 * tnu; ++tcp) {
                for (int units = 0; units <= 12; ++units) {
                    // With no units at all there is no CGPA, and schoolReaches would divide by 0.
                    // ownBands_data covers that case.
                    if (tnu + units == 0)
                        continue;
                    const QList<ClassNeed> needs =
                        Tallyra::classNeeds(rulesOf(rule), tcp, tnu, units);
                    for (int i = 0; i < defaultHundredths.size(); ++i) {
                        // Stays -1 if no number of points reaches the bound. The loop below counts
                        // down, so the last number stored is the smallest that does.
                        int fewest = -1;
                        for (int points = 5 * units; points >= 0; --points) {
                            if (schoolReaches(
                                    tcp + points, tnu + units, defaultHundredths.at(i), rule))
                                fewest = points;
                        }
                        // Relies on the needs coming in the order of the bands, highest bound
                        // first, with none for Fail.
                        const ClassNeed &need = needs.at(i);
                        // Puts the answer on the scale of the search: -1 for out of reach, 0 for
                        // secured, otherwise the points. The cast loses nothing, as 12 units bring
                        // at most 60.
                        const int found = need.state == ClassNeed::OutOfReach ? -1
                            : need.state == ClassNeed::Secured                ? 0
                                                                              : int(need.points);
                        // Zero points must be said as secured. A need of 0 points would equal the
                        // search's 0 and pass unseen without the second condition.
                        if (found != fewest || (need.state == ClassNeed::Needs && found == 0))
                            QFAIL(qPrintable(QStringLiteral("%1/%2 + %3 units under %4, %5: %6, "
                                                            "trying gives %7")
                                                 .arg(tcp)
                                                 .arg(tnu)
                                                 .arg(units)
                                                 .arg(Tallyra::ruleName(rule), defaultNames.at(i))
                                                 .arg(found)
                                                 .arg(fewest)));
                    }
                }
            }
        }
    }
}

void TestDegreeRules::ownBands_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("degreeClass");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("needs");

    // A bound of 0 is reached by any CGPA, but without units there is none.
    QTest::newRow("an empty record under bounds with 0, none to take: no class, none secured")
        << "A=3,Z=0" << 0 << 0 << 0 << ""
        << ""
        << "A: out of reach; Z: out of reach";
    // Z counts as secured although there is no class yet: once the 4 units are taken, even 0
    // points make a CGPA of 0, which reaches its bound.
    QTest::newRow("an empty record under bounds with 0, units to take: a CGPA of 0 keeps Z")
        << "A=3,Z=0" << 0 << 0 << 4 << ""
        << ""
        << "A: 12 points, 3 each; Z: secured";
    QTest::newRow("an empty record under bounds with 0, the most units the totals allow")
        << "A=3,Z=0" << 0 << 0 << 2147483647 << ""
        << ""
        << "A: 6442450941 points, 3 each; Z: secured";
    QTest::newRow("units without points under bounds with 0: Z, and A next")
        << "A=3,Z=0" << 0 << 2 << 0 << "Z"
        << "A 3"
        << "A: out of reach; Z: secured";
    QTest::newRow("a bound hit exactly, none to take: secured") << "A=4.5,B=2" << 9 << 2 << 0 << "A"
                                                                << ""
                                                                << "A: secured; B: secured";
    // Unlike under the default bands, 0 / 1 has no class here, yet a class is still next. B needs
    // 2 * 10 = 20 points from nine units, 2.22222 each.
    QTest::newRow("a bound hit exactly by grade 5 on every unit to take, below every bound")
        << "A=4.5,B=2" << 0 << 1 << 9 << ""
        << "B 2"
        << "A: 45 points, 5 each; B: 20 points, 2.22222 each";
}

void TestDegreeRules::ownBands()
{
    QFETCH(QString, bands);
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(int, units);
    DegreeRules rules;
    QString error;
    QVERIFY2(Tallyra::parseBands(bands, rules.bands, error), qPrintable(error));
    QTEST(Tallyra::degreeClass(rules, tcp, tnu), "degreeClass");
    const auto next = Tallyra::nextClass(rules, tcp, tnu);
    QTEST(next ? next->name + ' ' + Tallyra::decimalText(next->lowerBound) : QString(), "next");
    QTEST(describe(Tallyra::classNeeds(rules, tcp, tnu, units)), "needs");
}

// The guiless main makes a QCoreApplication, so this test runs without a display. The moc file
// below is needed because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestDegreeRules)
#include "tst_degreerules.moc"
