// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every benchmark shares: the numbered books, the runs of a subject in
// turns with its floor, and the lines that print them beside their targets.
#ifndef TALLYRA_BENCHSUPPORT_H
#define TALLYRA_BENCHSUPPORT_H

#include "bookfile.h"
#include "coursebook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The names of the benchmarks' books: Course 000000, Course 000001...
inline QString numberedName(int course)
{
    return QStringLiteral("Course %1").arg(course, 6, 10, QChar('0'));
}

// A book of that many numbered courses.
inline strPairMap_t numberedBook(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(numberedName(i), qMakePair(i % 6, i % 5));
    return book;
}

inline void writeBook(const QString &path, const strPairMap_t &book)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

inline double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

struct Spread
{
    double min = 0;
    double median = 0;
};

inline Spread spreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times.front(), times.at(times.size() / 2) };
}

// A subject's times and its floor's.
struct AgainstFloor
{
    Spread subject;
    Spread floor;
};

// Each run returns its own milliseconds, so that what it needs set up first
// stays out of them. Subject and floor run in turns, so that a busy moment of
// the machine falls on both alike.
inline AgainstFloor inTurns(
    int runs, const std::function<double()> &subject, const std::function<double()> &floor)
{
    std::vector<double> subjects;
    std::vector<double> floors;
    for (int run = 0; run < runs; ++run) {
        subjects.push_back(subject());
        floors.push_back(floor());
    }
    return { spreadOf(subjects), spreadOf(floors) };
}

// No ceiling: the ratio is printed for comparison with an older build alone.
constexpr double noTarget = 0;
// Ten times the size takes at most this many times as long.
constexpr double growthTarget = 12;

// Judged on the median, which one busy moment does not move.
inline void printTarget(double median, double ceiling)
{
    if (ceiling == noTarget)
        std::printf("\n");
    else
        std::printf("  (target <= %gx: %s)\n", ceiling, median <= ceiling ? "met" : "MISSED");
}

inline void printHeading(const char *title, const char *size)
{
    std::printf("\n%s\n%-30s %9s %19s %19s %18s\n", title, "", size, "ms min / median",
        "floor min / median", "ratio min / median");
}

inline void printAgainstFloor(
    const char *what, const QString &size, const AgainstFloor &times, double ceiling)
{
    const double minRatio = times.subject.min / times.floor.min;
    const double medianRatio = times.subject.median / times.floor.median;
    std::printf("%-30s %9s %9.3f / %7.3f %9.3f / %7.3f %7.2fx / %6.2fx", what, qPrintable(size),
        times.subject.min, times.subject.median, times.floor.min, times.floor.median, minRatio,
        medianRatio);
    printTarget(medianRatio, ceiling);
}

// How the median grew from the smaller size to the larger, for each of the
// subject and its floor.
inline void printGrowth(const char *what, const QString &sizes, const AgainstFloor &from,
    const AgainstFloor &to, double ceiling = growthTarget)
{
    const double growth = to.subject.median / from.subject.median;
    std::printf("%-30s %17s  growth %6.2fx, floor's %6.2fx", what, qPrintable(sizes), growth,
        to.floor.median / from.floor.median);
    printTarget(growth, ceiling);
}

#endif // TALLYRA_BENCHSUPPORT_H
