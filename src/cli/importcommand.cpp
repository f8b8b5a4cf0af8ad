// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "csvbook.h"

namespace Cli {

namespace {

class ImportCommandLine : public CommandLine
{
public:
    ImportCommandLine()
        : CommandLine(QStringLiteral("import"),
            QStringLiteral("Makes a course book from a spreadsheet's CSV (UTF-8; comma, semicolon\n"
                           "or tab; columns by their header names, or the first three: name,\n"
                           "unit, grade), all or nothing: a bad line is reported with its number\n"
                           "and nothing is written."),
            QStringLiteral("CSV"), QStringLiteral("The CSV file, - for standard input."))
    {
        addOutputOption(QStringLiteral(" Required."), QStringLiteral("FILE.tly"));
        addOption(separator);
        addOption(columns);
        addGradesOption(QStringLiteral("The letter grades"));
    }

    const QCommandLineOption separator { QStringLiteral("delimiter"),
        QStringLiteral("What separates the fields: , ; or tab. Default: the one the first line "
                       "holds most of."),
        QStringLiteral("D") };
    const QCommandLineOption columns { QStringLiteral("columns"),
        QStringLiteral("The header's names of the name, unit and grade columns, for a header "
                       "that calls them what import does not know."),
        QStringLiteral("NAME,UNIT,GRADE") };

    // How the options say the CSV is read.
    Result<Tallyra::CsvImport> csvImport() const
    {
        Tallyra::CsvImport how;
        ExitCode status = Done;
        const auto take = [&](const QCommandLineOption &option, auto parse, auto &value) {
            QString error;
            if (!parser().isSet(option) || parse(parser().value(option), value, error))
                return true;
            status = usageError(optionRefused(option.names().constLast(), error));
            return false;
        };
        if (!take(separator, Tallyra::parseCsvSeparator, how.separator)
            || !take(columns, Tallyra::parseCsvColumns, how.columns))
            return status;
        const Result<Tallyra::LetterGrades> grades = letterGrades();
        if (!grades)
            return grades.status();
        how.grades = *grades;
        return how;
    }
};

ExitCode importTo(const QString &input, const QString &output, const Tallyra::CsvImport &how)
{
    QString reason;
    const std::unique_ptr<QIODevice> file = Tallyra::openInput(input, reason);
    if (!file)
        return fileError(inputName(input), reason);
    QByteArray book;
    Tallyra::CsvError error;
    if (!Tallyra::importCsv(*file, how, book, error)) {
        const QString where = error.line == 0
            ? inputName(input)
            : inputName(input) + QLatin1Char(':') + QString::number(error.line);
        return fileError(where, error.reason);
    }
    return writeOutput(output, book);
}

} // namespace

Result<Job> importBook(const QStringList &arguments)
{
    ImportCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    if (!commandLine.hasOutput())
        return commandLine.usageError(
            outputNeeded(QStringLiteral("import"), QStringLiteral("FILE.tly")));
    const Result<Tallyra::CsvImport> how = commandLine.csvImport();
    if (!how)
        return how.status();
    const QString output = commandLine.output();
    const QString input = files->first();
    return Job { Needs::QtCore,
        [=, how = *how](const Printing *) { return importTo(input, output, how); }, { input },
        output, QString() };
}

} // namespace Cli
