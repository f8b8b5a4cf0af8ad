// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long tallyra-book import takes, as a process, for CSV files of
// 20, 2,000, 20,000 and 100,000 rows, each as a ratio to floor_book import
// run in turns with it; then, for the largest file whose book Load still
// takes, how its time grows from a tenth of it and the peak memory of both.
#include "processruns.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <map>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
const QString floorProgram = QStringLiteral(TALLYRA_FLOOR_BOOK);

QString rowName(int row)
{
    return QStringLiteral("Course %1").arg(row, 7, 10, QChar('0'));
}

void writeCsv(const QString &path, int rows)
{
    QByteArray csv = "Course Title;Credit Units;Grade\r\n";
    for (int i = 0; i < rows; ++i)
        csv +=
            rowName(i).toUtf8() + ';' + QByteArray::number(i % 6) + ";" + "ABCDEF"[i % 6] + "\r\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Import
{
    Command subject;
    Command floor;
};

Import importOf(const QTemporaryDir &dir, int rows)
{
    const QString csv = QStringLiteral("import%1.csv").arg(rows);
    writeCsv(dir.filePath(csv), rows);
    return {
        { program,
            { QStringLiteral("import"), csv, QStringLiteral("-o"), QStringLiteral("imported.tly") },
            dir.path() },
        { floorProgram, { QStringLiteral("import"), csv, QStringLiteral("floor.tly") }, dir.path() }
    };
}

int runsAt(int rows)
{
    return rows <= 2000 ? 30 : rows <= 20000 ? 15 : 7;
}

void benchmarkSizes(const QTemporaryDir &dir)
{
    printHeading("import, against floor_book import in turns", "rows");
    std::map<int, AgainstFloor> times;
    for (int rows : { 20, 2000, 20000, 100000 }) {
        const Import import = importOf(dir, rows);
        times[rows] = inTurns(runsAt(rows), import.subject, import.floor);
        printAgainstFloor("import", QString::number(rows), times[rows], noTarget);
    }
    printGrowth("import", QStringLiteral("2000 -> 20000"), times[2000], times[20000]);
}

// The rows whose book is as large as Load takes.
int largestRows()
{
    return int((Tallyra::maxBookFileSize - Tallyra::BookWriter::emptySize)
        / Tallyra::BookWriter::courseSize(rowName(0)));
}

void benchmarkLargest(const QTemporaryDir &dir)
{
    const int rows = largestRows();
    const Import tenth = importOf(dir, rows / 10);
    const Import largest = importOf(dir, rows);
    const AgainstFloor ofTenth = inTurns(5, tenth.subject, tenth.floor);
    const AgainstFloor ofLargest = inTurns(5, largest.subject, largest.floor);
    std::printf("\nimport of the largest book's %d rows, from %d\n", rows, rows / 10);
    printGrowth("import", QStringLiteral("%1 -> %2").arg(rows / 10).arg(rows), ofTenth, ofLargest);
    const double csvMiB =
        QFileInfo(dir.filePath(largest.subject.arguments.at(1))).size() / (1024.0 * 1024.0);
    std::printf("peak memory of %.1f MiB of CSV: %.0f MiB, the floor's %.0f MiB\n", csvMiB,
        peakMebibytesOf(largest.subject), peakMebibytesOf(largest.floor));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    benchmarkSizes(dir);
    benchmarkLargest(dir);
    return 0;
}
