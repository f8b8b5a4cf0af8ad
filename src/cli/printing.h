#ifndef TALLYRA_CLI_PRINTING_H
#define TALLYRA_CLI_PRINTING_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace Cli {

// What the printing library gives tallyra-book. The program opens it only
// when a PDF is asked for, so every other command starts without QtGui.
struct Printing
{
    // A QGuiApplication on the offscreen platform, which the PDF's fonts need.
    QCoreApplication *(*application)(int &argc, char **argv);
    // Tallyra::pdfReport.
    QByteArray (*pdfReport)(
        const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &title);
};

// The library's one exported function, which returns its Printing.
using PrintingEntry = const Printing *(*)();
constexpr char printingEntryName[] = "tallyraBookPrinting";

// Opens the library where it lies beside the program, in the build tree as
// installed; on failure says why on stderr and returns nothing.
const Printing *openPrinting();

} // namespace Cli

#endif // TALLYRA_CLI_PRINTING_H
