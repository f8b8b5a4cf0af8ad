#include "bookof.h"
#include "csvbook.h"

#include <QTest>

class TestCsvBook : public QObject
{
    Q_OBJECT

private slots:
    void bookCsv_data();
    void bookCsv();
    void importCsv_data();
    void importCsv();
    void badLine_data();
    void badLine();
    void roundTrip_data();
    void roundTrip();
};

void TestCsvBook::bookCsv_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QByteArray>("csv");

    QTest::newRow("empty book: the header alone")
        << strPairMap_t() << QByteArray("name,unit,grade\r\n");
    QTest::newRow("key order, CR LF, UTF-8")
        << bookOf({ { "Chemistry", 3, 4 }, { QString::fromUtf8("Algèbre"), 2, 5 },
               { "Art, \"modern\"", 1, 0 } })
        << QByteArray("name,unit,grade\r\nAlg\xC3\xA8"
                      "bre,2,5\r\n\"Art, \"\"modern\"\"\",1,0\r\nChemistry,3,4\r\n");
    QTest::newRow("values a file may hold are written as they are")
        << bookOf({ { "X", -1, 70000 } }) << QByteArray("name,unit,grade\r\nX,-1,70000\r\n");
}

void TestCsvBook::bookCsv()
{
    QFETCH(strPairMap_t, book);
    QTEST(Tallyra::bookCsv(book), "csv");
}

void TestCsvBook::importCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<strPairMap_t>("book");

    const strPairMap_t two = bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });
    QTest::newRow("with header") << QByteArray("name,unit,grade\nChemistry,3,4\nAlgebra,2,5\n")
                                 << two;
    QTest::newRow("without header") << QByteArray("Chemistry,3,4\nAlgebra,2,5\n") << two;
    QTest::newRow("header in any case")
        << QByteArray("Name,UNIT,Grade\nChemistry,3,4\nAlgebra,2,5") << two;
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("name,unit,grade\r\nChemistry,3,4\r\nAlgebra,2,5") << two;
    QTest::newRow("byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBFname,unit,grade\nChemistry,3,4\nAlgebra,2,5\n") << two;
    QTest::newRow("empty lines skipped")
        << QByteArray("\nChemistry,3,4\n\n\r\nAlgebra,2,5\n\n") << two;
    QTest::newRow("quoted fields, also numbers")
        << QByteArray("\"Maths, \"\"applied\"\"\",\"2\",5\n\"two\nlines\",1,1\n")
        << bookOf({ { "Maths, \"applied\"", 2, 5 }, { "two\nlines", 1, 1 } });
    QTest::newRow("CR LF inside quotes kept")
        << QByteArray("\"a\r\nb\",1,1\r\n") << bookOf({ { "a\r\nb", 1, 1 } });
    QTest::newRow("names as typed: blanks and case")
        << QByteArray(" Math ,0,0\nmath,5,5\nMath,1,1\n")
        << bookOf({ { " Math ", 0, 0 }, { "math", 5, 5 }, { "Math", 1, 1 } });
    QTest::newRow("UTF-8 names") << QByteArray("\xC3\x96konomie,3,4\n\xF0\x9F\x98\x80,1,2\n")
                                 << bookOf({ { QString::fromUtf8("Ökonomie"), 3, 4 },
                                        { QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 2 } });
    QTest::newRow("a header only: an empty book")
        << QByteArray("name,unit,grade\n") << strPairMap_t();
    QTest::newRow("nothing: an empty book") << QByteArray() << strPairMap_t();
    QTest::newRow("name of 50 characters") << QByteArray(50, 'n') + ",0,5\n"
                                           << bookOf({ { QString(50, 'n'), 0, 5 } });
    QTest::newRow("the header's words after the first line are a course")
        << QByteArray("A,1,1\nname,1,1\n") << bookOf({ { "A", 1, 1 }, { "name", 1, 1 } });
}

void TestCsvBook::importCsv()
{
    QFETCH(QByteArray, csv);
    strPairMap_t book;
    Tallyra::CsvError error;
    QVERIFY2(Tallyra::importCsv(csv, book, error), qPrintable(error.reason));
    QTEST(book, "book");
}

void TestCsvBook::badLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray good = "name,unit,grade\nAlgebra,2,5\n";
    QTest::newRow("unit above 5") << good + "Chemistry,6,4\n"
                                  << 3 << "the unit \"6\" is not a whole number from 0 to 5";
    QTest::newRow("grade below 0") << good + "Chemistry,3,-1\n"
                                   << 3 << "the grade \"-1\" is not a whole number from 0 to 5";
    QTest::newRow("grade not whole") << good + "Chemistry,3,4.0\n"
                                     << 3 << "the grade \"4.0\" is not a whole number from 0 to 5";
    QTest::newRow("unit with a blank") << good + "Chemistry, 3,4\n"
                                       << 3 << "the unit \" 3\" is not a whole number from 0 to 5";
    QTest::newRow("empty unit") << good + "Chemistry,,4\n"
                                << 3 << "the unit \"\" is not a whole number from 0 to 5";
    QTest::newRow("empty name") << good + ",3,4\n" << 3 << "the name is empty";
    QTest::newRow("name repeated") << good + "Chemistry,3,4\nAlgebra,1,1\n"
                                   << 4 << "the name \"Algebra\" is on line 2 already";
    QTest::newRow("name over 50 characters")
        << good + QByteArray(51, 'n') + ",3,4\n"
        << 3
        << "the name is 51 UTF-16 code units long, more than the 50 of the window's name field";
    QTest::newRow("name over 50 UTF-16 code units")
        << good + QByteArray("\xF0\x9F\x98\x80").repeated(26) + ",3,4\n"
        << 3
        << "the name is 52 UTF-16 code units long, more than the 50 of the window's name field";
    QTest::newRow("too few fields") << good + "Chemistry,3\n"
                                    << 3 << "expected 3 fields (name,unit,grade), found 2";
    QTest::newRow("too many fields") << good + "Chemistry,3,4,\n"
                                     << 3 << "expected 3 fields (name,unit,grade), found 4";
    QTest::newRow("a blank line is not empty") << good
            + " \n" << 3 << "expected 3 fields (name,unit,grade), found 1";
    QTest::newRow("quoted empty line is a record") << good
            + "\"\"\n" << 3 << "expected 3 fields (name,unit,grade), found 1";
    QTest::newRow("line numbers count lines inside quotes") << QByteArray(
        "\"two\nlines\",1,1\nX,9,9\n") << 3 << "the unit \"9\" is not a whole number from 0 to 5";
    QTest::newRow("unclosed quote: the line it opens on") << good + "\"Chem,3,4\nBio,1,1\n"
                                                          << 3 << "a quoted field is not closed";
    QTest::newRow("quote inside a plain field") << good + "Chem\"istry,3,4\n"
                                                << 3 << "a quote inside a field that is not quoted";
    QTest::newRow("text after a closing quote") << good + "\"Chem\"istry,3,4\n"
                                                << 3 << "text after the closing quote of a field";
    QTest::newRow("not UTF-8") << good
            + "Chemistry,3,4\nAlg\xE8"
              "bre,2,5\n" << 4 << "the text is not UTF-8";
    QTest::newRow("the first bad line counts, not the worst") << good + "X,7,7\n,8,8\n"
                                                              << 3
                                                              << "the unit \"7\" is not a whole "
                                                                 "number from 0 to 5";
}

void TestCsvBook::badLine()
{
    QFETCH(QByteArray, csv);
    strPairMap_t book = bookOf({ { "left over", 1, 1 } });
    Tallyra::CsvError error;
    QVERIFY(!Tallyra::importCsv(csv, book, error));
    QVERIFY(book.isEmpty());
    QTEST(error.line, "line");
    QTEST(error.reason, "reason");
}

void TestCsvBook::roundTrip_data()
{
    QTest::addColumn<strPairMap_t>("book");

    QTest::newRow("plain names") << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });
    QTest::newRow("names CSV must quote")
        << bookOf({ { "a,b", 0, 0 }, { "\"q\"", 5, 5 }, { "l\nf", 1, 2 }, { "c\r\nr", 3, 3 } });
    QTest::newRow("names like the header") << bookOf({ { "name", 1, 1 }, { "unit", 2, 2 } });
}

void TestCsvBook::roundTrip()
{
    QFETCH(strPairMap_t, book);
    strPairMap_t back;
    Tallyra::CsvError error;
    QVERIFY2(Tallyra::importCsv(Tallyra::bookCsv(book), back, error), qPrintable(error.reason));
    QCOMPARE(back, book);
}

QTEST_GUILESS_MAIN(TestCsvBook)
#include "tst_csvbook.moc"
