// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_WINDOWCOMMANDS_H
#define TALLYRA_WINDOWCOMMANDS_H

class QTemporaryDir;

// Next, Previous, Remove and Edit with Save Edit in the window, each until
// the window has painted it, against the model-view floor in the same run.
void benchmarkWindowCommands(const QTemporaryDir &dir);

#endif // TALLYRA_WINDOWCOMMANDS_H
