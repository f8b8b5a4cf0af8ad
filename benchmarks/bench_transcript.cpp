// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long the PDF transcript of 12 semesters of 20 courses takes, in
// process, as a ratio to transcriptFloor drawing the same rows and the same
// two charts, the two run in turns so that a busy moment of the machine falls
// on each alike. The aim is at most 1.5 times the floor.
#include "transcript.h"
#include "transcriptfloor.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int semesterCount = 12;
constexpr int coursesPerSemester = 20;
constexpr int runs = 15;
constexpr double aim = 1.5;

QList<Tallyra::Semester> degree()
{
    QList<Tallyra::Semester> semesters;
    for (int s = 0; s < semesterCount; ++s) {
        strPairMap_t book;
        for (int c = 0; c < coursesPerSemester; ++c)
            book.insert(QStringLiteral("Semester %1 course %2").arg(s + 1).arg(c + 1),
                qMakePair(1 + (s + c) % 5, (s * 7 + c) % 6));
        semesters.append({ QStringLiteral("y%1s%2.tly").arg(s / 2 + 1).arg(s % 2 + 1), book });
    }
    return semesters;
}

struct Timings
{
    const char *what;
    std::function<QByteArray()> work;
    std::vector<double> milliseconds;

    double best() const { return *std::min_element(milliseconds.begin(), milliseconds.end()); }
    double median() const
    {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

void timeOnce(Timings &timings)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray pdf = timings.work();
    timings.milliseconds.push_back(timer.nsecsElapsed() / 1e6);
    if (pdf.isEmpty())
        std::printf("%s wrote nothing\n", timings.what);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QList<Tallyra::Semester> semesters = degree();
    QList<strPairMap_t> books;
    for (const Tallyra::Semester &semester : semesters)
        books.append(semester.book);
    const Tallyra::TranscriptHeading heading { QStringLiteral("Ada Obi"),
        QStringLiteral("BSc Physics"), QDate(2026, 6, 30) };

    std::vector<Timings> measured {
        { "floor: QPdfWriter, QPainter, Qt Charts", [&] { return transcriptFloor(books); }, {} },
        { "transcript",
            [&] {
                return Tallyra::transcriptPdf(
                    semesters, Tallyra::DegreeRules(), Tallyra::defaultLetterGrades(), heading);
            },
            {} },
    };
    // A first run of each warms the fonts and the chart themes.
    for (Timings &timings : measured) {
        timeOnce(timings);
        timings.milliseconds.clear();
    }
    for (int run = 0; run < runs; ++run) {
        for (Timings &timings : measured)
            timeOnce(timings);
    }

    const Timings &floor = measured.front();
    std::printf("The PDF transcript of %d semesters of %d courses, %d runs each, in turns\n",
        semesterCount, coursesPerSemester, runs);
    std::printf("%-40s %9s %9s %8s %8s\n", "", "best ms", "median ms", "best x", "median x");
    for (const Timings &timings : measured)
        std::printf("%-40s %9.2f %9.2f %7.2fx %7.2fx\n", timings.what, timings.best(),
            timings.median(), timings.best() / floor.best(), timings.median() / floor.median());
    std::printf("aim: at most %.1fx the floor\n", aim);
    return 0;
}
