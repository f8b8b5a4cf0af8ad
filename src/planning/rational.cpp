// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rational.h"

#include "translation.h"

namespace Tallyra {

namespace {

bool allDigits(QStringView text)
{
    // An empty part fails, which is how ".5", "5." and an empty text are refused.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // Compared with the ASCII digits, so digits of other scripts, which QChar::isDigit would
        // take, are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Builds the fraction digit by digit without reducing it: "4.50" becomes 450 / 100, so decimalText
// can write both decimals again. value is left alone on failure.
bool isDecimal(QStringView text, Rational &value)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView decimals = point < 0 ? QStringView() : text.mid(point + 1);
    // The length limits come before any arithmetic and keep it well inside 64 bits. Leading zeros
    // count: "0004" passes, "00004" does not.
    if (!allDigits(whole) || (point >= 0 && !allDigits(decimals)) || decimals.size() > mostDecimals
        || whole.size() > 4)
        return false;
    qint64 numerator = whole.toLongLong();
    qint64 denominator = 1;
    for (QChar digit : decimals) {
        numerator = numerator * 10 + digit.digitValue();
        denominator *= 10;
    }
    // Compared at the decimals' scale: "1000.5" is 10005 against 1000 * 10, so it is refused.
    if (numerator > largestDecimal * denominator)
        return false;
    value = { numerator, denominator };
    return true;
}

// Division in C++ truncates towards 0, so an inexact negative quotient is one too high: -7 / 2
// gives -3, corrected to -4.
WideInteger floorOf(WideInteger a, WideInteger b)
{
    const WideInteger quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

} // namespace

bool parseDecimal(QStringView text, Rational &value, QString &error, const QString &what)
{
    if (isDecimal(text, value))
        return true;
    error = translated("%1 is not a decimal from 0 to %2 with at most %3 decimals")
                .arg(what.isEmpty() ? QStringLiteral("\"%1\"").arg(text) : what,
                    QString::number(largestDecimal), QString::number(mostDecimals));
    return false;
}

QString decimalText(const Rational &value)
{
    int decimals = 0;
    for (qint64 power = 1; power < value.denominator; power *= 10)
        ++decimals;
    // Padding leaves a digit before the point: 5 / 100 becomes "005", then "0.05".
    QString text = QString::number(value.numerator).rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        text.insert(text.size() - decimals, QLatin1Char('.'));
    return text;
}

bool gpaReaches(qint64 tcp, qint64 tnu, const Rational &bound)
{
    if (tnu == 0)
        return bound.numerator <= 0;
    // tcp / tnu >= n / d, multiplied out by d and by tnu, whose sign turns the comparison.
    const qint64 points = tcp * bound.denominator;
    const qint64 needed = bound.numerator * tnu;
    return tnu > 0 ? points >= needed : points <= needed;
}

double gapTo(int tcp, int tnu, const Rational &bound)
{
    if (tnu == 0)
        return double(bound.numerator) / double(bound.denominator);
    // n / d - tcp / tnu over one denominator: no difference of two rounded values.
    return double(bound.numerator * tnu - qint64(tcp) * bound.denominator)
        / double(bound.denominator * tnu);
}

qint64 floorDivide(qint64 a, qint64 b)
{
    return qint64(floorOf(a, b));
}

qint64 ceilDivide(qint64 a, qint64 b)
{
    // Widened before the minus, as the lowest 64-bit value has no 64-bit opposite.
    return qint64(-floorOf(-WideInteger(a), b));
}

qint64 hundredthsOf(WideInteger numerator, WideInteger denominator, Rounding rounding)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    switch (rounding) {
    case Rounding::Down:
        return qint64(floorOf(100 * numerator, denominator));
    case Rounding::HalfUp:
        // The floor of 100n / d + 1/2: 1 / 8 gives 208 / 16, so 13. An exact half goes up for
        // negative figures too: -1 / 8 gives -12.
        return qint64(floorOf(200 * numerator + denominator, 2 * denominator));
    case Rounding::Up:
        break;
    }
    return qint64(-floorOf(-100 * numerator, denominator));
}

QString hundredthsText(qint64 hundredths)
{
    // The sign is written apart because -5 / 100 is 0 and would lose it: -5 reads "-0.05".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

qint64 gapHundredths(int tcp, int tnu, const Rational &bound)
{
    if (tnu == 0)
        return hundredthsOf(bound.numerator, bound.denominator, Rounding::Up);
    // For 13 points over 3 units and a bound of 450 / 100, this is 50 / 300, rounded up to 17
    // hundredths.
    return hundredthsOf(WideInteger(bound.numerator) * tnu - WideInteger(tcp) * bound.denominator,
        WideInteger(bound.denominator) * tnu, Rounding::Up);
}

} // namespace Tallyra
