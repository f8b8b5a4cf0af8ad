#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookjson.h"
#include "booktotals.h"
#include "csvbook.h"
#include "reports.h"

#include <QFileInfo>

namespace Cli {

namespace {

const QString text = QStringLiteral("text");
const QString csv = QStringLiteral("csv");
const QString json = QStringLiteral("json");
const QString pdf = QStringLiteral("pdf");
const QStringList formats { text, csv, json, pdf };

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
    }
};

QByteArray reportBytes(
    const QString &format, const QString &file, const strPairMap_t &book, const Printing *printing)
{
    if (format == csv)
        return Tallyra::bookCsv(book);
    if (format == json)
        return Tallyra::bookJson(book);
    const Tallyra::TotalsText totals = Tallyra::totalsText(Tallyra::bookTotals(book));
    if (format == pdf)
        return printing->pdfReport(book, totals, QFileInfo(file).fileName());
    return Tallyra::textReportBytes(book, totals);
}

ExitCode reportTo(
    const QString &output, const QString &format, const QString &file, const Printing *printing)
{
    const Result<strPairMap_t> book = readBook(file);
    if (!book)
        return book.status();
    return writeOutput(output, reportBytes(format, file, *book, printing)) ? Done : Failed;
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
    if (format == pdf && !commandLine.hasOutput())
        return commandLine.usageError(QStringLiteral("the PDF report needs -o OUT"));
    const Needs needs = format == pdf ? Needs::Printing : Needs::QtCore;
    const QString file = files->first();
    return Job { needs,
        [output, format, file](
            const Printing *printing) { return reportTo(output, format, file, printing); },
        { file }, output };
}

} // namespace Cli
