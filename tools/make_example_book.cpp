// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the example course books, with the program's own writer, into the
// folder named by its argument: the semester the screenshot shows and the
// three semesters of the README's degree, in which Calculus II is failed and
// taken again.
#include "bookfile.h"
#include "filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

struct ExampleBook
{
    const char *file;
    strPairMap_t courses;
};

const strPairMap_t firstSemester = {
    { QStringLiteral("Calculus I"), { 4, 5 } },
    { QStringLiteral("Chemistry I"), { 3, 4 } },
    { QStringLiteral("Physics I"), { 4, 4 } },
    { QStringLiteral("Programming I"), { 3, 5 } },
    { QStringLiteral("Academic Writing"), { 2, 3 } },
    { QStringLiteral("Statistics"), { 3, 4 } },
};

const ExampleBook exampleBooks[] = {
    { "first-year.tly", firstSemester },
    { "year/y1s1.tly", firstSemester },
    { "year/y1s2.tly",
        {
            { QStringLiteral("Calculus II"), { 4, 1 } },
            { QStringLiteral("Physics II"), { 4, 4 } },
            { QStringLiteral("Chemistry II"), { 3, 5 } },
            { QStringLiteral("Programming II"), { 3, 4 } },
            { QStringLiteral("Technical Drawing"), { 2, 3 } },
        } },
    { "year/y2s1.tly",
        {
            { QStringLiteral("Calculus II"), { 4, 4 } },
            { QStringLiteral("Linear Algebra"), { 3, 5 } },
            { QStringLiteral("Mechanics"), { 4, 4 } },
            { QStringLiteral("Data Structures"), { 3, 3 } },
        } },
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_example_book FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const ExampleBook &book : exampleBooks) {
        const QString path = folder.filePath(QString::fromLatin1(book.file));
        QString error;
        if (!QDir().mkpath(QFileInfo(path).path())
            || !Tallyra::replaceFile(path, Tallyra::encodeBook(book.courses), error)) {
            std::fprintf(stderr, "make_example_book: %s: %s\n", qPrintable(path),
                qPrintable(error.isEmpty() ? QStringLiteral("cannot make its folder") : error));
            return 1;
        }
    }
    return 0;
}
