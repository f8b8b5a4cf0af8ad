// Prints how long tallyra-book takes, as a process, for summary over growing
// numbers of books and for the CSV report of growing books, with the start-up
// alone for reference; after start-up each figure should grow linearly.
#include "bookfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
constexpr int runs = 3;

strPairMap_t makeBook(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 7, 10, QChar('0')), qMakePair(i % 6, i % 5));
    return book;
}

void writeBook(const QString &path, const strPairMap_t &book)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The best of a few runs, in milliseconds.
double millisecondsToRun(const QTemporaryDir &dir, const QStringList &arguments)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            qFatal("%s failed: %s", qPrintable(arguments.join(' ')),
                process.readAllStandardError().constData());
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void printRow(const char *what, int count, double milliseconds, double startup)
{
    const double net = milliseconds - startup;
    std::printf(
        "%-24s %9d %10.1f %10.1f %12.3f\n", what, count, milliseconds, net, net * 1000 / count);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const double startup = millisecondsToRun(dir, { QStringLiteral("--version") });
    std::printf("start-up (--version): %.1f ms; best of %d runs each\n\n", startup, runs);
    std::printf("%-24s %9s %10s %10s %12s\n", "", "count", "ms", "ms net", "us net each");

    const strPairMap_t small = makeBook(10);
    QStringList books;
    for (int count : { 100, 1000, 10000 }) {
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
    return 0;
}
