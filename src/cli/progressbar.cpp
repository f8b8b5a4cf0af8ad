// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressbar.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace Cli {

namespace {

// Keeps one line of stderr up to date by returning to its start and overwriting it with a longer
// bar.
constexpr int barWidth = 40;
// The bar, its brackets, a space and the percentage.
constexpr int lineWidth = barWidth + 7;

} // namespace

ProgressBar::ProgressBar(qsizetype total)
    : m_total(total)
    , m_shown(total >= manyFiles && isatty(fileno(stderr)))
{
    if (m_shown)
        draw(0);
}

ProgressBar::~ProgressBar()
{
    if (m_shown)
        std::fprintf(stderr, "\r%*s\r", lineWidth, "");
}

void ProgressBar::advance()
{
    ++m_done;
    // Whole percents limit the redraws: with 200 files the first call gives 0, already drawn by
    // the constructor, and the second gives 1. The total must not be 0 here.
    const int percent = int(m_done * 100 / m_total);
    if (m_shown && percent != m_percent)
        draw(percent);
}

void ProgressBar::draw(int percent)
{
    m_percent = percent;
    const int filled = percent * barWidth / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(barWidth - filled, ' ');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.constData(), percent);
}

} // namespace Cli
