#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookfile.h"
#include "bookjson.h"
#include "booktotals.h"
#include "csvbook.h"
#include "pdfreport.h"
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
            QStringLiteral("FILE"), QStringLiteral("The course book (.tly)."))
    {
        addOption(format);
        addOption(output);
    }

    const QCommandLineOption format = formatOption(formats);
    const QCommandLineOption output { { QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral("Write to OUT, replacing it all or nothing, instead of to standard "
                       "output (- for standard output). The PDF report needs it."),
        QStringLiteral("OUT") };
};

QByteArray reportBytes(const QString &format, const QString &file, const strPairMap_t &book)
{
    if (format == csv)
        return Tallyra::bookCsv(book);
    if (format == json)
        return Tallyra::bookJson(book);
    const Tallyra::TotalsText totals = Tallyra::totalsText(Tallyra::bookTotals(book));
    if (format == pdf)
        return Tallyra::pdfReport(book, totals, QFileInfo(file).fileName());
    return Tallyra::textReportBytes(book, totals);
}

} // namespace

int report(const QStringList &arguments)
{
    ReportCommandLine commandLine;
    int exitCode = Done;
    QString format;
    if (!commandLine.parse(arguments, exitCode)
        || !commandLine.choice(commandLine.format, formats, format, exitCode))
        return exitCode;
    const QString output = commandLine.parser().value(commandLine.output);
    if (format == pdf && output.isEmpty())
        return commandLine.usageError(QStringLiteral("the PDF report needs -o OUT"));
    const QString file = commandLine.positionalArguments().first();
    strPairMap_t book;
    QString error;
    if (!Tallyra::readBookFile(file, book, error))
        return fileError(file, error);
    return writeOutput(output, reportBytes(format, file, book)) ? Done : Failed;
}

bool reportPrintsPdf(const QStringList &arguments)
{
    ReportCommandLine commandLine;
    return commandLine.parseQuietly(arguments)
        && commandLine.parser().value(commandLine.format) == pdf;
}

} // namespace Cli
