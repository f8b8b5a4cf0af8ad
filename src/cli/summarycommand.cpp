#include "commandline.h"
#include "commands.h"
#include "output.h"
#include "progressbar.h"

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
            QStringLiteral("FILE"),
            QStringLiteral("The course books (.tly), - for one on standard input."), OneOrMore)
    {
        addFormatOption(formats);
        addOption(bandsOption());
        addExcelOption();
        addOutputOption(QStringLiteral(" Default: standard output."));
    }
};

Tallyra::BookSummary summarise(const QString &file, const Tallyra::Bands &bands)
{
    Tallyra::BookSummary summary { file, QString(), 0, {}, QString() };
    strPairMap_t book;
    if (!readBookInto(file, book, summary.error))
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

QByteArray summaryBytes(const QString &format, Tallyra::ByteOrderMark mark,
    const QList<Tallyra::BookSummary> &summaries)
{
    if (format == csv)
        return Tallyra::summaryCsv(summaries, mark);
    if (format == json)
        return Tallyra::summaryJson(summaries);
    return Tallyra::summaryTable(summaries);
}

ExitCode summariseTo(const QStringList &files, const QString &format, Tallyra::ByteOrderMark mark,
    const Tallyra::Bands &bands, const QString &output)
{
    const QList<Tallyra::BookSummary> summaries = summarise(files, bands);
    ExitCode status = Done;
    // Once the progress bar is gone, so the messages stand on lines of their own.
    for (const Tallyra::BookSummary &summary : summaries) {
        if (!summary.error.isEmpty())
            status = fileError(inputName(summary.file), summary.error);
    }
    return writeOutput(output, summaryBytes(format, mark, summaries)) ? status : Failed;
}

} // namespace

Result<Job> summary(const QStringList &arguments)
{
    SummaryCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    const QString format = commandLine.format();
    const Result<Tallyra::Bands> bands = commandLine.bands();
    if (!bands)
        return bands.status();
    const Result<Tallyra::ByteOrderMark> mark = commandLine.byteOrderMark();
    if (!mark)
        return mark.status();
    const QString output = commandLine.output();
    return Job { Needs::QtCore,
        [files = *files, format, mark = *mark, bands = *bands, output](
            const Printing *) { return summariseTo(files, format, mark, bands, output); },
        *files, output };
}

} // namespace Cli
