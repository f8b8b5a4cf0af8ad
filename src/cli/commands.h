#ifndef TALLYRA_CLI_COMMANDS_H
#define TALLYRA_CLI_COMMANDS_H

#include <QStringList>

// Each command takes the arguments after its name and returns the exit code.
namespace Cli {

int report(const QStringList &arguments);
int summary(const QStringList &arguments);
int plan(const QStringList &arguments);
int importBook(const QStringList &arguments);

// Whether report's arguments ask for the PDF, which needs a QGuiApplication.
bool reportPrintsPdf(const QStringList &arguments);

} // namespace Cli

#endif // TALLYRA_CLI_COMMANDS_H
