// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long the PDF report of a book with one very long name takes, in
// process and through the window's export, for names of words, of words
// joined by no-break spaces, of one unbroken run, of a word and one unbroken
// run, and of unbroken runs between spaces, at 1 and 8 million characters:
// the time per character at each size and how many times longer the larger
// size takes, against the aim that 8 times the name takes at most 10 times as
// long. The two sizes run in turns, so that a busy moment of the machine
// falls on both alike.
#include "benchsupport.h"
#include "pdfreport.h"
#include "windowdriver.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qsizetype smallLength = 1'000'000;
constexpr qsizetype largeLength = 8'000'000;
constexpr int runs = 3;
constexpr double aim = 10;

// A name of the start, then the unit repeated.
struct Kind
{
    const char *what;
    QString unit;
    QString start = QString();
};

QString nameOf(const Kind &kind, qsizetype length)
{
    const qsizetype rest = length - kind.start.size();
    return kind.start + kind.unit.repeated(rest / kind.unit.size() + 1).left(rest);
}

strPairMap_t bookWith(const QString &name)
{
    strPairMap_t book = numberedBook(3);
    book.insert(name, qMakePair(4, 3));
    return book;
}

void printLine(const char *what, const AgainstFloor &times)
{
    const double growth = times.subject.median / times.floor.median;
    std::printf("%-48s %9.3f / %7.3f %9.3f / %7.3f %8.2fx", what,
        1e6 * times.floor.min / smallLength, 1e6 * times.floor.median / smallLength,
        1e6 * times.subject.min / largeLength, 1e6 * times.subject.median / largeLength, growth);
    printTarget(growth, aim);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    WindowDriver driver;
    const QString exported = dir.filePath(QStringLiteral("report.pdf"));
    const Tallyra::TotalsText totals { QStringLiteral("14"), QStringLiteral("6"),
        QStringLiteral("2.33") };
    const std::vector<Kind> kinds { { "words", QStringLiteral("Zoology ") },
        { "words joined by no-break spaces", QStringLiteral("Zoology") + QChar(QChar::Nbsp) },
        { "one unbroken run", QStringLiteral("Zoology") },
        { "a word, then one unbroken run", QStringLiteral("Zoology"), QStringLiteral("A ") },
        // Runs of 100,000 characters.
        { "unbroken runs between spaces",
            QStringLiteral("Zoology").repeated(100'000 / 7) + QLatin1Char(' ') } };

    std::printf("The PDF report of a book of 3 courses and one long name, %d runs of each size "
                "in turns\n%-48s %19s %19s %9s\n",
        runs, "", "ns/char at 1M", "ns/char at 8M", "8M / 1M");
    for (const Kind &kind : kinds) {
        const strPairMap_t small = bookWith(nameOf(kind, smallLength));
        const strPairMap_t large = bookWith(nameOf(kind, largeLength));
        const auto report = [&](const strPairMap_t &book) {
            return millisecondsOf(
                [&] { Tallyra::pdfReport(book, totals, QStringLiteral("book")); });
        };
        const auto windowExport = [&](const strPairMap_t &book) {
            driver.book() = book;
            return millisecondsOf([&] { driver.printPdfReport(exported); });
        };
        // The larger size as the subject, the smaller as its floor.
        printLine(qPrintable(QStringLiteral("%1, report").arg(kind.what)),
            inTurns(
                runs, [&] { return report(large); }, [&] { return report(small); }));
        printLine(qPrintable(QStringLiteral("%1, window's export").arg(kind.what)),
            inTurns(
                runs, [&] { return windowExport(large); }, [&] { return windowExport(small); }));
    }
    return 0;
}
