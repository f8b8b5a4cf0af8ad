#include "booksummary.h"

#include <QTest>

using Tallyra::BookSummary;

Q_DECLARE_METATYPE(BookSummary)

namespace {

BookSummary read(const QString &file, int courses, int tnu, int tcp, const QString &degreeClass)
{
    return { file, QString(), courses, { tnu, tcp, Tallyra::gpaOf(tcp, tnu) }, degreeClass };
}

BookSummary unread(const QString &file, const QString &error)
{
    return { file, error, 0, {}, QString() };
}

const QList<BookSummary> mixed { read("two.tly", 2, 5, 22, "Second Class Upper"),
    unread("broken, \"old\".tly", "The file is damaged or is not a course book."),
    read("long-named-book.tly", 12, 40, 180, "First Class"), read("e.tly", 0, 0, 0, QString()) };

} // namespace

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
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("read, unread, and without class")
        << mixed
        << QByteArray("FILE                 COURSES  TNU  TCP  GPA  CLASS\n"
                      "two.tly                    2    5   22  4.4  Second Class Upper\n"
                      "broken, \"old\".tly    error: The file is damaged or is not a course "
                      "book.\n"
                      "long-named-book.tly       12   40  180  4.5  First Class\n"
                      "e.tly                      0    0    0    0  -\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "two.tly,2,5,22,4.4,Second Class Upper,\r\n"
                      "\"broken, \"\"old\"\".tly\",,,,,,The file is damaged or is not a course "
                      "book.\r\n"
                      "long-named-book.tly,12,40,180,4.5,First Class,\r\n"
                      "e.tly,0,0,0,0,,\r\n")
        << QByteArray("[\n"
                      "{\"file\":\"two.tly\",\"courses\":2,\"tnu\":5,\"tcp\":22,\"gpa\":4.4,"
                      "\"gpaText\":\"4.4\",\"class\":\"Second Class Upper\"},\n"
                      "{\"file\":\"broken, \\\"old\\\".tly\",\"error\":\"The file is damaged or is "
                      "not a course book.\"},\n"
                      "{\"file\":\"long-named-book.tly\",\"courses\":12,\"tnu\":40,\"tcp\":180,"
                      "\"gpa\":4.5,\"gpaText\":\"4.5\",\"class\":\"First Class\"},\n"
                      "{\"file\":\"e.tly\",\"courses\":0,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
                      "\"gpaText\":\"0\",\"class\":null}\n"
                      "]\n");
    QTest::newRow("control characters escaped in the table, kept in CSV and JSON")
        << QList<BookSummary> { read("a\x1b[2J.tly", 1, 2, 10, "Top\r"),
               unread("b\n.tly", "gone\x07") }
        << QByteArray("FILE            COURSES  TNU  TCP  GPA  CLASS\n"
                      "a\\u001b[2J.tly        1    2   10    5  Top\\r\n"
                      "b\\n.tly         error: gone\\u0007\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "a\x1b[2J.tly,1,2,10,5,\"Top\r\",\r\n"
                      "\"b\n.tly\",,,,,,gone\x07\r\n")
        << QByteArray("[\n{\"file\":\"a\\u001b[2J.tly\",\"courses\":1,\"tnu\":2,\"tcp\":10,"
                      "\"gpa\":5,\"gpaText\":\"5\",\"class\":\"Top\\r\"},\n"
                      "{\"file\":\"b\\n.tly\",\"error\":\"gone\\u0007\"}\n]\n");
    QTest::newRow("wide numbers widen their columns")
        << QList<BookSummary> { read("a", 123456, 617280, 3086400, "First Class") }
        << QByteArray("FILE  COURSES     TNU      TCP  GPA  CLASS\n"
                      "a      123456  617280  3086400    5  First Class\n")
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\na,123456,617280,3086400,5,First "
                      "Class,\r\n")
        << QByteArray("[\n{\"file\":\"a\",\"courses\":123456,\"tnu\":617280,\"tcp\":3086400,"
                      "\"gpa\":5,\"gpaText\":\"5\",\"class\":\"First Class\"}\n]\n");
}

void TestBookSummary::formats()
{
    QFETCH(QList<BookSummary>, summaries);
    QTEST(Tallyra::summaryTable(summaries), "table");
    QTEST(Tallyra::summaryCsv(summaries), "csv");
    QTEST(Tallyra::summaryJson(summaries), "json");
}

QTEST_GUILESS_MAIN(TestBookSummary)
#include "tst_booksummary.moc"
