// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "bookfile.h"
#include "csvbook.h"
#include "textdecoder.h"
#include "workbook.h"

namespace Cli {

namespace {

// Makes a course book from one spreadsheet file or standard input. The options are turned into
// import settings, and the job then turns away an input that is already a course book, opens the
// sheet and converts it in memory. Notes and errors go to stderr with their line, and the output
// is written only after the whole conversion has succeeded.
class ImportCommandLine : public CommandLine
{
public:
    ImportCommandLine()
        : CommandLine(QStringLiteral("import"),
            QStringLiteral("Makes a course book from a spreadsheet's CSV (UTF-8; comma, semicolon\n"
                           "or tab) or an .xlsx or .ods workbook: columns by their header names,\n"
                           "or the first three (name, unit, grade); the rows above the header\n"
                           "and from a TOTAL or GPA row on are left out. All or nothing: a bad\n"
                           "line is reported with its number and nothing is written."),
            QStringLiteral("SHEET"),
            QStringLiteral("The CSV file or workbook, - for standard input."))
    {
        // The value name shows up in the help in place of OUT. Qt has no required options, so
        // importBook enforces this one.
        addOutputOption(QStringLiteral(" Required."), QStringLiteral("FILE.tly"));
        addOption(separator);
        addOption(encoding);
        addOption(sheet);
        addOption(columns);
        addGradesOption(QStringLiteral("The letter grades"));
    }

    const QCommandLineOption separator { QStringLiteral("delimiter"),
        QStringLiteral("What separates the fields: , ; or tab. Default: the one a sep= first "
                       "line names, or else the one the first line holds most of."),
        QStringLiteral("D") };
    const QCommandLineOption encoding { QStringLiteral("encoding"),
        QStringLiteral("The text's encoding, as iconv names it (such as windows-1252). "
                       "Default: UTF-8, or UTF-16 by its byte-order mark."),
        QStringLiteral("NAME") };
    const QCommandLineOption sheet { QStringLiteral("sheet"),
        QStringLiteral("The sheet of an .xlsx or .ods workbook, by its name or number from 1. "
                       "Default: the first."),
        QStringLiteral("NAME|N") };
    const QCommandLineOption columns { QStringLiteral("columns"),
        QStringLiteral("The header's names of the name, unit and grade columns, for a header "
                       "that calls them what import does not know."),
        QStringLiteral("NAME,UNIT,GRADE") };

    // How the options say the CSV is read.
    Result<Tallyra::CsvImport> csvImport() const
    {
        // Starts with the defaults of the import settings; an option that was not given leaves its
        // field as it is.
        Tallyra::CsvImport how;
        ExitCode status = Done;
        // Handles one option: false means its value was refused, with the usage error already
        // printed and its status kept for the return below. The parse functions differ in the type
        // they fill, hence the auto parameters.
        const auto take = [&](const QCommandLineOption &option, auto parse, auto &value) {
            QString error;
            // Parsing is attempted only for an option that was given, and writes straight into the
            // setting.
            if (!parser().isSet(option) || parse(parser().value(option), value, error))
                return true;
            status = usageError(optionRefused(option.names().constLast(), error));
            return false;
        };
        // The chain stops at the first refusal, so one bad option is reported even when several
        // are wrong.
        if (!take(separator, Tallyra::parseCsvSeparator, how.separator)
            || !take(encoding, Tallyra::parseEncoding, how.encoding)
            || !take(columns, Tallyra::parseCsvColumns, how.columns))
            return status;
        const Result<Tallyra::LetterGrades> grades = letterGrades();
        if (!grades)
            return grades.status();
        how.grades = *grades;
        // Passed on as typed: a sheet that does not exist is not a usage error, since the workbook
        // has not been opened yet.
        how.sheet = parser().value(sheet);
        return how;
    }
};

QString lineOf(const QString &input, qint64 line)
{
    return line == 0 ? inputName(input)
                     : inputName(input) + QLatin1Char(':') + QString::number(line);
}

// A course book given in place of a sheet needs no import.
bool isCourseBook(const QString &input)
{
    strPairMap_t book;
    QString ignored;
    // Standard input is ruled out first, because reading it here would use up what the import
    // needs. A file that ends in .tly but does not read as a book goes on to be imported as a
    // sheet.
    return input != Tallyra::standardStream
        && input.endsWith(QStringLiteral(".tly"), Qt::CaseInsensitive)
        && Tallyra::readBookFile(input, book, ignored);
}

ExitCode importTo(const QString &input, const QString &output, const Tallyra::CsvImport &how)
{
    if (isCourseBook(input))
        return fileError(inputName(input), courseBookAlready());
    QString reason;
    // The pointer owns the opened input, which stays open until this function returns.
    const std::unique_ptr<QIODevice> file = Tallyra::openInput(input, reason);
    if (!file)
        return fileError(inputName(input), reason);
    QByteArray book;
    Tallyra::CsvError error;
    QList<Tallyra::CsvError> notes;
    const bool imported = Tallyra::importSpreadsheet(*file, how, book, error, &notes);
    // Notes are printed whether or not the import succeeded, and ahead of the error that ended it.
    for (const Tallyra::CsvError &note : notes)
        printError(lineOf(input, note.line) + QStringLiteral(": ") + note.reason);
    if (!imported)
        return fileError(lineOf(input, error.line), error.reason);
    // Reached only with a complete book, so a bad line leaves an existing output file as it was.
    return writeOutput(output, book);
}

} // namespace

Result<Job> importBook(const QStringList &arguments)
{
    ImportCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    // Without this test a missing -o would send the book to standard output, the option's default;
    // "-o -" asks for that openly.
    if (!commandLine.hasOutput())
        return commandLine.usageError(
            outputNeeded(QStringLiteral("import"), QStringLiteral("FILE.tly")));
    const Result<Tallyra::CsvImport> how = commandLine.csvImport();
    if (!how)
        return how.status();
    const QString output = commandLine.output();
    // The command takes One argument, so parse has made sure that there is exactly one.
    const QString input = files->first();
    // The settings are taken out of their Result and copied into the job along with both paths,
    // since these locals end before it runs. The import draws nothing, so the printing pointer is
    // ignored.
    return Job { Needs::QtCore,
        [=, how = *how](const Printing *) { return importTo(input, output, how); }, { input },
        output, QString() };
}

} // namespace Cli
