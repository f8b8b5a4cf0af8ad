// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "totalstext.h"

#include <charconv>

namespace Tallyra {

QString gpaText(double gpa)
{
    // QTextStream with precision 3 rounds exact ties away from zero (3.125
    // gives 3.13); std::to_chars rounds the exact binary value, like printf,
    // and ignores the C locale.
    char digits[32];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, gpa, std::chars_format::general, 3);
    return QString::fromLatin1(digits, int(result.ptr - digits));
}

TotalsText totalsText(int tcp, int tnu, double gpa)
{
    return { QString::number(tcp), QString::number(tnu), gpaText(gpa) };
}

} // namespace Tallyra
