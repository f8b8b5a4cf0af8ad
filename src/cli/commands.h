// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_COMMANDS_H
#define TALLYRA_CLI_COMMANDS_H

#include "commandfiles.h"
#include "printing.h"
#include "result.h"

#include <QStringList>

#include <functional>

namespace Cli {

// What a command needs to run: QtCore alone, or the printing library, which
// brings QtGui and the application its fonts need.
enum class Needs { QtCore, Printing };

// A command's arguments, parsed and checked, ready to run once the
// application it needs is there. The run gets the printing library when it
// needs it, else nothing.
struct Job
{
    Needs needs = Needs::QtCore;
    std::function<ExitCode(const Printing *printing)> run;
    // The files the run reads and the one it writes, "-" for the standard
    // streams: an output that is one of the inputs is refused before the run.
    QStringList inputs;
    QString output = standardStream;
    // What the printing library draws, named in the message when it cannot be
    // opened; read only when needs is Printing, and empty for the commands
    // that never print.
    QString printed;
};

// Each command parses the arguments after its name into its job, or ends
// with the exit status (after --help, or on wrong usage).
Result<Job> report(const QStringList &arguments);
Result<Job> summary(const QStringList &arguments);
Result<Job> plan(const QStringList &arguments);
Result<Job> degree(const QStringList &arguments);
Result<Job> importBook(const QStringList &arguments);

} // namespace Cli

#endif // TALLYRA_CLI_COMMANDS_H
