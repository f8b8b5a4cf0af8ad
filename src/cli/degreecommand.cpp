// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "bookfolder.h"
#include "degreereport.h"
#include "unicodetext.h"

#include <QDate>

namespace Cli {

namespace {

using Format::csv;
using Format::json;
using Format::pdf;
using Format::text;
// Shows one student's degree across semesters as a table, CSV, JSON or a PDF transcript. The
// command line is parsed and checked into a request, which the returned job carries by value until
// it runs. Text, CSV and JSON add the books to a tally one at a time and format its figures, so
// they need QtCore alone. The PDF keeps the semesters whole, checks their names and has the
// printing library draw them. Both ways end in one write of the finished bytes.
const QStringList formats { text, csv, json, pdf };
const QString pdfTranscript = QStringLiteral("the PDF transcript");

// Declares the command's options; the two that only this command has are members, so that the
// parser can later be asked for them by the same objects.
class DegreeCommandLine : public CommandLine
{
public:
    DegreeCommandLine()
        : CommandLine(QStringLiteral("degree"),
            QStringLiteral("Shows one student's degree from a course book per semester, in the\n"
                           "order given: each semester's courses, TNU, TCP and GPA, the\n"
                           "cumulative TNU, TCP and CGPA after it, then the totals, the CGPA\n"
                           "and the class of degree. As a table, CSV, JSON, or a PDF\n"
                           "transcript with charts."),
            QStringLiteral("BOOK"),
            QStringLiteral("The semesters' course books (.tly), - for one on standard input; a "
                           "folder stands for its books in natural name order."),
            OneOrMore)
    {
        // The first of the formats, text, becomes the default.
        addFormatOption(formats);
        addExcelOption();
        addOutputOption(QStringLiteral(" Default: standard output; the PDF transcript needs it."));
        // The option members have initialisers of their own, which run before the constructor's
        // body, so they are complete here.
        addOption(student);
        addOption(programme);
        addGradesOption(
            QStringLiteral("The letter grades the PDF transcript shows beside the grade points,"));
        addRuleOptions();
    }

    const QCommandLineOption student { QStringLiteral("student"),
        QStringLiteral("The student's name, in the PDF transcript's heading, on its every page "
                       "and in its title."),
        QStringLiteral("NAME") };
    const QCommandLineOption programme { QStringLiteral("programme"),
        QStringLiteral("The programme of study, in the PDF transcript's heading and on its every "
                       "page."),
        QStringLiteral("TEXT") };
};

// What the run needs, copied out of the command line, which is gone by the time the job runs. It
// is filled by position, so the order of the fields matters.
struct DegreeRequest
{
    QStringList books;
    QString format;
    QString output;
    QString student;
    QString programme;
    Tallyra::LetterGrades grades;
    Tallyra::DegreeRules rules;
    Tallyra::ByteOrderMark mark = Tallyra::ByteOrderMark::Without;
};

QByteArray degreeBytes(const DegreeRequest &request, const Tallyra::DegreeFigures &figures)
{
    if (request.format == csv)
        return Tallyra::degreeCsv(figures, request.rules, request.mark);
    if (request.format == json)
        return Tallyra::degreeJson(figures, request.rules);
    // Text is what remains: parse has refused names outside the list, and degreeTo has sent pdf
    // elsewhere.
    return Tallyra::degreeTable(figures, request.rules);
}

// The transcript lists every course, so it alone keeps every book; it refuses
// what the PDF report refuses.
ExitCode transcriptTo(const DegreeRequest &request, const Printing *printing)
{
    const Result<QList<Tallyra::Semester>> semesters = readSemesters(request.books);
    if (!semesters)
        return semesters.status();
    // The names of every semester are checked before drawing starts, so a refusal leaves the
    // output unwritten.
    for (const Tallyra::Semester &semester : *semesters) {
        if (const QString reason = Tallyra::namesUtf8CannotHold(semester.book); !reason.isEmpty())
            return fileError(inputName(semester.file), reason);
    }
    // The printing pointer is used without a test, as a pdf request always asks for
    // Needs::Printing and run stops when the library cannot be opened.
    return writeOutput(request.output,
        printing->transcriptPdf(*semesters, request.rules, request.grades, request.student,
            request.programme, QDate::currentDate()));
}

ExitCode degreeTo(const DegreeRequest &request, const Printing *printing)
{
    if (request.format == pdf)
        return transcriptTo(request, printing);
    // The retake rule is given before the first book is added; the class rule and bands matter
    // only when the figures are formatted.
    Tallyra::DegreeTally tally(request.rules.retakes);
    // With no handler given, failures are printed on stderr, and nothing has been written by then.
    if (const ExitCode status = readDegree(request.books, tally))
        return status;
    return writeOutput(request.output, degreeBytes(request, tally.figures()));
}

} // namespace

Result<Job> degree(const QStringList &arguments)
{
    DegreeCommandLine commandLine;
    const Result<QStringList> books = commandLine.parse(arguments);
    if (!books)
        return books.status();
    const Result<Tallyra::DegreeRules> rules = commandLine.rules();
    if (!rules)
        return rules.status();
    const Result<Tallyra::LetterGrades> grades = commandLine.letterGrades();
    if (!grades)
        return grades.status();
    const Tallyra::ByteOrderMark mark = commandLine.byteOrderMark();
    const QCommandLineParser &parser = commandLine.parser();
    const DegreeRequest request { *books, commandLine.format(), commandLine.output(),
        parser.value(commandLine.student), parser.value(commandLine.programme), *grades, *rules,
        mark };
    // output() gives standard output without -o, so the option itself is tested. "-o -" passes,
    // which makes a PDF on standard output a deliberate choice.
    if (request.format == pdf && !commandLine.hasOutput())
        return commandLine.usageError(outputNeeded(pdfTranscript, QStringLiteral("OUT")));
    // These options reach only the transcript, so with another format they are refused instead of
    // being silently ignored.
    if (request.format != pdf
        && (parser.isSet(commandLine.student) || parser.isSet(commandLine.programme)
            || commandLine.hasGrades()))
        return commandLine.usageError(transcriptOptionsNeedPdf());
    const Needs needs = request.format == pdf ? Needs::Printing : Needs::QtCore;
    // Folders are expanded here so that the overlap check sees each book: an output y1s1.tly
    // inside a given folder is refused. The run gets the unexpanded arguments, expands them again
    // and reports a folder it cannot read.
    return Job { needs, [request](const Printing *printing) { return degreeTo(request, printing); },
        Tallyra::bookFiles(request.books), request.output, pdfTranscript };
}

} // namespace Cli
