// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FLOORBENCH_H
#define TALLYRA_FLOORBENCH_H

class QTemporaryDir;

// Figures printed as ratios to floors measured in the same run: the window's
// start-up against a bare Qt window, and the memory a loaded book takes.
void benchmarkStartup(const QTemporaryDir &dir);

// The text and PDF exports against their floors, and the PDF of a book of one
// huge name, whose time should grow with the book's size.
void benchmarkExports();

#endif // TALLYRA_FLOORBENCH_H
