// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowcommands.h"

#include "benchsupport.h"
#include "bookfile.h"
#include "modelviewfloor.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Times the window's commands on books of 10000 and 100000 courses and prints them beside a
// model-view floor's. For each size runAt writes a book, loads it into the window and passes each
// command to measure, which repeats it and keeps minimum and median; then the floor takes its
// turn. The commands share one window and run in order, Next, Previous back to the start, Remove,
// then Edit, each on the state the last one left.
constexpr int repeats = 40;

struct Figure
{
    double min;
    double median;
};

// A command until the window has painted it, and the command alone.
struct Timing
{
    Figure withPaint;
    Figure alone;
};

// Until what the command changed is painted.
void paint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Sorts the caller's samples in place and needs at least one. An even count takes the upper of the
// two middle values: of 40, index 20.
Figure figureOf(std::vector<double> &times)
{
    std::sort(times.begin(), times.end());
    return { times.front(), times[times.size() / 2] };
}

struct Samples
{
    std::vector<double> withPaint;
    std::vector<double> alone;

    Timing timing() { return { figureOf(withPaint), figureOf(alone) }; }
};

// A command's runs, also apart by whether they scrolled the table: a run
// that scrolls repaints every row, one that does not only the rows marked.
struct Measured
{
    Timing all;
    std::map<bool, Timing> byScrolling;
};

Measured measure(const std::function<void()> &command, const QScrollBar &rows)
{
    Samples all;
    std::map<bool, Samples> byScrolling;
    for (int i = 0; i < repeats; ++i) {
        const int rowsBefore = rows.value();
        QElapsedTimer timer;
        timer.start();
        command();
        // Read from the same running timer, so the later figure contains this one: 2 ms for the
        // command and 3 ms for painting give 2 and 5.
        const double alone = timer.nsecsElapsed() / 1e6;
        paint();
        const double withPaint = timer.nsecsElapsed() / 1e6;
        // Each run counts twice, in the total and in its kind. A kind's entry comes into being
        // only with its first run, so no kind is timed without samples. The scroll bar is read
        // after the paint, so scrolling that waited for a posted event counts too.
        for (Samples *samples : { &all, &byScrolling[rows.value() != rowsBefore] }) {
            samples->alone.push_back(alone);
            samples->withPaint.push_back(withPaint);
        }
    }
    Measured measured { all.timing(), {} };
    for (auto &[scrolled, samples] : byScrolling)
        measured.byScrolling[scrolled] = samples.timing();
    return measured;
}

QString middleName(const strPairMap_t &book)
{
    return std::next(book.cbegin(), book.size() / 2).key();
}

struct Run
{
    Measured next, previous, remove, edit, floorNext, floorPrevious, floorRemove;
};

Run runAt(int courses, const QTemporaryDir &dir)
{
    const strPairMap_t book = numberedBook(courses);
    const QString path = dir.filePath(QStringLiteral("commands%1.tly").arg(courses));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    // Closed here so that buffered bytes are in the file before the window loads it.
    file.close();

    Run run;
    {
        WindowDriver driver;
        if (!QTest::qWaitForWindowExposed(driver.window()))
            qFatal("the window is not shown");
        driver.loadFile(path);
        // An unmeasured jump to the middle: typing the name and pressing Next brings the far row
        // into view, which keeps this long scroll out of the first sample.
        driver.typeName(middleName(book));
        driver.click(QStringLiteral("pbNext"));
        paint();
        const QScrollBar &rows = *driver.table->verticalScrollBar();
        run.next = measure([&] { driver.click(QStringLiteral("pbNext")); }, rows);
        run.previous = measure([&] { driver.click(QStringLiteral("pbPrev")); }, rows);
        run.remove = measure([&] { driver.click(QStringLiteral("pbRemove")); }, rows);
        run.edit = measure(
            [&] {
                // The paint in between shows the edit state before it is saved, so the
                // command-alone time of this pair also holds one paint.
                driver.click(QStringLiteral("pbEdit"));
                paint();
                driver.click(QStringLiteral("pbSaveEdit"));
            },
            rows);
        // Only Remove may change the count, by one a run: 10000 courses must leave 9960. Any other
        // count means the clicks did not do what was timed.
        if (driver.book().size() != courses - repeats)
            qFatal("the window holds %lld courses", qlonglong(driver.book().size()));

        // Built while the driver lives, as it takes its looks from the driver's table, and from
        // the full book, with the courses removed above still in it.
        ModelViewFloor floor(book, *driver.table);
        if (!QTest::qWaitForWindowExposed(floor.window()))
            qFatal("the floor's window is not shown");
        floor.show(courses / 2);
        paint();
        const QScrollBar &floorRows = *floor.rowScrollBar();
        // The returned command holds the button pointer by value, as it outlives this call's
        // parameter.
        const auto clickInFloor = [](QAbstractButton *button) {
            return [button] { QTest::mouseClick(button, Qt::LeftButton); };
        };
        run.floorNext = measure(clickInFloor(floor.nextButton()), floorRows);
        run.floorPrevious = measure(clickInFloor(floor.previousButton()), floorRows);
        run.floorRemove = measure(clickInFloor(floor.removeButton()), floorRows);
    }
    return run;
}

void printFigures(const char *what, const Timing &timing, const Timing &floor)
{
    const Figure &figure = timing.withPaint;
    const Figure &least = floor.withPaint;
    std::printf("%-28s %8.2f %8.2f %8.2f %8.2f %7.2f %7.2f\n", what, figure.min, figure.median,
        least.min, least.median, figure.min / least.min, figure.median / least.median);
}

// All runs, then, where some scrolled and some did not, each kind apart.
void printLine(const char *command, const Measured &window, const Measured &floor)
{
    printFigures(command, window.all, floor.all);
    // With one kind only, its line would repeat the one above.
    if (window.byScrolling.size() < 2)
        return;
    for (const auto &[scrolled, timing] : window.byScrolling) {
        const auto floorTiming = floor.byScrolling.find(scrolled);
        if (floorTiming != floor.byScrolling.end())
            printFigures(scrolled ? "  runs that scroll" : "  runs with the row in view", timing,
                floorTiming->second);
    }
}

// Ten times the courses: about 1 means the cost does not depend on the size of the book, about 10
// that it grows in proportion.
double growth(const Figure &from, const Figure &to)
{
    return to.median / from.median;
}

} // namespace

void benchmarkWindowCommands(const QTemporaryDir &dir)
{
    QMap<int, Run> runs;
    for (int courses : { 10000, 100000 }) {
        const Run run = runAt(courses, dir);
        runs[courses] = run;
        std::printf("\n%d courses, with repaint (milliseconds): min, median; the model-view "
                    "floor's; ratios to it\n",
            courses);
        std::printf("%-28s %8s %8s %8s %8s %7s %7s\n", "command", "min", "median", "floor", "floor",
            "ratio", "ratio");
        printLine("Next (middle)", run.next, run.floorNext);
        printLine("Previous (middle)", run.previous, run.floorPrevious);
        printLine("Remove (middle)", run.remove, run.floorRemove);
        std::printf("%-28s %8.2f %8.2f\n", "Edit + Save Edit", run.edit.all.withPaint.min,
            run.edit.all.withPaint.median);
    }
    const Run &small = runs[10000];
    const Run &large = runs[100000];
    std::printf("\ngrowth from 10000 to 100000 courses (medians), with repaint and the command "
                "alone:\n");
    const auto printGrowth = [&](const char *command, Measured Run::*measured) {
        const Timing &from = (small.*measured).all;
        const Timing &to = (large.*measured).all;
        std::printf("%-28s %7.2f %7.2f\n", command, growth(from.withPaint, to.withPaint),
            growth(from.alone, to.alone));
    };
    printGrowth("Next", &Run::next);
    printGrowth("Previous", &Run::previous);
    printGrowth("Remove", &Run::remove);
    printGrowth("Edit + Save Edit", &Run::edit);
    printGrowth("floor Next", &Run::floorNext);
    printGrowth("floor Remove", &Run::floorRemove);
}
