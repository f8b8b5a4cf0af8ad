// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "filename.h"
#include "standardstreams.h"
#include "unicodetext.h"

#include <cstdio>

namespace Cli {

// Words what the program says about its files and its command line, and pairs an error with the
// exit code it ends in. Functions that return a QString only build text, while printError is what
// puts a message on stderr. fileError and usageError both go through it and then return Failed or
// WrongUsage, so a caller can print and leave in one return statement. File names pass through
// Tallyra::shownFileName before they enter a message.
const QString programName = QStringLiteral("tallyra-book");

QString inputName(const QString &path)
{
    return path == Tallyra::standardStream ? QStringLiteral("standard input")
                                           : Tallyra::shownFileName(path);
}

QString outputName(const QString &path)
{
    return path == Tallyra::standardStream ? QStringLiteral("standard output")
                                           : Tallyra::shownFileName(path);
}

void printError(const QString &message)
{
    // Only the message is escaped. The line end is added afterwards, so it stays a real one.
    const QString line = programName + QStringLiteral(": ") + Tallyra::escapedForTerminal(message);
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

ExitCode fileError(const QString &where, const QString &reason)
{
    printError(where + QStringLiteral(": ") + reason);
    return Failed;
}

ExitCode usageError(const QString &message, const QString &command)
{
    printError(message);
    // With command "plan" the hint is Try 'tallyra-book plan --help', and with an empty one Try
    // 'tallyra-book --help'. This line bypasses printError, so it has no prefix and is not
    // escaped: command is to be one of the program's own names.
    const QString help = command.isEmpty() ? programName : programName + QLatin1Char(' ') + command;
    std::fputs(
        qPrintable(QStringLiteral("Try '%1 --help' for more information.\n").arg(help)), stderr);
    return WrongUsage;
}

QString outputIsInput(const QString &input)
{
    // Standard input is named without quotes: "the same file as standard input", but "the same
    // file as the input 'a.tly'".
    const QString which = input == Tallyra::standardStream
        ? inputName(input)
        : QStringLiteral("the input '%1'").arg(Tallyra::shownFileName(input));
    return QStringLiteral("the output is the same file as %1").arg(which);
}

QString unknownOption(const QString &option)
{
    return QStringLiteral("unknown option '%1'").arg(option);
}

QString unknownCommand(const QString &command)
{
    return QStringLiteral("unknown command '%1'").arg(command);
}

QString missingArgument(const QString &argument)
{
    return QStringLiteral("missing %1").arg(argument);
}

QString unexpectedArgument(const QString &argument)
{
    return QStringLiteral("unexpected argument '%1'").arg(argument);
}

QString standardInputGivenTwice()
{
    return QStringLiteral("'-' (standard input) is given more than once");
}

QString unknownFormat(const QString &format, const QStringList &choices)
{
    // Both texts go in with one call to arg, which fills the places in a single pass: a format
    // typed as "%2" is shown as typed and not replaced by the choices.
    return QStringLiteral("unknown format '%1' (choose %2)")
        .arg(format, choices.join(QStringLiteral(", ")));
}

QString unknownRule(const QString &option, const QString &rule, const QStringList &choices)
{
    return QStringLiteral("--%1: unknown rule '%2' (choose %3)")
        .arg(option, rule, choices.join(QStringLiteral(", ")));
}

QString excelNeedsCsv()
{
    return QStringLiteral("--excel needs --format csv");
}

QString outputNeeded(const QString &what, const QString &valueName)
{
    return QStringLiteral("%1 needs -o %2").arg(what, valueName);
}

QString transcriptOptionsNeedPdf()
{
    return QStringLiteral("--student, --programme and --grades are for the PDF transcript");
}

QString gradeNeedsTarget()
{
    return QStringLiteral("--grade needs --target");
}

QString notAWholeNumber(const QString &option, const QString &value, int largest)
{
    // Both ends belong to the range: option "remaining-units", value "-1" and largest 2147483647
    // give --remaining-units: "-1" is not a whole number from 0 to 2147483647.
    return optionRefused(option,
        QStringLiteral("\"%1\" is not a whole number from 0 to %2").arg(value).arg(largest));
}

QString changesLeaveTheRange()
{
    return optionRefused(
        QStringLiteral("set"), QStringLiteral("the totals would grow beyond what can be counted"));
}

QString courseBookAlready()
{
    return QStringLiteral("this is a course book already, which report, summary, plan and degree "
                          "read as it is; import makes one from a sheet");
}

// The option comes without its dashes, which are added here.
QString optionRefused(const QString &option, const QString &reason)
{
    return QStringLiteral("--") + option + QStringLiteral(": ") + reason;
}

} // namespace Cli
