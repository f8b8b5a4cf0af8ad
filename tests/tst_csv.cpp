// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "csv.h"

#include <QTest>

// Checks two CSV helpers against tables of rows: one quotes a text for output as a field, the
// other strips blanks from the ends of raw UTF-8 bytes. Qt Test pairs each test with its _data
// slot by name, runs that slot first and then calls the test once for each row.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void csvField_data();
    void csvField();
    void trimBlanks_data();
    void trimBlanks();
};

void TestCsv::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain text as it is") << "Algebra"
                                         << "Algebra";
    QTest::newRow("blanks inside need no quotes") << "Art History"
                                                  << "Art History";
    QTest::newRow("blanks at the ends quoted, as the reader trims them") << " Art History "
                                                                         << "\" Art History \"";
    QTest::newRow("a tab at an end quoted") << "Art\t"
                                            << "\"Art\t\"";
    QTest::newRow("comma quoted") << "Maths, applied"
                                  << "\"Maths, applied\"";
    // Two rules meet here: inner quotes are doubled, then the whole field is wrapped, so "new"
    // becomes ""new"" inside an outer pair.
    QTest::newRow("quote doubled") << "The \"new\" maths"
                                   << "\"The \"\"new\"\" maths\"";
    QTest::newRow("line feed quoted") << "two\nlines"
                                      << "\"two\nlines\"";
    QTest::newRow("carriage return quoted") << "cr\r"
                                            << "\"cr\r\"";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestCsv::csvField()
{
    QFETCH(QString, text);
    QTEST(Tallyra::csvField(text), "field");
}

void TestCsv::trimBlanks_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("trimmed");

    QTest::newRow("nothing to trim") << QByteArray("Art") << QByteArray("Art");
    QTest::newRow("spaces and tabs at both ends")
        << QByteArray(" \tArt History\t ") << QByteArray("Art History");
    // The literal is split before Art because a hex escape takes all hex digits that follow, so
    // the A would join \xAF.
    QTest::newRow("no-break spaces, the narrow one too") << QByteArray("\xC2\xA0\xE2\x80\xAF"
                                                                       "Art\xC2\xA0")
                                                         << QByteArray("Art");
    QTest::newRow("blanks inside kept")
        << QByteArray(" A \xC2\xA0 B ") << QByteArray("A \xC2\xA0 B");
    QTest::newRow("only blanks: empty") << QByteArray(" \xC2\xA0\t") << QByteArray();
    // C4 A0 is one UTF-8 character; trimming a lone A0 byte would leave a broken C4 behind.
    QTest::newRow("a character that only ends in A0 is no blank")
        << QByteArray("\xC4\xA0") << QByteArray("\xC4\xA0");
    QTest::newRow("a line break is no blank") << QByteArray("\nArt\r") << QByteArray("\nArt\r");
}

void TestCsv::trimBlanks()
{
    QFETCH(QByteArray, field);
    // Works in place, so the changed field itself is compared below.
    Tallyra::trimBlanks(field);
    QTEST(field, "trimmed");
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
