#ifndef TALLYRA_REPORTS_H
#define TALLYRA_REPORTS_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>
#include <QString>

class QTextStream;

namespace Tallyra {

// The name a report is written to: the chosen one, with the extension
// (".txt", ".pdf") appended unless it already ends in exactly that.
QString reportFileName(const QString &chosen, const QString &extension);

// The fixed-width text report: courses in key order, then the totals. Each
// line ended under a field width w is followed by w - 1 spaces, which start
// the next line; the report ends without a line feed.
void writeTextReport(QTextStream &out, const strPairMap_t &book, const TotalsText &totals);

// The text report's file bytes: in the system locale's encoding, no byte-order mark.
QByteArray textReportBytes(const strPairMap_t &book, const TotalsText &totals);

// The PDF report's HTML: one table, every other course row shaded, the
// totals as two more rows.
QString htmlReport(const strPairMap_t &book, const TotalsText &totals);

} // namespace Tallyra

#endif // TALLYRA_REPORTS_H
