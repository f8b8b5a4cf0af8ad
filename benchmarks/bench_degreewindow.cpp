// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The degree window against floors measured in the same run, floor and
// subject taking turns: its start-up to the first frame with the figures, a
// refresh after a book is saved, and how a refresh grows from 12 semesters
// to 1,000.
#include "processruns.h"

#include "bookfile.h"
#include "degreefloor.h"
#include "degreewindow.h"
#include "filereplace.h"

#include <QApplication>
#include <QSignalSpy>

#include <cstdio>

namespace {

constexpr int rounds = 15;
constexpr int coursesPerSemester = 20;

strPairMap_t semesterBook(int semester)
{
    strPairMap_t book;
    for (int course = 0; course < coursesPerSemester; ++course)
        book.insert(QStringLiteral("Semester %1 course %2").arg(semester).arg(course),
            qMakePair(1 + course % 5, (semester + course) % 6));
    return book;
}

void writeDegree(const QTemporaryDir &dir, int semesters)
{
    for (int semester = 1; semester <= semesters; ++semester)
        writeBook(dir.filePath(QStringLiteral("s%1.tly").arg(semester)), semesterBook(semester));
}

void printRatio(const char *what, const TimedRuns &floor, const TimedRuns &subject)
{
    std::printf("%-44s floor %8.2f ms  subject %8.2f ms  ratio min %.2f  median %.2f\n", what,
        floor.best(), subject.best(), subject.best() / floor.best(),
        subject.median() / floor.median());
}

void benchmarkFirstFrame()
{
    QTemporaryDir dir;
    writeDegree(dir, 12);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    TimedRuns floor { "floor", QStringLiteral(TALLYRA_DEGREE_FLOOR), { dir.path() }, {} };
    TimedRuns subject { "tallyra-degree", QStringLiteral(TALLYRA_DEGREE_FIRST_FRAME),
        { dir.path() }, {} };
    for (int round = 0; round < rounds; ++round) {
        for (TimedRuns *runs : { &floor, &subject })
            runs->times.push_back(millisecondsOfOneRun(dir, runs->which, runs->arguments));
    }
    printRatio("first frame, 12 semesters (target <= 1.3)", floor, subject);
}

// Reading the folder and working out its figures through the libraries alone.
double libraryRefresh(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    const Tallyra::DegreeFigures figures = figuresReadByTheLibraries(folder);
    if (figures.semesters.isEmpty())
        qFatal("the floor read no book in %s", qPrintable(folder));
    return timer.nsecsElapsed() / 1e6;
}

// A book saved, then the window's refresh until its figures are on show.
double windowRefresh(DegreeWindow &window, const QString &book, int round)
{
    QString error;
    if (!Tallyra::replaceFile(book, Tallyra::encodeBook(semesterBook(round)), error))
        qFatal("cannot save %s: %s", qPrintable(book), qPrintable(error));
    QSignalSpy shown(&window, &DegreeWindow::degreeShown);
    QElapsedTimer timer;
    timer.start();
    window.readAgain();
    if (!shown.wait(60000))
        qFatal("the window never showed the refresh");
    return timer.nsecsElapsed() / 1e6;
}

std::pair<TimedRuns, TimedRuns> refreshRuns(int semesters)
{
    QTemporaryDir dir;
    writeDegree(dir, semesters);
    DegreeWindow window;
    window.show();
    QSignalSpy shown(&window, &DegreeWindow::degreeShown);
    window.openPaths({ dir.path() });
    if (!shown.wait(60000))
        qFatal("the window never showed the degree");
    TimedRuns floor { "library", {}, {}, {} };
    TimedRuns subject { "window", {}, {}, {} };
    const QString book = dir.filePath(QStringLiteral("s1.tly"));
    for (int round = 0; round < rounds; ++round) {
        floor.times.push_back(libraryRefresh(dir.path()));
        subject.times.push_back(windowRefresh(window, book, round));
    }
    return { floor, subject };
}

void benchmarkRefresh()
{
    const auto [floor12, window12] = refreshRuns(12);
    printRatio("refresh after a save, 12 semesters (<= 2)", floor12, window12);
    const auto [floor1000, window1000] = refreshRuns(1000);
    printRatio("refresh after a save, 1,000 semesters", floor1000, window1000);
    // Linear growth keeps the time per semester: a ratio near 1.
    std::printf("%-44s window %.2f  library %.2f (per semester, 1,000 over 12)\n",
        "growth of a refresh, 12 to 1,000 semesters",
        (window1000.median() / 1000) / (window12.median() / 12),
        (floor1000.median() / 1000) / (floor12.median() / 12));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("Tallyra"));
    application.setApplicationName(QStringLiteral("Tallyra Degree benchmark"));
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    benchmarkFirstFrame();
    benchmarkRefresh();
    return 0;
}
