// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_RATIONAL_H
#define TALLYRA_RATIONAL_H

#include <QString>
#include <QStringView>

namespace Tallyra {

// A number held exactly as numerator / denominator, the denominator positive.
struct Rational
{
    qint64 numerator = 0;
    qint64 denominator = 1;
};

// The largest decimal parseDecimal takes and its most decimals: they keep every
// product with a 32-bit total inside 64 bits.
constexpr int largestDecimal = 1000;
constexpr int mostDecimals = 6;

// A plain decimal ("4.5", "4.50", "3"): digits, at most one point with digits
// on both sides, from 0 to largestDecimal. The denominator is 10 to the number
// of decimals, which decimalText writes again. On failure error says why,
// calling the text what calls it, or the text in quotes when what is empty.
bool parseDecimal(
    QStringView text, Rational &value, QString &error, const QString &what = QString());
QString decimalText(const Rational &value);

// Whether the GPA of the totals as the window computes it (tcp / tnu, 0
// without units) is at least the bound: compared exactly, never in floating
// point, while tnu stays within 2^32 and tcp within 2^40 either side of 0, as
// a degree's totals with the units still to take do.
bool gpaReaches(qint64 tcp, qint64 tnu, const Rational &bound);

// How far the bound lies above that GPA (below it when negative).
double gapTo(int tcp, int tnu, const Rational &bound);

// a / b rounded down or up to a whole number, whatever the signs; b not 0.
qint64 floorDivide(qint64 a, qint64 b);
qint64 ceilDivide(qint64 a, qint64 b);

// Products of 35-bit points and 33-bit units, and totals after more units
// than 32 bits count, need more than 64 bits.
__extension__ using WideInteger = __int128;

// How a figure is brought to 2 decimals.
enum class Rounding { Down, HalfUp, Up };

// numerator / denominator in hundredths, rounded so, whatever the signs;
// denominator not 0, the quotient within 64 bits.
qint64 hundredthsOf(WideInteger numerator, WideInteger denominator, Rounding rounding);

// Hundredths written with 2 decimals, a minus sign before a negative figure:
// the one form of every GPA, gap, rise and average a text shows, never in
// exponent notation.
QString hundredthsText(qint64 hundredths);

// How far the bound lies above the GPA in hundredths, rounded up so that it
// never reads as less than it is: for a bound of 2 decimals, the bound less
// the GPA as the tables show it under the rule that puts the bound there.
qint64 gapHundredths(int tcp, int tnu, const Rational &bound);

} // namespace Tallyra

#endif // TALLYRA_RATIONAL_H
