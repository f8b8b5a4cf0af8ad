// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "booktotals.h"

#include <limits>

namespace Tallyra {

// Adds up the units and points of a course book in two ways: as wrapping 32-bit totals with their
// quotient, and as 64-bit bounds that show whether such totals could leave the range. One
// TotalsRange keeps its partial sums across calls, so a book and a further course are judged
// together. A refused course stays counted.
bool TotalsRange::add(const QPair<int, int> &course)
{
    constexpr qint64 limit = std::numeric_limits<qint32>::max();
    const qint64 unit = course.first;
    // Multiplied in 64 bits: 100000 times 100000 gives 10000000000, which fails the limit instead
    // of wrapping past it.
    const qint64 points = unit * course.second;
    (unit > 0 ? m_unitsUp : m_unitsDown) += unit;
    (points > 0 ? m_pointsUp : m_pointsDown) += points;
    return m_unitsUp <= limit && -m_unitsDown <= limit && m_pointsUp <= limit
        && -m_pointsDown <= limit;
}

bool TotalsRange::add(const strPairMap_t &book)
{
    for (const QPair<int, int> &course : book) {
        if (!add(course))
            return false;
    }
    return true;
}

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
    // Unit 3 with grade 90 adds 270; unit -3 wraps round to take the same 270 out.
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

bool totalsStayInRange(const strPairMap_t &book)
{
    return TotalsRange().add(book);
}

bool totalsStayInRange(const strPairMap_t &book, const QPair<int, int> &course)
{
    TotalsRange range;
    return range.add(book) && range.add(course);
}

} // namespace Tallyra
