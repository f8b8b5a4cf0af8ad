// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the example course book that the screenshot shows, with the
// program's own writer, to the file named by its argument.
#include "bookfile.h"
#include "filereplace.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_example_book FILE\n", stderr);
        return 2;
    }
    strPairMap_t book;
    book.insert(QStringLiteral("Calculus I"), { 4, 5 });
    book.insert(QStringLiteral("Chemistry I"), { 3, 4 });
    book.insert(QStringLiteral("Physics I"), { 4, 4 });
    book.insert(QStringLiteral("Programming I"), { 3, 5 });
    book.insert(QStringLiteral("Academic Writing"), { 2, 3 });
    book.insert(QStringLiteral("Statistics"), { 3, 4 });
    QString error;
    if (!Tallyra::replaceFile(QString::fromLocal8Bit(argv[1]), Tallyra::encodeBook(book), error)) {
        std::fprintf(stderr, "make_example_book: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
