// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"
#include "progressbar.h"

#include "bookfolder.h"
#include "booksummary.h"
#include "filename.h"

#include <QFileInfo>

namespace Cli {

namespace {

using Format::csv;
using Format::json;
using Format::table;
// Sums up each file or folder by itself and carries failures along as data: a book that cannot be
// read gives a summary with its error set instead of ending the run. Once all are gathered, the
// errors go out as messages, then the summaries are written in the chosen format. The exit status
// is settled last, from both the errors and the writing. As in the other commands, the arguments
// are checked first and the work waits in a Job.
const QStringList formats { table, csv, json };

class SummaryCommandLine : public CommandLine
{
public:
    SummaryCommandLine()
        : CommandLine(QStringLiteral("summary"),
            QStringLiteral("Summarises course books, one line each: courses, TNU, TCP, GPA and\n"
                           "degree class. A folder is one student: its line has the cumulative\n"
                           "totals of its books, the CGPA and the class. A file that cannot be\n"
                           "read is listed with the reason and makes the exit status 1."),
            QStringLiteral("FILE"),
            QStringLiteral("The course books (.tly), - for one on standard input, and folders "
                           "of one student's books each."),
            OneOrMore)
    {
        addFormatOption(formats);
        addRuleOptions();
        addExcelOption();
        addOutputOption(QStringLiteral(" Default: standard output."));
    }
};

// A book, or a folder as one student's semesters.
Tallyra::BookSummary summarise(const QString &file, const Tallyra::DegreeRules &rules)
{
    // Starts with an empty error, which later marks the summary as good; the figures stay at these
    // starting values when reading fails.
    Tallyra::BookSummary summary { Tallyra::shownFileName(file), QString(), 0, {}, QString() };
    // The reason stands alone when the argument itself failed, since the summary already names it.
    // For a book inside a folder the book's name goes in front: with the argument ada and a
    // failure in ada/2.tly, the error reads "2.tly: " and the reason.
    const auto keepReason = [&](const QString &failed, const QString &reason) {
        summary.error = failed == file
            ? reason
            : Tallyra::shownFileName(QFileInfo(failed).fileName()) + QStringLiteral(": ") + reason;
        return Failed;
    };
    Tallyra::DegreeTally tally(rules.retakes);
    // The tally may hold part of a folder by now, so none of its figures are taken over.
    if (readDegree({ file }, tally, keepReason) != Done)
        return summary;
    summary.courses = tally.coursesCounted();
    summary.totals = tally.figures().totals;
    // Worked out from the TCP and TNU themselves, not from the GPA in the same totals.
    summary.degreeClass = Tallyra::degreeClass(rules, summary.totals.tcp, summary.totals.tnu);
    return summary;
}

QList<Tallyra::BookSummary> summarise(const QStringList &files, const Tallyra::DegreeRules &rules)
{
    QList<Tallyra::BookSummary> summaries;
    // Lives only as long as this function, so the bar is wiped before the caller prints any
    // message.
    ProgressBar progress(files.size());
    for (const QString &file : files) {
        summaries.append(summarise(file, rules));
        progress.advance();
    }
    return summaries;
}

QByteArray summaryBytes(const QString &format, Tallyra::ByteOrderMark mark,
    const QList<Tallyra::BookSummary> &summaries, Tallyra::ClassRule rule)
{
    // The table is what remains when the format is neither of the other two.
    if (format == csv)
        return Tallyra::summaryCsv(summaries, rule, mark);
    if (format == json)
        return Tallyra::summaryJson(summaries, rule);
    return Tallyra::summaryTable(summaries, rule);
}

ExitCode summariseTo(const QStringList &files, const QString &format, Tallyra::ByteOrderMark mark,
    const Tallyra::DegreeRules &rules, const QString &output)
{
    const QList<Tallyra::BookSummary> summaries = summarise(files, rules);
    ExitCode status = Done;
    // Once the progress bar is gone, so the messages stand on lines of their own.
    for (const Tallyra::BookSummary &summary : summaries) {
        if (!summary.error.isEmpty())
            status = fileError(inputName(summary.file), summary.error);
    }
    // Written even when some books failed: with one unreadable book out of three, all three
    // summaries are still handed on and the status reports the failure.
    const ExitCode written =
        writeOutput(output, summaryBytes(format, mark, summaries, rules.classes));
    // A failed write outranks the books' errors; otherwise their status stands.
    return written == Done ? status : written;
}

} // namespace

Result<Job> summary(const QStringList &arguments)
{
    SummaryCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    const QString format = commandLine.format();
    const Result<Tallyra::DegreeRules> rules = commandLine.rules();
    if (!rules)
        return rules.status();
    const Tallyra::ByteOrderMark mark = commandLine.byteOrderMark();
    const QString output = commandLine.output();
    // The files and rules are copied out of their Results, which end with this function while the
    // Job lives on.
    return Job { Needs::QtCore,
        [files = *files, format, mark, rules = *rules, output](
            const Printing *) { return summariseTo(files, format, mark, rules, output); },
        Tallyra::bookFiles(*files), output, QString() };
}

} // namespace Cli
