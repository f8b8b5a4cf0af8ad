// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "pdfreport.h"
#include "printwhole.h"
#include "reports.h"
#include "runtool.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Points come first and units second in the initialiser, but the report prints units first, so the
// text checks below look for "6 14 2.33". The figures agree with each other: 14 / 6 is 2.33.
const Tallyra::TotalsText someTotals { "14", "6", "2.33" };

// Makes the reference copy: the report's HTML printed as one whole table, leaving page breaks
// wherever they fall. The tests hold the output of exportPdf() against it.
void printWhole(const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &path)
{
    printWhole(Tallyra::htmlReport(book, totals), path);
}

// Zero-padding to four digits keeps text order equal to number order up to 9999, so a test can
// tell which row comes last on a page. The two numbers follow from the index: course 20 is "Course
// 0020" with 20 % 6 = 2 and 20 % 5 = 0.
strPairMap_t numberedCourses(int count)
{
    strPairMap_t book;
    for (int i = 0; i < count; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 4, 10, QChar('0')), qMakePair(i % 6, i % 5));
    return book;
}

// Works on its own copy of the book, so calls can be nested. The fixed pair 4 and 3 is what the
// tests look for after the added name in the extracted text.
strPairMap_t withCourse(strPairMap_t book, const QString &name)
{
    book.insert(name, qMakePair(4, 3));
    return book;
}

// Words w1, w2... that pdftotext gives back one by one.
QString words(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words.join(' ');
}

// The page's words in the order they are drawn: cell by cell, then the page number.
QStringList pageWords(const QString &pdf, int page)
{
    // Giving the same number to -f and -l limits the output to one page. simplified() turns line
    // ends and the closing form feed into single spaces, so the split leaves no empty words
    // between real ones. A page without text still gives a list of one empty string.
    return runTool(
        "pdftotext", { "-f", QString::number(page), "-l", QString::number(page), "-raw", pdf, "-" })
        .simplified()
        .split(' ');
}

int pageCount(const QString &pdf)
{
    // A field that is not a number becomes 0, which matches none of the page counts expected here.
    return pdfInfoField(pdf, QStringLiteral("Pages")).toInt();
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesMatchTheWholeTablePrinted_data();
    void pagesMatchTheWholeTablePrinted();
    void rowTheBreakWouldCutMovesWhole();
    void rowTallerThanAPagePrintsOverPages();
    void unbreakableNameTallerThanAPagePrintsAsPrintedWhole_data();
    void unbreakableNameTallerThanAPagePrintsAsPrintedWhole();
    void nameOverManyPagesPrintsWholeBetweenItsRowAndTheTotals_data();
    void nameOverManyPagesPrintsWholeBetweenItsRowAndTheTotals();
    void rowOverManyPagesGrowsTheFileInProportion();

private:
    // Valid only between init() and cleanup(), as m_dir is null outside them.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void exportPdf(
        const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &pdf) const;
    // The page as pdftoppm draws it: a PPM image.
    QByteArray pageImage(const QString &pdf, int page) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPdfReport::init()
{
    // Qt Test calls init() before each data row too, so fixed names such as exported.pdf start out
    // unused every time.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPdfReport::cleanup()
{
    // Destroying the QTemporaryDir deletes the directory with the PDFs in it.
    m_dir.reset();
}

void TestPdfReport::exportPdf(
    const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &pdf) const
{
    writeFile(pdf, Tallyra::pdfReport(book, totals, QStringLiteral("report")));
}

// At twice the pages' 96 dpi every edge falls on a pixel boundary; at other
// scales the rasteriser rounds an edge far down the one big table a hair
// differently from the same edge drawn at the top of a page of its own.
QByteArray TestPdfReport::pageImage(const QString &pdf, int page) const
{
    const QString image = path("page");
    // With -singlefile the tool adds just ".ppm" to the name given, with no page number, so the
    // result can be found without knowing how many digits it would use.
    runTool("pdftoppm",
        { "-r", "192", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", pdf,
            image });
    const QByteArray pixels = contents(image + ".ppm");
    // Removed so that a later run that draws nothing cannot have this page's image read in its
    // place.
    QFile::remove(image + ".ppm");
    return pixels;
}

void TestPdfReport::pagesMatchTheWholeTablePrinted_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<int>("pages");

    const QStringList zeroTotals { "0", "0", "0" };
    const QString unbreakable = QString("Unbreakable").repeated(30);
    QTest::newRow("empty book") << strPairMap_t() << zeroTotals << 1;
    QTest::newRow("one course") << bookOf({ { "Algebra", 2, 5 } }) << QStringList { "10", "2", "5" }
                                << 1;
    QTest::newRow("rows and totals just fill page 1") << numberedCourses(22) << zeroTotals << 1;
    QTest::newRow("totals heading and totals split by the break")
        << numberedCourses(23) << zeroTotals << 2;
    QTest::newRow("totals start page 2") << numberedCourses(24) << zeroTotals << 2;
    QTest::newRow("markup and non-Latin names")
        << bookOf({ { "<b>bold</b> & <i>co</i> \"quoted\"", 1, 2 },
               { QString::fromUtf8("Ökonomie für Anfänger"), 3, 4 },
               { QString::fromUtf8("Математика и Ελληνικά"), 5, 5 },
               { QString::fromUtf8("עברית ועוד"), 2, 1 }, { QString::fromUtf8("العربية"), 0, 3 },
               { QString::fromUtf8("数学"), 4, 0 } })
        << QStringList { "41", "15", "2.73" } << 1;
    QTest::newRow("long name wraps in its cell")
        << withCourse(numberedCourses(5), "Zoology " + words(120)) << zeroTotals << 1;
    QTest::newRow("unbreakable name wider than the page")
        << withCourse(withCourse(numberedCourses(30), unbreakable), "Zebra " + words(80))
        << zeroTotals << 2;
    QTest::newRow("widest name on a later page sizes the columns of every page")
        << withCourse(numberedCourses(60), QStringLiteral("Zoology of the Southern Hemisphere"))
        << zeroTotals << 3;
    // Rows whose text lays out unlike plain one-line rows (double spaces,
    // soft hyphens, emoji, right-to-left text, wrapping), late in a long book
    // on pages of either parity, must still come out as printed.
    for (const int courses : { 300, 301 }) {
        strPairMap_t book = numberedCourses(courses);
        const QStringList names { "Course 0100  double  spaces",
            QString::fromUtf8("Course 0130 soft\u00adhyphen"),
            QString::fromUtf8("Course 0160 emoji \U0001F600"),
            QString::fromUtf8("Course 0190 עברית ועוד"), QString::fromUtf8("Course 0220 数学"),
            "Course 0250 " + words(40), QString::fromUtf8("العربية first") };
        for (const QString &name : names)
            book.insert(name, qMakePair(3, 4));
        QTest::addRow("rows of unusual text, among %d one-line rows", courses)
            << book << zeroTotals << 13;
    }
    // Each name beside a rival wider than the name with its blanks folded,
    // but narrower than the name as the table lays it out.
    const QString hemisphere = QStringLiteral("Zoology of the Southern Hemisphere");
    const QString noBreakRuns = QString(hemisphere).replace(' ', QString(8, QChar::Nbsp));
    QTest::newRow("a blank ending the widest name widens its column")
        << withCourse(withCourse(numberedCourses(30), hemisphere + ' '), hemisphere + 'i')
        << zeroTotals << 2;
    QTest::newRow("a run of no-break spaces widens its name's column")
        << withCourse(withCourse(numberedCourses(30), noBreakRuns), hemisphere + 's') << zeroTotals
        << 2;
    QTest::newRow("1,000 courses")
        << numberedCourses(1000) << QStringList { "2500", "1000", "2.5" } << 41;
}

void TestPdfReport::pagesMatchTheWholeTablePrinted()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QStringList, totals);
    QFETCH(int, pages);
    const Tallyra::TotalsText texts { totals.at(0), totals.at(1), totals.at(2) };
    const QString exported = path("exported.pdf");
    const QString whole = path("whole.pdf");
    exportPdf(book, texts, exported);
    printWhole(book, texts, whole);

    // Checking the reference first shows that the fixture breaks as its row intends before the
    // export is judged by it.
    QCOMPARE(pageCount(whole), pages);
    QCOMPARE(pageCount(exported), pages);
    for (int page = 1; page <= pages; ++page) {
        const QByteArray expected = pageImage(whole, page);
        // P6 opens a binary PPM file. Without this check, two empty results would compare equal
        // and pass.
        QVERIFY2(expected.startsWith("P6"), "pdftoppm drew no page");
        QVERIFY2(pageImage(exported, page) == expected,
            qPrintable(QStringLiteral("page %1 differs").arg(page)));
    }
    // Equal pixels do not prove equal text, so what can be extracted from the two files is
    // compared as well.
    QCOMPARE(runTool("pdftotext", { "-layout", exported, "-" }),
        runTool("pdftotext", { "-layout", whole, "-" }));
}

void TestPdfReport::rowTheBreakWouldCutMovesWhole()
{
    const QString name = "Zoology " + words(150);
    // Courses 0000 to 0020 leave a little room on page 1, so the long row begins there when
    // printed whole and is cut by the break.
    const strPairMap_t book = withCourse(numberedCourses(21), name);
    const QString exported = path("exported.pdf");
    const QString whole = path("whole.pdf");
    exportPdf(book, someTotals, exported);
    printWhole(book, someTotals, whole);

    QVERIFY2(pageWords(whole, 1).contains("Zoology") && pageWords(whole, 2).contains("w150"),
        "the fixture's row must be cut by the break when printed whole");
    const QStringList page1 = pageWords(exported, 1);
    QVERIFY(!page1.contains("Zoology"));
    // The last row left on page 1 is course 20 with its 2 and 0, followed by the page number 1.
    QCOMPARE(page1.mid(page1.size() - 5), QStringList({ "Course", "0020", "2", "0", "1" }));
    const QStringList row = QString(name + " 4 3").split(' ');
    // Page 2 must open with the complete row: Zoology, w1 to w150, then 4 and 3.
    QCOMPARE(pageWords(exported, 2).mid(0, row.size()), row);
    QCOMPARE(pageCount(exported), 2);
}

void TestPdfReport::rowTallerThanAPagePrintsOverPages()
{
    const QString name = "Zoology " + words(1500);
    const QString exported = path("exported.pdf");
    exportPdf(withCourse(numberedCourses(3), name), someTotals, exported);

    const int pages = pageCount(exported);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    QStringList printed;
    for (int page = 1; page <= pages; ++page) {
        QStringList words = pageWords(exported, page);
        // Taking the page number off the end lets the words of successive pages join into one
        // unbroken run.
        QCOMPARE(words.takeLast(), QString::number(page));
        printed += words;
    }
    const QStringList nameWords = name.split(' ');
    const int start = printed.indexOf("Zoology");
    QCOMPARE(printed.mid(start - 3, 3), QStringList({ "0002", "2", "2" }));
    QStringList printedName = printed.mid(start);
    // The row's two numbers may be drawn between parts of the name, so they are taken out before
    // the name is compared. Each must occur exactly once; name words start with "w" and the totals
    // are 6, 14 and 2.33, so neither can be mistaken for them.
    QCOMPARE(printedName.removeAll("4"), 1);
    QCOMPARE(printedName.removeAll("3"), 1);
    QCOMPARE(printedName.mid(0, nameWords.size()), nameWords);
    QCOMPARE(printedName.mid(nameWords.size()),
        QString("TOTAL UNITS TOTAL POINTS GP 6 14 2.33").split(' '));
}

void TestPdfReport::unbreakableNameTallerThanAPagePrintsAsPrintedWhole_data()
{
    QTest::addColumn<QString>("name");
    const QString run = QString("Unbreakable").repeated(1800);
    const QString words = QString("of the Southern Hemisphere ");
    QTest::newRow("one unbroken run") << "Course" + run;
    QTest::newRow("words joined by no-break spaces")
        << "Course" + QString("Unbreakable" + QString(QChar::Nbsp)).repeated(1650);
    // Names beside words, each long enough to be cut in the rows of pages:
    // the table breaks the line before a run at a word, the run's lines
    // anywhere, and the words after a run onto the line of its end, each on a
    // page that is compared.
    QTest::newRow("a word, a space, then one unbroken run") << "CourseUnbr " + run;
    QTest::newRow("a few words, then one unbroken run") << "CourseUnbr " + words.repeated(8) + run;
    QTest::newRow("one unbroken run, then words")
        << "Course" + QString("Unbreakable").repeated(1300) + ' ' + words.repeated(300);
    QTest::newRow("unbroken runs between spaces")
        << "Course" + QStringList(4, QString("Unbreakable").repeated(450)).join(' ');
}

// A name with a long stretch with nowhere to break a line, too long for a
// page, is laid out apart from the rows of pages. Where it starts a page when
// printed whole, its pages are the same up to the one where it ends, after
// which the export starts a page.
void TestPdfReport::unbreakableNameTallerThanAPagePrintsAsPrintedWhole()
{
    QFETCH(QString, name);
    const strPairMap_t book = withCourse(numberedCourses(24), name);
    const QString exported = path("exported.pdf");
    const QString whole = path("whole.pdf");
    exportPdf(book, someTotals, exported);
    printWhole(book, someTotals, whole);

    const auto startsName = [](const QString &word) { return word.startsWith("CourseUnbr"); };
    const QStringList page1 = pageWords(whole, 1);
    const QStringList page2 = pageWords(whole, 2);
    QVERIFY2(
        std::none_of(page1.cbegin(), page1.cend(), startsName) && startsName(page2.constFirst()),
        "the fixture's name must start page 2 when printed whole");
    const int pages = pageCount(exported);
    QCOMPARE(pages, pageCount(whole) + 1);
    for (int page = 1; page < pages - 1; ++page) {
        const QByteArray expected = pageImage(whole, page);
        QVERIFY2(expected.startsWith("P6"), "pdftoppm drew no page");
        QVERIFY2(pageImage(exported, page) == expected,
            qPrintable(QStringLiteral("page %1 differs").arg(page)));
    }
    QCOMPARE(pageWords(exported, pages),
        QString("TOTAL UNITS TOTAL POINTS GP 6 14 2.33 %1").arg(pages).split(' '));
}

void TestPdfReport::nameOverManyPagesPrintsWholeBetweenItsRowAndTheTotals_data()
{
    QTest::addColumn<QString>("name");
    const qsizetype length = 200000;
    QTest::newRow("words") << QString("Zoology ").repeated(length / 8);
    QTest::newRow("words joined by no-break spaces")
        << QString("Zoology" + QString(QChar::Nbsp)).repeated(length / 8);
    QTest::newRow("one unbroken run") << QString("Zoology").repeated(length / 7);
    QTest::newRow("a word, a space, then one unbroken run")
        << "Zoology " + QString("Zoology").repeated(length / 7);
    QTest::newRow("one unbroken run, then words")
        << QString("Zoology").repeated(length / 14) + QString(" Zoology").repeated(length / 16);
    QTest::newRow("unbroken runs between spaces")
        << QStringList(4, QString("Zoology").repeated(length / 28)).join(' ');
}

// A name too long to print whole and compare: pdftotext gives it back in
// order, after the rows before it and before the rest of its row, on pages
// that each end with their number, and the totals follow on a page of their own.
void TestPdfReport::nameOverManyPagesPrintsWholeBetweenItsRowAndTheTotals()
{
    QFETCH(QString, name);
    const QString exported = path("exported.pdf");
    exportPdf(withCourse(numberedCourses(3), name), someTotals, exported);

    const int pages = pageCount(exported);
    QVERIFY2(pages > 30, qPrintable(QString::number(pages)));
    QStringList page1 = pageWords(exported, 1);
    QCOMPARE(page1.mid(page1.size() - 4), QStringList({ "0002", "2", "2", "1" }));
    QString printed;
    for (int page = 2; page < pages; ++page) {
        QStringList words = pageWords(exported, page);
        QCOMPARE(words.takeLast(), QString::number(page));
        if (page == 2) {
            QCOMPARE(words.mid(words.size() - 2), QStringList({ "4", "3" }));
            words.resize(words.size() - 2);
        }
        printed += words.join(QString());
    }
    QCOMPARE(printed, name.simplified().remove(' '));
    QCOMPARE(pageWords(exported, pages),
        QString("TOTAL UNITS TOTAL POINTS GP 6 14 2.33 %1").arg(pages).split(' '));
}

// Each page of a row over many pages holds its own part of the row, not the
// edges the row has on every other page.
void TestPdfReport::rowOverManyPagesGrowsTheFileInProportion()
{
    QList<qint64> sizes;
    for (int count : { 20000, 40000 }) {
        const QString exported = path("exported.pdf");
        exportPdf(withCourse(numberedCourses(3), "Zoology " + words(count)), someTotals, exported);
        // Read before the next round, which writes to the same path.
        sizes << QFileInfo(exported).size();
    }
    // Twice the words may take twice the bytes plus a tenth: 1,000,000 bytes would allow just
    // under 2,200,000. Repeating the whole row's edges on every page would add a part that grows
    // fourfold, as both the pages and the edges double.
    QVERIFY2(sizes.at(1) < 2.2 * sizes.at(0),
        qPrintable(QStringLiteral("%1 and %2 bytes").arg(sizes.at(0)).arg(sizes.at(1))));
}

// Creates the application object before running the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
