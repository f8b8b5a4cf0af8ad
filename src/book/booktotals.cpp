#include "booktotals.h"

namespace Tallyra {

BookTotals bookTotals(const strPairMap_t &book)
{
    // Unsigned, so a sum out of the 32-bit range wraps instead of being
    // undefined; books that pass the reader's range check never wrap.
    quint32 tnu = 0, tcp = 0;
    for (const QPair<int, int> &course : book) {
        tnu += quint32(course.first);
        tcp += quint32(course.first) * quint32(course.second);
    }
    return { int(tnu), int(tcp), gpaOf(int(tcp), int(tnu)) };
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
