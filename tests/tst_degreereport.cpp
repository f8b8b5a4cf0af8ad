// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "degreereport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Tallyra::ClassRule;
using Tallyra::DegreeRules;
using Tallyra::RetakeRule;
using Tallyra::Semester;

// Checks the table, CSV and JSON reports of a degree byte for byte. Each row of formats_data holds
// semesters, a retake rule, a class rule and the three expected outputs; formats works out the
// figures once and renders them three ways. The retake rule changes the cumulative sums, while the
// class rule changes the two-decimal GPAs and the class. JSON carries unrounded numbers and the
// fractions behind them, so there the class rule can show in the class alone. jsonReadsBack then
// reads one report with Qt's own parser.
Q_DECLARE_METATYPE(ClassRule)
Q_DECLARE_METATYPE(RetakeRule)

namespace {

// 16 points over 6 units, then 14 over 5, then nothing. Mathematics is
// retaken: 30 over 11 under all, 27 over 8 under latest.
const QList<Semester> threeSemesters {
    { "y1s1.tly", bookOf({ { "Mathematics", 3, 1 }, { "Art", 2, 5 }, { "Biology", 1, 3 } }) },
    { "y1s2.tly", bookOf({ { "Mathematics", 3, 2 }, { "Chemistry", 2, 4 } }) },
    { "y2s1.tly", strPairMap_t() }
};

// 1799 / 400 = 4.4975.
const QList<Semester> justBelowFirst { { "final, \"year\".tly",
    bookOf(
        { { "A", 100, 5 }, { "B", 100, 5 }, { "C", 100, 4 }, { "D", 99, 4 }, { "E", 1, 3 } }) } };

// The first semester is the same under either rule.
const QString firstSemesterJson =
    "{\"file\":\"y1s1.tly\",\"courses\":3,\"tnu\":6,\"tcp\":16,\"gpa\":2.6666666666666665,"
    "\"gpaFraction\":\"16/6\",\"cumulativeTnu\":6,\"cumulativeTcp\":16,"
    "\"cgpa\":2.6666666666666665,\"cgpaFraction\":\"16/6\"},";

// Ends the last line with a newline too, as the table and JSON do. The conversion to UTF-8 matters
// for the dash that stands for no class, which takes more than one byte.
QByteArray lines(const QStringList &lines)
{
    return (lines.join('\n') + '\n').toUtf8();
}

// CSV records end in CR LF, the last one included, unlike the lines of the other two formats.
QByteArray records(const QStringList &records)
{
    return (records.join("\r\n") + "\r\n").toUtf8();
}

} // namespace

// Column widths, key order and line ends are all part of the expected bytes in formats, so a
// change to the layout means changing the rows. jsonReadsBack looks at keys and values instead and
// does not depend on the layout.
class TestDegreeReport : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void jsonReadsBack();
};

void TestDegreeReport::formats_data()
{
    QTest::addColumn<QList<Semester>>("semesters");
    // The enum columns travel through Qt's metatype system, which is what the declarations at the
    // top are for.
    QTest::addColumn<RetakeRule>("retakeRule");
    QTest::addColumn<ClassRule>("classRule");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("json");

    // Cutting shows 16 / 6 = 2.666... as 2.66 and 30 / 11 = 2.727... as 2.72. The empty semester
    // has a GPA of 0.00 but leaves the cumulative figures at 30 over 11, and the Total line
    // repeats the last cumulative ones.
    QTest::newRow("three semesters, all, exact: cut to 2 decimals")
        << threeSemesters << RetakeRule::All << ClassRule::Exact
        << lines({ "FILE      COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "y1s1.tly        3    6   16  2.66        6       16  2.66",
               "y1s2.tly        2    5   14  2.80       11       30  2.72",
               "y2s1.tly        0    0    0  0.00       11       30  2.72",
               "Total: TNU 11, TCP 30, CGPA 2.72, class Second Class Lower" })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "y1s1.tly,3,6,16,2.66,6,16,2.66", "y1s2.tly,2,5,14,2.80,11,30,2.72",
               "y2s1.tly,0,0,0,0.00,11,30,2.72" })
        << lines({ "{\"semesters\":[", firstSemesterJson,
               "{\"file\":\"y1s2.tly\",\"courses\":2,\"tnu\":5,\"tcp\":14,\"gpa\":2.8,"
               "\"gpaFraction\":\"14/5\",\"cumulativeTnu\":11,\"cumulativeTcp\":30,"
               "\"cgpa\":2.727272727272727,\"cgpaFraction\":\"30/11\"},",
               "{\"file\":\"y2s1.tly\",\"courses\":0,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
               "\"gpaFraction\":\"0/0\",\"cumulativeTnu\":11,\"cumulativeTcp\":30,"
               "\"cgpa\":2.727272727272727,\"cgpaFraction\":\"30/11\"}",
               "],\"tnu\":11,\"tcp\":30,\"cgpa\":2.727272727272727,\"cgpaFraction\":\"30/11\","
               "\"class\":\"Second Class Lower\"}" });
    // The retaken Mathematics replaces its first result: 16 - 3 + 14 = 27 points over 6 - 3 + 5 =
    // 8 units, and 27 / 8 = 3.375 rounds to 3.38. The semesters' own figures stay as they were,
    // and so does the cumulative line of the first semester, which came before the retake.
    QTest::newRow("three semesters, latest, round: rounded half up")
        << threeSemesters << RetakeRule::Latest << ClassRule::Round
        << lines({ "FILE      COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "y1s1.tly        3    6   16  2.67        6       16  2.67",
               "y1s2.tly        2    5   14  2.80        8       27  3.38",
               "y2s1.tly        0    0    0  0.00        8       27  3.38",
               "Total: TNU 8, TCP 27, CGPA 3.38, class Second Class Lower" })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "y1s1.tly,3,6,16,2.67,6,16,2.67", "y1s2.tly,2,5,14,2.80,8,27,3.38",
               "y2s1.tly,0,0,0,0.00,8,27,3.38" })
        << lines({ "{\"semesters\":[", firstSemesterJson,
               "{\"file\":\"y1s2.tly\",\"courses\":2,\"tnu\":5,\"tcp\":14,\"gpa\":2.8,"
               "\"gpaFraction\":\"14/5\",\"cumulativeTnu\":8,\"cumulativeTcp\":27,"
               "\"cgpa\":3.375,\"cgpaFraction\":\"27/8\"},",
               "{\"file\":\"y2s1.tly\",\"courses\":0,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
               "\"gpaFraction\":\"0/0\",\"cumulativeTnu\":8,\"cumulativeTcp\":27,"
               "\"cgpa\":3.375,\"cgpaFraction\":\"27/8\"}",
               "],\"tnu\":8,\"tcp\":27,\"cgpa\":3.375,\"cgpaFraction\":\"27/8\","
               "\"class\":\"Second Class Lower\"}" });
    // The file name holds a comma and quotes, so each format treats it its own way: CSV wraps it
    // in quotes and doubles the inner ones, JSON puts backslashes before them, and the table
    // prints it unchanged. The table's file column grows to the 17 characters of the name, and the
    // TCP column to the four digits of 1799.
    QTest::newRow("4.4975 under exact shows 4.49 beside Second Class Upper")
        << justBelowFirst << RetakeRule::All << ClassRule::Exact
        << lines({ "FILE               COURSES  TNU   TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "final, \"year\".tly        5  400  1799  4.49      400     1799  4.49",
               "Total: TNU 400, TCP 1799, CGPA 4.49, class Second Class Upper" })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "\"final, \"\"year\"\".tly\",5,400,1799,4.49,400,1799,4.49" })
        << lines({ "{\"semesters\":[",
               "{\"file\":\"final, \\\"year\\\".tly\",\"courses\":5,\"tnu\":400,\"tcp\":1799,"
               "\"gpa\":4.4975,\"gpaFraction\":\"1799/400\",\"cumulativeTnu\":400,"
               "\"cumulativeTcp\":1799,\"cgpa\":4.4975,\"cgpaFraction\":\"1799/400\"}",
               "],\"tnu\":400,\"tcp\":1799,\"cgpa\":4.4975,\"cgpaFraction\":\"1799/400\","
               "\"class\":\"Second Class Upper\"}" });
    // Same semester as the row before. Rounding lifts 4.4975 to 4.50, which reaches First Class;
    // in the JSON the class is the one thing that differs, with gpa still 4.4975.
    QTest::newRow("4.4975 rounded is 4.50, First Class")
        << justBelowFirst << RetakeRule::All << ClassRule::Round
        << lines({ "FILE               COURSES  TNU   TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "final, \"year\".tly        5  400  1799  4.50      400     1799  4.50",
               "Total: TNU 400, TCP 1799, CGPA 4.50, class First Class" })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "\"final, \"\"year\"\".tly\",5,400,1799,4.50,400,1799,4.50" })
        << lines({ "{\"semesters\":[",
               "{\"file\":\"final, \\\"year\\\".tly\",\"courses\":5,\"tnu\":400,\"tcp\":1799,"
               "\"gpa\":4.4975,\"gpaFraction\":\"1799/400\",\"cumulativeTnu\":400,"
               "\"cumulativeTcp\":1799,\"cgpa\":4.4975,\"cgpaFraction\":\"1799/400\"}",
               "],\"tnu\":400,\"tcp\":1799,\"cgpa\":4.4975,\"cgpaFraction\":\"1799/400\","
               "\"class\":\"First Class\"}" });
    // A course of 0 units is counted under COURSES but adds neither units nor points. With 0 units
    // in total there is no class: a dash in the table and null in JSON. CSV has no column for the
    // class.
    QTest::newRow("no units: no class")
        << QList<Semester> { { "empty.tly", bookOf({ { "Seminar", 0, 5 } }) } } << RetakeRule::All
        << ClassRule::Exact
        << lines({ "FILE       COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "empty.tly        1    0    0  0.00        0        0  0.00",
               QString::fromUtf8("Total: TNU 0, TCP 0, CGPA 0.00, class \u2013") })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "empty.tly,1,0,0,0.00,0,0,0.00" })
        << lines({ "{\"semesters\":[",
               "{\"file\":\"empty.tly\",\"courses\":1,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
               "\"gpaFraction\":\"0/0\",\"cumulativeTnu\":0,\"cumulativeTcp\":0,\"cgpa\":0,"
               "\"cgpaFraction\":\"0/0\"}",
               "],\"tnu\":0,\"tcp\":0,\"cgpa\":0,\"cgpaFraction\":\"0/0\",\"class\":null}" });
    QTest::newRow("control characters escaped in the table, kept in CSV and JSON")
        << QList<Semester> { { "a\x1b[2J.tly", bookOf({ { "A", 1, 5 } }) } } << RetakeRule::All
        << ClassRule::Exact
        << lines({ "FILE            COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "a\\u001b[2J.tly        1    1    5  5.00        1        5  5.00",
               "Total: TNU 1, TCP 5, CGPA 5.00, class First Class" })
        << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa",
               "a\x1b[2J.tly,1,1,5,5.00,1,5,5.00" })
        << lines({ "{\"semesters\":[",
               "{\"file\":\"a\\u001b[2J.tly\",\"courses\":1,\"tnu\":1,\"tcp\":5,\"gpa\":5,"
               "\"gpaFraction\":\"5/1\",\"cumulativeTnu\":1,\"cumulativeTcp\":5,\"cgpa\":5,"
               "\"cgpaFraction\":\"5/1\"}",
               "],\"tnu\":1,\"tcp\":5,\"cgpa\":5,\"cgpaFraction\":\"5/1\","
               "\"class\":\"First Class\"}" });
    // With no semesters the headings alone set the column widths, and the JSON array closes on the
    // same line. The JSON is wrapped in QByteArray because Qt Test stores a bare literal as a
    // QString, which would not match the column's type.
    QTest::newRow("no semesters") << QList<Semester>() << RetakeRule::All << ClassRule::Exact
                                  << lines({ "FILE  COURSES  TNU  TCP  GPA  CUM TNU  CUM TCP  CGPA",
                                         QString::fromUtf8(
                                             "Total: TNU 0, TCP 0, CGPA 0.00, class \u2013") })
                                  << records({ "file,courses,tnu,tcp,gpa,cumulativeTnu,"
                                               "cumulativeTcp,cgpa" })
                                  << QByteArray("{\"semesters\":[],\"tnu\":0,\"tcp\":0,\"cgpa\":0,"
                                                "\"cgpaFraction\":\"0/0\",\"class\":null}\n");
}

void TestDegreeReport::formats()
{
    QFETCH(QList<Semester>, semesters);
    QFETCH(RetakeRule, retakeRule);
    QFETCH(ClassRule, classRule);
    DegreeRules rules;
    // The figures below are summed under the same retake rule, so figures and rules describe one
    // setting.
    rules.retakes = retakeRule;
    rules.classes = classRule;
    const Tallyra::DegreeFigures figures = Tallyra::degreeFigures(semesters, retakeRule);
    // QTEST leaves the slot on a mismatch, so a wrong table hides the results for CSV and JSON in
    // that row.
    QTEST(Tallyra::degreeTable(figures, rules), "table");
    QTEST(Tallyra::degreeCsv(figures, rules), "csv");
    QTEST(Tallyra::degreeJson(figures, rules), "json");
}

void TestDegreeReport::jsonReadsBack()
{
    const QByteArray json =
        Tallyra::degreeJson(Tallyra::degreeFigures(threeSemesters, RetakeRule::All), DegreeRules());
    QJsonParseError error;
    // A failed parse gives an empty object, so the error is checked first to report the real
    // cause.
    const QJsonObject degree = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted, so this list is alphabetical and not in the order in
    // which the report writes them.
    QCOMPARE(
        degree.keys(), QStringList({ "cgpa", "cgpaFraction", "class", "semesters", "tcp", "tnu" }));
    // QCOMPARE allows doubles a tiny relative difference, so the digits written need not give back
    // the very last bit.
    QCOMPARE(degree.value("cgpa").toDouble(), 30.0 / 11);
    // The empty third semester counts as well.
    QCOMPARE(degree.value("semesters").toArray().size(), 3);
}

QTEST_GUILESS_MAIN(TestDegreeReport)
#include "tst_degreereport.moc"
