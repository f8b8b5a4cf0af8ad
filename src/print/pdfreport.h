// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PDFREPORT_H
#define TALLYRA_PDFREPORT_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>
#include <QString>

namespace Tallyra {

// The PDF report of the book: the report's HTML table on A4 portrait pages as
// QTextDocument::print() lays it out on a full-page printer of the screen's
// resolution, but printed page by page, in time linear in the book and in the
// length of its names. A row the page end would cut moves whole to the next
// page; a row taller than a page prints over as many pages as it needs. The title and the program
// as creator go into the document information. Needs a QGuiApplication for its fonts.
QByteArray pdfReport(const strPairMap_t &book, const TotalsText &totals, const QString &title);

} // namespace Tallyra

#endif // TALLYRA_PDFREPORT_H
