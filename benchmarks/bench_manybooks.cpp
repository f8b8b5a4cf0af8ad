// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how tallyra-book's degree and plan grow with the number of books,
// as ratios to floors run in turns with them in the same run: the time of
// degree and plan of 100 and 1,000 small books against summary of the same
// books named one by one, and how that ratio grows from 100 to 1,000; and the
// peak memory of summary, degree and plan of 100 books of 16 MiB against
// summary of one such book.
#include "processruns.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <vector>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
const QString peakMemory = QStringLiteral(TALLYRA_PEAK_MEMORY);
constexpr int coursesPerSmallBook = 8;
constexpr int largeBooks = 100;

strPairMap_t smallBook(int semester)
{
    strPairMap_t book;
    for (int i = 0; i < coursesPerSmallBook; ++i)
        book.insert(QStringLiteral("S%1 course %2").arg(semester).arg(i),
            qMakePair(1 + i % 4, (semester + i) % 6));
    return book;
}

// As many courses as a course book file may hold, at unit 1 and grade 1 so
// that 100 of them keep the degree's totals in range.
strPairMap_t largestBook()
{
    strPairMap_t book;
    const QString first = QStringLiteral("Course 0000000");
    const qint64 courses = (Tallyra::maxBookFileSize - Tallyra::BookWriter::emptySize)
        / Tallyra::BookWriter::courseSize(first);
    for (qint64 i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 7, 10, QChar('0')), qMakePair(1, 1));
    return book;
}

// A folder of the books, and their paths as arguments.
QStringList writeSmallBooks(const QDir &root, const QString &folder, int books)
{
    root.mkpath(folder);
    QStringList paths;
    for (int semester = 1; semester <= books; ++semester) {
        paths.append(folder + QStringLiteral("/s%1.tly").arg(semester, 4, 10, QChar('0')));
        writeBook(root.filePath(paths.last()), smallBook(semester));
    }
    return paths;
}

// The largest book, and the folder of 100 links to it: the same bytes read
// 100 times, as 100 books of their own would be.
void writeLargeBooks(const QDir &root)
{
    writeBook(root.filePath(QStringLiteral("large.tly")), largestBook());
    root.mkpath(QStringLiteral("large"));
    for (int i = 1; i <= largeBooks; ++i) {
        const QString link =
            root.filePath(QStringLiteral("large/s%1.tly").arg(i, 3, 10, QChar('0')));
        if (!QFile::link(root.filePath(QStringLiteral("large.tly")), link)
            && !QFile::copy(root.filePath(QStringLiteral("large.tly")), link))
            qFatal("cannot write %s", qPrintable(link));
    }
}

// The floor first, then what is measured against it, run in turns; each
// printed with its ratio to the floor.
std::vector<TimedRuns> compareTimes(
    const QTemporaryDir &dir, const char *heading, int runs, std::vector<TimedRuns> measured)
{
    for (int run = 0; run < runs; ++run) {
        for (TimedRuns &one : measured)
            one.times.push_back(millisecondsOfOneRun(dir, one.which, one.arguments));
    }
    const TimedRuns &floor = measured.front();
    std::printf("\n%s, %d runs each\n", heading, runs);
    std::printf("%-46s %9s %9s %8s %8s\n", "", "best ms", "median ms", "best x", "median x");
    for (const TimedRuns &one : measured)
        std::printf("%-46s %9.2f %9.2f %7.2fx %7.2fx\n", one.what, one.best(), one.median(),
            one.best() / floor.best(), one.median() / floor.median());
    return measured;
}

// One run's peak resident memory in KiB, through the starter that adds none.
double peakKiBOfOneRun(const QTemporaryDir &dir, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(peakMemory, QStringList { program } + arguments);
    if (!process.waitForFinished(1800000) || process.exitCode() != 0)
        qFatal("tallyra-book %s failed: %s", qPrintable(arguments.join(' ')),
            process.readAllStandardError().constData());
    return process.readAllStandardOutput().trimmed().toDouble();
}

void compareMemory(const QTemporaryDir &dir, int runs, std::vector<TimedRuns> measured)
{
    for (int run = 0; run < runs; ++run) {
        for (TimedRuns &one : measured)
            one.times.push_back(peakKiBOfOneRun(dir, one.arguments));
    }
    const TimedRuns &floor = measured.front();
    std::printf("\npeak memory of 100 books of 16 MiB, %d runs each\n", runs);
    std::printf("%-46s %9s %9s %8s %8s\n", "", "least MiB", "median MiB", "least x", "median x");
    for (const TimedRuns &one : measured)
        std::printf("%-46s %9.1f %9.1f %7.2fx %7.2fx\n", one.what, one.best() / 1024,
            one.median() / 1024, one.best() / floor.best(), one.median() / floor.median());
}

// How much the ratio to the floor grows with ten times the books.
void printGrowth(const std::vector<TimedRuns> &hundred, const std::vector<TimedRuns> &thousand)
{
    std::printf("\ngrowth from 100 to 1,000 books (best ms, then ratio to the floor's growth)\n");
    for (size_t i = 0; i < hundred.size(); ++i) {
        const double growth = thousand.at(i).best() / hundred.at(i).best();
        const double floorGrowth = thousand.front().best() / hundred.front().best();
        std::printf("%-46s %8.2fx %7.2fx\n", hundred.at(i).what, growth, growth / floorGrowth);
    }
}

std::vector<TimedRuns> timeBooks(
    const QTemporaryDir &dir, const char *heading, const QString &folder, const QStringList &books)
{
    return compareTimes(dir, heading, books.size() > 100 ? 7 : 15,
        {
            { "floor: summary of the books one by one", program, QStringList { "summary" } + books,
                {} },
            { "summary of the folder", program, { "summary", folder }, {} },
            { "degree of the folder", program, { "degree", folder }, {} },
            { "degree --retake-rule latest -f json", program,
                { "degree", folder, "--retake-rule", "latest", "-f", "json" }, {} },
            { "plan --remaining-units 60", program, { "plan", folder, "--remaining-units", "60" },
                {} },
            // More to show than the floor: a line for each course below grade 5.
            { "plan --retakes", program, { "plan", folder, "--retakes" }, {} },
        });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QStringList hundred = writeSmallBooks(root, QStringLiteral("hundred"), 100);
    const QStringList thousand = writeSmallBooks(root, QStringLiteral("thousand"), 1000);
    const std::vector<TimedRuns> ofHundred =
        timeBooks(dir, "100 books of 8 courses", QStringLiteral("hundred"), hundred);
    const std::vector<TimedRuns> ofThousand =
        timeBooks(dir, "1,000 books of 8 courses", QStringLiteral("thousand"), thousand);
    printGrowth(ofHundred, ofThousand);

    writeLargeBooks(root);
    compareMemory(dir, 3,
        {
            { "floor: summary of one book of 16 MiB", QString(), { "summary", "large.tly" }, {} },
            { "summary of the folder", QString(), { "summary", "large" }, {} },
            { "degree of the folder", QString(), { "degree", "large" }, {} },
            { "plan --remaining-units 60", QString(),
                { "plan", "large", "--remaining-units", "60" }, {} },
        });
    return 0;
}
