// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "bookjson.h"
#include "booktotals.h"
#include "csvbook.h"
#include "reports.h"
#include "unicodetext.h"

#include <QFileInfo>

namespace Cli {

namespace {

using Format::csv;
using Format::json;
using Format::pdf;
using Format::text;
// Turns the arguments into a Job and leaves the work to it: the book is opened only when the Job
// runs. It is then read, made into bytes in memory and written out, in that order. A failure at
// one step gives the exit status and skips the rest, so a book that cannot be read, or has names
// the format cannot hold, never reaches the output.
const QStringList formats { text, csv, json, pdf };
const QString pdfReport = QStringLiteral("the PDF report");

class ReportCommandLine : public CommandLine
{
public:
    ReportCommandLine()
        : CommandLine(QStringLiteral("report"),
            QStringLiteral("Writes the report of a course book: the text report or the PDF\n"
                           "report as the window exports them, or the courses as CSV or JSON."),
            QStringLiteral("FILE"), QStringLiteral("The course book (.tly), - for standard input."))
    {
        addFormatOption(formats);
        addOutputOption(QStringLiteral(" Default: standard output; the PDF report needs it."));
        addExcelOption();
    }
};

// JSON alone can hold every name a course book can; the others refuse
// what they cannot hold.
bool reportBytes(const QString &format, const QString &file, const strPairMap_t &book,
    Tallyra::ByteOrderMark mark, const Printing *printing, QByteArray &bytes, QString &error)
{
    if (format == json) {
        bytes = Tallyra::bookJson(book);
        return true;
    }
    if (format == csv)
        return Tallyra::bookCsv(book, bytes, error, mark);
    // An empty string means that the names fit; otherwise it is the reason, and the bytes are left
    // untouched.
    error = Tallyra::namesUtf8CannotHold(book);
    if (!error.isEmpty())
        return false;
    const Tallyra::TotalsText totals = Tallyra::totalsText(Tallyra::bookTotals(book));
    // Only the PDF uses printing, which is why report() asks for Needs::Printing with that format
    // alone. The title is the file's name without its folders: books/first.tly gives first.tly.
    bytes = format == pdf ? printing->pdfReport(book, totals, QFileInfo(file).fileName())
                          : Tallyra::textReportBytes(book, totals);
    return true;
}

ExitCode reportTo(const QString &output, const QString &format, Tallyra::ByteOrderMark mark,
    const QString &file, const Printing *printing)
{
    const Result<strPairMap_t> book = readBook(file);
    if (!book)
        return book.status();
    QByteArray bytes;
    QString error;
    if (!reportBytes(format, file, *book, mark, printing, bytes, error))
        return fileError(inputName(file), error);
    return writeOutput(output, bytes);
}

} // namespace

Result<Job> report(const QStringList &arguments)
{
    ReportCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    const QString format = commandLine.format();
    const QString output = commandLine.output();
    // Settled before the book is opened, so a PDF with nowhere to go ends as a usage error.
    if (format == pdf && !commandLine.hasOutput())
        return commandLine.usageError(outputNeeded(pdfReport, QStringLiteral("OUT")));
    const Tallyra::ByteOrderMark mark = commandLine.byteOrderMark();
    const Needs needs = format == pdf ? Needs::Printing : Needs::QtCore;
    const QString file = files->first();
    // The lambda holds copies, because commandLine and files are gone once this function returns
    // and the Job is run later.
    return Job { needs,
        [output, format, mark, file](
            const Printing *printing) { return reportTo(output, format, mark, file, printing); },
        { file }, output, pdfReport };
}

} // namespace Cli
