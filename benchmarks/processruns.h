// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs of a program as a process: their time, and their peak memory as the
// tiny starter peak_memory measures it.
#ifndef TALLYRA_PROCESSRUNS_H
#define TALLYRA_PROCESSRUNS_H

#include "benchsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// A program, its arguments and the folder it runs in.
struct Command
{
    QString program;
    QStringList arguments;
    QString folder;
};

// The process, finished; a failed run ends the benchmark.
inline void runToTheEnd(QProcess &process, const Command &command)
{
    process.setWorkingDirectory(command.folder);
    process.start(command.program, command.arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(command.program),
            qPrintable(command.arguments.join(' ')), process.readAllStandardError().constData());
}

inline double millisecondsToRun(const Command &command)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    runToTheEnd(process, command);
    return timer.nsecsElapsed() / 1e6;
}

// Its peak resident memory in MiB, from a starter too small to raise it.
inline double peakMebibytesOf(const Command &command)
{
    QProcess process;
    runToTheEnd(process,
        { QStringLiteral(TALLYRA_PEAK_MEMORY), QStringList { command.program } + command.arguments,
            command.folder });
    return process.readAllStandardOutput().trimmed().toDouble() / 1024;
}

inline AgainstFloor inTurns(int runs, const Command &subject, const Command &floor)
{
    return inTurns(
        runs, [&] { return millisecondsToRun(subject); }, [&] { return millisecondsToRun(floor); });
}

#endif // TALLYRA_PROCESSRUNS_H
