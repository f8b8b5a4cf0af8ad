// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "booktotals.h"

#include <QTest>

#include <limits>

// Checks the figures a course book adds up to, the units, the points and the GPA, and whether
// those sums can be worked out in 32-bit integers. Both tests take their rows from a _data
// function, which Qt Test calls first. One compares three figures computed in a single call, also
// for a book whose sums wrap; the other compares a yes or no for books just inside and just
// outside the limits of int.
class TestBookTotals : public QObject
{
    Q_OBJECT

private slots:
    void bookTotals_data();
    void bookTotals();
    void totalsStayInRange_data();
    void totalsStayInRange();
};

void TestBookTotals::bookTotals_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<double>("gpa");

    QTest::newRow("two courses") << bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } }) << 5
                                 << 22 << 4.4;
    QTest::newRow("empty book: GPA 0") << strPairMap_t() << 0 << 0 << 0.0;
    QTest::newRow("units all 0: GPA 0") << bookOf({ { "A", 0, 5 } }) << 0 << 0 << 0.0;
    QTest::newRow("a name held twice counts twice")
        << bookOf({ { "M", 1, 5 }, { "M", 2, 2 } }) << 3 << 9 << 3.0;
    // The units 2147483647 + 1 wrap to -2147483648, while the points stay at 2147483647 * 1 + 1 *
    // 0. Dividing them gives a hair above -1, which is -1 + 1/2147483648.
    QTest::newRow("32-bit sums wrap as the window's")
        << bookOf({ { "A", 2147483647, 1 }, { "B", 1, 0 } }) << int(0x80000000) << 2147483647
        << -1.0 + 1.0 / 2147483648.0;
}

void TestBookTotals::bookTotals()
{
    QFETCH(strPairMap_t, book);
    const Tallyra::BookTotals totals = Tallyra::bookTotals(book);
    QTEST(totals.tnu, "tnu");
    QTEST(totals.tcp, "tcp");
    QTEST(totals.gpa, "gpa");
}

void TestBookTotals::totalsStayInRange_data()
{
    constexpr int max = std::numeric_limits<int>::max();
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("spin box values") << bookOf({ { "A", 5, 5 }, { "B", 0, 3 } }) << true;
    QTest::newRow("largest unit") << bookOf({ { "A", max, 1 } }) << true;
    QTest::newRow("most negative unit that can be negated") << bookOf({ { "A", -max, 1 } }) << true;
    QTest::newRow("smallest unit cannot be negated")
        << bookOf({ { "A", std::numeric_limits<int>::min(), 0 } }) << false;
    QTest::newRow("unit times grade beyond 32 bits") << bookOf({ { "A", 70000, 70000 } }) << false;
    QTest::newRow("units sum beyond 32 bits")
        << bookOf({ { "A", max / 2 + 1, 0 }, { "B", max / 2 + 1, 0 } }) << false;
    // All three units sum to 2147483647, which fits. Without C they come to 2147483648, one too
    // many, so the answer has to cover the book as it is after a removal too.
    QTest::newRow("cancelling units still overflow once one is removed")
        << bookOf({ { "A", max, 0 }, { "B", 1, 0 }, { "C", -1, 0 } }) << false;
    QTest::newRow("negative points sum beyond 32 bits")
        << bookOf({ { "A", -50000, 50000 }, { "B", -1, 1 } }) << false;
}

void TestBookTotals::totalsStayInRange()
{
    QFETCH(strPairMap_t, book);
    QTEST(Tallyra::totalsStayInRange(book), "inRange");
}

QTEST_GUILESS_MAIN(TestBookTotals)
#include "tst_booktotals.moc"
