#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookfile.h"
#include "bookjson.h"
#include "booktotals.h"
#include "csvbook.h"
#include "pdfreport.h"
#include "reports.h"
#include "unicodetext.h"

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
        addOption(excel);
    }

    const QCommandLineOption format = formatOption(formats);
    const QCommandLineOption output { { QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral("Write to OUT, replacing it all or nothing, instead of to standard "
                       "output (- for standard output). The PDF report needs it."),
        QStringLiteral("OUT") };
    const QCommandLineOption excel { QStringLiteral("excel"),
        QStringLiteral("With --format csv: begin with a UTF-8 byte-order mark, by which Excel "
                       "knows the text is UTF-8.") };
};

// JSON alone can hold every name a course book can; the others refuse
// what they cannot hold.
bool reportBytes(const QString &format, const QString &file, const strPairMap_t &book,
    Tallyra::ByteOrderMark mark, QByteArray &bytes, QString &error)
{
    if (format == json) {
        bytes = Tallyra::bookJson(book);
        return true;
    }
    if (format == csv)
        return Tallyra::bookCsv(book, bytes, error, mark);
    error = Tallyra::namesUtf8CannotHold(book);
    if (!error.isEmpty())
        return false;
    const Tallyra::TotalsText totals = Tallyra::totalsText(Tallyra::bookTotals(book));
    bytes = format == pdf ? Tallyra::pdfReport(book, totals, QFileInfo(file).fileName())
                          : Tallyra::textReportBytes(book, totals);
    return true;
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
    const bool excel = commandLine.parser().isSet(commandLine.excel);
    if (excel && format != csv)
        return commandLine.usageError(QStringLiteral("--excel needs --format csv"));
    const QString file = commandLine.positionalArguments().first();
    strPairMap_t book;
    QString error;
    if (!Tallyra::readBookFile(file, book, error))
        return fileError(file, error);
    QByteArray bytes;
    const auto mark = excel ? Tallyra::ByteOrderMark::With : Tallyra::ByteOrderMark::Without;
    if (!reportBytes(format, file, book, mark, bytes, error))
        return fileError(file, error);
    return writeOutput(output, bytes) ? Done : Failed;
}

bool reportPrintsPdf(const QStringList &arguments)
{
    ReportCommandLine commandLine;
    return commandLine.parseQuietly(arguments)
        && commandLine.parser().value(commandLine.format) == pdf;
}

} // namespace Cli
