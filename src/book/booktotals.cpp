// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "booktotals.h"

namespace Tallyra {

BookTotals bookTotals(const strPairMap_t &book)
{
    BookTotals totals;
    for (const QPair<int, int> &course : book)
        addToTotals(totals.tnu, totals.tcp, course.first, course.second);
    totals.gpa = gpaOf(totals.tcp, totals.tnu);
    return totals;
}

void addToTotals(int &tnu, int &tcp, int unit, int grade)
{
    // Unsigned, so a sum out of the 32-bit range wraps instead of being
    // undefined; books that pass the reader's range check never wrap.
    tnu = int(quint32(tnu) + quint32(unit));
    tcp = int(quint32(tcp) + quint32(unit) * quint32(grade));
}

double gpaOf(qint64 tcp, qint64 tnu)
{
    return tnu == 0 ? 0.0 : double(tcp) / double(tnu);
}

TotalsText totalsText(const BookTotals &totals)
{
    return totalsText(totals.tcp, totals.tnu, totals.gpa);
}

} // namespace Tallyra
