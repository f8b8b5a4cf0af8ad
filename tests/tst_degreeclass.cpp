// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreeclass.h"

#include <QTest>

// Checks how class bands are read from text, written back, and used to find the class and the next
// class of a GPA given as tcp over tnu. Qt Test runs a slot once per row of the slot with the same
// name plus _data, and QFETCH and QTEST look up the row's columns by name, so names and types must
// agree on both sides. The rows sit on the bounds themselves and just under them, where a wrong
// comparison shows first.
class TestDegreeClass : public QObject
{
    Q_OBJECT

private slots:
    void defaultBands();
    void defaultClasses_data();
    void defaultClasses();
    void nextClass_data();
    void nextClass();
    void parseBands_data();
    void parseBands();
    void badBands_data();
    void badBands();
};

void TestDegreeClass::defaultBands()
{
    // The text goes both ways: default bands to text, then text to bands to text. Bounds keep the
    // decimals they were written with, so 4.50 must not come back as 4.5.
    const QString text = QStringLiteral("First Class=4.50,Second Class Upper=3.50,Second Class "
                                        "Lower=2.40,Third Class=1.50,Pass=1.00,Fail");
    QCOMPARE(Tallyra::bandsText(Tallyra::defaultBands()), text);
    Tallyra::Bands parsed;
    QString error;
    QVERIFY2(Tallyra::parseBands(text, parsed, error), qPrintable(error));
    QCOMPARE(Tallyra::bandsText(parsed), text);
}

// Whole totals let a row sit exactly on a bound (9 / 2 = 4.50) or just under it. The rows a hair
// below, such as 699 / 200 = 3.495, would reach the bound if rounded half up to two decimals, so
// they fail when the GPA is rounded before it is compared.
void TestDegreeClass::defaultClasses_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("degreeClass");

    QTest::newRow("5 is First Class") << 5 << 1 << "First Class";
    QTest::newRow("exactly 4.50 is First Class") << 9 << 2 << "First Class";
    QTest::newRow("4.4975 shows as 4.5 but is Second Class Upper")
        << 904 << 201 << "Second Class Upper";
    QTest::newRow("exactly 3.50 is Second Class Upper") << 7 << 2 << "Second Class Upper";
    QTest::newRow("a hair below 3.50 is Second Class Lower") << 699 << 200 << "Second Class Lower";
    QTest::newRow("exactly 2.40 is Second Class Lower") << 12 << 5 << "Second Class Lower";
    QTest::newRow("a hair below 2.40 is Third Class") << 479 << 200 << "Third Class";
    QTest::newRow("exactly 1.50 is Third Class") << 3 << 2 << "Third Class";
    QTest::newRow("a hair below 1.50 is Pass") << 299 << 200 << "Pass";
    QTest::newRow("exactly 1.00 is Pass") << 4 << 4 << "Pass";
    QTest::newRow("a hair below 1.00 is Fail") << 199 << 200 << "Fail";
    // Without units the GPA counts as 0, which is below 1.00. The degreeClass that takes
    // DegreeRules gives an empty class for the same totals.
    QTest::newRow("an empty book is Fail") << 0 << 0 << "Fail";
}

void TestDegreeClass::defaultClasses()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QTEST(Tallyra::degreeClass(Tallyra::defaultBands(), tcp, tnu), "degreeClass");
}

void TestDegreeClass::nextClass_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("bound");

    // An empty name stands for no higher class; the bound is then not compared.
    QTest::newRow("First Class has none") << 9 << 2 << ""
                                          << "";
    QTest::newRow("a hair below 4.50: First Class") << 904 << 201 << "First Class"
                                                    << "4.50";
    QTest::newRow("exactly 3.50: First Class") << 7 << 2 << "First Class"
                                               << "4.50";
    QTest::newRow("Fail: Pass") << 0 << 0 << "Pass"
                                << "1.00";
}

void TestDegreeClass::nextClass()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(QString, next);
    const std::optional<Tallyra::DegreeClass> found =
        Tallyra::nextClass(Tallyra::defaultBands(), tcp, tnu);
    // QCOMPARE leaves the slot on a mismatch, so a row that names a class has a value to read
    // below.
    QCOMPARE(found.has_value(), !next.isEmpty());
    if (found) {
        QCOMPARE(found->name, next);
        QTEST(Tallyra::decimalText(found->lowerBound), "bound");
    }
}

void TestDegreeClass::parseBands_data()
{
    QTest::addColumn<QString>("bandsText");
    QTest::addColumn<QString>("classes");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("degreeClass");

    QTest::newRow("sorted from the highest bound, at the bound")
        << "Merit=3,Distinction=4,Pass=2,Fail"
        << "Distinction=4,Merit=3,Pass=2,Fail" << 3 << 1 << "Merit";
    QTest::newRow("names and bounds trimmed") << " A = 4.5 , B=2.40,  C "
                                              << "A=4.5,B=2.40,C" << 12 << 5 << "B";
    // 199 / 100 = 1.99 misses the one bound, and the result is an empty name.
    QTest::newRow("no class below: none below every bound") << "Pass=2"
                                                            << "Pass=2" << 199 << 100 << "";
    // The class without a bound is written last wherever it stood in the input.
    QTest::newRow("the class below may come first") << "Fail,Pass=2"
                                                    << "Pass=2,Fail" << 2 << 1 << "Pass";
    QTest::newRow("a bound of 0 holds every GPA from 0") << "All=0"
                                                         << "All=0" << 0 << 0 << "All";
}

void TestDegreeClass::parseBands()
{
    QFETCH(QString, bandsText);
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    Tallyra::Bands bands;
    QString error;
    // A refused text ends the row here, before the bands are used.
    QVERIFY2(Tallyra::parseBands(bandsText, bands, error), qPrintable(error));
    QTEST(Tallyra::bandsText(bands), "classes");
    QTEST(Tallyra::degreeClass(bands, tcp, tnu), "degreeClass");
}

void TestDegreeClass::badBands_data()
{
    QTest::addColumn<QString>("bandsText");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << ""
                           << "\"\" has no class name";
    QTest::newRow("trailing comma") << "A=4,"
                                    << "\"\" has no class name";
    QTest::newRow("bound without name") << "=4"
                                        << "\"=4\" has no class name";
    QTest::newRow("bound not a number")
        << "A=four"
        << "the lower bound \"four\" of A is not a decimal from 0 to 1000 with at most 6 decimals";
    // An equals sign promises a bound, so this is an error, while a bare A would be the class
    // below.
    QTest::newRow("empty bound")
        << "A="
        << "the lower bound \"\" of A is not a decimal from 0 to 1000 with at most 6 decimals";
    QTest::newRow("two classes below")
        << "A=4,Fail,Lost"
        << "only one class may go without a lower bound (\"Fail\", \"Lost\")";
    QTest::newRow("no bound at all") << "Fail"
                                     << "no class has a lower bound";
    QTest::newRow("a name twice") << "A=4,A=3"
                                  << "A is named twice";
    QTest::newRow("the class below named again") << "A=4,A"
                                                 << "A is named twice";
    // Bounds are compared by value, although their text keeps the digits as written.
    QTest::newRow("equal bounds written differently") << "A=4.5,B=4.50"
                                                      << "A and B start at the same bound";
}

void TestDegreeClass::badBands()
{
    QFETCH(QString, bandsText);
    // Starting from filled bands lets the last comparison show that a refused text leaves the
    // caller's bands as they were.
    Tallyra::Bands bands = Tallyra::defaultBands();
    QString error;
    QVERIFY(!Tallyra::parseBands(bandsText, bands, error));
    QTEST(error, "error");
    QCOMPARE(Tallyra::bandsText(bands), Tallyra::bandsText(Tallyra::defaultBands()));
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDegreeClass)
#include "tst_degreeclass.moc"
