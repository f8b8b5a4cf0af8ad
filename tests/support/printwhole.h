// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PRINTWHOLE_H
#define TALLYRA_PRINTWHOLE_H

#include <QPrinter>
#include <QString>
#include <QTextDocument>

// The PDF report as the window printed it before it printed page by page: the
// report's HTML in one piece on a full-page printer. Needs Qt6::PrintSupport.
inline void printWhole(const QString &html, const QString &path)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

#endif // TALLYRA_PRINTWHOLE_H
