// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floorbench.h"

#include "benchsupport.h"
#include "bookfile.h"
#include "directtext.h"
#include "paintedreport.h"
#include "pdfreport.h"
#include "reports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Spread
{
    double min;
    double median;
};

Spread spreadOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return { values.first(), values.at(values.size() / 2) };
}

// A figure and its floor, measured in turn so that both see the same machine.
struct AgainstFloor
{
    Spread figure;
    Spread floor;
};

AgainstFloor timeAgainstFloor(
    int repeats, const std::function<void()> &figure, const std::function<void()> &floor)
{
    QList<double> figures;
    QList<double> floors;
    for (int i = 0; i < repeats; ++i) {
        figures.append(millisecondsOf(figure));
        floors.append(millisecondsOf(floor));
    }
    return { spreadOf(figures), spreadOf(floors) };
}

void printHeading(const char *size)
{
    std::printf("\n%-24s %10s %21s %21s %13s\n", "", size, "ms (min / median)",
        "floor (min / median)", "ratio");
}

void printAgainstFloor(const char *what, const QByteArray &size, const AgainstFloor &times)
{
    std::printf("%-24s %10s %10.1f / %8.1f %10.1f / %8.1f %6.2f / %4.2f\n", what, size.constData(),
        times.figure.min, times.figure.median, times.floor.min, times.floor.median,
        times.figure.min / times.floor.min, times.figure.median / times.floor.median);
}

// The pages QPdfWriter wrote.
int pageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n"));
}

const Tallyra::TotalsText someTotals { "250", "100", "2.5" };

void benchmarkTextExport()
{
    printHeading("courses");
    for (int courses : { 10000, 100000 }) {
        const strPairMap_t book = numberedBook(courses);
        if (Tallyra::textReportBytes(book, someTotals) != directTextReport(book, someTotals))
            qFatal("the direct formatter writes other bytes than the text export");
        printAgainstFloor("text export", QByteArray::number(courses),
            timeAgainstFloor(
                9, [&] { Tallyra::textReportBytes(book, someTotals); },
                [&] { directTextReport(book, someTotals); }));
    }
}

void benchmarkPdfExport()
{
    printHeading("courses");
    for (int courses : { 10000, 100000 }) {
        const strPairMap_t book = numberedBook(courses);
        QByteArray pdf;
        PaintedReport painted;
        const AgainstFloor times = timeAgainstFloor(
            courses > 10000 ? 3 : 5,
            [&] { pdf = Tallyra::pdfReport(book, someTotals, QStringLiteral("report")); },
            [&] { painted = paintedReport(book, someTotals); });
        printAgainstFloor("pdf export", QByteArray::number(courses), times);
        std::printf("%-24s %10s %10d pages %15d pages\n", "", "", pageCount(pdf), painted.pages);
    }
}

// A name of words, or of one word, that long.
QString longName(int characters, bool words)
{
    QString name;
    name.reserve(characters + 16);
    while (name.size() < characters)
        name += words ? QStringLiteral("w%1 ").arg(name.size()) : QStringLiteral("Unbreakable");
    name.truncate(characters);
    return name;
}

// The time per megabyte of the book file should stay as the book grows.
void benchmarkLongName()
{
    std::printf("\n%-24s %10s %10s %10s %12s\n", "pdf of one long name", "characters", "ms",
        "pages", "ms per MB");
    for (int characters : { 200000, 1000000 }) {
        for (bool words : { false, true }) {
            strPairMap_t book;
            book.insert(longName(characters, words), qMakePair(3, 4));
            QByteArray pdf;
            const double ms = millisecondsOf(
                [&] { pdf = Tallyra::pdfReport(book, someTotals, QStringLiteral("report")); });
            std::printf("%-24s %10d %10.1f %10d %12.1f\n", words ? "  of words" : "  of one word",
                characters, ms, pageCount(pdf), ms / (Tallyra::encodeBook(book).size() / 1e6));
        }
    }
}

struct WindowRun
{
    double milliseconds;
    double peakMegabytes;
};

// The platforms to start on: the offscreen one, and the display where one is
// set, where the window system's own work makes the same difference smaller.
QList<QByteArray> platforms()
{
    QList<QByteArray> names { "offscreen" };
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        names << "xcb";
    return names;
}

// Runs a window program that ends at its first frame and prints its peak
// memory.
WindowRun runToFirstFrame(
    const QString &program, const QStringList &arguments, const QByteArray &platform = "offscreen")
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QString::fromLatin1(platform));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    const QRegularExpressionMatch peak =
        QRegularExpression("peak memory: (\\d+) kB").match(process.readAllStandardOutput());
    return { milliseconds, peak.captured(1).toDouble() / 1024 };
}

const QString tallyraProgram = QStringLiteral(TALLYRA_FIRST_FRAME);
const QString bareProgram = QStringLiteral(TALLYRA_BARE_WINDOW);

void benchmarkFirstFrame()
{
    printHeading("platform");
    for (const QByteArray &platform : platforms()) {
        QList<double> tallyra;
        QList<double> bare;
        for (int run = 0; run < 40; ++run) {
            tallyra.append(runToFirstFrame(tallyraProgram, {}, platform).milliseconds);
            bare.append(runToFirstFrame(bareProgram, {}, platform).milliseconds);
        }
        printAgainstFloor("window to first frame", platform, { spreadOf(tallyra), spreadOf(bare) });
    }
}

// Unique names of four letters and digits, the shortest that number the
// courses of the largest book.
QString shortName(int course)
{
    return QString::number(course + 36 * 36 * 36, 36);
}

// A book of as many courses as the largest Load takes.
strPairMap_t largestBook(const std::function<QString(int)> &nameOf)
{
    const int courses = int((Tallyra::maxBookFileSize - Tallyra::BookWriter::emptySize)
        / Tallyra::BookWriter::courseSize(nameOf(0)));
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(nameOf(i), qMakePair(i % 6, i % 5));
    return book;
}

// What a book of the largest size Load takes costs the window at its peak,
// per byte of the file: shorter names make more rows of the same file size.
void benchmarkBookMemory(const QTemporaryDir &dir)
{
    const double without = runToFirstFrame(tallyraProgram, {}).peakMegabytes;
    std::printf("\npeak memory of the window: %.0f MiB without a book\n", without);
    const QString path = dir.filePath(QStringLiteral("largest.tly"));
    for (const auto &[what, nameOf] :
        { std::pair<const char *, QString (*)(int)> { "names of 13 characters", numberedName },
            { "names of 4 characters", shortName } }) {
        const strPairMap_t book = largestBook(nameOf);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        const double with = runToFirstFrame(tallyraProgram, { path }).peakMegabytes;
        const double size = file.size() / (1024.0 * 1024.0);
        std::printf("book of %lld courses, %s, %.1f MiB: peak %.0f MiB;"
                    " the book takes %.1f times its size\n",
            qlonglong(book.size()), what, size, with, (with - without) / size);
    }
}

} // namespace

void benchmarkStartup(const QTemporaryDir &dir)
{
    benchmarkFirstFrame();
    benchmarkBookMemory(dir);
}

void benchmarkExports()
{
    benchmarkTextExport();
    benchmarkPdfExport();
    benchmarkLongName();
}
