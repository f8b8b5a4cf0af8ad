// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_CLI_H
#define TALLYRA_CLI_CLI_H

namespace Cli {

// Parses the command line once, makes the application the command needs and
// runs the command; returns the exit status.
int run(int &argc, char **argv);

} // namespace Cli

#endif // TALLYRA_CLI_CLI_H
