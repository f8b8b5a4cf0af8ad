// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_PROGRESSBAR_H
#define TALLYRA_CLI_PROGRESSBAR_H

#include <QtGlobal>

namespace Cli {

// A bar on stderr while many files are worked through, redrawn in place as
// the percentage grows and wiped at the end; only when stderr is a terminal.
class ProgressBar
{
public:
    // From this many files on, the bar is shown.
    static constexpr qsizetype manyFiles = 50;

    explicit ProgressBar(qsizetype total);
    ~ProgressBar();

    void advance();

private:
    void draw(int percent);

    const qsizetype m_total;
    const bool m_shown;
    qsizetype m_done = 0;
    int m_percent = -1;
};

} // namespace Cli

#endif // TALLYRA_CLI_PROGRESSBAR_H
