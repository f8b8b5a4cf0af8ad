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
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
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

constexpr double timeTarget = 1.5;
constexpr double memoryTarget = 1.5;

struct Subject
{
    const char *what;
    QStringList arguments;
};

// Against summary of the same books named one by one, in the folder.
const QList<Subject> subjectsOf(const QString &folder)
{
    return {
        { "degree", { "degree", folder } },
        { "degree --retake-rule latest -f json",
            { "degree", folder, "--retake-rule", "latest", "-f", "json" } },
        { "plan --remaining-units 60", { "plan", folder, "--remaining-units", "60" } },
        // More to show than the floor: a line for each course below grade 5.
        { "plan --retakes", { "plan", folder, "--retakes" } },
    };
}

QList<AgainstFloor> timeBooks(const QString &root, const QString &folder, const QStringList &books)
{
    const Command floor { program, QStringList { "summary" } + books, root };
    const int runs = books.size() > 100 ? 7 : 15;
    QList<AgainstFloor> times;
    for (const Subject &subject : subjectsOf(folder))
        times.append(inTurns(runs, Command { program, subject.arguments, root }, floor));
    return times;
}

void printTimes(const QString &books, const QList<AgainstFloor> &times, double ceiling)
{
    const QList<Subject> subjects = subjectsOf(QString());
    for (int i = 0; i < subjects.size(); ++i)
        printAgainstFloor(subjects.at(i).what, books, times.at(i), ceiling);
}

// Peak memory of the folder's 100 books against one of them alone.
void printMemory(const QString &root)
{
    const double one = peakMebibytesOf({ program, { "summary", "large.tly" }, root });
    std::printf(
        "\npeak memory of %d books of 16 MiB, against summary of one: %.1f MiB\n", largeBooks, one);
    const QList<Subject> subjects {
        { "summary", { "summary", "large" } },
        { "degree", { "degree", "large" } },
        { "plan --remaining-units 60", { "plan", "large", "--remaining-units", "60" } },
    };
    for (const Subject &subject : subjects) {
        const double peak = peakMebibytesOf({ program, subject.arguments, root });
        std::printf("%-30s %9.1f MiB %7.2fx", subject.what, peak, peak / one);
        printTarget(peak / one, memoryTarget);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QStringList hundred = writeSmallBooks(root, QStringLiteral("hundred"), 100);
    const QStringList thousand = writeSmallBooks(root, QStringLiteral("thousand"), 1000);
    printHeading(
        "degree and plan of many books, against summary of the same books in turns", "books");
    const QList<AgainstFloor> ofHundred = timeBooks(dir.path(), QStringLiteral("hundred"), hundred);
    printTimes(QStringLiteral("100"), ofHundred, timeTarget);
    const QList<AgainstFloor> ofThousand =
        timeBooks(dir.path(), QStringLiteral("thousand"), thousand);
    printTimes(QStringLiteral("1000"), ofThousand, timeTarget);
    const QList<Subject> subjects = subjectsOf(QString());
    for (int i = 0; i < subjects.size(); ++i)
        printGrowth(
            subjects.at(i).what, QStringLiteral("100 -> 1000"), ofHundred.at(i), ofThousand.at(i));

    writeLargeBooks(root);
    printMemory(dir.path());
    return 0;
}
