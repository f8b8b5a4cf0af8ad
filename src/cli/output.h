#ifndef TALLYRA_CLI_OUTPUT_H
#define TALLYRA_CLI_OUTPUT_H

#include "result.h"

#include "coursebook.h"

#include <QByteArray>
#include <QString>

namespace Cli {

// The program's name as its messages and help texts give it.
extern const QString programName;

// "tallyra-book: message" on stderr, what a terminal would act on escaped.
void printError(const QString &message);

// "tallyra-book: where: reason" on stderr; returns Failed.
ExitCode fileError(const QString &where, const QString &reason);

// The message and where help is, on stderr; returns WrongUsage.
ExitCode usageError(const QString &message, const QString &command = QString());

// The book in the file, or Failed once the reason is on stderr.
Result<strPairMap_t> readBook(const QString &file);

// The bytes to the file at path, replacing it all or nothing, or to stdout
// when path is empty or "-"; a failure is reported on stderr.
bool writeOutput(const QString &path, const QByteArray &bytes);

} // namespace Cli

#endif // TALLYRA_CLI_OUTPUT_H
