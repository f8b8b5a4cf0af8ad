// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "csvbook.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

// Checks the CSV export and import of course books, mostly through tables of input and expected
// outcome. Texts go through imported(), which runs importFrom() on the whole text and again on one
// byte at a time and demands the same outcome; inputs that are huge, endless or made to fail go to
// importFrom() directly. An outcome is kept as an Imported value, whose book, error and notes the
// tests compare. Wording and line numbers of errors are compared exactly, so a changed message in
// the importer needs its row changed here. The metatype declarations let the two option types be
// columns of those tables.
Q_DECLARE_METATYPE(Tallyra::CsvImport)
Q_DECLARE_METATYPE(Tallyra::ByteOrderMark)

namespace {

// Hands the bytes out one at a time, as a slow pipe may, so that every
// boundary between two reads falls somewhere in the text; failAt makes the
// read at that byte fail.
class Trickle : public QIODevice
{
public:
    // failAt counts bytes from 0. The default -1 equals no position, since m_position starts at 0
    // and only grows, so without it the text is read to its end.
    explicit Trickle(const QByteArray &bytes, qsizetype failAt = -1)
        : m_bytes(bytes)
        , m_failAt(failAt)
    {
        // A QIODevice must be open before it can be read, and the importer is given the device as
        // it is, so it is opened here.
        open(QIODevice::ReadOnly);
    }

    // Sequential, like a pipe: a reader cannot seek in it or learn from its size how much is still
    // to come.
    bool isSequential() const override { return true; }

protected:
    // The size asked for is ignored: a call gives one byte, and a reader that takes a short read
    // for the end of the text would lose the rest.
    qint64 readData(char *data, qint64) override
    {
        // Tested before the end of the text, so a failAt equal to the text's size fails instead of
        // ending it. With failAt 20, bytes 0 to 19 are handed out and the next call fails.
        if (m_position == m_failAt) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // 0 stands for the end of the text, apart from the -1 of a failed read, so the import can
        // finish normally.
        if (m_position >= m_bytes.size())
            return 0;
        *data = m_bytes.at(m_position++);
        return 1;
    }
    // QIODevice leaves this method pure virtual, so a device that is only read must define it as
    // well.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
    // The position whose read fails, or -1 for none.
    qsizetype m_failAt;
};

// The pattern again and again, as `yes ''` writes blank lines, without end.
class Endless : public QIODevice
{
public:
    // The pattern must not be empty, because readData() divides by its size.
    explicit Endless(const QByteArray &pattern)
        : m_pattern(pattern)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    // The bytes handed out so far, counting those that QIODevice may have buffered ahead of the
    // reader. It shows how far an import went before it stopped.
    qint64 given() const { return m_given; }

protected:
    // Fills the whole request and goes on in the pattern where the last call stopped. With a
    // pattern of 8 bytes and 5 given so far, the next byte is the one at index 5, so the size of
    // the reads does not alter the text.
    qint64 readData(char *data, qint64 most) override
    {
        for (qint64 i = 0; i < most; ++i)
            data[i] = m_pattern.at((m_given + i) % m_pattern.size());
        // Advanced only after the loop, since the index above adds i to the count from before this
        // call.
        m_given += most;
        return most;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
    qint64 m_given = 0;
};

// What one import came to. The book is filled only after a done import, so a failed one compares
// equal to an empty book, which the tables of failures rely on.
struct Imported
{
    bool done = false;
    strPairMap_t book;
    Tallyra::CsvError error;
    // The rows that the import left out, each as "LINE: reason", so that a table can list them as
    // plain strings.
    QStringList notes;
};

// Runs importCsv() once on an open device and decodes the bytes it gives back into a book. Call it
// directly for input that is too large or endless for the two runs of imported().
Imported importFrom(QIODevice &input, const Tallyra::CsvImport &how)
{
    Imported result;
    // Not empty to begin with, so that a failed import has to clear it. If it kept its old
    // content, the text added to the reason below would break the comparison with the expected
    // reason.
    QByteArray bytes = "left over";
    QList<Tallyra::CsvError> notes;
    result.done = Tallyra::importCsv(input, how, bytes, result.error, &notes);
    for (const Tallyra::CsvError &note : notes)
        result.notes.append(QString::number(note.line) + ": " + note.reason);
    if (result.done) {
        if (!Tallyra::decodeBook(bytes, result.book))
            result.error.reason = QStringLiteral("<the bytes are no course book>");
        else if (bytes != Tallyra::encodeBook(result.book))
            result.error.reason = QStringLiteral("<not the bytes encodeBook writes>");
    } else if (!bytes.isEmpty()) {
        result.error.reason += QStringLiteral(" <and a book was given>");
    }
    return result;
}

// The import of the bytes read all at once and read a byte at a time, which
// must agree.
Imported imported(const QByteArray &csv, const Tallyra::CsvImport &how = {})
{
    // The buffer can give the text in reads as large as the reader asks for, unlike the Trickle
    // below.
    QBuffer whole;
    whole.setData(csv);
    whole.open(QIODevice::ReadOnly);
    const Imported atOnce = importFrom(whole, how);
    // Read this way, a CR and its LF, the bytes of one character and a pair of doubled quotes
    // arrive in separate reads, so the importer's state between reads is put to the test.
    Trickle trickle(csv);
    const Imported byteByByte = importFrom(trickle, how);
    // All that a caller can see is compared, the notes and the error's line included, so a
    // difference shows up even where the books agree.
    if (byteByByte.done != atOnce.done || byteByByte.book != atOnce.book
        || byteByByte.error.line != atOnce.error.line
        || byteByByte.error.reason != atOnce.error.reason || byteByByte.notes != atOnce.notes) {
        // Its done stays false and its reason matches no expected one, so tests that expect
        // success fail on it as well as tests that expect an error.
        Imported differing;
        differing.error.reason = QStringLiteral("<read a byte at a time: %1:%2>")
                                     .arg(byteByByte.error.line)
                                     .arg(byteByByte.error.reason);
        return differing;
    }
    return atOnce;
}

// The text with its byte-order mark first.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // The mark is written only because of the flag; without it, the import would have nothing at
    // the start of the text to tell UTF-16 from UTF-8.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// "LINE: reason", or nothing when the import was done.
QString failure(const Imported &result)
{
    // Lets one column of a table cover both outcomes: an empty string means that the import must
    // succeed, any other text must match line and reason.
    return result.done ? QString()
                       : QString::number(result.error.line) + ": " + result.error.reason;
}

// A refusal is returned as text in angle brackets in place of the CSV, so a comparison with the
// expected bytes fails and shows the reason.
QByteArray csvOf(const strPairMap_t &book, Tallyra::ByteOrderMark mark = {})
{
    QByteArray csv;
    QString error;
    if (!Tallyra::bookCsv(book, csv, error, mark))
        return "<refused: " + error.toUtf8() + '>';
    return csv;
}

// Makes the import options from the texts a user would give for --columns and --grades. An empty
// text leaves that option at its default. A refusal is not passed on, so give it texts that parse;
// options() covers the ones that do not.
Tallyra::CsvImport importWith(const QString &columns, const QString &grades = QString())
{
    Tallyra::CsvImport how;
    QString error;
    if (!columns.isEmpty())
        Tallyra::parseCsvColumns(columns, how.columns, error);
    if (!grades.isEmpty())
        Tallyra::parseLetterGrades(grades, how.grades, error);
    return how;
}

// A book whose file has exactly that size: names of 50 characters, the last
// ones shorter, each at least 6 so that the number in it fits.
strPairMap_t bookOfSize(qint64 size)
{
    strPairMap_t book;
    qint64 left = size - Tallyra::BookWriter::emptySize;
    for (int i = 0; left > 0; ++i) {
        // The length of a name that would use up all that is left.
        const qint64 length = (left - 12) / 2;
        // A name of up to 50 characters ends the book. Otherwise at least 24 bytes are kept back,
        // enough for a name of 6. With 114 bytes left, length is 51, so the name gets 39
        // characters and takes 90 bytes, and the 24 left over make a last name of 6. A name of 50
        // there would leave 2 bytes that no course fits.
        const QString name = QString::number(i).rightJustified(
            int(length <= 50 ? length : qMin<qint64>(50, length - 12)), QLatin1Char('x'));
        // The running number at the end keeps the names distinct; two equal keys would merge into
        // one course and leave the book too small.
        book.insert(name, qMakePair(1, 1));
        left -= Tallyra::BookWriter::courseSize(name);
    }
    return book;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data: such a slot fills the
// table for the test it is named after, which then runs once for each row. A new test therefore
// needs its slot declared here, and its table under the matching name.
class TestCsvBook : public QObject
{
    Q_OBJECT

private slots:
    void bookCsv_data();
    void bookCsv();
    void bookCsvRefusesANameUtf8CannotHold();
    void importCsv_data();
    void importCsv();
    void badLine_data();
    void badLine();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void separatorFoundInTheFirstLine_data();
    void separatorFoundInTheFirstLine();
    void columnsByHeader_data();
    void columnsByHeader();
    void encodingNamed_data();
    void encodingNamed();
    void headerAndSummaryRows_data();
    void headerAndSummaryRows();
    void emptyRowsAreNotHeld_data();
    void emptyRowsAreNotHeld();
    void options_data();
    void options();
    void bookAtTheFileSizeLimit_data();
    void bookAtTheFileSizeLimit();
    void endlessRecordStops();
    void failedReadIsReportedWithoutALine();
    void roundTrip_data();
    void roundTrip();
};

void TestCsvBook::bookCsv_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<Tallyra::ByteOrderMark>("mark");
    QTest::addColumn<QByteArray>("csv");

    const auto without = Tallyra::ByteOrderMark::Without;
    QTest::newRow("empty book: the header alone")
        << strPairMap_t() << without << QByteArray("name,unit,grade\r\n");
    // The courses are given out of order, and Algèbre must come out before Art and Chemistry. A
    // name with a comma or a quote is quoted, with its quotes doubled. The literal is split after
    // \xA8 because the b that follows is a hexadecimal digit and would be read as part of the
    // escape.
    QTest::newRow("key order, CR LF, UTF-8")
        << bookOf({ { "Chemistry", 3, 4 }, { QString::fromUtf8("Algèbre"), 2, 5 },
               { "Art, \"modern\"", 1, 0 } })
        << without
        << QByteArray("name,unit,grade\r\nAlg\xC3\xA8"
                      "bre,2,5\r\n\"Art, \"\"modern\"\"\",1,0\r\nChemistry,3,4\r\n");
    // Export does not hold the values to the range from 0 to 5, although import would refuse this
    // very line.
    QTest::newRow("values a file may hold are written as they are") << bookOf(
        { { "X", -1, 70000 } }) << without << QByteArray("name,unit,grade\r\nX,-1,70000\r\n");
    // The mark comes once, before the header, and the rest is the same as without it.
    QTest::newRow("for Excel: a byte-order mark first")
        << bookOf({ { QString::fromUtf8("Ökonomie"), 3, 4 } }) << Tallyra::ByteOrderMark::With
        << QByteArray("\xEF\xBB\xBFname,unit,grade\r\n\xC3\x96konomie,3,4\r\n");
}

void TestCsvBook::bookCsv()
{
    QFETCH(strPairMap_t, book);
    QFETCH(Tallyra::ByteOrderMark, mark);
    // QTEST compares with the column of that name in the current row, so the expected value needs
    // no QFETCH.
    QTEST(csvOf(book, mark), "csv");
}

void TestCsvBook::bookCsvRefusesANameUtf8CannotHold()
{
    // U+D800 is the first half of a surrogate pair. Without its second half it is no character,
    // though a QString can hold it.
    const QString lone = QStringLiteral("Alg") + QChar(0xD800) + QStringLiteral("ebra");
    QByteArray csv = "untouched";
    QString error;
    QVERIFY(!Tallyra::bookCsv(
        bookOf({ { "Art", 1, 1 }, { lone, 2, 5 }, { "Zoo", 1, 1 } }), csv, error));
    // A refused export leaves the caller's bytes alone, whereas a failed import must empty its
    // output, as importFrom() checks.
    QCOMPARE(csv, QByteArray("untouched"));
    QCOMPARE(error,
        "the course \"" + lone
            + "\" cannot be written exactly: its name holds a lone UTF-16 surrogate, which "
              "UTF-8 cannot hold (--format json keeps it)");
    // A pair is a character, which UTF-8 holds.
    QCOMPARE(csvOf(bookOf({ { QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 1 } })),
        QByteArray("name,unit,grade\r\n\xF0\x9F\x98\x80,1,1\r\n"));
}

// Texts that must import without an error, each with the book it gives. The options are the
// defaults, so separator, encoding and columns are found from the text itself.
void TestCsvBook::importCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<strPairMap_t>("book");

    const strPairMap_t two = bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });
    QTest::newRow("with header") << QByteArray("name,unit,grade\nChemistry,3,4\nAlgebra,2,5\n")
                                 << two;
    // Without a header the first three fields are name, unit and grade, in that order.
    QTest::newRow("without header") << QByteArray("Chemistry,3,4\nAlgebra,2,5\n") << two;
    QTest::newRow("header in any case")
        << QByteArray("Name,UNIT,Grade\nChemistry,3,4\nAlgebra,2,5") << two;
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("name,unit,grade\r\nChemistry,3,4\r\nAlgebra,2,5") << two;
    QTest::newRow("CR alone ends a line")
        << QByteArray("name,unit,grade\rChemistry,3,4\rAlgebra,2,5\r") << two;
    QTest::newRow("byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBFname,unit,grade\nChemistry,3,4\nAlgebra,2,5\n") << two;
    QTest::newRow("empty lines skipped")
        << QByteArray("\nChemistry,3,4\n\n\r\nAlgebra,2,5\n\n") << two;
    QTest::newRow("rows of empty fields skipped, blanks and quotes too")
        << QByteArray("Chemistry,3,4\n,,\n \n\"\"\n , \"\" ,\nAlgebra,2,5\n") << two;
    // Extra fields are ignored in their number and their content, so the rows of one text may
    // differ in length.
    QTest::newRow("fields after the third ignored, Excel's trailing commas too")
        << QByteArray("Chemistry,3,4,,\nAlgebra,2,5,a note,\"quoted, too\"\n") << two;
    QTest::newRow("blanks around fields trimmed")
        << QByteArray(" Chemistry , 3 ,\t4\t\nAlgebra,  2,5  \n") << two;
    // The blanks are trimmed after the quotes are taken off, on both sides of them, so "A " still
    // reads as the letter A and gives 5.
    QTest::newRow("blanks inside quotes trimmed too, as a quoted text cell keeps them")
        << QByteArray("  \" Art \"  ,\" 1\",\"A \"\n") << bookOf({ { "Art", 1, 5 } });
    // The bytes are U+00A0 and U+202F. The literal is split before Art because A is a hexadecimal
    // digit and would lengthen the escape before it.
    QTest::newRow("no-break spaces trimmed, the narrow one too") << QByteArray(
        "\xC2\xA0"
        "Art\xE2\x80\xAF,1\xC2\xA0,1\n") << bookOf({ { "Art", 1, 1 } });
    // Only the ends of a name are trimmed; two blanks of different kinds in its middle both stay.
    QTest::newRow("blanks inside a name kept")
        << QByteArray("\"Art \xC2\xA0History\",1,1\n")
        << bookOf({ { QString::fromUtf8("Art \xC2\xA0History"), 1, 1 } });
    QTest::newRow("a row of quoted blanks is an empty row")
        << QByteArray("\" \",\"\t\",\" \"\nArt,1,1\n") << bookOf({ { "Art", 1, 1 } });
    QTest::newRow("quoted fields, also numbers")
        << QByteArray("\"Maths, \"\"applied\"\"\",\"2\",5\n\"Bio\",\"1\",\"1\"\n")
        << bookOf({ { "Maths, \"applied\"", 2, 5 }, { "Bio", 1, 1 } });
    QTest::newRow("a line break inside quotes in a column that is ignored")
        << QByteArray("Art,1,1,\"a\r\nnote\"\r\n") << bookOf({ { "Art", 1, 1 } });
    // The words of a header and the letter grades match in any case, but names do not: these are
    // three courses, not repeats.
    QTest::newRow("names as typed: case")
        << QByteArray("Math,0,0\nmath,5,5\nMATH,1,1\n")
        << bookOf({ { "Math", 0, 0 }, { "math", 5, 5 }, { "MATH", 1, 1 } });
    QTest::newRow("UTF-8 names") << QByteArray("\xC3\x96konomie,3,4\n\xF0\x9F\x98\x80,1,2\n")
                                 << bookOf({ { QString::fromUtf8("Ökonomie"), 3, 4 },
                                        { QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 2 } });
    // A decimal part of zeros is dropped, even an empty one as in "4.". A decimal comma needs
    // quotes here because the comma is also the separator.
    QTest::newRow("zero decimals: 3.0, 3., 2,00 in quotes")
        << QByteArray("Chemistry,3.0,4.\nAlgebra,\"2,00\",5.000\n") << two;
    QTest::newRow("letter grades in any case")
        << QByteArray("A,1,a\nB,1,B\nC,1,c\nD,1,D\nE,1,e\nF,1,f\n")
        << bookOf({ { "A", 1, 5 }, { "B", 1, 4 }, { "C", 1, 3 }, { "D", 1, 2 }, { "E", 1, 1 },
               { "F", 1, 0 } });
    QTest::newRow("a header only: an empty book")
        << QByteArray("name,unit,grade\n") << strPairMap_t();
    QTest::newRow("nothing: an empty book") << QByteArray() << strPairMap_t();
    QTest::newRow("a byte-order mark alone: an empty book")
        << QByteArray("\xEF\xBB\xBF") << strPairMap_t();
    // 50 is the longest name that is taken; badLine_data() has the refusal at 51.
    QTest::newRow("name of 50 characters") << QByteArray(50, 'n') + ",0,5\n"
                                           << bookOf({ { QString(50, 'n'), 0, 5 } });
    QTest::newRow("the header's words after the first line are a course")
        << QByteArray("A,1,1\nname,1,1\n") << bookOf({ { "A", 1, 1 }, { "name", 1, 1 } });
    // Title is a word for the name column, but 3 and 4 name no columns, so the row is read as a
    // course.
    QTest::newRow("a first course named like a column is no header") << QByteArray(
        "Title,3,4\nAlgebra,2,5\n") << bookOf({ { "Title", 3, 4 }, { "Algebra", 2, 5 } });
    QTest::newRow("UTF-16, little-endian, by its mark, as a spreadsheet's Unicode text")
        << utf16("name\tunit\tgp\r\n\u00D6\t3\t4\r\n", QStringConverter::Utf16LE)
        << bookOf({ { QString::fromUtf8("Ö"), 3, 4 } });
    // The second name is a surrogate pair, four bytes in UTF-16, which the run byte by byte cuts
    // at each place within it.
    QTest::newRow("UTF-16, big-endian, by its mark")
        << utf16(QString::fromUtf8("A,1,1\n\xF0\x9F\x98\x80,2,2"), QStringConverter::Utf16BE)
        << bookOf({ { "A", 1, 1 }, { QString::fromUtf8("\xF0\x9F\x98\x80"), 2, 2 } });
    // With the separator named, the comma in the first name is plain text and needs no quotes.
    QTest::newRow("sep= names the separator and is no row")
        << QByteArray("sep=;\r\nname;unit;grade\r\nAlgebra, applied;2;5\r\n")
        << bookOf({ { "Algebra, applied", 2, 5 } });
    QTest::newRow("sep= after the byte-order mark, in any letter case, for a tab")
        << QByteArray("\xEF\xBB\xBFSEP=\t\nA,b\t1\t1\n") << bookOf({ { "A,b", 1, 1 } });
    QTest::newRow("sep= alone: an empty book") << QByteArray("sep=,") << strPairMap_t();
    // The line counts as naming a separator only if nothing follows the one character; here the
    // field sep=x is followed by two others.
    QTest::newRow("a course named sep=x is no separator line")
        << QByteArray("sep=x,1,1\n") << bookOf({ { "sep=x", 1, 1 } });
    // "A,1,1," is 6 bytes and the filling 65529, together 65535. So \xC3 is the last byte of the
    // first 65536 and \x96 the first of the next read, and the decoder has to carry the half
    // character over.
    QTest::newRow("a character split between two reads of 64 KiB")
        << "A,1,1," + QByteArray(65535 - 6, 'x') + "\xC3\x96\n\xC3\x96,2,2\n"
        << bookOf({ { "A", 1, 1 }, { QString::fromUtf8("Ö"), 2, 2 } });
}

void TestCsvBook::importCsv()
{
    QFETCH(QByteArray, csv);
    QFETCH(strPairMap_t, book);
    const Imported result = imported(csv);
    // Checked before the book, so that a failure prints the importer's line and reason instead of
    // two books that differ.
    QVERIFY2(
        result.done, qPrintable(QString::number(result.error.line) + ": " + result.error.reason));
    QCOMPARE(result.book, book);
}

void TestCsvBook::badLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray good = "name,unit,grade\nAlgebra,2,5\n";
    // The two placeholders are the field's name and its text as written. A grade that looks like a
    // number gets this reason too; the next one is for a grade that is neither a plain number nor
    // a letter.
    const QString notWhole = "the %1 \"%2\" is not a whole number from 0 to 5";
    const QString notAGrade =
        "the grade \"%1\" is neither a whole number from 0 to 5 nor a letter of the grades "
        "A=5,B=4,C=3,D=2,E=1,F=0";
    // arg() replaces both places of %1, so the letter appears in the complaint and again in the
    // suggested --grades text.
    const QString notALetter = notAGrade
        + "; if it is a letter of your school's, add it with its grade point N, as in --grades "
          "'A=5,B=4,C=3,D=2,E=1,F=0,%1=N'";
    const QString notUtf8 = "the text is not UTF-8; if it is Windows-1252, as Excel and "
                            "LibreOffice write CSV by default, import it with --encoding "
                            "windows-1252, or save it as CSV UTF-8";
    QTest::newRow("unit above 5") << good + "Chemistry,6,4\n" << 3LL << notWhole.arg("unit", "6");
    // The zero decimals are dropped to judge the value, but the reason quotes the field as it
    // stands in the text, so that it can be found there.
    QTest::newRow("unit above 5 with zero decimals, quoted as written") << good
            + "Chemistry,6.0,4\n" << 3LL << notWhole.arg("unit", "6.0");
    QTest::newRow("grade below 0") << good + "Chemistry,3,-1\n" << 3LL << notAGrade.arg("-1");
    QTest::newRow("grade not whole") << good + "Chemistry,3,3.5\n"
                                     << 3LL << notWhole.arg("grade", "3.5");
    QTest::newRow("unit not whole, decimal comma") << good + "Chemistry,\"2,5\",4\n"
                                                   << 3LL << notWhole.arg("unit", "2,5");
    QTest::newRow("a letter is no unit") << good + "Chemistry,A,4\n"
                                         << 3LL << notWhole.arg("unit", "A");
    // The rows are made in a loop because they share one reason, in which only the letter differs.
    // A sign or a whole word counts as a letter here too.
    for (const char *letter : { "A+", "B-", "P", "Pass" }) {
        QTest::addRow("a letter not in the table: %s, with the --grades that takes it", letter)
            << good + "Chemistry,3," + letter + "\n"
            << 3LL << notALetter.arg(letter);
    }
    QTest::newRow("a mark in percent is no grade") << good + "Chemistry,3,72\n"
                                                   << 3LL << notWhole.arg("grade", "72");
    QTest::newRow("empty unit") << good + "Chemistry,,4\n" << 3LL << notWhole.arg("unit", "");
    QTest::newRow("empty grade") << good + "Chemistry,3, \n" << 3LL << notAGrade.arg("");
    QTest::newRow("empty name")
        << good + " ,3,4\n"
        << 3LL << "the name is empty, and the window's name field needs at least one character";
    // The reason names the line of the first Algebra, 2, while the error's own line is that of the
    // repeat, 4.
    QTest::newRow("name repeated")
        << good + "Chemistry,3,4\nAlgebra,1,1\n"
        << 4LL << "the name \"Algebra\" is on line 2 already, and the window holds each name once";
    QTest::newRow("name repeated once trimmed")
        << good + "  Algebra ,1,1\n"
        << 3LL << "the name \"Algebra\" is on line 2 already, and the window holds each name once";
    QTest::newRow("the first repeat counts, not the first name repeated")
        << QByteArray("B,1,1\nA,1,1\nA,1,1\nB,1,1\n") << 3LL
        << "the name \"A\" is on line 2 already, and the window holds each name once";
    QTest::newRow("a repeat before a bad line counts first")
        << good + "Algebra,1,1\nChemistry,9,9\n"
        << 3LL << "the name \"Algebra\" is on line 2 already, and the window holds each name once";
    QTest::newRow("a repeat before text that is not CSV counts first")
        << good + "Algebra,1,1\n\"open\n"
        << 3LL << "the name \"Algebra\" is on line 2 already, and the window holds each name once";
    QTest::newRow("name over 50 characters")
        << good + QByteArray(51, 'n') + ",3,4\n"
        << 3LL << "the name is 51 characters long, more than the 50 of the window's name field";
    // An emoji is two UTF-16 code units, so 26 of them take 52 of the 50 places. The reason still
    // counts 26, since that is what a reader sees.
    QTest::newRow("name over 50 UTF-16 code units: told in characters")
        << good + QByteArray("\xF0\x9F\x98\x80").repeated(26) + ",3,4\n"
        << 3LL
        << "the name is 26 characters long, more than the window's name field holds: 50, where "
           "a character such as an emoji counts as two";
    const QString control = "the name holds a control character, such as a line break or a "
                            "tab, which the window's name field does not take";
    QTest::newRow("a line break in a quoted name") << good + "\"two\nlines\",1,1\n"
                                                   << 3LL << control;
    QTest::newRow("a CR LF in a quoted name") << good + "\"a\r\nb\",1,1\n" << 3LL << control;
    QTest::newRow("a tab inside a name") << good + "\"Art\tHistory\",1,1\n" << 3LL << control;
    QTest::newRow("an escape inside a name") << good + "Art\x1b[2J,1,1\n" << 3LL << control;
    QTest::newRow("too few fields") << good + "Chemistry,3\n"
                                    << 3LL << "the record ends before field 3, the grade";
    QTest::newRow("line numbers count lines inside quotes")
        << QByteArray("A,1,1,\"two\nlines\"\nX,9,9\n") << 3LL << notWhole.arg("unit", "9");
    QTest::newRow("line numbers count a CR alone")
        << QByteArray("A,1,1\rB,1,1\r\nC,1,1\rX,9,9\r") << 4LL << notWhole.arg("unit", "9");
    // The missing quote is noticed only at the end of the text, so the line on which the field
    // opened has to be kept until then.
    QTest::newRow("unclosed quote: the line it opens on") << good + "\"Chem,3,4\nBio,1,1\n"
                                                          << 3LL << "a quoted field is not closed";
    QTest::newRow("quote inside a plain field") << good
            + "Chem\"istry,3,4\n" << 3LL << "a quote inside a field that is not quoted";
    QTest::newRow("text after a closing quote") << good + "\"Chem\"istry,3,4\n"
                                                << 3LL << "text after the closing quote of a field";
    // \xE8 is è in Windows-1252. In UTF-8 it opens a sequence of three bytes, and the b after it
    // cannot continue one.
    QTest::newRow("not UTF-8") << good
            + "Chemistry,3,4\nAlg\xE8"
              "bre,2,5\n" << 4LL
                               << notUtf8;
    QTest::newRow("UTF-16 with a lone surrogate")
        << utf16(QStringLiteral("A,1,1\n") + QChar(0xD800) + ",1,1\n", QStringConverter::Utf16LE)
        << 2LL << "the text is not UTF-16LE";
    QTest::newRow("UTF-16 cut short in a character")
        << utf16("A,1,1\n", QStringConverter::Utf16BE).chopped(1) << 1LL
        << "the text is not UTF-16BE";
    QTest::newRow("sep= naming another separator")
        << QByteArray("sep=|\nA|1|1\n") << 1LL
        << "the first line names the separator \"|\", and import takes , ; or tab";
    QTest::newRow("a byte of a UTF-16 mark later is only not UTF-8") << good + "\xFF\xFE,1,1\n"
                                                                     << 3LL << notUtf8;
    // The text is checked before its columns are chosen, so a bad byte in an ignored field still
    // refuses the import.
    QTest::newRow("not UTF-8 in a column that is ignored") << good + "Chemistry,3,4,caf\xE9\n"
                                                           << 3LL << notUtf8;
    // \xC3 needs one more byte, and the line end shows that it is missing. The line reported is
    // the 4 on which the sequence began, not the line after it.
    QTest::newRow("a sequence cut short at a line end") << good
            + "Chemistry,3,4\nAlg\xC3\nBio,1,1\n" << 4LL << notUtf8;
    QTest::newRow("a sequence cut short at a CR LF") << good + "Alg\xE2\x82\r\nBio,1,1\r\n"
                                                     << 3LL << notUtf8;
    QTest::newRow("a sequence cut short at the end of the file")
        << good + "Chemistry,3,\xE2\x82" << 3LL << notUtf8;
    // Nothing but the start of a sequence follows the last line end, so the end of the input has
    // to be checked for an unfinished character too.
    QTest::newRow("a sequence cut short after the last line end")
        << good + "Chemistry,3,4\n\xF0\x9F\x98" << 4LL << notUtf8;
    QTest::newRow("a sequence cut short at the end of a quoted field") << good + "\"Alg\xC3\",2,5\n"
                                                                       << 3LL << notUtf8;
    QTest::newRow("a bad byte on the second line of a quoted field") << good
            + "\"two\nli\xFFnes\",1,1\n" << 4LL << notUtf8;
    // The bytes would decode to U+D800, a surrogate, which UTF-8 does not allow to be encoded.
    QTest::newRow("an encoded surrogate") << good + "\xED\xA0\x80,1,1\n" << 3LL << notUtf8;
    // Two bytes for a slash, which UTF-8 writes as one; a longer form than needed is not valid.
    QTest::newRow("an overlong form") << good + "\xC0\xAF,1,1\n" << 3LL << notUtf8;
    // Decoded, this would be U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << good + "\xF4\x90\x80\x80,1,1\n" << 3LL << notUtf8;
    QTest::newRow("the first bad line counts, not the worst") << good + "X,7,7\n,8,8\n"
                                                              << 3LL << notWhole.arg("unit", "7");
}

void TestCsvBook::badLine()
{
    QFETCH(QByteArray, csv);
    const Imported result = imported(csv);
    QVERIFY(!result.done);
    QTEST(result.error.reason, "reason");
    QTEST(result.error.line, "line");
}

// Sample files laid out as spreadsheets and people write them, with the book each must give. All
// but the last are read with the default options.
void TestCsvBook::spreadsheetFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Tallyra::CsvImport>("how");
    QTest::addColumn<strPairMap_t>("book");

    QTest::newRow("Excel, CSV UTF-8: mark, CR LF, trailing commas, an empty row")
        << "excel-comma.csv" << Tallyra::CsvImport()
        << bookOf({ { "Algebra", 3, 5 }, { "Chemistry, general", 2, 4 },
               { "The \"new\" physics", 1, 3 } });
    QTest::newRow("Excel with a decimal comma: semicolons, 2,0")
        << "excel-semicolon.csv" << Tallyra::CsvImport()
        << bookOf({ { QString::fromUtf8("Algèbre"), 3, 5 }, { QString::fromUtf8("Ökonomie"), 2, 4 },
               { "Physik; Teil 1", 1, 3 } });
    QTest::newRow("Excel for the Macintosh: CR line ends")
        << "excel-macintosh.csv" << Tallyra::CsvImport()
        << bookOf({ { "Statistics", 3, 4 }, { "Logic", 2, 2 } });
    QTest::newRow("Calc, tab-separated, letter grades, a column more")
        << "calc-tab.tsv" << Tallyra::CsvImport()
        << bookOf(
               { { "Art History", 2, 4 }, { "Music, theory", 3, 5 }, { "Drama \"live\"", 1, 0 } });
    QTest::newRow("Calc, numbers as shown: 3.0")
        << "calc-decimals.csv" << Tallyra::CsvImport()
        << bookOf({ { "Geology", 3, 4 }, { "Botany", 1, 5 } });
    QTest::newRow("typed by hand: blanks around the fields")
        << "typed.csv" << Tallyra::CsvImport()
        << bookOf({ { "Algebra", 3, 5 }, { "Zoology", 2, 3 }, { "Quoted blanks", 1, 1 } });
    QTest::newRow("no header, a column more")
        << "no-header.csv" << Tallyra::CsvImport()
        << bookOf({ { "Algebra", 3, 5 }, { "Chemistry", 2, 4 } });
    // MARK and the header's spelling may differ in case. The grades given replace the default
    // table, so A is worth 4 here instead of 5.
    QTest::newRow("a header of its own, named, and its own letters")
        << "unusual-header.csv" << importWith("module,ects,MARK", "A=4,B=3,C=2,D=1,F=0")
        << bookOf({ { "Databases", 5, 4 }, { "Networks", 4, 2 } });
}

void TestCsvBook::spreadsheetFiles()
{
    QFETCH(QString, file);
    QFETCH(Tallyra::CsvImport, how);
    // TALLYRA_CSV_FILES is the directory of the samples. It must expand to a string literal, since
    // QStringLiteral takes nothing else.
    QFile csv(QDir(QStringLiteral(TALLYRA_CSV_FILES)).filePath(file));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.errorString()));
    const Imported result = imported(csv.readAll(), how);
    QVERIFY2(
        result.done, qPrintable(QString::number(result.error.line) + ": " + result.error.reason));
    QTEST(result.book, "book");
}

// Each text is one course or little more, so a wrong choice of separator leaves too few fields or
// a wrong name.
void TestCsvBook::separatorFoundInTheFirstLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    // '\0' leaves the choice to the import; any other character is the separator to use.
    QTest::addColumn<char>("given");
    QTest::addColumn<strPairMap_t>("book");

    const strPairMap_t oneCourse = bookOf({ { "Algebra", 2, 5 } });
    QTest::newRow("comma") << QByteArray("Algebra,2,5\n") << '\0' << oneCourse;
    QTest::newRow("semicolon") << QByteArray("Algebra;2;5\n") << '\0' << oneCourse;
    QTest::newRow("tab") << QByteArray("Algebra\t2\t5\n") << '\0' << oneCourse;
    // Two semicolons against one comma. The comma is then left to be the decimal comma of 2,0.
    QTest::newRow("the most of them: semicolons over a decimal comma")
        << QByteArray("Algebra;2,0;5\n") << '\0' << oneCourse;
    // Two semicolons against two commas. Splitting at the commas would give the unit "0;5", so the
    // tie has to go to the semicolon.
    QTest::newRow("a tie: semicolon over comma")
        << QByteArray("Algebra;2,0;5,0\n") << '\0' << oneCourse;
    // Two commas against two tabs. With the comma chosen, the tabs are blanks around the fields
    // and are trimmed away.
    QTest::newRow("a tie: comma over tab, a tab after each comma")
        << QByteArray("Algebra,\t2,\t5\n") << '\0' << oneCourse;
    // The six commas would outnumber the two semicolons if quoted text were counted.
    QTest::newRow("commas inside quotes do not count")
        << QByteArray("\"A,l,g,e,b,r,a\";2;5\n") << '\0' << bookOf({ { "A,l,g,e,b,r,a", 2, 5 } });
    QTest::newRow("the first line that is not empty")
        << QByteArray("\r\n\nAlgebra;2;5\n") << '\0' << oneCourse;
    QTest::newRow("the header's line")
        << QByteArray("name;unit;grade\nAlgebra;2;5\n") << '\0' << oneCourse;
    // Two semicolons and two commas: by itself the import would settle this tie on the semicolon,
    // so the given comma has to override the count.
    QTest::newRow("given: a comma where semicolons are more")
        << QByteArray("Alg;eb;ra,2,5\n") << ',' << bookOf({ { "Alg;eb;ra", 2, 5 } });
    QTest::newRow("given: tab, so a tab is no blank")
        << QByteArray("Algebra\t2\t5\n") << '\t' << oneCourse;
}

void TestCsvBook::separatorFoundInTheFirstLine()
{
    QFETCH(QByteArray, csv);
    QFETCH(char, given);
    Tallyra::CsvImport how;
    how.separator = given;
    const Imported result = imported(csv, how);
    QVERIFY2(result.done, qPrintable(result.error.reason));
    QTEST(result.book, "book");
}

// Finding the three columns from the header's words or from --columns. A row expects either a book
// or an error, and the other of the two is empty.
void TestCsvBook::columnsByHeader_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("columns");
    // The book, or the header's line and the reason.
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("error");

    const strPairMap_t oneCourse = bookOf({ { "Algebra", 2, 5 } });
    // Used for no --columns as well as for no error expected.
    const QString none;
    QTest::newRow("any order and letter case")
        << QByteArray("GRADE,Name,units\n5,Algebra,2\n") << none << oneCourse << none;
    // Blanks inside a header cell are evened out before it is compared, so "Course  Name" with two
    // blanks matches too.
    for (const char *name : { "course", "course title", "title", "Course  Name", "subject" }) {
        QTest::addRow("name as %s", name) << QByteArray(name) + ",unit,grade\nAlgebra,2,5\n"
                                          << none << oneCourse << none;
    }
    for (const char *unit :
        { "units", "credit", "credits", "credit unit", "credit units", "credit unit(s)", "CU" }) {
        QTest::addRow("unit as %s", unit) << "name," + QByteArray(unit) + ",grade\nAlgebra,2,5\n"
                                          << none << oneCourse << none;
    }
    for (const char *grade :
        { "grade point", "Grade Points", "GP", "point", "points", "point(s)" }) {
        QTest::addRow("grade as %s", grade) << "name,unit," + QByteArray(grade) + "\nAlgebra,2,5\n"
                                            << none << oneCourse << none;
    }
    // By position this row would give the name MTH 101 and the unit Algebra. By header it takes
    // fields 2, 4 and 5, so the 1 of the semester is not mistaken for the unit.
    QTest::newRow("columns between and after ignored")
        << QByteArray("Code,Course Title,Semester,Units,Grade,Remark\nMTH 101,Algebra,1,2,5,\n")
        << none << oneCourse << none;
    // Both columns could be the grade. The B would give 4, so the expected 5 shows which of them
    // was read.
    QTest::newRow("a grade point beats a letter grade")
        << QByteArray("Course,Units,Grade,Grade Point\nAlgebra,2,B,5\n") << none << oneCourse
        << none;
    QTest::newRow("a title beats a course")
        << QByteArray("Course,Title,Unit,GP\nMTH 101,Algebra,2,5\n") << none << oneCourse << none;
    // The Grade column, which the import would know by itself, holds 1. The expected 5 shows that
    // the named column Mark is taken instead.
    QTest::newRow("named by --columns, in any letter case")
        << QByteArray("Module,ECTS,Mark,Grade\nAlgebra,2,5,1\n") << "module, Ects ,MARK"
        << oneCourse << none;
    QTest::newRow("--columns: the first line must be the header")
        << QByteArray("Algebra,2,5\n") << "Module,ECTS,Mark" << strPairMap_t()
        << "1: the header has no column \"Module\"";
    QTest::newRow("--columns: a name twice in the header")
        << QByteArray("\nModule,ECTS,Mark,Mark\nAlgebra,2,5,5\n") << "Module,ECTS,Mark"
        << strPairMap_t() << "2: the header has two columns \"Mark\"";
    // Course and Units are enough to make the line a header. It is then an error that the grade is
    // missing, rather than a reason to read the line as a course.
    QTest::newRow("a header without a grade column")
        << QByteArray("Course,Units,Score\nAlgebra,2,5\n") << none << strPairMap_t()
        << "1: the header has no grade column (grade point, grade points, grade point(s), gp, "
           "grade, point, points, point(s)); name the columns with --columns NAME,UNIT,GRADE";
    QTest::newRow("a header whose only known name is not first")
        << QByteArray("Module,ECTS,Grade\nAlgebra,2,5\n") << none << strPairMap_t()
        << "1: the header has no name column (name, course name, course title, title, course, "
           "subject); name the columns with --columns NAME,UNIT,GRADE";
    QTest::newRow("two columns by the same name")
        << QByteArray("Name,Units,Grade,Units\nAlgebra,2,5,3\n") << none << strPairMap_t()
        << "1: the header has two unit columns, \"Units\" and \"Units\"; choose with --columns "
           "NAME,UNIT,GRADE";
    // The record has three fields and the grade is in the header's fourth column, so the reason
    // says field 4 and not field 3.
    QTest::newRow("a record short of the grade's column")
        << QByteArray("Name,Remark,Units,Grade\nAlgebra,,2\n") << none << strPairMap_t()
        << "2: the record ends before field 4, the grade";
}

void TestCsvBook::columnsByHeader()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, columns);
    QFETCH(QString, error);
    const Imported result = imported(csv, importWith(columns));
    // Compared before the book, so that a mismatch shows the importer's reason first.
    QCOMPARE(failure(result), error);
    QTEST(result.book, "book");
}

// Inputs whose encoding is named by the user instead of being found from a mark or taken as UTF-8.
void TestCsvBook::encodingNamed_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("encoding");
    // The book, or the line and the reason.
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("error");

    QTest::newRow("Windows-1252, as Excel writes CSV")
        << QByteArray("name;unit;grade\r\nAlg\xE8"
                      "bre \x80;3;4\r\n")
        << "windows-1252" << bookOf({ { QString::fromUtf8("Algèbre €"), 3, 4 } }) << QString();
    QTest::newRow("named in any letter case, the mark of its UTF-8 skipped") << QByteArray(
        "\xEF\xBB\xBF"
        "A,1,1\n") << "UTF-8" << bookOf({ { "A", 1, 1 } }) << QString();
    // The size 10 is given because the text holds zero bytes, and the constructor would otherwise
    // stop at the first. The literal is in pieces so that no \0 is followed by a digit, which
    // would be read as part of the octal escape.
    QTest::newRow("UTF-16 named, without its mark") << QByteArray("A\0,\0"
                                                                  "1\0,\0"
                                                                  "1\0",
        10) << "utf-16le" << bookOf({ { "A", 1, 1 } })
                                                    << QString();
    // Windows-1252 assigns no character to 0x81, so even an encoding of single bytes can fail, and
    // the failure still has its line.
    QTest::newRow("a byte Windows-1252 has no character for: its line")
        << QByteArray("A,1,1\nB\x81,1,1\n") << "windows-1252" << strPairMap_t()
        << "2: the text is not windows-1252";
    // The 200000 line ends put the last course several reads of 64 KiB into the input, so the
    // conversion has to carry on from piece to piece.
    QTest::newRow("a large input of another encoding, read in pieces")
        << QByteArray("A,1,1\n") + QByteArray(200000, '\n') + "\xC9t\xE9,2,2\n"
        << "latin1" << bookOf({ { "A", 1, 1 }, { QString::fromUtf8("Été"), 2, 2 } }) << QString();
}

void TestCsvBook::encodingNamed()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, encoding);
    QFETCH(QString, error);
    Tallyra::CsvImport how;
    QString refused;
    QVERIFY2(Tallyra::parseEncoding(encoding, how.encoding, refused), qPrintable(refused));
    const Imported result = imported(csv, how);
    QCOMPARE(failure(result), error);
    QTEST(result.book, "book");
}

// Rows around the courses: titles above the header, totals below the courses, and headers whose
// words are not known. What is left out without an error has to be told in the notes.
void TestCsvBook::headerAndSummaryRows_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("columns");
    // The book and what import says of the rows it left out, or the error.
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("error");

    const strPairMap_t algebra = bookOf({ { "Algebra", 2, 5 } });
    const QString none;
    const QString header = "taken as the header; the rows above it are left out";
    // The label is quoted as the row has it, in its own letter case and with its colon.
    const auto ends = [](const QString &label) {
        return "\"" + label + "\" ends the courses; this row and those after it are left out";
    };
    QTest::newRow("a registry's title rows above the header")
        << QByteArray("FIRST SEMESTER RESULTS 2025/2026,,,\n,,,\nDEPARTMENT OF PHYSICS\n"
                      "Code,Course Title,Units,Grade\nMTH 101,Algebra,2,A\n")
        << none << algebra << QStringList { "4: " + header } << none;
    QTest::newRow("the student's details above the header")
        << QByteArray("Name:,Ada Obi\nMatric No.:,2021/1234\nSession:,2025/2026\n\n"
                      "Course,Unit,Grade\nAlgebra,2,5\n")
        << none << algebra << QStringList { "5: " + header } << none;
    // Only empty rows stand above the header, so nothing was left out and there is no note.
    QTest::newRow("a header at the top, after blank lines, is no news")
        << QByteArray("\n,,\nname,unit,grade\nAlgebra,2,5\n") << none << algebra << QStringList()
        << none;
    QTest::newRow("a header named by --columns below a title")
        << QByteArray("Results\nModule,ECTS,Mark\nAlgebra,2,5\n") << "module,ects,mark" << algebra
        << QStringList { "2: " + header } << none;
    QTest::newRow("a TOTAL row ends the courses, and what follows is not read")
        << QByteArray("name,unit,grade\nAlgebra,2,5\nTOTAL,2,10\nGPA,5.00\n\"open\xFF") << none
        << algebra << QStringList { "3: " + ends("TOTAL") } << none;
    // Each label is in the second field behind an empty one: the first cell with text counts, in
    // any letter case and with or without a colon.
    for (const char *label : { "Totals", "gpa:", "CGPA", "TNU:", "tcp", "Summary" }) {
        QTest::addRow("%s, its first cell not the first column", label)
            << "Code,Course,Unit,Grade\nM1,Algebra,2,5\n," + QByteArray(label) + ",2\n"
            << none << algebra << QStringList { "3: " + ends(label) } << none;
    }
    QTest::newRow("without a header too")
        << QByteArray("Algebra,2,5\nTotal:,2,10\n") << none << algebra
        << QStringList { "2: " + ends("Total:") } << none;
    // The whole cell has to be the label; a name that only begins with GPA does not end the
    // courses.
    QTest::newRow("a label inside a name is a course")
        << QByteArray("Algebra,2,5\nGPA Theory,1,1\n") << none
        << bookOf({ { "Algebra", 2, 5 }, { "GPA Theory", 1, 1 } }) << QStringList() << none;
    // With no header found further down, the first row is judged as a course, and it has one field
    // where three are needed.
    QTest::newRow("a title above courses without a header is a bad course")
        << QByteArray("RESULTS\nAlgebra,2,5\n") << none << strPairMap_t() << QStringList()
        << "1: the record ends before field 2, the unit";
    // There are exactly three cells, so the reason can offer them as a --columns text ready to
    // use. The row below has five, and its reason falls back on NAME,UNIT,GRADE.
    QTest::newRow("a header of unknown words: its cells and the --columns that takes them")
        << QByteArray("Course Description,Credit Hours,Letter Grade\nAlgebra,3,A\n") << none
        << strPairMap_t() << QStringList()
        << "1: this looks like a header, of the columns \"Course Description\", \"Credit "
           "Hours\", \"Letter Grade\", but names no name, unit and grade columns import knows; "
           "name them with --columns 'Course Description,Credit Hours,Letter Grade'";
    QTest::newRow("a header of unknown words below a title, with no course after it")
        << QByteArray("RESULTS\nS/N,Code,Description,Hours,Letter\n") << none << strPairMap_t()
        << QStringList()
        << "2: this looks like a header, of the columns \"S/N\", \"Code\", \"Description\", "
           "\"Hours\", \"Letter\", but names no name, unit and grade columns import knows; name "
           "them with --columns 'NAME,UNIT,GRADE'";
    // The 100 rules out a header, so the row is read as a course and its unit is refused.
    QTest::newRow("a row with a number is no header")
        << QByteArray("Physics,Level,100\nAlgebra,2,5\n") << none << strPairMap_t() << QStringList()
        << "1: the unit \"Level\" is not a whole number from 0 to 5";
}

void TestCsvBook::headerAndSummaryRows()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, columns);
    QFETCH(QString, error);
    const Imported result = imported(csv, importWith(columns));
    QCOMPARE(failure(result), error);
    QTEST(result.book, "book");
    QTEST(result.notes, "notes");
}

// The start comes once, and the pattern is repeated after it as often as the test needs.
void TestCsvBook::emptyRowsAreNotHeld_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("pattern");

    QTest::newRow("blank lines") << QByteArray() << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("rows of empty fields") << QByteArray() << QByteArray(",, ,\"\"\r\n");
    QTest::newRow("sep= first, then blank lines") << QByteArray("sep=,\n") << QByteArray("\n");
    QTest::newRow("after a course") << QByteArray("A,1,1\n") << QByteArray("\n");
}

void TestCsvBook::emptyRowsAreNotHeld()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, pattern);
    const QString tooLarge =
        "the course book would be larger than the 16 MiB a course book file can have";
    // Endless: the reader stops at the book's limit, holding no blank line.
    Endless endless(pattern);
    // importFrom() is called directly because imported() needs the whole text in memory, and this
    // input has no end.
    const Imported stopped = importFrom(endless, {});
    QVERIFY(!stopped.done);
    QCOMPARE(stopped.error.reason, tooLarge);
    // Some reading past the limit is allowed, as input comes in blocks, but the import must have
    // stopped before 32 MiB.
    QVERIFY(endless.given() < 2 * Tallyra::maxBookFileSize);
    // Large and ending: still no book of nothing, whatever comes after.
    const QByteArray empty = pattern.repeated(Tallyra::maxBookFileSize / pattern.size() + 1);
    // The empty rows alone are just over 16 MiB: 16777217 bytes for "\n", and 2097153 times 8 for
    // the row of empty fields. The course behind them must not turn this into a done import.
    QBuffer large;
    large.setData(start + empty + "Algebra,2,5\n");
    large.open(QIODevice::ReadOnly);
    const Imported beyond = importFrom(large, {});
    QVERIFY(!beyond.done);
    QCOMPARE(beyond.error.reason, tooLarge);
    // Small: the course after them is read, on its own line.
    const Imported small = imported(start + pattern.repeated(3) + "Algebra,2,5\nX,9,9\n");
    // The bad row comes after the start, three patterns and the line of Algebra. With "sep=,\n"
    // and "\n" that is 1 + 3 + 2 = 6. Counting only LF counts a CR LF once.
    QCOMPARE(small.error.line, qint64(start.count('\n') + 3 * pattern.count('\n') + 2));
    QCOMPARE(small.error.reason, QString("the unit \"9\" is not a whole number from 0 to 5"));
}

// The texts of the command-line options, each with its parsed value written back as text, or with
// the reason for refusing it. The first column picks the parser.
void TestCsvBook::options_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    // What it reads as, or the reason it is refused.
    QTest::addColumn<QString>("read");

    QTest::newRow("grades: the default") << "grades"
                                         << "A=5,B=4,C=3,D=2,E=1,F=0"
                                         << "A=5,B=4,C=3,D=2,E=1,F=0";
    // The letters keep their order and case; only the blanks around them go.
    QTest::newRow("grades: trimmed, any letters, any order") << "grades"
                                                             << " A+ = 5 ,A=5, b=4,Pass=1"
                                                             << "A+=5,A=5,b=4,Pass=1";
    // Grades match letters in any case, so A and a would be two values for the same letter.
    QTest::newRow("grades: a letter twice in any case") << "grades"
                                                        << "A=5,a=4"
                                                        << "the letter \"a\" is given twice";
    QTest::newRow("grades: a grade above 5") << "grades"
                                             << "A=6"
                                             << "the grade \"6\" is not a whole number from 0 to 5";
    // A 4 in a grade column already reads as the grade 4, so a number cannot serve as a letter.
    QTest::newRow("grades: a letter that is a number") << "grades"
                                                       << "4=5"
                                                       << "\"4=5\" is not LETTER=GRADE";
    QTest::newRow("grades: no grade") << "grades"
                                      << "A"
                                      << "\"A\" is not LETTER=GRADE";
    QTest::newRow("grades: an empty part") << "grades"
                                           << "A=5,,B=4"
                                           << "\"\" is not LETTER=GRADE";
    QTest::newRow("delimiter: comma") << "delimiter"
                                      << ","
                                      << ",";
    QTest::newRow("delimiter: semicolon") << "delimiter"
                                          << ";"
                                          << ";";
    QTest::newRow("delimiter: tab by name") << "delimiter"
                                            << "TAB"
                                            << "\t";
    QTest::newRow("delimiter: tab itself") << "delimiter"
                                           << "\t"
                                           << "\t";
    QTest::newRow("delimiter: another") << "delimiter"
                                        << "|"
                                        << "\"|\" is not one of , ; tab";
    QTest::newRow("columns: three, trimmed") << "columns"
                                             << " Module , ECTS,Mark "
                                             << "Module|ECTS|Mark";
    QTest::newRow("columns: two") << "columns"
                                  << "Module,Mark"
                                  << "\"Module,Mark\" is not three header names NAME,UNIT,GRADE";
    QTest::newRow("columns: one empty")
        << "columns"
        << "Module,,Mark"
        << "\"Module,,Mark\" is not three header names NAME,UNIT,GRADE";
    // Trimmed, but otherwise kept as the user wrote it, since later messages name the encoding.
    QTest::newRow("encoding: one iconv knows") << "encoding"
                                               << " CP1252 "
                                               << "CP1252";
    QTest::newRow("encoding: one iconv does not know")
        << "encoding"
        << "klingon"
        << "\"klingon\" is no encoding the C library's iconv knows (iconv --list names them)";
    QTest::newRow("encoding: empty") << "encoding"
                                     << ""
                                     << "\"\" is no encoding the C library's iconv knows (iconv "
                                        "--list names them)";
    QTest::newRow("columns: one twice in any case") << "columns"
                                                    << "Mark,ECTS,mark"
                                                    << "the column \"mark\" is named twice";
}

void TestCsvBook::options()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QString error;
    QString read;
    if (option == "grades") {
        // Starts from the default table, so that the check after a refusal can tell whether it was
        // left alone.
        Tallyra::LetterGrades grades = Tallyra::defaultLetterGrades();
        const bool parsed = Tallyra::parseLetterGrades(text, grades, error);
        read = parsed ? Tallyra::letterGradesText(grades) : error;
        // A refused text must not leave a table filled halfway: after "A=5,a=4" there must still
        // be as many letters as in the default.
        if (!parsed)
            QCOMPARE(grades.size(), Tallyra::defaultLetterGrades().size());
    } else if (option == "delimiter") {
        char separator = 0;
        // The condition is evaluated first, so by the time either branch is read the parser has
        // set the separator or the error.
        read =
            Tallyra::parseCsvSeparator(text, separator, error) ? QString(QChar(separator)) : error;
    } else if (option == "encoding") {
        QByteArray encoding;
        read =
            Tallyra::parseEncoding(text, encoding, error) ? QString::fromLatin1(encoding) : error;
    } else {
        // The names are joined with a bar so that a comma left inside one of them would show.
        QStringList columns;
        read = Tallyra::parseCsvColumns(text, columns, error) ? columns.join('|') : error;
    }
    QTEST(read, "read");
}

void TestCsvBook::bookAtTheFileSizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("done");

    QTest::newRow("exactly the limit") << Tallyra::maxBookFileSize << true;
    // A character more in a name adds 2 bytes, so this is the smallest excess. A course takes at
    // least 24 bytes, so all the courses before the last still fit, and the error must fall on the
    // last one.
    QTest::newRow("the next size a book can have") << Tallyra::maxBookFileSize + 2 << false;
}

void TestCsvBook::bookAtTheFileSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, done);
    const strPairMap_t book = bookOfSize(size);
    // Checks bookOfSize() against the real encoder first; if the two disagree, the limit below
    // would be tested at the wrong size.
    QCOMPARE(Tallyra::encodeBook(book).size(), size);
    QByteArray csv;
    QString error;
    QVERIFY(Tallyra::bookCsv(book, csv, error));
    // The buffer reads from csv itself, so csv has to stay alive and unchanged until the import is
    // over.
    QBuffer input(&csv);
    input.open(QIODevice::ReadOnly);
    const Imported result = importFrom(input, {});
    QCOMPARE(result.done, done);
    if (done) {
        QCOMPARE(result.book, book);
        return;
    }
    // The header is line 1, so the last course's line is the count plus one.
    QCOMPARE(result.error.line, qint64(book.size() + 1));
    // The same words as for endless empty rows, so the two tests have to change together.
    QCOMPARE(result.error.reason,
        QString("the course book would be larger than the 16 MiB a course book file can have"));
}

void TestCsvBook::endlessRecordStops()
{
    // As /dev/zero or an endless line of blanks would be: the reader stops at
    // the longest record, not at the end of memory.
    for (const QByteArray &start : { QByteArray("B,"), QByteArray("\""), QByteArray(" ") }) {
        QBuffer input;
        // Filled with longestCsvRecord bytes after the start, so the record is too long by the
        // length of the start, one or two bytes. The three starts are a plain field, an open
        // quoted field and leading blanks, each of which a reader might gather without a limit.
        input.setData("A,1,1\n" + start
            + QByteArray(Tallyra::longestCsvRecord, start.at(0) == ' ' ? ' ' : '\0'));
        input.open(QIODevice::ReadOnly);
        const Imported result = importFrom(input, {});
        QVERIFY(!result.done);
        QCOMPARE(result.error.line, qint64(2));
        QCOMPARE(result.error.reason,
            QString("the record that starts here is longer than 1 MiB, more than any row of "
                    "courses"));
    }
    QBuffer justFits;
    // "B,1,1" is 5 bytes, so with the blanks before it the record is exactly longestCsvRecord
    // long. The limit itself is allowed, and blanks count towards it although they are trimmed
    // later.
    justFits.setData("A,1,1\n" + QByteArray(Tallyra::longestCsvRecord - 5, ' ') + "B,1,1");
    justFits.open(QIODevice::ReadOnly);
    const Imported fits = importFrom(justFits, {});
    QVERIFY2(fits.done, qPrintable(fits.error.reason));
    QCOMPARE(fits.book, bookOf({ { "A", 1, 1 }, { "B", 1, 1 } }));
}

void TestCsvBook::failedReadIsReportedWithoutALine()
{
    // 0 fails before anything is read. The header takes 16 bytes, so 20 fails after "Alge", in the
    // middle of a record, where the half row must not be reported as a bad course.
    for (const qsizetype failAt : { 0, 20 }) {
        Trickle input("name,unit,grade\nAlgebra,2,5\nChemistry,3,4\n", failAt);
        const Imported result = importFrom(input, {});
        QVERIFY(!result.done);
        QCOMPARE(result.error.line, qint64(0));
        QCOMPARE(result.error.reason, QString("Input/output error"));
    }
}

// Books that must come back unchanged from export and import. Their names and values keep to what
// import accepts, as export alone would also write others.
void TestCsvBook::roundTrip_data()
{
    QTest::addColumn<strPairMap_t>("book");

    QTest::newRow("plain names") << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });
    QTest::newRow("names CSV must quote")
        << bookOf({ { "a,b", 0, 0 }, { "\"q\"", 5, 5 }, { "\"", 1, 2 }, { "a\"\"b, c", 3, 3 } });
    QTest::newRow("names with blanks inside")
        << bookOf({ { "Art  History", 1, 3 }, { QString::fromUtf8("Art\xC2\xA0History"), 2, 2 } });
    // The exported header is there to be recognised, so a course called name or unit below it is
    // not taken for another one.
    QTest::newRow("names like the header or a letter")
        << bookOf({ { "name", 1, 1 }, { "unit", 2, 2 }, { "A", 3, 3 } });
    // The separator is found in the first line, the exported header, which has only commas. The
    // semicolons in the names therefore do not count, even where a row has as many of them as
    // commas.
    QTest::newRow("names with separators a reader might take")
        << bookOf({ { "a;b", 1, 1 }, { "c;d,e", 2, 2 }, { "e;f;g", 3, 3 } });
}

void TestCsvBook::roundTrip()
{
    QFETCH(strPairMap_t, book);
    for (const auto mark : { Tallyra::ByteOrderMark::Without, Tallyra::ByteOrderMark::With }) {
        // Read back with the default options, so the mark, the separator and the header have to be
        // recognised without help.
        const Imported back = imported(csvOf(book, mark));
        QVERIFY2(back.done, qPrintable(back.error.reason));
        QCOMPARE(back.book, book);
    }
}

// Makes a main() without a GUI application, so the tests run without a display. The class with
// Q_OBJECT is defined in a .cpp, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCsvBook)
#include "tst_csvbook.moc"
