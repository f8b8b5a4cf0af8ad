#include "commandline.h"
#include "commands.h"
#include "output.h"
#include "progressbar.h"

#include "bookfile.h"
#include "booksummary.h"

namespace Cli {

namespace {

const QString table = QStringLiteral("table");
const QString csv = QStringLiteral("csv");
const QString json = QStringLiteral("json");
const QStringList formats { table, csv, json };

class SummaryCommandLine : public CommandLine
{
public:
    SummaryCommandLine()
        : CommandLine(QStringLiteral("summary"),
            QStringLiteral("Summarises course books, one line each: courses, TNU, TCP, GPA and\n"
                           "degree class. A file that cannot be read is listed with the reason\n"
                           "and makes the exit status 1."),
            QStringLiteral("FILE"), QStringLiteral("The course books (.tly)."), OneOrMore)
    {
        addOption(format);
        addOption(bandsOption());
    }

    const QCommandLineOption format = formatOption(formats);
};

Tallyra::BookSummary summarise(const QString &file, const Tallyra::Bands &bands)
{
    Tallyra::BookSummary summary { file, QString(), 0, {}, QString() };
    strPairMap_t book;
    if (!Tallyra::readBookFile(file, book, summary.error))
        return summary;
    summary.courses = int(book.size());
    summary.totals = Tallyra::bookTotals(book);
    summary.degreeClass = Tallyra::degreeClass(bands, summary.totals.tcp, summary.totals.tnu);
    return summary;
}

QList<Tallyra::BookSummary> summarise(const QStringList &files, const Tallyra::Bands &bands)
{
    QList<Tallyra::BookSummary> summaries;
    ProgressBar progress(files.size());
    for (const QString &file : files) {
        summaries.append(summarise(file, bands));
        progress.advance();
    }
    return summaries;
}

QByteArray summaryBytes(const QString &format, const QList<Tallyra::BookSummary> &summaries)
{
    if (format == csv)
        return Tallyra::summaryCsv(summaries);
    if (format == json)
        return Tallyra::summaryJson(summaries);
    return Tallyra::summaryTable(summaries);
}

} // namespace

int summary(const QStringList &arguments)
{
    SummaryCommandLine commandLine;
    int exitCode = Done;
    QString format;
    Tallyra::Bands bands;
    if (!commandLine.parse(arguments, exitCode)
        || !commandLine.choice(commandLine.format, formats, format, exitCode)
        || !commandLine.bands(bands, exitCode))
        return exitCode;
    const QList<Tallyra::BookSummary> summaries =
        summarise(commandLine.positionalArguments(), bands);
    // Once the progress bar is gone, so the messages stand on lines of their own.
    for (const Tallyra::BookSummary &summary : summaries) {
        if (!summary.error.isEmpty())
            exitCode = fileError(summary.file, summary.error);
    }
    return writeOutput(QString(), summaryBytes(format, summaries)) ? exitCode : Failed;
}

} // namespace Cli
