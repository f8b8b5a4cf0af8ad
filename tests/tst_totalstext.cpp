// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "totalstext.h"

#include <QTest>

#include <clocale>
#include <cstdio>

using Tallyra::gpaText;

// Tests the text of the totals: the average by hand-picked cases and against printf's "%.3g" as
// the reference, the whole numbers under a locale that would write them differently.
class TestTotalsText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gpaText_data();
    void gpaText();
    void gpaTextMatchesPrintfForEveryReachableAverage();
    void integerTotals_data();
    void integerTotals();
};

// Runs after the application object is made. On Unix, Qt sets the C locale from the environment at
// that point, so an earlier call would be undone.
void TestTotalsText::initTestCase()
{
    // The printf reference below must use a full stop whatever the machine's locale.
    std::setlocale(LC_NUMERIC, "C");
}

void TestTotalsText::gpaText_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << 1 << "0";
    QTest::newRow("whole number has no point") << 8 << 2 << "4";
    QTest::newRow("trailing zeros dropped") << 9 << 2 << "4.5";
    QTest::newRow("ten over three") << 10 << 3 << "3.33";
    QTest::newRow("fourteen over three rounds up") << 14 << 3 << "4.67";
    // Three significant digits, not three decimals: the zero before the point doesn't count, so
    // 0.6666... gives 0.667.
    QTest::newRow("below one keeps three digits") << 2 << 3 << "0.667";
    // 25/8 is 3.125 and 15/8 is 1.875, both exact in binary. The tie goes to the even digit, so
    // the first falls to 3.12 and the second rises to 1.88.
    QTest::newRow("exact tie rounds to even") << 25 << 8 << "3.12";
    QTest::newRow("exact tie rounds to even upward") << 15 << 8 << "1.88";
    // 1/20001 is about 4.99975e-05, which rounds to 5.00e-05 and then loses its zeros. Below
    // 0.0001 this format turns to an exponent.
    QTest::newRow("tiny average in exponent form") << 1 << 20001 << "5e-05";
}

void TestTotalsText::gpaText()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    QFETCH(QString, expected);
    QCOMPARE(Tallyra::gpaText(double(tcp) / double(tnu)), expected);
}

void TestTotalsText::gpaTextMatchesPrintfForEveryReachableAverage()
{
    // Units and grades of 0 to 5 give tcp from 0 to 5 * tnu; powers of two as
    // tnu produce the exact ties.
    QList<int> unitTotals;
    for (int tnu = 1; tnu <= 600; ++tnu)
        unitTotals << tnu;
    // Runs through 1024, 2048, 4096, 8192 and 16384. For example, 192/1024 is exactly 0.1875, a
    // tie that goes to 0.188.
    for (int tnu = 1024; tnu <= 16384; tnu *= 2)
        unitTotals << tnu;

    for (int tnu : unitTotals) {
        for (int tcp = 0; tcp <= 5 * tnu; ++tcp) {
            const double gpa = double(tcp) / double(tnu);
            char reference[32];
            std::snprintf(reference, sizeof reference, "%.3g", gpa);
            const QString shown = Tallyra::gpaText(gpa);
            // Over a million cases run through here, so only a mismatch builds a message, and the
            // first one ends the test.
            if (shown != QLatin1String(reference))
                QFAIL(qPrintable(QStringLiteral("%1/%2 shown as %3, expected %4")
                                     .arg(tcp)
                                     .arg(tnu)
                                     .arg(shown, QLatin1String(reference))));
        }
    }
}

void TestTotalsText::integerTotals_data()
{
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("tnu");
    QTest::addColumn<QString>("tcpText");
    QTest::addColumn<QString>("tnuText");

    QTest::newRow("zeros") << 0 << 0 << "0"
                           << "0";
    // German would group the digits as 1.234.567.
    QTest::newRow("no digit grouping") << 1234567 << 98765 << "1234567"
                                       << "98765";
    QTest::newRow("minus sign only when negative") << -22 << -5 << "-22"
                                                   << "-5";
}

void TestTotalsText::integerTotals()
{
    QFETCH(int, tcp);
    QFETCH(int, tnu);
    // Any formatting that follows the default locale would now show, as 4,4 for the average, for
    // instance.
    QLocale::setDefault(QLocale(QLocale::German));
    // The average is passed in and not worked out from the totals, so the row with 0 units divides
    // nothing.
    const Tallyra::TotalsText text = Tallyra::totalsText(tcp, tnu, 4.4);
    // Set before the checks: a failed check leaves the function at once and would carry German
    // into the next row.
    QLocale::setDefault(QLocale::c());
    QTEST(text.tcp, "tcpText");
    QTEST(text.tnu, "tnuText");
    QCOMPARE(text.gpa, QStringLiteral("4.4"));
}

QTEST_GUILESS_MAIN(TestTotalsText)
#include "tst_totalstext.moc"
