// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_MESSAGES_H
#define TALLYRA_CLI_MESSAGES_H

#include "result.h"

#include <QString>
#include <QStringList>

namespace Cli {

// The program's name as its messages and help texts give it.
extern const QString programName;

// How messages name the file at path: "standard input" for "-".
QString inputName(const QString &path);

// How messages name the output at path: "standard output" for "-".
QString outputName(const QString &path);

// "tallyra-book: message" on stderr, what a terminal would act on escaped.
void printError(const QString &message);

// "tallyra-book: where: reason" on stderr; returns Failed.
ExitCode fileError(const QString &where, const QString &reason);

// The message and where help is, on stderr; returns WrongUsage.
ExitCode usageError(const QString &message, const QString &command = QString());

// Why an output that is one of the inputs (input, "-" for standard input) is refused.
QString outputIsInput(const QString &input);

// The usage errors, in the program's own words.
QString unknownOption(const QString &option);
QString unknownCommand(const QString &command);
QString missingArgument(const QString &argument);
QString unexpectedArgument(const QString &argument);
QString standardInputGivenTwice();
QString unknownFormat(const QString &format, const QStringList &choices);
QString unknownRule(const QString &option, const QString &rule, const QStringList &choices);
QString excelNeedsCsv();
// "what needs -o VALUE": a format or command that writes no standard output.
QString outputNeeded(const QString &what, const QString &valueName);
QString transcriptOptionsNeedPdf();
QString gradeNeedsTarget();
QString notAWholeNumber(const QString &option, const QString &value, int largest);
QString changesLeaveTheRange();
// Why import leaves a course book as it is.
QString courseBookAlready();
// "--option: reason", the reason a library gives for the option's value.
QString optionRefused(const QString &option, const QString &reason);

} // namespace Cli

#endif // TALLYRA_CLI_MESSAGES_H
