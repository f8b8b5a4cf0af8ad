#ifndef TALLYRA_CLI_CLI_H
#define TALLYRA_CLI_CLI_H

#include <QCoreApplication>
#include <QStringList>

#include <memory>

namespace Cli {

// The application the command needs: a QGuiApplication on the offscreen
// platform for the PDF report, whose fonts need one, else a QCoreApplication.
std::unique_ptr<QCoreApplication> application(int &argc, char **argv);

// Runs the command the arguments name and returns the exit code.
int run(const QStringList &arguments);

} // namespace Cli

#endif // TALLYRA_CLI_CLI_H
