// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TOTALSTEXT_H
#define TALLYRA_TOTALSTEXT_H

#include <QString>

namespace Tallyra {

// The GPA as shown everywhere: at most three significant digits, trailing
// zeros dropped, a full stop as decimal point, ties to even (as "%.3g").
QString gpaText(double gpa);

// The three totals in the one text form the window and both reports share.
struct TotalsText
{
    QString tcp;
    QString tnu;
    QString gpa;
};

TotalsText totalsText(int tcp, int tnu, double gpa);

} // namespace Tallyra

#endif // TALLYRA_TOTALSTEXT_H
