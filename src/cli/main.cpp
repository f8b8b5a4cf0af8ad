// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli.h"
#include "filereplace.h"

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    return Cli::run(argc, argv);
}
