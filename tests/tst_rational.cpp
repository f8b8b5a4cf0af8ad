// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rational.h"
#include "rationaltype.h"

#include <QTest>

using Tallyra::Rational;

// Checks exact fraction arithmetic against tables of rows: reading a bounded decimal into a
// numerator and denominator, comparing or subtracting the ratio of two int totals from such a
// bound, and rounding to hundredths. QtTest pairs a test slot with the slot of the same name
// ending in _data, fills the table there first, then calls the test once for each row. Columns are
// looked up by name and type, so an addColumn and its QFETCH or QTEST must change together. The
// class has no fields, so no row depends on another.
class TestRational : public QObject
{
    Q_OBJECT

private slots:
    void parseDecimal_data();
    void parseDecimal();
    void gpaReaches_data();
    void gpaReaches();
    void gapTo_data();
    void gapTo();
    void hundredths_data();
    void hundredths();
    void gapHundredths_data();
    void gapHundredths();
};

void TestRational::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<QString>("writtenAgain");

    // The denominator is the power of ten of the decimals written, and the fraction is not
    // reduced: "4.50" gives 450 over 100, not 9 over 2. That is what lets decimalText write back
    // both decimals.
    QTest::newRow("whole number") << "3" << true << qint64(3) << qint64(1) << "3";
    QTest::newRow("decimals kept as written")
        << "4.50" << true << qint64(450) << qint64(100) << "4.50";
    QTest::newRow("below one") << "0.05" << true << qint64(5) << qint64(100) << "0.05";
    QTest::newRow("zero") << "0" << true << qint64(0) << qint64(1) << "0";
    QTest::newRow("largest") << "1000" << true << qint64(1000) << qint64(1) << "1000";
    QTest::newRow("six decimals") << "4.499999" << true << qint64(4499999) << qint64(1000000)
                                  << "4.499999";
    // 4.4999999 lies within the range, so only the count of decimals refuses it; the next row has
    // six decimals, so only the range does. In refused rows the last three columns are fillers
    // that the test never reads.
    QTest::newRow("seven decimals refused") << "4.4999999" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("over the largest refused")
        << "1000.000001" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("negative refused") << "-1" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("point without decimals refused")
        << "4." << false << qint64(0) << qint64(0) << "";
    QTest::newRow("point without whole part refused")
        << ".5" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("comma refused") << "4,5" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("exponent refused") << "4e0" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("blank refused") << " 4" << false << qint64(0) << qint64(0) << "";
    QTest::newRow("empty refused") << "" << false << qint64(0) << qint64(0) << "";
    // Twenty digits exceed the largest qint64, 9223372036854775807, so the text has to be refused
    // before its value is built up unchecked.
    QTest::newRow("many digits refused, not overflowed")
        << "99999999999999999999" << false << qint64(0) << qint64(0) << "";
}

void TestRational::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // No accepted text gives a negative numerator, so finding -7 afterwards shows that a refused
    // text left the caller's value alone.
    Rational value { -7, 7 };
    QString error;
    QCOMPARE(Tallyra::parseDecimal(text, value, error), valid);
    if (!valid) {
        QCOMPARE(value.numerator, qint64(-7));
        QCOMPARE(error, '"' + text + "\" is not a decimal from 0 to 1000 with at most 6 decimals");
        return;
    }
    QCOMPARE(error, QString());
    QTEST(value.numerator, "numerator");
    QTEST(value.denominator, "denominator");
    QTEST(Tallyra::decimalText(value), "writtenAgain");
}

void TestRational::gpaReaches_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<Rational>("bound");
    QTest::addColumn<bool>("reaches");

    const Rational first { 450, 100 };
    QTest::newRow("exactly 4.5 reaches it") << 9 << 2 << first << true;
    // Cross-multiplied, 904 * 100 = 90400 is less than 450 * 201 = 90450, though 904 / 201 =
    // 4.4975 rounds to 4.5. The comparison must not use the rounded figure.
    QTest::newRow("a hair below, shown as 4.5, does not") << 904 << 201 << first << false;
    // The bound is larger by one in the numerator. The cross products are about 1.02e18, which a
    // 32-bit int cannot hold but a qint64 can.
    QTest::newRow("totals near the 32-bit limit compare without overflow")
        << 2147483645 << 477218588 << Rational { 2147483646, 477218588 } << false;
    QTest::newRow("2.4 is not a binary fraction: 12 over 5 reaches it")
        << 12 << 5 << Rational { 240, 100 } << true;
    QTest::newRow("no units: GPA 0 reaches 0") << 0 << 0 << Rational { 0, 1 } << true;
    QTest::newRow("no units: GPA 0 is below 1") << 0 << 0 << Rational { 1, 1 } << false;
    // Plain cross-multiplication would give 10 * 1 >= 1 * 0 and say true, so zero units need a
    // case of their own.
    QTest::newRow("points without units count as GPA 0") << 10 << 0 << Rational { 1, 1 } << false;
    QTest::newRow("negative units turn the comparison") << -9 << -2 << first << true;
    // -8 / -2 is 4, below 4.5, yet -800 >= -900 holds. With negative units the inequality must be
    // turned round; the row before is a tie and would pass either way.
    QTest::newRow("negative units below") << -8 << -2 << first << false;
}

void TestRational::gpaReaches()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(Rational, bound);
    QTEST(Tallyra::gpaReaches(tcp, tnu, bound), "reaches");
}

void TestRational::gapTo_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<double>("gap");

    QTest::newRow("a third below") << 25 << 6 << 1.0 / 3;
    // 4.5 * 201 is 904.5, so the gap is 0.5 / 201, about 0.0025. Rounding the GPA before
    // subtracting would lose it.
    QTest::newRow("tiny gap keeps its digits") << 904 << 201 << 0.5 / 201;
    QTest::newRow("no units: the whole bound") << 0 << 0 << 4.5;
    QTest::newRow("above the bound: negative") << 5 << 1 << -0.5;
}

void TestRational::gapTo()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QTEST(Tallyra::gapTo(tcp, tnu, Rational { 45, 10 }), "gap");
}

void TestRational::hundredths_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("halfUp");
    QTest::addColumn<QString>("up");

    QTest::newRow("whole") << Q_INT64_C(4) << Q_INT64_C(1) << "4.00"
                           << "4.00"
                           << "4.00";
    // 4.625 exactly, which the binary double would round to 4.62.
    QTest::newRow("a tie rounds half up") << Q_INT64_C(37) << Q_INT64_C(8) << "4.62"
                                          << "4.63"
                                          << "4.63";
    QTest::newRow("tiny: no exponent") << Q_INT64_C(1) << Q_INT64_C(1800000) << "0.00"
                                       << "0.00"
                                       << "0.01";
    // Down means towards minus infinity, not towards zero: -33.33 hundredths goes to -34 down, and
    // to -33 both to the nearest and up.
    QTest::newRow("negative") << Q_INT64_C(-1) << Q_INT64_C(3) << "-0.34"
                              << "-0.33"
                              << "-0.33";
    QTest::newRow("a negative denominator") << Q_INT64_C(7) << Q_INT64_C(-2) << "-3.50"
                                            << "-3.50"
                                            << "-3.50";
    QTest::newRow("zero") << Q_INT64_C(0) << Q_INT64_C(5) << "0.00"
                          << "0.00"
                          << "0.00";
    // The value is 2 less 2^-62. Multiplying the numerator by 100 does not fit in 64 bits, and the
    // tiny shortfall must still give 1.99 when rounding down.
    QTest::newRow("past 64 bits once in hundredths")
        << Q_INT64_C(9223372036854775807) << Q_INT64_C(4611686018427387904) << "1.99"
        << "2.00"
        << "2.00";
}

void TestRational::hundredths()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    // One row checks the three directions in turn. A failing QTEST returns from the function, so
    // the later directions are then not tried.
    for (const auto &[rounding, column] : { std::pair(Tallyra::Rounding::Down, "down"),
             std::pair(Tallyra::Rounding::HalfUp, "halfUp"),
             std::pair(Tallyra::Rounding::Up, "up") })
        QTEST(Tallyra::hundredthsText(Tallyra::hundredthsOf(numerator, denominator, rounding)),
            column);
}

void TestRational::gapHundredths_data()
{
    // The gaps expected here equal the exact gap rounded up to a hundredth: 4.5 less 186 / 45 is
    // 0.3667, giving 0.37, and 4.495 less 4.4 is 0.095, giving 0.10.
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<Rational>("bound");
    QTest::addColumn<QString>("gap");

    // 4.50 less the 4.13 shown, not the 0.36 that cutting 0.3666... gives.
    QTest::newRow("the bound less the GPA shown") << 186 << 45 << Rational { 450, 100 } << "0.37";
    QTest::newRow("a hair below: never 0.00 to go")
        << 904 << 201 << Rational { 450, 100 } << "0.01";
    QTest::newRow("5.56e-07 below") << 8099999 << 1800000 << Rational { 450, 100 } << "0.01";
    // Under round the bound 4.50 is 4.495: 4.40 shown, 0.10 to go.
    QTest::newRow("to where round puts the bound") << 22 << 5 << Rational { 899, 200 } << "0.10";
    QTest::newRow("no units: the whole bound") << 0 << 0 << Rational { 450, 100 } << "4.50";
    // The GPA is just under 1 and the exact gap about 3.999999, which rounds up to 4.00. A cross
    // product such as 4999999 * 2147483647 is about 1.07e16, far past 32 bits.
    QTest::newRow("a 6-decimal bound from 32-bit totals")
        << 2147483646 << 2147483647 << Rational { 4999999, 1000000 } << "4.00";
}

void TestRational::gapHundredths()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(Rational, bound);
    QTEST(Tallyra::hundredthsText(Tallyra::gapHundredths(tcp, tnu, bound)), "gap");
}

QTEST_GUILESS_MAIN(TestRational)
#include "tst_rational.moc"
