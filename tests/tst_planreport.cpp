// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "planreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using Tallyra::ClassNeed;
using Tallyra::ClassRule;
using Tallyra::DegreeClass;
using Tallyra::DegreeRules;
using Tallyra::NextClass;
using Tallyra::PlanFigures;
using Tallyra::TargetAnswer;

// QTest columns and QFETCH pass values through the meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ClassRule)
Q_DECLARE_METATYPE(PlanFigures)

namespace {

// Has to stay above the constants built with firstClassNext(): objects of one source file are
// initialised in the order of their definitions, and those constants copy this one at start-up.
const DegreeClass firstClass { "First Class", { 450, 100 } };

// The totals and the class as the plan finds them, nothing more asked for.
PlanFigures standing(
    int courses, int tnu, int tcp, const QString &degreeClass, const std::optional<NextClass> &next)
{
    // The order of the two totals differs between the calls: the figures hold units before points,
    // while gpaOf() takes points before units. Both are ints, so a swap would still compile and
    // only show as wrong numbers.
    PlanFigures figures;
    figures.courses = courses;
    figures.totals = { tnu, tcp, Tallyra::gpaOf(tcp, tnu) };
    figures.degreeClass = degreeClass;
    figures.next = next;
    return figures;
}

// The class as the next class of the totals.
NextClass nextClassOf(const DegreeClass &next, int tnu, int tcp, qint64 units)
{
    // The gap is computed, but the units are the caller's hand-worked count, so the report is
    // tested without relying on unitsToReach(). Here too the points go first into gapTo(), the
    // reverse of this function's own parameters.
    return { next, Tallyra::gapTo(tcp, tnu, next.lowerBound), units };
}

NextClass firstClassNext(int tnu, int tcp, qint64 units)
{
    return nextClassOf(firstClass, tnu, tcp, units);
}

// The figures with what each default class needs of the units still to take.
PlanFigures withRemainingUnits(PlanFigures figures, int units)
{
    // The figures come in by value, so the constant passed in stays as it was. The needs come from
    // classNeeds() under default rules, so rows built this way check that calculation along with
    // its wording.
    figures.remainingUnits = units;
    figures.needs =
        Tallyra::classNeeds(DegreeRules(), figures.totals.tcp, figures.totals.tnu, units);
    return figures;
}

// Algebra 2, 5 and Chemistry 3, 4: 22 points over 5 units.
const PlanFigures twoCourses = standing(2, 5, 22, "Second Class Upper", firstClassNext(5, 22, 1));
// The unchanged opening lines of the reports on twoCourses. Rows that ask for more append their
// lines to these, which also checks that an extra answer leaves the standing untouched.
const QStringList twoCoursesText { "Courses: 2", "TNU: 5", "TCP: 22", "GPA: 4.40",
    "Class: Second Class Upper",
    "Next class: First Class from 4.50, 0.10 to go, 1 more unit at grade 5" };
// The closing brace is left off on purpose: a row can add members such as ",\"target\":{...}"
// before jsonLine() closes the object. The members are written in the order of the output, as the
// comparison is byte for byte.
const QString twoCoursesJson =
    "{\"changes\":[],\"courses\":2,\"tnu\":5,\"tcp\":22,\"cgpa\":4.4,\"cgpaFraction\":\"22/5\","
    "\"cgpaText\":\"4.40\",\"class\":\"Second Class Upper\",\"nextClass\":{\"class\":\"First "
    "Class\",\"bound\":\"4.50\",\"gap\":0.1,\"unitsAtGrade5\":1}";

// 904 points over 201 units, 4.4975.
const PlanFigures hairBelowFirst =
    standing(41, 201, 904, "Second Class Upper", firstClassNext(201, 904, 1));

// Chemistry changed to 3, 3 and Art, modern added at 1, 2 beside Algebra at 2, 5.
const strPairMap_t changedBook =
    bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 3 }, { "Art, modern", 1, 2 } });
// 10 + 9 + 2 points over 2 + 3 + 1 units. These totals are typed in, not taken from changedBook,
// so the two must be changed together. 12 units at 5 lead to 81/18, exactly 4.50.
const PlanFigures changedStanding =
    standing(3, 6, 21, "Second Class Upper", firstClassNext(6, 21, 12));

// The figures once the change has been made to them.
PlanFigures with(PlanFigures figures, const std::function<void(PlanFigures &)> &change)
{
    // Works on a copy, so one constant can serve many rows. Returning the result lets a row fill
    // in its extra answers inside the streamed expression.
    change(figures);
    return figures;
}

// The last line ends with a newline too. UTF-8 matters for the dash shown when there is no class.
QByteArray lines(const QStringList &lines)
{
    return (lines.join('\n') + '\n').toUtf8();
}

// Supplies the brace that the expected objects leave open, and the newline that ends the output.
QByteArray jsonLine(const QString &object)
{
    return (object + "}\n").toUtf8();
}

} // namespace

// The formats are checked in two ways. One test compares the text and the JSON of the same figures
// byte for byte, which pins order, spacing and number style. The other parses the JSON, which
// shows that it is well formed and carries its sections under the expected keys.
class TestPlanReport : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void jsonReadsBack();
};

void TestPlanReport::formats_data()
{
    QTest::addColumn<PlanFigures>("figures");
    // The rule decides how a GPA is cut to 2 decimals in what people read: Exact cuts, Round
    // rounds. The numeric JSON members stay the same under both.
    QTest::addColumn<ClassRule>("classRule");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("standing: the GPA with 2 decimals, exact in JSON with its fraction")
        << twoCourses << ClassRule::Exact << lines(twoCoursesText) << jsonLine(twoCoursesJson);
    // 48/11 is 4.3636..., shown as 4.36. The gap of 0.13636... is rounded up to 0.14, so that the
    // two figures shown add up to 4.50; rounding to the nearest would give 0.13. 3 units at 5 make
    // 63/14, exactly 4.50.
    QTest::newRow(
        "the gap rounded up to 2 decimals, the bound less the GPA shown; units in the plural")
        << standing(5, 11, 48, "Second Class Upper", firstClassNext(11, 48, 3)) << ClassRule::Exact
        << lines({ "Courses: 5", "TNU: 11", "TCP: 48", "GPA: 4.36", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 0.14 to go, 3 more units at grade 5" })
        << jsonLine("{\"changes\":[],\"courses\":5,\"tnu\":11,\"tcp\":48,"
                    "\"cgpa\":4.363636363636363,\"cgpaFraction\":\"48/11\",\"cgpaText\":\"4.36\","
                    "\"class\":\"Second Class Upper\",\"nextClass\":{\"class\":\"First Class\","
                    "\"bound\":\"4.50\",\"gap\":0.13636363636363635,\"unitsAtGrade5\":3}");
    // The gap is about 0.0025. Rounded to the nearest it would read 0.00 to go beside a class not
    // yet reached, so it is shown as 0.01. JSON keeps the unrounded value.
    QTest::newRow("4.4975 under exact shows 4.49")
        << hairBelowFirst << ClassRule::Exact
        << lines({ "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.49", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 0.01 to go, 1 more unit at grade 5" })
        << jsonLine("{\"changes\":[],\"courses\":41,\"tnu\":201,\"tcp\":904,"
                    "\"cgpa\":4.497512437810945,\"cgpaFraction\":\"904/201\",\"cgpaText\":\"4.49\","
                    "\"class\":\"Second Class Upper\",\"nextClass\":{\"class\":\"First Class\","
                    "\"bound\":\"4.50\",\"gap\":0.0024875621890547263,\"unitsAtGrade5\":1}");
    // The same totals as the row before, but with the class given as First Class. Only cgpaText
    // follows the rule: the cgpa and the fraction in JSON are those of the Exact row.
    QTest::newRow("4.4975 rounded shows 4.50; at the top no next class")
        << standing(41, 201, 904, "First Class", std::nullopt) << ClassRule::Round
        << lines({ "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.50", "Class: First Class",
               "Next class: none" })
        << jsonLine("{\"changes\":[],\"courses\":41,\"tnu\":201,\"tcp\":904,"
                    "\"cgpa\":4.497512437810945,\"cgpaFraction\":\"904/201\",\"cgpaText\":\"4.50\","
                    "\"class\":\"First Class\",\"nextClass\":null");
    // No units means no answer, which is null in JSON and words in the text, never a count of 0.
    // The bound 6/1 is written without decimals, since the number of decimals follows the
    // denominator, and the fraction 18/4 is not reduced.
    QTest::newRow("a class no grade reaches")
        << standing(2, 4, 18, "Fine", NextClass { { "Beyond", { 6, 1 } }, 1.5, std::nullopt })
        << ClassRule::Exact
        << lines({ "Courses: 2", "TNU: 4", "TCP: 18", "GPA: 4.50", "Class: Fine",
               "Next class: Beyond from 6, 1.50 to go, cannot be reached at grade 5" })
        << jsonLine("{\"changes\":[],\"courses\":2,\"tnu\":4,\"tcp\":18,\"cgpa\":4.5,"
                    "\"cgpaFraction\":\"18/4\",\"cgpaText\":\"4.50\",\"class\":\"Fine\","
                    "\"nextClass\":{\"class\":\"Beyond\",\"bound\":\"6\",\"gap\":1.5,"
                    "\"unitsAtGrade5\":null}");
    // An empty class name becomes a dash in the text and null in JSON. The fraction still reads
    // 0/0, while the GPA is plain 0 and not the result of a division.
    QTest::newRow("a book without units: GPA 0, no class and no next class")
        << standing(1, 0, 0, QString(), std::nullopt) << ClassRule::Exact
        << lines({ "Courses: 1", "TNU: 0", "TCP: 0", "GPA: 0.00", "Class: \u2013",
               "Next class: none" })
        << jsonLine("{\"changes\":[],\"courses\":1,\"tnu\":0,\"tcp\":0,\"cgpa\":0,"
                    "\"cgpaFraction\":\"0/0\",\"cgpaText\":\"0.00\",\"class\":null,"
                    "\"nextClass\":null");
    // 8099999 points over 1800000 units, 4.4999994: 5.56e-07 below the bound.
    QTest::newRow("a tiny gap: 2 decimals rounded up, never an exponent")
        << standing(1, 1800000, 8099999, "Second Class Upper", firstClassNext(1800000, 8099999, 2))
        << ClassRule::Exact
        << lines({ "Courses: 1", "TNU: 1800000", "TCP: 8099999", "GPA: 4.49",
               "Class: Second Class Upper",
               "Next class: First Class from 4.50, 0.01 to go, 2 more units at grade 5" })
        << jsonLine("{\"changes\":[],\"courses\":1,\"tnu\":1800000,\"tcp\":8099999,"
                    "\"cgpa\":4.499999444444445,\"cgpaFraction\":\"8099999/1800000\","
                    "\"cgpaText\":\"4.49\",\"class\":\"Second Class Upper\",\"nextClass\":{"
                    "\"class\":\"First Class\",\"bound\":\"4.50\",\"gap\":0.0000005555555555555555,"
                    "\"unitsAtGrade5\":2}");
    // 22 points and 7 units at 5 make 57 over 12, exactly 4.75.
    QTest::newRow("target reachable: the units and the GPA then")
        << with(twoCourses,
               [](PlanFigures &figures) {
                   // The values are the target, the grade, the units and the GPA then.
                   figures.target = TargetAnswer { { 475, 100 }, 5, 7, 57.0 / 12 };
               })
        << ClassRule::Exact
        << lines(twoCoursesText
               + QStringList { "Target 4.75 at grade 5: 7 more units, GPA then 4.75" })
        << jsonLine(twoCoursesJson
               + ",\"target\":{\"gpa\":\"4.75\",\"grade\":5,\"units\":7,\"gpaThen\":4.75}");
    // With 0 units the answer is "reached already", whatever the grade: grade 0 could never raise
    // a GPA, but nothing needs raising. JSON still gives the units as 0 and the GPA as it stands.
    QTest::newRow("target reached already: no more units")
        << with(twoCourses,
               [](PlanFigures &figures) {
                   figures.target = TargetAnswer { { 440, 100 }, 0, 0, 4.4 };
               })
        << ClassRule::Exact
        << lines(twoCoursesText + QStringList { "Target 4.40 at grade 0: reached already" })
        << jsonLine(twoCoursesJson
               + ",\"target\":{\"gpa\":\"4.40\",\"grade\":0,\"units\":0,\"gpaThen\":4.4}");
    // 22 points over 5 units and 3 more at 5: 37/8, 4.625 exactly, which the
    // binary double would round to 4.62.
    const PlanFigures aimingAt46 = with(twoCourses, [](PlanFigures &figures) {
        figures.target = TargetAnswer { { 46, 10 }, 5, 3, 37.0 / 8 };
    });
    // Both rows use the same figures and differ only in the rule, so the text alone changes, from
    // 4.63 to 4.62. The JSON number stays 4.625 in both.
    for (const auto &[rule, shown, row] :
        { std::tuple(ClassRule::Round, "4.63", "the GPA then by the tables' rule: 4.625 rounded"),
            std::tuple(ClassRule::Exact, "4.62", "the GPA then by the tables' rule: 4.625 cut") })
        QTest::newRow(row)
            << aimingAt46 << rule
            << lines(twoCoursesText
                   + QStringList { QStringLiteral("Target 4.6 at grade 5: 3 more units, GPA then ")
                       + shown })
            << jsonLine(twoCoursesJson
                   + ",\"target\":{\"gpa\":\"4.6\",\"grade\":5,\"units\":3,"
                     "\"gpaThen\":4.625}");
    // Units past 2^32 at grade 5 from 2^31 - 1 points over 2^31 - 1 units.
    QTest::newRow("the GPA then after more units than 64-bit points could hold")
        << with(standing(1, 2147483647, 2147483647, "Pass", std::nullopt),
               [](PlanFigures &figures) {
                   // The true GPA stays a little below 5, as the first units were taken at grade
                   // 1. The text must therefore cut to 4.99 although the field holds 5.0, which
                   // that double alone cannot yield. JSON prints the field as it is. 5 times these
                   // units would pass the 64-bit range.
                   figures.target = TargetAnswer { { 4999999, 1000000 }, 5,
                       Q_INT64_C(2305843009213693951), 5.0 };
               })
        << ClassRule::Exact
        << lines({ "Courses: 1", "TNU: 2147483647", "TCP: 2147483647", "GPA: 1.00", "Class: Pass",
               "Next class: none",
               "Target 4.999999 at grade 5: 2305843009213693951 more units, GPA then 4.99" })
        << jsonLine("{\"changes\":[],\"courses\":1,\"tnu\":2147483647,\"tcp\":2147483647,"
                    "\"cgpa\":1,\"cgpaFraction\":\"2147483647/2147483647\",\"cgpaText\":\"1.00\","
                    "\"class\":\"Pass\",\"nextClass\":null,\"target\":{\"gpa\":\"4.999999\","
                    "\"grade\":5,\"units\":2305843009213693951,\"gpaThen\":5}");
    // The GPA of 0 in the figures is only a filler here. Without units it must come out as null,
    // or a reader of the JSON would take it for a real result.
    QTest::newRow("target out of reach: units and GPA then null in JSON")
        << with(twoCourses,
               [](PlanFigures &figures) {
                   // 45/10 is written 4.5, where 450/100 is written 4.50: a target is shown with
                   // the decimals its denominator gives.
                   figures.target = TargetAnswer { { 45, 10 }, 4, std::nullopt, 0 };
               })
        << ClassRule::Exact
        << lines(twoCoursesText + QStringList { "Target 4.5 at grade 4: cannot be reached" })
        << jsonLine(twoCoursesJson
               + ",\"target\":{\"gpa\":\"4.5\",\"grade\":4,\"units\":null,\"gpaThen\":null}");
    // The changes keep the order they were given in and are not sorted by name, so Chemistry stays
    // before Art, modern. The totals below them already include both changes.
    QTest::newRow("--set: a changed course and a new one, before the standing")
        << with(changedStanding,
               [](PlanFigures &figures) {
                   // The second value holds the unit and grade from before. Left empty it marks a
                   // course that was not in the book: "new course" in the text, null under "was"
                   // in JSON.
                   figures.changes = { { { "Chemistry", 3, 3 }, qMakePair(3, 4) },
                       { { "Art, modern", 1, 2 }, std::nullopt } };
               })
        << ClassRule::Exact
        << lines({ "Set Chemistry: unit 3, grade 3 (was unit 3, grade 4)",
               "Set Art, modern: unit 1, grade 2 (new course)", "Courses: 3", "TNU: 6", "TCP: 21",
               "GPA: 3.50", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 1.00 to go, 12 more units at grade 5" })
        << jsonLine("{\"changes\":[{\"name\":\"Chemistry\",\"unit\":3,\"grade\":3,"
                    "\"was\":{\"unit\":3,\"grade\":4}},{\"name\":\"Art, modern\",\"unit\":1,"
                    "\"grade\":2,\"was\":null}],\"courses\":3,\"tnu\":6,\"tcp\":21,\"cgpa\":3.5,"
                    "\"cgpaFraction\":\"21/6\",\"cgpaText\":\"3.50\",\"class\":\"Second Class "
                    "Upper\",\"nextClass\":{\"class\":\"First Class\",\"bound\":\"4.50\","
                    "\"gap\":1,\"unitsAtGrade5\":12}");
    QTest::newRow("--retakes: the largest rise first, each with its GPA then")
        << with(changedStanding,
               [](PlanFigures &figures) {
                   // Under this rule the earlier attempt keeps counting and the retake adds its
                   // own units. Chemistry goes from 21/6 to 36/9, or 4.00, and Art, modern to
                   // 26/7, or 3.71. Replacing the old grade would give 27/6 for Chemistry instead.
                   figures.retakes =
                       Tallyra::retakes(changedBook, figures.totals, Tallyra::RetakeRule::All);
               })
        << ClassRule::Exact
        << lines({ "Courses: 3", "TNU: 6", "TCP: 21", "GPA: 3.50", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 1.00 to go, 12 more units at grade 5",
               "Retakes at grade 5, largest rise first:",
               "  Chemistry (unit 3, grade 3): GPA 4.00, up 0.50",
               "  Art, modern (unit 1, grade 2): GPA 3.71, up 0.21" })
        << jsonLine("{\"changes\":[],\"courses\":3,\"tnu\":6,\"tcp\":21,\"cgpa\":3.5,"
                    "\"cgpaFraction\":\"21/6\",\"cgpaText\":\"3.50\",\"class\":\"Second Class "
                    "Upper\",\"nextClass\":{\"class\":\"First Class\",\"bound\":\"4.50\","
                    "\"gap\":1,\"unitsAtGrade5\":12},\"retakes\":[{\"name\":\"Chemistry\","
                    "\"unit\":3,\"grade\":3,\"gpa\":4,\"rise\":0.5},{\"name\":\"Art, modern\","
                    "\"unit\":1,\"grade\":2,\"gpa\":3.7142857142857144,"
                    "\"rise\":0.21428571428571427}]");
    // An empty list is not the same as no list: it says that retakes were asked for and none was
    // found, so the heading line and an empty JSON array appear. The list is set by hand, and the
    // report goes by it without looking at the courses.
    QTest::newRow("--retakes with none below the top grade")
        << with(
               twoCourses, [](PlanFigures &figures) { figures.retakes = QList<Tallyra::Retake>(); })
        << ClassRule::Exact
        << lines(twoCoursesText + QStringList { "Retakes at grade 5: no course is below grade 5" })
        << jsonLine(twoCoursesJson + ",\"retakes\":[]");
    // 57 points over 17 units; 30 to go, 47 in all: 4.50 needs 212 points,
    // more than 150 can bring; 3.50 needs 165, 108 more (3.60 a unit); 2.40
    // needs 113, 56 more (1.866... rounded up to 1.87); 1.50 needs 71, 14
    // more (0.466... to 0.47); 1.00 needs 47, had.
    QTest::newRow("remaining units: out of reach, points with their average, secured")
        << withRemainingUnits(standing(7, 17, 57, "Second Class Lower",
                                  nextClassOf({ "Second Class Upper", { 350, 100 } }, 17, 57, 2)),
               30)
        << ClassRule::Exact
        << lines({ "Courses: 7", "TNU: 17", "TCP: 57", "GPA: 3.35", "Class: Second Class Lower",
               "Next class: Second Class Upper from 3.50, 0.15 to go, 2 more units at grade 5",
               "Remaining 30 units:", "  First Class from 4.50: out of reach",
               "  Second Class Upper from 3.50: 108 points, an average of 3.60 a unit",
               "  Second Class Lower from 2.40: 56 points, an average of 1.87 a unit",
               "  Third Class from 1.50: 14 points, an average of 0.47 a unit",
               "  Pass from 1.00: secured" })
        << jsonLine("{\"changes\":[],\"courses\":7,\"tnu\":17,\"tcp\":57,"
                    "\"cgpa\":3.3529411764705883,\"cgpaFraction\":\"57/17\",\"cgpaText\":\"3.35\","
                    "\"class\":\"Second Class Lower\",\"nextClass\":{\"class\":\"Second Class "
                    "Upper\",\"bound\":\"3.50\",\"gap\":0.14705882352941177,\"unitsAtGrade5\":2},"
                    "\"remainingUnits\":{\"units\":30,\"classes\":["
                    "{\"class\":\"First Class\",\"bound\":\"4.50\",\"state\":\"out of reach\"},"
                    "{\"class\":\"Second Class Upper\",\"bound\":\"3.50\",\"state\":\"needs\","
                    "\"points\":108,\"average\":3.6},"
                    "{\"class\":\"Second Class Lower\",\"bound\":\"2.40\",\"state\":\"needs\","
                    "\"points\":56,\"average\":1.8666666666666667},"
                    "{\"class\":\"Third Class\",\"bound\":\"1.50\",\"state\":\"needs\","
                    "\"points\":14,\"average\":0.4666666666666667},"
                    "{\"class\":\"Pass\",\"bound\":\"1.00\",\"state\":\"secured\"}]}");
    QTest::newRow("one remaining unit: the singular")
        << with(hairBelowFirst,
               [](PlanFigures &figures) {
                   // These needs are written by hand, and only the two classes listed are
                   // reported, not the whole default set. One unit at 5 turns 904/201 into
                   // 909/202, exactly 4.50, so First Class needs 5 points at an average of 5. The
                   // zeros of the secured class are not printed.
                   figures.remainingUnits = 1;
                   figures.needs = { { firstClass, ClassNeed::Needs, 5, 5 },
                       { { "Pass", { 100, 100 } }, ClassNeed::Secured, 0, 0 } };
               })
        << ClassRule::Exact
        << lines({ "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.49", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 0.01 to go, 1 more unit at grade 5",
               "Remaining 1 unit:", "  First Class from 4.50: 5 points, an average of 5.00 a unit",
               "  Pass from 1.00: secured" })
        << jsonLine("{\"changes\":[],\"courses\":41,\"tnu\":201,\"tcp\":904,"
                    "\"cgpa\":4.497512437810945,\"cgpaFraction\":\"904/201\",\"cgpaText\":\"4.49\","
                    "\"class\":\"Second Class Upper\",\"nextClass\":{\"class\":\"First Class\","
                    "\"bound\":\"4.50\",\"gap\":0.0024875621890547263,\"unitsAtGrade5\":1},"
                    "\"remainingUnits\":{\"units\":1,\"classes\":[{\"class\":\"First Class\","
                    "\"bound\":\"4.50\",\"state\":\"needs\",\"points\":5,\"average\":5},"
                    "{\"class\":\"Pass\",\"bound\":\"1.00\",\"state\":\"secured\"}]}");
    // 1 point over 1 unit, 1 to go: Pass needs 2 points over 2 units, 1 more.
    QTest::newRow("one point: the singular")
        << withRemainingUnits(
               standing(1, 1, 1, "Pass", nextClassOf({ "Third Class", { 150, 100 } }, 1, 1, 1)), 1)
        << ClassRule::Exact
        << lines({ "Courses: 1", "TNU: 1", "TCP: 1", "GPA: 1.00", "Class: Pass",
               "Next class: Third Class from 1.50, 0.50 to go, 1 more unit at grade 5",
               "Remaining 1 unit:", "  First Class from 4.50: out of reach",
               "  Second Class Upper from 3.50: out of reach",
               "  Second Class Lower from 2.40: 4 points, an average of 4.00 a unit",
               "  Third Class from 1.50: 2 points, an average of 2.00 a unit",
               "  Pass from 1.00: 1 point, an average of 1.00 a unit" })
        << jsonLine("{\"changes\":[],\"courses\":1,\"tnu\":1,\"tcp\":1,\"cgpa\":1,"
                    "\"cgpaFraction\":\"1/1\",\"cgpaText\":\"1.00\",\"class\":\"Pass\","
                    "\"nextClass\":{\"class\":\"Third Class\",\"bound\":\"1.50\",\"gap\":0.5,"
                    "\"unitsAtGrade5\":1},\"remainingUnits\":{\"units\":1,\"classes\":["
                    "{\"class\":\"First Class\",\"bound\":\"4.50\",\"state\":\"out of reach\"},"
                    "{\"class\":\"Second Class Upper\",\"bound\":\"3.50\",\"state\":\"out of "
                    "reach\"},{\"class\":\"Second Class Lower\",\"bound\":\"2.40\",\"state\":"
                    "\"needs\",\"points\":4,\"average\":4},{\"class\":\"Third Class\",\"bound\":"
                    "\"1.50\",\"state\":\"needs\",\"points\":2,\"average\":2},{\"class\":\"Pass\","
                    "\"bound\":\"1.00\",\"state\":\"needs\",\"points\":1,\"average\":1}]}");
    // The tab is part of the class name, to show that names from the rules are escaped like those
    // from the book. 45/10 makes the bound read 4.5.
    const DegreeClass topClass { "Top\tClass", { 45, 10 } };
    // A raw line break in a name would split one item over two lines, and an escape character
    // could start a terminal sequence, so the text shows both as visible codes. JSON needs its own
    // escapes for them, and a parser turns those back into the original characters.
    QTest::newRow("control characters escaped in the text, one item a line, kept in JSON")
        << with(standing(2, 2, 7, "Low\x1b[2J", NextClass { topClass, 1, 4 }),
               [topClass](PlanFigures &figures) {
                   figures.changes = { { { "Two\nlines", 1, 3 }, qMakePair(1, 4) } };
                   // The last two values are the points and units after the retake: 7 + 5 = 12
                   // points over 2 + 1 = 3 units give the GPA of 4, up 0.5 from 3.5.
                   figures.retakes =
                       QList<Tallyra::Retake> { { "Red\x1b[31m", 1, 4, 4, 0.5, 12, 3 } };
                   // Set after the retakes here, and also printed after them: the remaining units
                   // close the report.
                   figures.remainingUnits = 2;
                   figures.needs = { { topClass, ClassNeed::OutOfReach, 0, 0 } };
               })
        << ClassRule::Exact
        << lines({ "Set Two\\nlines: unit 1, grade 3 (was unit 1, grade 4)", "Courses: 2", "TNU: 2",
               "TCP: 7", "GPA: 3.50", "Class: Low\\u001b[2J",
               "Next class: Top\\tClass from 4.5, 1.00 to go, 4 more units at grade 5",
               "Retakes at grade 5, largest rise first:",
               "  Red\\u001b[31m (unit 1, grade 4): GPA 4.00, up 0.50",
               "Remaining 2 units:", "  Top\\tClass from 4.5: out of reach" })
        << jsonLine("{\"changes\":[{\"name\":\"Two\\nlines\",\"unit\":1,\"grade\":3,"
                    "\"was\":{\"unit\":1,\"grade\":4}}],\"courses\":2,\"tnu\":2,\"tcp\":7,"
                    "\"cgpa\":3.5,\"cgpaFraction\":\"7/2\",\"cgpaText\":\"3.50\","
                    "\"class\":\"Low\\u001b[2J\",\"nextClass\":{\"class\":\"Top\\tClass\","
                    "\"bound\":\"4.5\",\"gap\":1,\"unitsAtGrade5\":4},\"retakes\":["
                    "{\"name\":\"Red\\u001b[31m\",\"unit\":1,\"grade\":4,\"gpa\":4,\"rise\":0.5}],"
                    "\"remainingUnits\":{\"units\":2,\"classes\":[{\"class\":\"Top\\tClass\","
                    "\"bound\":\"4.5\",\"state\":\"out of reach\"}]}");
}

void TestPlanReport::formats()
{
    QFETCH(PlanFigures, figures);
    QFETCH(ClassRule, classRule);
    // Only the rule for showing and classing a GPA differs from the defaults. The class names in
    // the figures are not worked out again from it, so each row has to give a class that fits its
    // rule.
    DegreeRules rules;
    rules.classes = classRule;
    QTEST(Tallyra::planText(figures, rules), "text");
    QTEST(Tallyra::planJson(figures, rules), "json");
}

void TestPlanReport::jsonReadsBack()
{
    // Each optional section is filled in, so that the list of keys below can be complete. Leaving
    // one out would drop its key from the object.
    const PlanFigures figures = with(changedStanding, [](PlanFigures &figures) {
        // 30 units at 5 bring 21/6 to 171/36, exactly 4.75.
        figures.target = TargetAnswer { { 475, 100 }, 5, 30, 4.75 };
        figures.retakes = Tallyra::retakes(changedBook, figures.totals, Tallyra::RetakeRule::All);
        figures.remainingUnits = 10;
        // Points before units: 21 and 6 repeat the totals of changedStanding, and the 10 repeats
        // the remaining units set just above.
        figures.needs = Tallyra::classNeeds(DegreeRules(), 21, 6, 10);
    });
    QJsonParseError error;
    // The whole output is parsed, with its final newline, which JSON allows as white space.
    const QJsonObject plan =
        QJsonDocument::fromJson(Tallyra::planJson(figures, DegreeRules()), &error).object();
    // Checked first, because a failed parse yields an empty object, and the later comparisons
    // would then fail without telling why.
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order in the output. That order is pinned by the byte comparisons in formats().
    QCOMPARE(plan.keys(),
        QStringList({ "cgpa", "cgpaFraction", "cgpaText", "changes", "class", "courses",
            "nextClass", "remainingUnits", "retakes", "target", "tcp", "tnu" }));
    QCOMPARE(plan.value("cgpa").toDouble(), 21.0 / 6);
    // Three courses but two retakes: Algebra already has grade 5 and is left out.
    QCOMPARE(plan.value("retakes").toArray().size(), 2);
    // One entry for each of the five default classes, whether secured, needing points or out of
    // reach.
    QCOMPARE(plan.value("remainingUnits").toObject().value("classes").toArray().size(), 5);
}

QTEST_GUILESS_MAIN(TestPlanReport)
#include "tst_planreport.moc"
