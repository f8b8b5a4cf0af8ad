// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long tallyra-book takes, as a process: its start-up (--version,
// and summary of one book) as a ratio to a bare QtCore program's, measured in
// the same run, then summary over growing numbers of books and the CSV report
// of growing books; after start-up each figure should grow linearly. Import
// of growing CSV files prints its time and peak memory as ratios to the
// smallest file's, each net of --version's.
#include "processruns.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The paths of both programs come from macros that the build sets, so a benchmark binary measures
// the programs it was built for.
const QString program = QStringLiteral(TALLYRA_BOOK);
const QString floorProgram = QStringLiteral(TALLYRA_FLOOR);
constexpr int runs = 3;
constexpr int startupRuns = 40;
// Only printed in the heading for the reader to compare against; no run fails when the ratio
// exceeds it.
constexpr double startupTarget = 1.3;

// Padding to seven digits keeps the names unique, equally long and in numeric order, so the size
// of a book grows evenly with its courses. Course 13 becomes "Course 0000013" with 13 % 6 = 1 unit
// and grade 13 % 5 = 3.
strPairMap_t makeBook(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 7, 10, QChar('0')), qMakePair(i % 6, i % 5));
    return book;
}

// The best of a few runs, in milliseconds.
double millisecondsToRun(const QTemporaryDir &dir, const QStringList &arguments)
{
    // Larger than any real time, so the first run replaces it.
    double best = 1e300;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, millisecondsOfOneRun(dir, program, arguments));
    return best;
}

// Start-up against the floor, the programs run in turns so that a busy
// moment of the machine falls on each alike. Returns --version's best.
double benchmarkTimedRuns(const QTemporaryDir &dir)
{
    writeBook(dir.filePath(QStringLiteral("one.tly")), makeBook(10));
    // The order matters: the first entry is the floor the others are divided by, and the second is
    // the one whose best time is returned. The last field of each starts empty and collects one
    // time per run.
    std::vector<TimedRuns> startups {
        { "floor (bare QCoreApplication)", floorProgram, {}, {} },
        { "tallyra-book --version", program, { QStringLiteral("--version") }, {} },
        { "tallyra-book summary one.tly", program,
            { QStringLiteral("summary"), QStringLiteral("one.tly") }, {} },
    };
    for (int run = 0; run < startupRuns; ++run) {
        for (TimedRuns &startup : startups)
            startup.times.push_back(millisecondsOfOneRun(dir, startup.which, startup.arguments));
    }
    // Taken once all times are in. Best is divided by best and median by median, so the floor's
    // own row reads 1.00x.
    const TimedRuns &floor = startups.front();
    std::printf("start-up, %d runs each; target <= %.1fx the floor\n", startupRuns, startupTarget);
    std::printf("%-30s %9s %9s %9s %9s\n", "", "best ms", "median ms", "best x", "median x");
    for (const TimedRuns &startup : startups) {
        std::printf("%-30s %9.2f %9.2f %8.2fx %8.2fx\n", startup.what, startup.best(),
            startup.median(), startup.best() / floor.best(), startup.median() / floor.median());
    }
    // The --version entry, by its place in the table above.
    return startups.at(1).best();
}

// Prints the time net of start-up, and that net time per item in microseconds. With 25 ms
// measured, 5 ms of start-up and 100 books, the net is 20 ms, or 20 * 1000 / 100 = 200 us each.
// The count must not be zero.
void printRow(const char *what, int count, double milliseconds, double startup)
{
    const double net = milliseconds - startup;
    std::printf(
        "%-24s %9d %10.1f %10.1f %12.3f\n", what, count, milliseconds, net, net * 1000 / count);
}

struct Usage
{
    double milliseconds = 0;
    double peakMiB = 0;
};

// Runs the program through a helper whose standard output is read as one number, its peak memory
// in KiB. The time includes the helper's own start, so it compares only with other times taken
// here.
Usage usageOfOneRun(const QTemporaryDir &dir, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(TALLYRA_PEAK_MEMORY), QStringList { program } + arguments);
    // Ten minutes at most; a timeout, a failed start or a non-zero exit code ends the whole
    // benchmark.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(' ')),
            process.readAllStandardError().constData());
    // Braced values are evaluated left to right, so the clock is read before the output is parsed.
    // Output that is not a number counts as 0 MiB.
    return { timer.nsecsElapsed() / 1e6,
        process.readAllStandardOutput().trimmed().toDouble() / 1024 };
}

// The two minima are kept separately, so the best time and the lowest peak may come from different
// runs.
Usage bestUsage(const QTemporaryDir &dir, const QStringList &arguments)
{
    Usage best { 1e300, 1e300 };
    for (int run = 0; run < runs; ++run) {
        const Usage usage = usageOfOneRun(dir, arguments);
        best = { std::min(best.milliseconds, usage.milliseconds),
            std::min(best.peakMiB, usage.peakMiB) };
    }
    return best;
}

// Writes lines of equal length and returns the file's size in bytes. Course 13 gives "Course
// 0000013;1;B", 20 bytes with its line end; after the 33 bytes of the title line, 10000 courses
// make 200033 bytes.
qint64 writeCsv(const QString &path, int courses)
{
    QByteArray csv = "Course Title;Credit Units;Grade\r\n";
    for (int i = 0; i < courses; ++i)
        csv += "Course " + QByteArray::number(i).rightJustified(7, '0') + ';'
            + QByteArray::number(i % 6) + ";" + "ABCDEF"[i % 6] + "\r\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        qFatal("cannot write %s", qPrintable(path));
    return csv.size();
}

void benchmarkImport(const QTemporaryDir &dir)
{
    // Measured through the same helper as the imports, so that subtracting it removes the helper's
    // cost as well as the start-up.
    const Usage floor = bestUsage(dir, { QStringLiteral("--version") });
    std::printf("\nimport, best of %d runs each, net of --version (%.1f ms, %.1f MiB);\n"
                "targets: time per line and memory per input byte stay near the first row's\n",
        runs, floor.milliseconds, floor.peakMiB);
    std::printf("%-10s %9s %10s %10s %9s %10s %9s\n", "lines", "CSV MiB", "ms net", "us each",
        "x first", "MiB net", "x input");
    // Zero stands for "no row yet": the first row sets it and so prints 1.00x, and later rows are
    // ratios to it.
    double firstEach = 0;
    // 400,000 of these courses come near the largest course book file.
    for (int courses : { 10000, 100000, 400000 }) {
        const QString csv = QStringLiteral("import%1.csv").arg(courses);
        const double inputMiB = writeCsv(dir.filePath(csv), courses) / (1024.0 * 1024.0);
        const Usage usage = bestUsage(dir,
            { QStringLiteral("import"), csv, QStringLiteral("-o"), QStringLiteral("out.tly") });
        const double net = usage.milliseconds - floor.milliseconds;
        const double each = net * 1000 / courses;
        if (firstEach == 0)
            firstEach = each;
        // Peaks vary between runs, so a difference below zero is shown as none.
        const double memory = std::max(0.0, usage.peakMiB - floor.peakMiB);
        std::printf("%-10d %9.1f %10.1f %10.3f %8.2fx %10.1f %8.2fx\n", courses, inputMiB, net,
            each, each / firstEach, memory, memory / inputMiB);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Has to come first: the rows below subtract this start-up time.
    const double startup = benchmarkTimedRuns(dir);
    std::printf("\nbest of %d runs each, net of the start-up of --version\n", runs);
    std::printf("%-24s %9s %10s %10s %12s\n", "", "count", "ms", "ms net", "us net each");

    const strPairMap_t small = makeBook(10);
    QStringList books;
    for (int count : { 100, 1000, 10000 }) {
        // The list carries over between rounds, so each round writes only the books it lacks: 100,
        // then 900, then 9000 more.
        while (books.size() < count) {
            books.append(QStringLiteral("book%1.tly").arg(books.size()));
            writeBook(dir.filePath(books.last()), small);
        }
        printRow("summary, books", count,
            millisecondsToRun(dir, QStringList { QStringLiteral("summary") } + books), startup);
    }
    for (int courses : { 10000, 100000 }) {
        const QString name = QStringLiteral("courses%1.tly").arg(courses);
        writeBook(dir.filePath(name), makeBook(courses));
        printRow("report --format csv", courses,
            millisecondsToRun(dir,
                { QStringLiteral("report"), name, QStringLiteral("--format"), QStringLiteral("csv"),
                    QStringLiteral("-o"), QStringLiteral("out.csv") }),
            startup);
    }
    // Takes no start-up time from here, as it measures its own floor with the helper included.
    benchmarkImport(dir);
    return 0;
}
