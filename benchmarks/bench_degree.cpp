// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long tallyra-book's degree figures take, as a process, each as a
// ratio to a floor run in turns with it in the same run: degree of 12
// semesters against a bare QtCore program and against summary of the same
// books, its PDF transcript against the PDF report of one book, and summary
// of 300 students of 8 semesters each, per student, against summary of the
// same 2400 books named one by one.
#include "processruns.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
const QString floorProgram = QStringLiteral(TALLYRA_FLOOR);
constexpr int semesters = 12;
constexpr int students = 300;
constexpr int studentSemesters = 8;
constexpr int coursesPerSemester = 8;

// A semester's courses; every third semester retakes the one before's first course.
strPairMap_t semesterBook(int semester)
{
    strPairMap_t book;
    for (int i = 0; i < coursesPerSemester; ++i)
        book.insert(QStringLiteral("S%1 course %2").arg(semester).arg(i),
            qMakePair(1 + i % 4, (semester + i) % 6));
    if (semester % 3 == 2)
        book.insert(QStringLiteral("S%1 course 0").arg(semester - 1), qMakePair(1, 5));
    return book;
}

// The floor first, then what is measured against it, run in turns so that a
// busy moment of the machine falls on each alike; each printed with its
// ratio to the floor, and per item when perItem is above 1.
void compare(const QTemporaryDir &dir, const char *heading, int runs,
    std::vector<TimedRuns> measured, int perItem = 1)
{
    for (int run = 0; run < runs; ++run) {
        for (TimedRuns &one : measured)
            one.times.push_back(millisecondsOfOneRun(dir, one.which, one.arguments));
    }
    const TimedRuns &floor = measured.front();
    std::printf("\n%s, %d runs each\n", heading, runs);
    std::printf("%-44s %9s %9s %8s %8s%s\n", "", "best ms", "median ms", "best x", "median x",
        perItem > 1 ? "  best ms each" : "");
    for (const TimedRuns &one : measured) {
        std::printf("%-44s %9.2f %9.2f %7.2fx %7.2fx", one.what, one.best(), one.median(),
            one.best() / floor.best(), one.median() / floor.median());
        if (perItem > 1)
            std::printf("  %13.3f", one.best() / perItem);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkdir(QStringLiteral("degree"));
    QStringList books;
    for (int semester = 1; semester <= semesters; ++semester) {
        books.append(QStringLiteral("degree/s%1.tly").arg(semester));
        writeBook(root.filePath(books.last()), semesterBook(semester));
    }
    const QString one = QStringLiteral("degree/s1.tly");
    compare(dir, "degree of 12 semesters", 30,
        {
            { "floor: bare QCoreApplication", floorProgram, {}, {} },
            { "floor: summary of the 12 books", program, QStringList { "summary" } + books, {} },
            { "degree degree/ (12 semesters)", program, { "degree", "degree" }, {} },
            { "degree degree/ --retake-rule latest -f json", program,
                { "degree", "degree", "--retake-rule", "latest", "-f", "json" }, {} },
            { "plan degree/ --retakes --remaining-units 60", program,
                { "plan", "degree", "--retakes", "--remaining-units", "60" }, {} },
        });
    compare(dir, "the PDF transcript of 12 semesters", 10,
        {
            { "floor: report -f pdf of one book", program,
                { "report", one, "-f", "pdf", "-o", "report.pdf" }, {} },
            { "degree degree/ -f pdf", program,
                { "degree", "degree", "-f", "pdf", "-o", "transcript.pdf" }, {} },
        });

    QStringList folders, flat;
    for (int student = 0; student < students; ++student) {
        const QString folder = QStringLiteral("students/%1").arg(student, 3, 10, QChar('0'));
        root.mkpath(folder);
        folders.append(folder);
        for (int semester = 1; semester <= studentSemesters; ++semester) {
            flat.append(
                folder + QStringLiteral("/y%1s%2.tly").arg((semester + 1) / 2).arg(semester));
            writeBook(root.filePath(flat.last()), semesterBook(semester + student % 4));
        }
    }
    compare(dir, "summary of 300 students of 8 semesters, per student", 5,
        {
            { "floor: summary of the 2400 books", program, QStringList { "summary" } + flat, {} },
            { "summary students/*", program, QStringList { "summary" } + folders, {} },
            { "summary students/* --retake-rule latest", program,
                QStringList { "summary", "--retake-rule", "latest" } + folders, {} },
        },
        students);
    return 0;
}
