// Prints how long tallyra-book takes, as a process: its start-up (--version,
// and summary of one book) as a ratio to a bare QtCore program's, measured in
// the same run, then summary over growing numbers of books and the CSV report
// of growing books; after start-up each figure should grow linearly.
#include "bookfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
const QString floorProgram = QStringLiteral(TALLYRA_FLOOR);
constexpr int runs = 3;
constexpr int startupRuns = 40;
constexpr double startupTarget = 1.3;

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

double millisecondsOfOneRun(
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

// The best of a few runs, in milliseconds.
double millisecondsToRun(const QTemporaryDir &dir, const QStringList &arguments)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, millisecondsOfOneRun(dir, program, arguments));
    return best;
}

struct Startup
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

// Start-up against the floor, the programs run in turns so that a busy
// moment of the machine falls on each alike. Returns --version's best.
double benchmarkStartup(const QTemporaryDir &dir)
{
    writeBook(dir.filePath(QStringLiteral("one.tly")), makeBook(10));
    std::vector<Startup> startups {
        { "floor (bare QCoreApplication)", floorProgram, {}, {} },
        { "tallyra-book --version", program, { QStringLiteral("--version") }, {} },
        { "tallyra-book summary one.tly", program,
            { QStringLiteral("summary"), QStringLiteral("one.tly") }, {} },
    };
    for (int run = 0; run < startupRuns; ++run) {
        for (Startup &startup : startups)
            startup.times.push_back(millisecondsOfOneRun(dir, startup.which, startup.arguments));
    }
    const Startup &floor = startups.front();
    std::printf("start-up, %d runs each; target <= %.1fx the floor\n", startupRuns, startupTarget);
    std::printf("%-30s %9s %9s %9s %9s\n", "", "best ms", "median ms", "best x", "median x");
    for (const Startup &startup : startups) {
        std::printf("%-30s %9.2f %9.2f %8.2fx %8.2fx\n", startup.what, startup.best(),
            startup.median(), startup.best() / floor.best(), startup.median() / floor.median());
    }
    return startups.at(1).best();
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
    const double startup = benchmarkStartup(dir);
    std::printf("\nbest of %d runs each, net of the start-up of --version\n", runs);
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
