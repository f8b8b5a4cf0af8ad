// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long the window program takes from its start to its first frame
// with a book given on its command line, as a ratio to a bare QTableWidget
// of the same rows run in turns with it, on the offscreen platform and, where
// DISPLAY is set, on the display. At the largest book Load takes it prints
// only how the time grows from a tenth of that size and the peak memory.
#include "processruns.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace {

const QString tallyra = QStringLiteral(TALLYRA_FIRST_FRAME);
const QString bareWindow = QStringLiteral(TALLYRA_BARE_WINDOW);
constexpr double startupTarget = 1.3;
constexpr int startupRuns = 40;
// The smaller starts are the noisier, and the cheaper.
constexpr int largestBookRuns = 5;
constexpr int smallerBookRuns = 15;

// The platforms to start on: the offscreen one, and the display where one is
// set, where the window system's own work makes the same difference smaller.
QList<QByteArray> platforms()
{
    QList<QByteArray> names { "offscreen" };
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        names << "xcb";
    return names;
}

void benchmarkFirstFrame(const QTemporaryDir &dir, const QByteArray &platform)
{
    qputenv("QT_QPA_PLATFORM", platform);
    printHeading(qPrintable("start to the first frame with the book, against a bare QTableWidget"
                            " of its rows, on "
                     + platform),
        "courses");
    std::map<int, AgainstFloor> times;
    for (int courses : { 20, 200, 2000 }) {
        const QString book = dir.filePath(QStringLiteral("start%1.tly").arg(courses));
        writeBook(book, numberedBook(courses));
        times[courses] = inTurns(
            startupRuns, Command { tallyra, { book }, {} }, Command { bareWindow, { book }, {} });
        printAgainstFloor("window to first frame", QString::number(courses), times[courses],
            courses == 200 ? noTarget : startupTarget);
    }
    printGrowth("window to first frame", QStringLiteral("200 -> 2000"), times[200], times[2000]);
}

// Unique names of four letters and digits, the shortest that number the
// courses of the largest book.
QString shortName(int course)
{
    return QString::number(course + 36 * 36 * 36, 36);
}

// A book of as many courses as the largest Load takes, or a part of that.
strPairMap_t largestBook(const std::function<QString(int)> &nameOf, int part = 1)
{
    const int courses = int((Tallyra::maxBookFileSize - Tallyra::BookWriter::emptySize)
        / Tallyra::BookWriter::courseSize(nameOf(0)) / part);
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(nameOf(i), qMakePair(i % 6, i % 5));
    return book;
}

double mebibytes(const QString &path)
{
    return QFileInfo(path).size() / (1024.0 * 1024.0);
}

// Medians net of the start without a book.
AgainstFloor netOf(const AgainstFloor &withBook, const AgainstFloor &without)
{
    return { { withBook.subject.min - without.subject.min,
                 withBook.subject.median - without.subject.median },
        { withBook.floor.min - without.floor.min, withBook.floor.median - without.floor.median } };
}

void printPerMebibyte(const char *what, const QString &path, const AgainstFloor &net)
{
    std::printf("%-30s %5.1f MiB: %7.1f ms, %6.1f ms per MiB; floor %7.1f ms, %6.1f ms per MiB\n",
        what, mebibytes(path), net.subject.median, net.subject.median / mebibytes(path),
        net.floor.median, net.floor.median / mebibytes(path));
}

// Net of the start without a book, the time per byte should stay as the book
// grows tenfold to the largest.
void benchmarkLargestBookGrowth(const QTemporaryDir &dir)
{
    const QString tenth = dir.filePath(QStringLiteral("tenth.tly"));
    const QString largest = dir.filePath(QStringLiteral("largest.tly"));
    writeBook(tenth, largestBook(numberedName, 10));
    writeBook(largest, largestBook(numberedName));
    const auto startWith = [](const QStringList &book, int runs) {
        return inTurns(runs, Command { tallyra, book, {} }, Command { bareWindow, book, {} });
    };
    const AgainstFloor without = startWith({}, smallerBookRuns);
    const AgainstFloor ofTenth = netOf(startWith({ tenth }, smallerBookRuns), without);
    const AgainstFloor ofLargest = netOf(startWith({ largest }, largestBookRuns), without);
    std::printf("\nthe largest book, to the first frame, medians of %d runs (%d of the others) net "
                "of the start without a book (%.1f ms, the floor's %.1f ms)\n",
        largestBookRuns, smallerBookRuns, without.subject.median, without.floor.median);
    printPerMebibyte("a tenth of the largest", tenth, ofTenth);
    printPerMebibyte("the largest", largest, ofLargest);
    const double sizes = mebibytes(largest) / mebibytes(tenth);
    std::printf("time per MiB at the largest: %.2fx the tenth's, the floor's %.2fx\n",
        ofLargest.subject.median / ofTenth.subject.median / sizes,
        ofLargest.floor.median / ofTenth.floor.median / sizes);
    printGrowth("window to first frame", QStringLiteral("tenth -> largest"), ofTenth, ofLargest);
}

// What a book of the largest size Load takes costs the window at its peak,
// per byte of the file: shorter names make more rows of the same file size.
void benchmarkLargestBookMemory(const QTemporaryDir &dir)
{
    const double without = peakMebibytesOf({ tallyra, {}, {} });
    std::printf("\npeak memory of the window: %.0f MiB without a book\n", without);
    const QString path = dir.filePath(QStringLiteral("largest.tly"));
    for (const auto &[what, nameOf] :
        { std::pair<const char *, QString (*)(int)> { "names of 13 characters", numberedName },
            { "names of 4 characters", shortName } }) {
        const strPairMap_t book = largestBook(nameOf);
        writeBook(path, book);
        const double with = peakMebibytesOf({ tallyra, { path }, {} });
        std::printf("book of %lld courses, %s, %.1f MiB: peak %.0f MiB;"
                    " the book takes %.1f times its size\n",
            qlonglong(book.size()), what, mebibytes(path), with,
            (with - without) / mebibytes(path));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    for (const QByteArray &platform : platforms())
        benchmarkFirstFrame(dir, platform);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmarkLargestBookGrowth(dir);
    benchmarkLargestBookMemory(dir);
    return 0;
}
