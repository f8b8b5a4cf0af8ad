// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "booksummary.h"

#include <QTest>

using Tallyra::BookSummary;
using Tallyra::ClassRule;

// The columns hold lists of BookSummary, which Qt Test stores and fetches through the meta-type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BookSummary)

namespace {

// Builds the summary of a book that could be read, which is what the null error text stands for.
// The class is passed in as text and not derived from the numbers.
BookSummary read(const QString &file, int courses, int tnu, int tcp, const QString &degreeClass)
{
    // gpaOf takes the points first, while the totals hold the units first; swapping them would
    // turn 22 / 5 into 5 / 22.
    return { file, QString(), courses, { tnu, tcp, Tallyra::gpaOf(tcp, tnu) }, degreeClass };
}

// Builds the summary of a file that failed to load. Its zero numbers must not show up in the
// output, where the error takes their place.
BookSummary unread(const QString &file, const QString &error)
{
    return { file, error, 0, {}, QString() };
}

// The second name holds a comma and quotes to force CSV quoting, the third is the longest and sets
// the width of the table's first column, and the last has no units and a null class.
const QList<BookSummary> mixed { read("two.tly", 2, 5, 22, "Second Class Upper"),
    unread("broken, \"old\".tly", "The file is damaged or is not a course book."),
    read("long-named-book.tly", 12, 40, 180, "First Class"), read("e.tly", 0, 0, 0, QString()) };

} // namespace

// Runs the same list of summaries and the same rounding rule through the table, CSV and JSON
// writers and compares each result byte by byte. A row therefore shows how one input differs
// between the three formats, down to line ends: CSV uses CR LF, the other two a plain LF.
class TestBookSummary : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
};

void TestBookSummary::formats_data()
{
    QTest::addColumn<QList<BookSummary>>("summaries");
    QTest::addColumn<ClassRule>("rule");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("json");

    // The first column is 19 characters wide for the longest name, plus two spaces. The missing
    // class is a dash in the table, an empty field in CSV and null in JSON. An unread file leaves
    // five CSV fields empty before its error. The fraction is not reduced: 180/40 stays as it is.
    QTest::newRow("read, unread, and without units, so without class")
        << mixed << ClassRule::Exact
        << QByteArray("FILE                 COURSES  TNU  TCP   GPA  CLASS\n"
                      "two.tly                    2    5   22  4.40  Second Class Upper\n"
                      "broken, \"old\".tly    error: The file is damaged or is not a course "
                      "book.\n"
                      "long-named-book.tly       12   40  180  4.50  First Class\n"
                      "e.tly                      0    0    0  0.00  \u2013\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "two.tly,2,5,22,4.40,Second Class Upper,\r\n"
                      "\"broken, \"\"old\"\".tly\",,,,,,The file is damaged or is not a course "
                      "book.\r\n"
                      "long-named-book.tly,12,40,180,4.50,First Class,\r\n"
                      "e.tly,0,0,0,0.00,,\r\n")
        << QByteArray("[\n"
                      "{\"file\":\"two.tly\",\"courses\":2,\"tnu\":5,\"tcp\":22,\"gpa\":4.4,"
                      "\"gpaText\":\"4.40\",\"gpaFraction\":\"22/5\",\"class\":\"Second Class "
                      "Upper\"},\n"
                      "{\"file\":\"broken, \\\"old\\\".tly\",\"error\":\"The file is damaged or is "
                      "not a course book.\"},\n"
                      "{\"file\":\"long-named-book.tly\",\"courses\":12,\"tnu\":40,\"tcp\":180,"
                      "\"gpa\":4.5,\"gpaText\":\"4.50\",\"gpaFraction\":\"180/40\",\"class\":"
                      "\"First Class\"},\n"
                      "{\"file\":\"e.tly\",\"courses\":0,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
                      "\"gpaText\":\"0.00\",\"gpaFraction\":\"0/0\",\"class\":null}\n"
                      "]\n");
    // An escape sequence printed raw could act on the terminal, so the table spells it out. Widths
    // count the escaped text: the first name takes 14 characters there. CSV quotes the fields with
    // a line break or carriage return, but not those with the escape or bell character.
    QTest::newRow("control characters escaped in the table, kept in CSV and JSON")
        << QList<BookSummary> { read("a\x1b[2J.tly", 1, 2, 10, "Top\r"),
               unread("b\n.tly", "gone\x07") }
        << ClassRule::Exact
        << QByteArray("FILE            COURSES  TNU  TCP   GPA  CLASS\n"
                      "a\\u001b[2J.tly        1    2   10  5.00  Top\\r\n"
                      "b\\n.tly         error: gone\\u0007\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "a\x1b[2J.tly,1,2,10,5.00,\"Top\r\",\r\n"
                      "\"b\n.tly\",,,,,,gone\x07\r\n")
        << QByteArray("[\n{\"file\":\"a\\u001b[2J.tly\",\"courses\":1,\"tnu\":2,\"tcp\":10,"
                      "\"gpa\":5,\"gpaText\":\"5.00\",\"gpaFraction\":\"10/2\","
                      "\"class\":\"Top\\r\"},\n"
                      "{\"file\":\"b\\n.tly\",\"error\":\"gone\\u0007\"}\n]\n");
    // A column is as wide as its longest entry, heading included: TNU grows to 6 and TCP to 7,
    // while COURSES stays at 7 because its heading is longer than 123456.
    QTest::newRow("wide numbers widen their columns")
        << QList<BookSummary> { read("a", 123456, 617280, 3086400, "First Class") }
        << ClassRule::Exact
        << QByteArray("FILE  COURSES     TNU      TCP   GPA  CLASS\n"
                      "a      123456  617280  3086400  5.00  First Class\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\na,123456,617280,3086400,5.00,"
                      "First Class,\r\n")
        << QByteArray("[\n{\"file\":\"a\",\"courses\":123456,\"tnu\":617280,\"tcp\":3086400,"
                      "\"gpa\":5,\"gpaText\":\"5.00\",\"gpaFraction\":\"3086400/617280\","
                      "\"class\":\"First Class\"}\n]\n");
    // 904 / 201 = 4.49751...: cut under exact and cut, rounded up under round.
    for (const auto &[rule, shown] : { std::pair { ClassRule::Exact, "4.49" },
             std::pair { ClassRule::Round, "4.50" }, std::pair { ClassRule::Cut, "4.49" } }) {
        // The rule changes only the text of the GPA. The JSON number and the fraction are the same
        // in all three rows, so a reader can still get at the unrounded value.
        QTest::addRow("4.4975 under %s", qPrintable(Tallyra::ruleName(rule)))
            << QList<BookSummary> { read("h", 41, 201, 904, "Class") } << rule
            << QByteArray("FILE  COURSES  TNU  TCP   GPA  CLASS\nh          41  201  904  ") + shown
                + "  Class\n"
            << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\nh,41,201,904,") + shown
                + ",Class,\r\n"
            << QByteArray("[\n{\"file\":\"h\",\"courses\":41,\"tnu\":201,\"tcp\":904,"
                          "\"gpa\":4.497512437810945,\"gpaText\":\"")
                + shown + "\",\"gpaFraction\":\"904/201\",\"class\":\"Class\"}\n]\n";
    }
}

void TestBookSummary::formats()
{
    QFETCH(QList<BookSummary>, summaries);
    QFETCH(ClassRule, rule);
    // QTEST leaves the function on a mismatch, so a wrong table hides the results for CSV and
    // JSON.
    QTEST(Tallyra::summaryTable(summaries, rule), "table");
    QTEST(Tallyra::summaryCsv(summaries, rule), "csv");
    QTEST(Tallyra::summaryJson(summaries, rule), "json");
}

QTEST_GUILESS_MAIN(TestBookSummary)
#include "tst_booksummary.moc"
