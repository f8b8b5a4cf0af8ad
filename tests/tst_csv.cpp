// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "csv.h"

#include <QTest>

// Checks how a single text becomes a single CSV field: csvField_data sets each text beside the
// exact field expected, and QtTest runs csvField once per row.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void csvField_data();
    void csvField();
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
    // Of the 15 characters in this text two are quotes, so the field has 19: two more for the
    // doubling and two for the pair around it.
    QTest::newRow("quote doubled") << "The \"new\" maths"
                                   << "\"The \"\"new\"\" maths\"";
    QTest::newRow("line feed quoted") << "two\nlines"
                                      << "\"two\nlines\"";
    QTest::newRow("carriage return quoted") << "cr\r"
                                            << "\"cr\r\"";
    // An empty text gets no pair of quotes, just nothing.
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestCsv::csvField()
{
    QFETCH(QString, text);
    // QTEST fetches the row's "field" column itself, so that only the text needs a QFETCH.
    QTEST(Tallyra::csvField(text), "field");
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
