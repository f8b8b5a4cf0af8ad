// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_REPORTS_H
#define TALLYRA_REPORTS_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Tallyra {

// The name a report is written to: the chosen one, with the extension
// (".txt", ".pdf") appended unless it already ends in exactly that.
QString reportFileName(const QString &chosen, const QString &extension);

// The fixed-width text report's file bytes: courses in key order, then the
// totals, in the system locale's encoding, no byte-order mark. Fields are
// padded by characters. Each line ended under a field width w is followed by
// w - 1 spaces, which start the next line; the report ends without a line feed.
QByteArray textReportBytes(const strPairMap_t &book, const TotalsText &totals);

// The PDF report's HTML: one table, every other course row shaded, the
// totals as two more rows. It is the start, the rows and the closing below,
// joined.
QString htmlReport(const strPairMap_t &book, const TotalsText &totals);

// The table's start tag.
QString htmlReportStart();

// The table's rows: the column titles, one per course in key order (the 1st,
// 3rd, 5th... shaded), the totals heading and the totals.
QStringList htmlReportRows(const strPairMap_t &book, const TotalsText &totals);

// The row of the course at the index (from 0) in key order, its name given as
// HTML.
QString htmlCourseRow(int index, const QString &nameHtml, int unit, int grade);

// The table's end and what follows it.
QString htmlReportClosing();

} // namespace Tallyra

#endif // TALLYRA_REPORTS_H
