// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowcommands.h"

#include "bookfile.h"
#include "modelviewfloor.h"
#include "windowdriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

strPairMap_t bookOfSize(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 6, 10, QChar('0')), qMakePair(i % 6, i % 5));
    return book;
}

// Until what the command changed is painted.
void paint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

Figure figureOf(std::vector<double> &times)
{
    std::sort(times.begin(), times.end());
    return { times.front(), times[times.size() / 2] };
}

Timing measure(const std::function<void()> &command)
{
    std::vector<double> withPaint;
    std::vector<double> alone;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        command();
        alone.push_back(timer.nsecsElapsed() / 1e6);
        paint();
        withPaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    return { figureOf(withPaint), figureOf(alone) };
}

QString middleName(const strPairMap_t &book)
{
    return std::next(book.cbegin(), book.size() / 2).key();
}

struct Run
{
    Timing next, previous, remove, edit, floorNext, floorPrevious, floorRemove;
};

Run runAt(int courses, const QTemporaryDir &dir)
{
    const strPairMap_t book = bookOfSize(courses);
    const QString path = dir.filePath(QStringLiteral("commands%1.tly").arg(courses));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();

    Run run;
    {
        WindowDriver driver;
        if (!QTest::qWaitForWindowExposed(driver.window()))
            qFatal("the window is not shown");
        driver.loadFile(path);
        driver.typeName(middleName(book));
        driver.click(QStringLiteral("pbNext"));
        paint();
        run.next = measure([&] { driver.click(QStringLiteral("pbNext")); });
        run.previous = measure([&] { driver.click(QStringLiteral("pbPrev")); });
        run.remove = measure([&] { driver.click(QStringLiteral("pbRemove")); });
        run.edit = measure([&] {
            driver.click(QStringLiteral("pbEdit"));
            paint();
            driver.click(QStringLiteral("pbSaveEdit"));
        });
        if (driver.book().size() != courses - repeats)
            qFatal("the window holds %lld courses", qlonglong(driver.book().size()));

        ModelViewFloor floor(book, *driver.table);
        if (!QTest::qWaitForWindowExposed(floor.view()))
            qFatal("the floor's view is not shown");
        floor.show(courses / 2);
        paint();
        run.floorNext = measure([&] { floor.next(); });
        run.floorPrevious = measure([&] { floor.previous(); });
        run.floorRemove = measure([&] { floor.removeShown(); });
    }
    return run;
}

void printLine(const char *command, const Timing &timing, const Timing &floor)
{
    const Figure &figure = timing.withPaint;
    const Figure &least = floor.withPaint;
    std::printf("%-20s %8.2f %8.2f %8.2f %8.2f %7.2f %7.2f\n", command, figure.min, figure.median,
        least.min, least.median, figure.min / least.min, figure.median / least.median);
}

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
        std::printf("%-20s %8s %8s %8s %8s %7s %7s\n", "command", "min", "median", "floor", "floor",
            "ratio", "ratio");
        printLine("Next (middle)", run.next, run.floorNext);
        printLine("Previous (middle)", run.previous, run.floorPrevious);
        printLine("Remove (middle)", run.remove, run.floorRemove);
        std::printf("%-20s %8.2f %8.2f\n", "Edit + Save Edit", run.edit.withPaint.min,
            run.edit.withPaint.median);
    }
    const Run &small = runs[10000];
    const Run &large = runs[100000];
    std::printf("\ngrowth from 10000 to 100000 courses (medians), with repaint and the command "
                "alone:\n");
    const auto printGrowth = [&](const char *command, Timing Run::*timing) {
        std::printf("%-20s %7.2f %7.2f\n", command,
            growth((small.*timing).withPaint, (large.*timing).withPaint),
            growth((small.*timing).alone, (large.*timing).alone));
    };
    printGrowth("Next", &Run::next);
    printGrowth("Previous", &Run::previous);
    printGrowth("Remove", &Run::remove);
    printGrowth("Edit + Save Edit", &Run::edit);
    printGrowth("floor Next", &Run::floorNext);
    printGrowth("floor Remove", &Run::floorRemove);
}
