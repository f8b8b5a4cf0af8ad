// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the command-line benchmarks share: writing a book, and timing runs of
// a program as a process.
#ifndef TALLYRA_PROCESSRUNS_H
#define TALLYRA_PROCESSRUNS_H

#include "bookfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

inline void writeBook(const QString &path, const strPairMap_t &book)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// One run in the folder, in milliseconds; a failed run ends the benchmark.
inline double millisecondsOfOneRun(
    const QTemporaryDir &dir, const QString &which, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QElapsedTimer timer;
    timer.start();
    process.start(which, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(which), qPrintable(arguments.join(' ')),
            process.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

// A program and its arguments, with the times of its runs.
struct TimedRuns
{
    const char *what;
    QString which;
    QStringList arguments;
    std::vector<double> times;

    double best() const { return *std::min_element(times.begin(), times.end()); }
    double median() const
    {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

#endif // TALLYRA_PROCESSRUNS_H
