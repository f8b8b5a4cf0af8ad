// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PAINTEDREPORT_H
#define TALLYRA_PAINTEDREPORT_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>

struct PaintedReport
{
    QByteArray pdf;
    int pages = 0;
};

// The floor of the PDF export: the report's rows drawn with QPainter alone on
// A4 pages of the same resolution, margin and row height, so on as many
// pages: each cell's border and text, every other course shaded, the page
// number. Needs a QGuiApplication.
PaintedReport paintedReport(const strPairMap_t &book, const Tallyra::TotalsText &totals);

#endif // TALLYRA_PAINTEDREPORT_H
