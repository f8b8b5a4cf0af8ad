// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "degree.h"
#include "plan.h"

#include <QTest>

using Tallyra::RetakeRule;
using Tallyra::Semester;

// Checks how degree totals are added up from a list of semesters, both when every attempt counts
// and when a later attempt replaces the earlier ones. Small books built by hand go through the
// Tallyra functions, and the results are compared with sums worked out beforehand. The functions
// ending in _data fill tables, and the test of the same name runs once for each row. The tally
// tests instead feed books one at a time to a DegreeTally, where the order of adding decides which
// attempt is the latest. The metatype declarations let the tables carry the rule and whole
// semesters as column values.
Q_DECLARE_METATYPE(RetakeRule)
Q_DECLARE_METATYPE(Semester)

namespace {

// Each tuple is a course name, its units and its grade, so { "A", 3, 5 } adds 3 units and 15
// points.
Semester semester(const QString &file, const QList<std::tuple<QString, int, int>> &courses)
{
    return { file, bookOf(courses) };
}

// A semester's figures as "file: courses; own TNU/TCP; cumulative TNU/TCP;
// replaced later: names".
QStringList describe(const Tallyra::DegreeFigures &figures)
{
    QStringList lines;
    for (const Tallyra::SemesterFigures &semester : figures.semesters) {
        QStringList replaced(semester.replacedLater.cbegin(), semester.replacedLater.cend());
        // The order in which replacedLater yields its names is not relied on; sorting makes the
        // text comparable, as in "Law,Physics".
        replaced.sort();
        // Each arg fills the lowest place number still left, so the calls must stay in the order
        // of the fields. When nothing is replaced the last field is empty, which is why many
        // expected strings end in "; " with a trailing space.
        lines.append(QStringLiteral("%1: %2; %3/%4; %5/%6; %7")
                         .arg(semester.file)
                         .arg(semester.courses)
                         .arg(semester.own.tnu)
                         .arg(semester.own.tcp)
                         .arg(semester.cumulative.tnu)
                         .arg(semester.cumulative.tcp)
                         .arg(replaced.join(',')));
    }
    return lines;
}

// Mathematics failed in the first semester, retaken in the second; Art and
// Biology stay as they were.
const QList<Semester> retakenMaths {
    semester("y1s1.tly", { { "Mathematics", 3, 1 }, { "Art", 2, 5 }, { "Biology", 1, 3 } }),
    semester("y1s2.tly", { { "Mathematics", 3, 2 }, { "Chemistry", 2, 4 } })
};

} // namespace

// Qt Test finds the tests through the private slots and pairs a slot with the one of the same name
// plus _data. A test added here must be declared in this section, or it does not run.
class TestDegree : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void totalsOfTheLastSemester();
    void totalsStayInRange_data();
    void totalsStayInRange();
    void semesterOutOfRange_data();
    void semesterOutOfRange();
    void latestAttempts();
    void retakes_data();
    void retakes();
    void tallyRefuses_data();
    void tallyRefuses();
    void tallyKeepsTheLatestAttempts();
    void tallyChecksTheRangeOverManyBooks();
};

void TestDegree::figures_data()
{
    QTest::addColumn<QList<Semester>>("semesters");
    QTest::addColumn<RetakeRule>("rule");
    QTest::addColumn<QStringList>("figures");

    // Expected sums, by hand: units, then unit times grade.
    QTest::newRow("no semesters") << QList<Semester>() << RetakeRule::All << QStringList();
    // A gives 3 * 5 and B gives 2 * 4, so 23 points over 5 units.
    QTest::newRow("one semester: its own totals are the cumulative ones")
        << QList<Semester> { semester("a.tly", { { "A", 3, 5 }, { "B", 2, 4 } }) }
        << RetakeRule::All << QStringList { "a.tly: 2; 5/23; 5/23; " };
    // The second line accumulates 5 + 4 units and 23 + 12 points.
    QTest::newRow("semesters add up") << QList<Semester> {
        semester("a.tly", { { "A", 3, 5 }, { "B", 2, 4 } }), semester("b.tly", { { "C", 4, 3 } })
    } << RetakeRule::All << QStringList { "a.tly: 2; 5/23; 5/23; ", "b.tly: 1; 4/12; 9/35; " };
    // 3 + 10 + 3 over 6, then 6 + 8 over 5.
    QTest::newRow("all: a retaken course counts every attempt")
        << retakenMaths << RetakeRule::All
        << QStringList { "y1s1.tly: 3; 6/16; 6/16; ", "y1s2.tly: 2; 5/14; 11/30; " };
    // The first Mathematics (3 units, 3 points) leaves: 11 - 3 units, 30 - 3 points.
    QTest::newRow("latest: the later attempt replaces the earlier")
        << retakenMaths << RetakeRule::Latest
        << QStringList { "y1s1.tly: 3; 6/16; 6/16; Mathematics", "y1s2.tly: 2; 5/14; 8/27; " };
    // Physics: 2 units at 0, at 3, then at 5; Law 1 at 4 each time.
    const QList<Semester> threeAttempts { semester(
                                              "s1.tly", { { "Physics", 2, 0 }, { "Law", 1, 4 } }),
        semester("s2.tly", { { "Physics", 2, 3 } }),
        semester("s3.tly", { { "Physics", 2, 5 }, { "Law", 1, 4 } }) };
    // Every attempt stays in the sums: 3 + 2 + 3 units and 4 + 6 + 14 points, so the failed
    // Physics still weighs its 2 units at no points.
    QTest::newRow("all: three attempts")
        << threeAttempts << RetakeRule::All
        << QStringList { "s1.tly: 2; 3/4; 3/4; ", "s2.tly: 1; 2/6; 5/10; ",
               "s3.tly: 2; 3/14; 8/24; " };
    // In s2 the old Physics leaves 2 units and 0 points: 3 - 2 + 2 units, 4 - 0 + 6 points. In s3
    // both courses are replaced, taking out 3 units and 10 points, so the cumulative figures equal
    // that semester's own. Law is marked in s1 although its next attempt comes two semesters
    // later.
    QTest::newRow("latest: each attempt replaces the one before")
        << threeAttempts << RetakeRule::Latest
        << QStringList { "s1.tly: 2; 3/4; 3/4; Law,Physics", "s2.tly: 1; 2/6; 3/10; Physics",
               "s3.tly: 2; 3/14; 3/14; " };
    // The replacement must reach back past the semester between: s3 takes out the 2 units and 2
    // points of s1, giving 3 - 2 + 2 units and 7 - 2 + 8 points, while Y stays.
    QTest::newRow("latest: a course back after a semester without it")
        << QList<Semester> { semester("s1.tly", { { "X", 2, 1 } }),
               semester("s2.tly", { { "Y", 1, 5 } }), semester("s3.tly", { { "X", 2, 4 } }) }
        << RetakeRule::Latest
        << QStringList { "s1.tly: 1; 2/2; 2/2; X", "s2.tly: 1; 1/5; 3/7; ",
               "s3.tly: 1; 2/8; 3/13; " };
    // The empty semester still gets its own line, with the cumulative figures carried over
    // unchanged.
    QTest::newRow("an empty semester changes nothing")
        << QList<Semester> { semester("s1.tly", { { "X", 2, 1 } }), semester("s2.tly", {}),
               semester("s3.tly", { { "Y", 1, 5 } }) }
        << RetakeRule::Latest
        << QStringList { "s1.tly: 1; 2/2; 2/2; ", "s2.tly: 0; 0/0; 2/2; ",
               "s3.tly: 1; 1/5; 3/7; " };
    // The two entries of M in s1 add to 3 units and 5 + 4 points. Both leave when s2 brings M
    // again, so 1/1 remains, and the name is reported once, not once per entry.
    QTest::newRow("within one book a name held twice counts twice; a later semester replaces both")
        << QList<Semester> { semester("s1.tly", { { "M", 1, 5 }, { "M", 2, 2 } }),
               semester("s2.tly", { { "M", 1, 1 } }) }
        << RetakeRule::Latest << QStringList { "s1.tly: 2; 3/9; 3/9; M", "s2.tly: 1; 1/1; 1/1; " };
    QTest::newRow("names differing in letter case are different courses") << QList<Semester> {
        semester("s1.tly", { { "Math", 2, 1 } }), semester("s2.tly", { { "math", 2, 5 } })
    } << RetakeRule::Latest << QStringList { "s1.tly: 1; 2/2; 2/2; ", "s2.tly: 1; 2/10; 4/12; " };
    // Semesters are told apart by their place in the list, not by file name, so the second adds
    // its unit and 4 points again.
    QTest::newRow("the same file twice is two semesters") << QList<Semester> {
        semester("s.tly", { { "A", 1, 4 } }), semester("s.tly", { { "A", 1, 4 } })
    } << RetakeRule::All << QStringList { "s.tly: 1; 1/4; 1/4; ", "s.tly: 1; 1/4; 2/8; " };
}

void TestDegree::figures()
{
    QFETCH(QList<Semester>, semesters);
    QFETCH(RetakeRule, rule);
    // QTEST compares with the column named in its second argument, so that name must match the one
    // given to addColumn.
    QTEST(describe(Tallyra::degreeFigures(semesters, rule)), "figures");
}

void TestDegree::totalsOfTheLastSemester()
{
    const Tallyra::DegreeFigures latest = Tallyra::degreeFigures(retakenMaths, RetakeRule::Latest);
    QCOMPARE(latest.totals.tnu, 8);
    QCOMPARE(latest.totals.tcp, 27);
    QCOMPARE(latest.totals.gpa, 27.0 / 8);
    // The replaced Mathematics still counts in its semester's own GPA; replacement touches the
    // cumulative figures alone.
    QCOMPARE(latest.semesters.at(0).own.gpa, 16.0 / 6);
    QCOMPARE(latest.semesters.at(1).cumulative.gpa, 27.0 / 8);
    // With no semesters there are no units to divide by, and the GPA is expected to be 0.
    const Tallyra::DegreeFigures none = Tallyra::degreeFigures({}, RetakeRule::All);
    QCOMPARE(none.totals.tnu, 0);
    QCOMPARE(none.totals.gpa, 0.0);
}

void TestDegree::totalsStayInRange_data()
{
    QTest::addColumn<QList<Semester>>("semesters");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("ordinary") << retakenMaths << true;
    // The units add up to 2147483647, the largest value of a signed 32-bit integer, which still
    // fits.
    QTest::newRow("two books at the limit together") << QList<Semester> {
        semester("a", { { "A", 1073741823, 1 } }), semester("b", { { "B", 1073741824, 1 } })
    } << true;
    // Grades of 0 keep the points at 0, so the units alone decide: their sum is 2147483648.
    QTest::newRow("two books in range, together one unit over") << QList<Semester> {
        semester("a", { { "A", 1073741824, 0 } }), semester("b", { { "B", 1073741824, 0 } })
    } << false;
    QTest::newRow("points over the range together") << QList<Semester> {
        semester("a", { { "A", 429496730, 5 } }), semester("b", { { "B", 1, 5 } })
    } << false;
    // Under latest the second semester's -1 could be replaced, leaving the first alone.
    QTest::newRow("a negative unit does not make room") << QList<Semester> {
        semester("a", { { "A", 2147483647, 0 } }), semester("b", { { "A", -1, 0 }, { "B", 1, 0 } })
    } << false;
}

void TestDegree::totalsStayInRange()
{
    QFETCH(QList<Semester>, semesters);
    // The check is given no retake rule, so one answer has to serve for both.
    QTEST(Tallyra::degreeTotalsStayInRange(semesters), "inRange");
}

void TestDegree::semesterOutOfRange_data()
{
    QTest::addColumn<QList<Semester>>("semesters");
    QTest::addColumn<QString>("file"); // empty: none is

    QTest::newRow("none in ordinary books") << retakenMaths << QString();
    QTest::newRow("none in no books") << QList<Semester>() << QString();
    // The units run 1073741824, then 1073741825, then 2147483649 at c. The answer is c, where the
    // running sum first passes the limit, and not d, which comes after it.
    QTest::newRow("the book that takes the totals over, not the first") << QList<Semester> {
        semester("a", { { "A", 1073741824, 0 } }), semester("b", { { "B", 1, 0 } }),
        semester("c", { { "C", 1073741824, 0 } }), semester("d", { { "D", 1, 0 } })
    } << "c";
}

void TestDegree::semesterOutOfRange()
{
    QFETCH(QList<Semester>, semesters);
    QFETCH(QString, file);
    const std::optional<Tallyra::SemesterRefusal> refusal = Tallyra::semesterOutOfRange(semesters);
    QCOMPARE(refusal.has_value(), !file.isEmpty());
    // The rows without a refusal end here, since the optional must hold a value before it is read
    // below.
    if (!refusal)
        return;
    QCOMPARE(refusal->file, file);
    QCOMPARE(refusal->reason,
        QStringLiteral("with the books before it, the totals grow beyond what can be counted"));
}

void TestDegree::latestAttempts()
{
    // Both entries of M in s1 give way to the single one in s3, while A and B stay from the
    // semesters that held them last.
    const QList<Semester> semesters { semester(
                                          "s1", { { "M", 1, 5 }, { "M", 2, 2 }, { "A", 1, 1 } }),
        semester("s2", { { "B", 3, 3 } }), semester("s3", { { "M", 4, 4 } }) };
    QCOMPARE(Tallyra::latestAttempts(semesters),
        bookOf({ { "A", 1, 1 }, { "B", 3, 3 }, { "M", 4, 4 } }));
    // The reverse case: the last semester holds M twice, so both entries are kept and the 4 units
    // at 4 from s1 are dropped.
    const QList<Semester> twiceInTheLast { semester("s1", { { "M", 4, 4 } }),
        semester("s2", { { "M", 1, 5 }, { "M", 2, 2 } }) };
    const strPairMap_t attempts = Tallyra::latestAttempts(twiceInTheLast);
    // The size together with the two contains checks fixes the content without relying on the
    // order of entries that share a key.
    QCOMPARE(attempts.size(), 2);
    QCOMPARE(attempts.values("M").size(), 2);
    QVERIFY(attempts.contains("M", qMakePair(1, 5)));
    QVERIFY(attempts.contains("M", qMakePair(2, 2)));
}

void TestDegree::retakes_data()
{
    // The names, gpas and rises columns run in parallel: entry i of each belongs to the same
    // retake, so a row needs lists of equal length.
    QTest::addColumn<QList<Semester>>("semesters");
    QTest::addColumn<RetakeRule>("rule");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("gpas");
    QTest::addColumn<QList<double>>("rises");

    // Latest: 27 points over 8 units. Mathematics (3 at 2) gains 9, Biology
    // (1 at 3) and Chemistry (2 at 4) 2 each, a tie kept in name order.
    QTest::newRow("latest: a retake replaces the latest attempt")
        << retakenMaths << RetakeRule::Latest
        << QStringList { "Mathematics", "Biology", "Chemistry" }
        << QList<double> { 36.0 / 8, 29.0 / 8, 29.0 / 8 }
        << QList<double> { 9.0 / 8, 2.0 / 8, 2.0 / 8 };
    // All: 30 points over 11 units; a retake adds its units at 5:
    // (30 + 15) / 14, (30 + 10) / 13, (30 + 5) / 12. The rise
    // u (5 * 11 - 30) / (11 (11 + u)): 75/154, 50/143, 25/132.
    QTest::newRow("all: a retake adds an attempt, the most units first")
        << retakenMaths << RetakeRule::All << QStringList { "Mathematics", "Chemistry", "Biology" }
        << QList<double> { 45.0 / 14, 40.0 / 13, 35.0 / 12 }
        << QList<double> { 75.0 / 154, 50.0 / 143, 25.0 / 132 };
    // The latest attempt decides what is offered. The earlier grade of 1 still lowers the totals
    // here, yet M is at 5 now and gets no entry.
    QTest::newRow("all: a course passed at 5 on its retake is not offered again")
        << QList<Semester> { semester("s1", { { "M", 3, 1 } }), semester("s2", { { "M", 3, 5 } }) }
        << RetakeRule::All << QStringList() << QList<double>() << QList<double>();
    // 2 points over 2 units: a new attempt at 5 of B (1 unit) gives 7/3, of
    // A (1 unit) the same: equal rises stay in name order.
    QTest::newRow("all: equal units tie in name order")
        << QList<Semester> { semester("s1", { { "B", 1, 0 }, { "A", 1, 2 } }) } << RetakeRule::All
        << QStringList { "A", "B" } << QList<double> { 7.0 / 3, 7.0 / 3 }
        << QList<double> { 4.0 / 3, 4.0 / 3 };
    // A file may hold negative units: here 2 points over none, a GPA of 0.
    // A: (2 + 10) / 2; B: (2 - 10) / -2.
    QTest::newRow("all: no units yet, the GPA after the retake is the rise")
        << QList<Semester> { semester("s1", { { "A", 2, 1 }, { "B", -2, 0 } }) } << RetakeRule::All
        << QStringList { "A", "B" } << QList<double> { 6.0, 4.0 } << QList<double> { 6.0, 4.0 };
}

void TestDegree::retakes()
{
    QFETCH(QList<Semester>, semesters);
    QFETCH(RetakeRule, rule);
    QFETCH(QList<double>, gpas);
    QFETCH(QList<double>, rises);
    // The totals must come from the same rule that is passed to retakes, because under latest they
    // already leave out the replaced attempts, and the gain is worked out from them.
    const Tallyra::BookTotals totals = Tallyra::degreeFigures(semesters, rule).totals;
    const QList<Tallyra::Retake> found =
        Tallyra::retakes(Tallyra::latestAttempts(semesters), totals, rule);
    QStringList names;
    for (const Tallyra::Retake &retake : found)
        names.append(retake.name);
    // The names are compared before the loop because a mismatch ends the test there; otherwise a
    // longer result would index past the end of the expected lists.
    QTEST(names, "names");
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found.at(i).gpa, gpas.at(i));
        QCOMPARE(found.at(i).rise, rises.at(i));
    }
}

void TestDegree::tallyRefuses_data()
{
    QTest::addColumn<QList<Semester>>("before");
    QTest::addColumn<Semester>("next");
    QTest::addColumn<QString>("reason"); // empty: taken

    const QString outOfRange =
        "with the books before it, the totals grow beyond what can be counted";
    QTest::newRow("an ordinary book")
        << retakenMaths << semester("y2s1.tly", { { "Art", 2, 4 } }) << QString();
    // Both ends of the range are accepted, for units as well as for grades.
    QTest::newRow("units and grades at 0 and 5")
        << QList<Semester>() << semester("s", { { "A", 0, 0 }, { "B", 5, 5 } }) << QString();
    // Algebra is in order, so the reason has to name the course at fault rather than the first in
    // the book.
    QTest::newRow("a unit below 0, of which no class can come")
        << QList<Semester>() << semester("s", { { "Algebra", 2, 5 }, { "Physics", -3, 5 } })
        << "the course \"Physics\" has the unit -3, not a whole number from 0 to 5";
    QTest::newRow("a unit above 5") << QList<Semester>() << semester("s", { { "Art", 6, 1 } })
                                    << "the course \"Art\" has the unit 6, not a whole number "
                                       "from 0 to 5";
    QTest::newRow("a grade below 0") << QList<Semester>() << semester("s", { { "Art", 1, -1 } })
                                     << "the course \"Art\" has the grade -1, not a whole "
                                        "number from 0 to 5";
    QTest::newRow("a grade of 32 bits")
        << QList<Semester>() << semester("s", { { "Art", 1, 2147483647 } })
        << "the course \"Art\" has the grade 2147483647, not a "
           "whole number from 0 to 5";
    // The tally takes the books before it whatever units they hold.
    QTest::newRow("the range with the books before it")
        << QList<Semester> { semester("a", { { "A", 2147483643, 0 } }) }
        << semester("b", { { "B", 5, 0 } }) << outOfRange;
    // 2147483642 + 5 is exactly 2147483647 and is taken; the row above, one unit higher, is
    // refused.
    QTest::newRow("the range met exactly with the books before it")
        << QList<Semester> { semester("a", { { "A", 2147483642, 0 } }) }
        << semester("b", { { "B", 5, 0 } }) << QString();
}

void TestDegree::tallyRefuses()
{
    QFETCH(QList<Semester>, before);
    QFETCH(Semester, next);
    Tallyra::DegreeTally tally(RetakeRule::Latest);
    // The earlier books are added without asking for a refusal, which lets the rows start from
    // unit counts far above 5.
    for (const Semester &taken : before)
        tally.add(taken.file, taken.book);
    // The next book is judged but not added; an empty reason means it would be taken.
    QTEST(tally.refusal(next.book), "reason");
}

void TestDegree::tallyKeepsTheLatestAttempts()
{
    // The tally is told to keep the latest attempts as it goes. Its rule is to count all attempts,
    // which must not change what latestAttempts returns.
    Tallyra::DegreeTally tally(RetakeRule::All, Tallyra::DegreeTally::Keep::LatestAttempts);
    for (const Semester &taken : retakenMaths)
        tally.add(taken.file, taken.book);
    QCOMPARE(tally.latestAttempts(), Tallyra::latestAttempts(retakenMaths));
    QCOMPARE(tally.latestFile("Mathematics"), QString("y1s2.tly"));
    QCOMPARE(tally.latestFile("Art"), QString("y1s1.tly"));
    // A course that no added book holds gives an empty file name.
    QCOMPARE(tally.latestFile("Law"), QString());
    // Counting all attempts gives 3 + 2 courses; under latest Mathematics counts once, leaving 4.
    QCOMPARE(tally.coursesCounted(), 5);
    QCOMPARE(Tallyra::coursesCounted(retakenMaths, RetakeRule::Latest), 4);
}

// Books of 2^20 units at grade 5: the 410th takes the points past 2^31 - 1
// only with the 409 before it, which the tally holds as sums, not as books,
// under latest too, where each book replaces the one before it.
void TestDegree::tallyChecksTheRangeOverManyBooks()
{
    Tallyra::DegreeTally tally(RetakeRule::Latest);
    const strPairMap_t book = bookOf({ { "A", 1 << 20, 5 } });
    int taken = 0;
    // Each book adds 5242880 points: 409 of them make 2144337920, and one more would make
    // 2149580800, above 2147483647. The loop ends only if the check counts the replaced books too;
    // the totals under latest stay at one book and would never reach the limit.
    while (tally.staysInRange(book)) {
        tally.add(QString::number(taken), book);
        ++taken;
    }
    QCOMPARE(taken, 409);
    QCOMPARE(tally.figures().semesters.size(), 409);
    // All the books hold the same course, so the totals are those of a single book, although each
    // of the 409 semesters keeps its figures.
    QCOMPARE(tally.figures().totals.tnu, 1 << 20);
    QCOMPARE(tally.coursesCounted(), 1);
    // The book turned down by the check has left no trace in the sums: 3145727 points of room
    // remain, and a small book still fits.
    QVERIFY(tally.staysInRange(bookOf({ { "B", 1, 5 } })));
}

// The tests need no window system, so the main function sets up a core application without a GUI.
// The moc include after it is needed because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestDegree)
#include "tst_degree.moc"
