// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli.h"

#include "commandline.h"
#include "commands.h"
#include "filename.h"
#include "messages.h"
#include "versiontext.h"

#include <QCommandLineParser>

#include <memory>

namespace Cli {

namespace {

// Turns the command line into an exit status in two stages, so that the kind of Qt application can
// depend on what was asked. The parse stage handles the options before the command, looks the
// command up in a fixed table and lets its function turn the remaining arguments into a job. The
// run stage refuses an output that would overwrite an input, creates either a plain core
// application or the one the printing library supplies, and runs the job inside it. A status in
// place of a job ends the program at once, also when it is Done, as after --help.
struct Command
{
    QString name;
    Result<Job> (*parse)(const QStringList &arguments);
};

// The names are matched against the first word that is not an option. A new command needs an entry
// here and its own passage in helpText, which is not built from this list.
const QList<Command> commands {
    { QStringLiteral("report"), report },
    { QStringLiteral("summary"), summary },
    { QStringLiteral("plan"), plan },
    { QStringLiteral("degree"), degree },
    { QStringLiteral("import"), importBook },
};

QString helpText()
{
    // One arg call fills both places marked %1, the usage line and the hint about a command's own
    // help.
    return QStringLiteral(
        "Usage: %1 COMMAND [options] ARGUMENTS\n"
        "Reports, summaries, planning and import for Tallyra course books (.tly).\n"
        "\n"
        "Commands:\n"
        "  report FILE [--format text|csv|json|pdf] [-o OUT]\n"
        "      The text or PDF report as the window exports it, or the book as CSV or "
        "JSON.\n"
        "  summary FILE... [--format table|csv|json] [-o OUT] [RULES]\n"
        "      One line per book, or per folder of one student's books: courses, TNU,\n"
        "      TCP, GPA and degree class.\n"
        "  plan FILE... [--target GPA] [--grade G] [--set NAME=UNIT,GRADE]... [--retakes]\n"
        "      [--remaining-units N] [--format text|json] [-o OUT] [RULES]\n"
        "      The degree's class and the next one, target GPA, what the remaining units\n"
        "      need, what-if and retakes.\n"
        "  degree BOOK... [--format text|csv|json|pdf] [-o OUT] [--student NAME]\n"
        "      [--programme TEXT] [--grades A=5,...] [RULES]\n"
        "      Each semester's and the cumulative totals, the CGPA and the class of\n"
        "      degree; as PDF, a transcript with charts.\n"
        "  import SHEET -o FILE.tly [--sheet NAME|N] [--encoding NAME]\n"
        "      A course book from a spreadsheet's CSV, .xlsx or .ods.\n"
        "\n"
        "A FILE, BOOK or SHEET of - is standard input, an OUT or FILE.tly of - standard\n"
        "output. An OUT is replaced all or nothing, and never when it is one of the\n"
        "inputs. A folder stands for its .tly books in natural name order (y1s2 before\n"
        "y1s10).\n"
        "RULES: --retake-rule all|latest (default all: every attempt counts; latest: a\n"
        "course taken again in a later book replaces its earlier attempts),\n"
        "--class-rule exact|round|cut (default exact: the class from the exact CGPA;\n"
        "round, cut: from the CGPA rounded half up, or cut, to 2 decimals), and\n"
        "--bands BANDS. GPAs are shown with 2 decimals by the class rule, cut under\n"
        "exact. Without units there is no class.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help; '%1 COMMAND --help' shows a command's.\n"
        "  --version   Show the version.\n"
        "\n"
        "Exit status: 0 done, 1 a file could not be read or written or a CSV line is "
        "bad, 2 wrong usage.\n")
        .arg(programName);
}

// Matches the exact name, case included. The pointer leads into the constant table, so it stays
// valid while commands run; null means no such command.
const Command *commandNamed(const QString &name)
{
    for (const Command &command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The options before the command; the command parses its own.
Result<Job> parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    parser.addOptions({ help, version });
    // Without this mode the parser would take a command's options for its own and refuse them.
    // With "report a.tly --format csv" it stops at report and leaves all four words as positional
    // arguments.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments))
        return usageError(parseError(parser));
    // Tested before the version and the missing command, so --help works alone and wins over
    // --version. The status that writeOutput returns takes the place of a job.
    if (parser.isSet(help))
        return writeOutput(standardStream, helpText().toLocal8Bit());
    if (parser.isSet(version)) {
        const QString text = Tallyra::versionText(programName);
        return writeOutput(standardStream, text.toLocal8Bit());
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return usageError(missingArgument(QStringLiteral("command")));
    const Command *command = commandNamed(rest.first());
    if (!command)
        return usageError(unknownCommand(rest.first()));
    // The command's name is dropped: from "report a.tly --format csv" the command gets the last
    // three words.
    return command->parse(rest.mid(1));
}

} // namespace

int run(int &argc, char **argv)
{
    Tallyra::holdStandardStreams();
    // Parsing comes before any application exists, because the job says which kind to create; the
    // parser is therefore handed the arguments explicitly.
    const Result<Job> job = parse(Tallyra::decodedArguments(argc, argv));
    if (!job)
        return job.status();
    // Done counts as false here, so another status stops the program before the job has opened its
    // output.
    if (const ExitCode refused = refuseOutputOntoInput(job->inputs, job->output))
        return refused;
    if (job->needs == Needs::QtCore) {
        const QCoreApplication application(argc, argv);
        return job->run(nullptr);
    }
    // The library is opened only for jobs that print, so the others run without it. The job's
    // printed text tells the user what could not be drawn.
    const Printing *printing = openPrinting(job->printed);
    if (!printing)
        return Failed;
    // The printing library creates the application, but this pointer owns it and keeps it alive
    // until the run has returned.
    const std::unique_ptr<QCoreApplication> application(printing->application(argc, argv));
    return job->run(printing);
}

} // namespace Cli
