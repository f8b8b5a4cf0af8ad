#ifndef TALLYRA_PDFREPORT_H
#define TALLYRA_PDFREPORT_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>
#include <QString>

namespace Tallyra {

// The PDF report of the book: the report's HTML table on A4 portrait pages,
// with the title and the program as creator in the document information.
// Needs a QGuiApplication for its fonts.
QByteArray pdfReport(const strPairMap_t &book, const TotalsText &totals, const QString &title);

} // namespace Tallyra

#endif // TALLYRA_PDFREPORT_H
