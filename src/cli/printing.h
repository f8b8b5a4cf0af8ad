// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_PRINTING_H
#define TALLYRA_CLI_PRINTING_H

#include "coursebook.h"
#include "degree.h"
#include "degreerules.h"
#include "lettergrades.h"
#include "totalstext.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QString>

namespace Cli {

// What the printing library gives tallyra-book. The program opens it only
// when a PDF is asked for, so every other command starts without QtGui.
struct Printing
{
    // A QApplication on the offscreen platform: the PDF's fonts need QtGui,
    // the transcript's charts the graphics scene of QtWidgets.
    QCoreApplication *(*application)(int &argc, char **argv);
    // Tallyra::pdfReport.
    QByteArray (*pdfReport)(
        const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &title);
    // Tallyra::transcriptPdf, its heading's student, programme and date.
    QByteArray (*transcriptPdf)(const QList<Tallyra::Semester> &semesters,
        const Tallyra::DegreeRules &rules, const Tallyra::LetterGrades &grades,
        const QString &student, const QString &programme, const QDate &date);
};

// The library's one exported function, which returns its Printing.
using PrintingEntry = const Printing *(*)();
constexpr char printingEntryName[] = "tallyraBookPrinting";

// Opens the library where it lies beside the program, in the build tree as
// installed, or without /proc where it is installed; on failure says why on
// stderr, naming what needs it, and returns nothing.
const Printing *openPrinting(const QString &printed);

} // namespace Cli

#endif // TALLYRA_CLI_PRINTING_H
