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
#include <QThread>

#include <cstdio>

namespace {

constexpr int rounds = 15;
constexpr int coursesPerSemester = 20;
// Longer than the clock tick within which readBookFile takes a file as still being written.
constexpr int settledMilliseconds = 20;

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

void benchmarkFirstFrame()
{
    QTemporaryDir dir;
    writeDegree(dir, 12);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const Command floor { QStringLiteral(TALLYRA_DEGREE_FLOOR), { dir.path() }, dir.path() };
    const Command subject { QStringLiteral(TALLYRA_DEGREE_FIRST_FRAME), { dir.path() },
        dir.path() };
    printHeading(
        "the degree window's first frame, against a bare table and chart in turns", "semesters");
    printAgainstFloor("first frame", QStringLiteral("12"), inTurns(rounds, subject, floor), 1.3);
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

// Lays out and paints what the window has been told to show.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A book saved, then the window's refresh until its figures are in the
// window, its models, labels and charts; painted too where asked.
double windowRefresh(DegreeWindow &window, const QString &book, int round, bool painted)
{
    QString error;
    if (!Tallyra::replaceFile(book, Tallyra::encodeBook(semesterBook(round)), error))
        qFatal("cannot save %s: %s", qPrintable(book), qPrintable(error));
    // The floor reads the book once it has settled, well after the save; so
    // does the window. A book changed within the last clock tick is read a
    // moment later (readBookFile), by both alike.
    QThread::msleep(settledMilliseconds);
    // The round before's painting is not this one's.
    paintPending();
    QSignalSpy shown(&window, &DegreeWindow::degreeShown);
    QElapsedTimer timer;
    timer.start();
    window.readAgain();
    if (!shown.wait(60000))
        qFatal("the window never showed the refresh");
    if (painted)
        paintPending();
    return timer.nsecsElapsed() / 1e6;
}

struct Refreshes
{
    AgainstFloor figures; // to the figures in the window
    AgainstFloor painted; // and on the screen
};

Refreshes refreshRuns(int semesters)
{
    QTemporaryDir dir;
    writeDegree(dir, semesters);
    // Older than the file system's time tick, as a student's earlier
    // semesters are: books changed within it are read again each time.
    QThread::msleep(2100);
    DegreeWindow window;
    window.show();
    QSignalSpy shown(&window, &DegreeWindow::degreeShown);
    window.openPaths({ dir.path() });
    if (!shown.wait(60000))
        qFatal("the window never showed the degree");
    const QString book = dir.filePath(QStringLiteral("s1.tly"));
    int round = 0;
    const auto library = [&] { return libraryRefresh(dir.path()); };
    Refreshes refreshes;
    refreshes.figures = inTurns(
        rounds, [&] { return windowRefresh(window, book, round++, false); }, library);
    refreshes.painted = inTurns(
        rounds, [&] { return windowRefresh(window, book, round++, true); }, library);
    return refreshes;
}

void benchmarkRefresh()
{
    printHeading(
        "a refresh after a save, against the libraries reading the folder in turns", "semesters");
    const Refreshes twelve = refreshRuns(12);
    printAgainstFloor("refresh", QStringLiteral("12"), twelve.figures, 2);
    const Refreshes thousand = refreshRuns(1000);
    printAgainstFloor("refresh", QStringLiteral("1000"), thousand.figures, 2);
    // 83 times the semesters: linear growth stays under 83 times the time.
    printGrowth(
        "refresh", QStringLiteral("12 -> 1000"), twelve.figures, thousand.figures, 1000.0 / 12);
    // The painting that follows, which the libraries have none of, for
    // comparison with an older build.
    printAgainstFloor("refresh, painted", QStringLiteral("12"), twelve.painted, noTarget);
    printAgainstFloor("refresh, painted", QStringLiteral("1000"), thousand.painted, noTarget);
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
