// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rational.h"
#include "rationaltype.h"

#include <QTest>

using Tallyra::Rational;

// Covers exact decimals and the comparisons built on them: parsing a text and writing it back,
// deciding whether points over units reach a bound, and measuring the distance to it. The bounds
// are fractions because a value such as 2.4 has no exact double.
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
};

void TestRational::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<QString>("writtenAgain");

    QTest::newRow("whole number") << "3" << true << qint64(3) << qint64(1) << "3";
    // The fraction is not reduced to 9 / 2: the denominator of 100 remembers the two decimals, so
    // the text can be written again with its trailing zero.
    QTest::newRow("decimals kept as written")
        << "4.50" << true << qint64(450) << qint64(100) << "4.50";
    QTest::newRow("below one") << "0.05" << true << qint64(5) << qint64(100) << "0.05";
    QTest::newRow("zero") << "0" << true << qint64(0) << qint64(1) << "0";
    QTest::newRow("largest") << "1000" << true << qint64(1000) << qint64(1) << "1000";
    QTest::newRow("six decimals") << "4.499999" << true << qint64(4499999) << qint64(1000000)
                                  << "4.499999";
    // In the refused rows the numbers and the last text are fillers; the test returns before
    // reading them.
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
    // Twenty nines exceed even an unsigned 64-bit integer, so a parser that wrapped round could
    // end up with a value in range.
    QTest::newRow("many digits refused, not overflowed")
        << "99999999999999999999" << false << qint64(0) << qint64(0) << "";
}

void TestRational::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // No accepted text gives a negative numerator, so finding -7 again after a refusal shows that
    // the output was left alone.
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
    // Closes the round trip: the parsed fraction must give back the text as it was typed.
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
    // 904 * 100 = 90400 is less than 450 * 201 = 90450, though the GPA of about 4.4975 rounds to
    // 4.5.
    QTest::newRow("a hair below, shown as 4.5, does not") << 904 << 201 << first << false;
    // The points are one short of the bound over the same units. The cross products are about 1.02
    // * 10^18, far beyond 32 bits but within 64.
    QTest::newRow("totals near the 32-bit limit compare without overflow")
        << 2147483645 << 477218588 << Rational { 2147483646, 477218588 } << false;
    QTest::newRow("2.4 is not a binary fraction: 12 over 5 reaches it")
        << 12 << 5 << Rational { 240, 100 } << true;
    QTest::newRow("no units: GPA 0 reaches 0") << 0 << 0 << Rational { 0, 1 } << true;
    QTest::newRow("no units: GPA 0 is below 1") << 0 << 0 << Rational { 1, 1 } << false;
    QTest::newRow("points without units count as GPA 0") << 10 << 0 << Rational { 1, 1 } << false;
    QTest::newRow("negative units turn the comparison") << -9 << -2 << first << true;
    // -8 / -2 is 4, below 4.5. Cross-multiplied without turning the comparison, -800 >= -900 would
    // wrongly say that it reaches.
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
    // 4.5 * 201 is 904.5, so half a point is missing over 201 units, about 0.0025.
    QTest::newRow("tiny gap keeps its digits") << 904 << 201 << 0.5 / 201;
    QTest::newRow("no units: the whole bound") << 0 << 0 << 4.5;
    QTest::newRow("above the bound: negative") << 5 << 1 << -0.5;
}

void TestRational::gapTo()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    // The bound is 4.5 for each row, here as 45 over 10. The sign matters: positive below the
    // bound, negative above it.
    QTEST(Tallyra::gapTo(tcp, tnu, Rational { 45, 10 }), "gap");
}

QTEST_GUILESS_MAIN(TestRational)
#include "tst_rational.moc"
