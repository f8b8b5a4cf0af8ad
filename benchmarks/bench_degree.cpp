// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long tallyra-book's degree figures take, as a process, each as a
// ratio to a floor run in turns with it: degree and plan of a 12-semester
// degree against floor_book totals of its books, the PDF transcript against
// floor_transcript, each also at 120 semesters for the growth, and summary of
// 300 students of 8 semesters against floor_book summary.
#include "processruns.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

const QString program = QStringLiteral(TALLYRA_BOOK);
const QString floorBook = QStringLiteral(TALLYRA_FLOOR_BOOK);
const QString floorTranscript = QStringLiteral(TALLYRA_FLOOR_TRANSCRIPT);
// The summary heading spells out 300 students and 8 semesters as text, so it has to change along
// with these constants.
constexpr int students = 300;
constexpr int studentSemesters = 8;
constexpr int coursesPerSemester = 8;

// A semester's courses; every third semester retakes the one before's first course.
strPairMap_t semesterBook(int semester)
{
    // Units run from 1 to 4 and grades from 0 to 5, set by the numbers alone, so repeated runs
    // write equal books. Course 3 of semester 4 gets 1 + 3 % 4 = 4 units and grade (4 + 3) % 6 =
    // 1.
    strPairMap_t book;
    for (int i = 0; i < coursesPerSemester; ++i)
        book.insert(QStringLiteral("S%1 course %2").arg(semester).arg(i),
            qMakePair(1 + i % 4, (semester + i) % 6));
    // The retake reuses the earlier course's name and its 1 unit; only the grade differs. Semester
    // 5 adds S4 course 0 with grade 5, where semester 4 gave it 4, so its book holds nine courses.
    if (semester % 3 == 2)
        book.insert(QStringLiteral("S%1 course 0").arg(semester - 1), qMakePair(1, 5));
    return book;
}

// The degree's folder, relative to the run's.
QString writeDegree(const QTemporaryDir &dir, int semesters)
{
    const QString folder = QStringLiteral("degree%1").arg(semesters);
    QDir(dir.path()).mkdir(folder);
    // Three digits keep the file names in semester order when sorted, s012 before s120, up to
    // semester 999.
    for (int semester = 1; semester <= semesters; ++semester)
        writeBook(
            dir.filePath(folder + QStringLiteral("/s%1.tly").arg(semester, 3, 10, QChar('0'))),
            semesterBook(semester));
    return folder;
}

struct Measured
{
    const char *what;
    AgainstFloor times;
};

// The rows come back in the same order for each number of semesters, since main pairs them by
// index to print the growth. One totals command is the floor of both degree and plan; the PDF has
// floor_transcript and 10 runs instead of 30.
std::vector<Measured> benchmarkDegree(const QTemporaryDir &dir, int semesters)
{
    const QString folder = writeDegree(dir, semesters);
    const QString path = dir.path();
    const Command totals { floorBook, { QStringLiteral("totals"), folder }, path };
    return {
        { "degree",
            inTurns(30, Command { program, { QStringLiteral("degree"), folder }, path }, totals) },
        { "plan --retakes",
            inTurns(30,
                Command { program,
                    { QStringLiteral("plan"), folder, QStringLiteral("--retakes"),
                        QStringLiteral("--remaining-units"), QStringLiteral("60") },
                    path },
                totals) },
        { "degree --format pdf",
            inTurns(10,
                Command { program,
                    { QStringLiteral("degree"), folder, QStringLiteral("--format"),
                        QStringLiteral("pdf"), QStringLiteral("-o"),
                        QStringLiteral("transcript.pdf") },
                    path },
                Command { floorTranscript, { QStringLiteral("floor.pdf"), folder }, path }) },
    };
}

void benchmarkSummary(const QTemporaryDir &dir)
{
    QStringList folders;
    for (int student = 0; student < students; ++student) {
        const QString folder = QStringLiteral("students/%1").arg(student, 3, 10, QChar('0'));
        QDir(dir.path()).mkpath(folder);
        folders.append(folder);
        // Files are named by year and semester, so semesters 7 and 8 become y4s7 and y4s8. Adding
        // student % 4 makes four different sets of books: student 3's first semester holds the
        // courses of semesterBook(4).
        for (int semester = 1; semester <= studentSemesters; ++semester)
            writeBook(dir.filePath(folder
                          + QStringLiteral("/y%1s%2.tly").arg((semester + 1) / 2).arg(semester)),
                semesterBook(semester + student % 4));
    }
    printHeading(
        "summary of 300 students of 8 semesters, against floor_book summary in turns", "students");
    // The label's pattern stands for the folders, which go to both programs as 300 separate
    // arguments.
    printAgainstFloor("summary students/*", QString::number(students),
        inTurns(7,
            Command { program, QStringList { QStringLiteral("summary") } + folders, dir.path() },
            Command { floorBook, QStringList { QStringLiteral("summary") } + folders, dir.path() }),
        noTarget);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<Measured> twelve = benchmarkDegree(dir, 12);
    const std::vector<Measured> hundredTwenty = benchmarkDegree(dir, 120);
    printHeading("a degree, against floor_book totals or floor_transcript in turns", "semesters");
    for (const auto &[semesters, figures] :
        { std::pair { 12, &twelve }, { 120, &hundredTwenty } }) {
        for (const Measured &figure : *figures)
            printAgainstFloor(figure.what, QString::number(semesters), figure.times, noTarget);
    }
    // For ten times the semesters, time in proportion to them grows tenfold, or less where the
    // start of the process weighs in.
    for (size_t i = 0; i < twelve.size(); ++i)
        printGrowth(
            twelve[i].what, QStringLiteral("12 -> 120"), twelve[i].times, hundredTwenty[i].times);
    benchmarkSummary(dir);
    return 0;
}
