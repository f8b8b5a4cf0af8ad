// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Import of 400,000 CSV lines, with grade points and with letters, against
// a plain reader that splits the same lines and writes the same book bytes;
// and of 100,000 rows of an .xlsx workbook against the same rows as CSV,
// beside QXmlStreamReader alone reading the workbook's parts, the share of
// the .xlsx import that Tallyra's own code cannot take away.
// Floor and subject runs alternate; the ratios are of the best and the
// median runs. Then the peak memory of tallyra-book importing each, net of
// its start-up, against the book's size.
#include "benchsupport.h"
#include "bookfile.h"
#include "workbook.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int runs = 7;
// The index of a letter is the grade point csvOf writes in its place without letters: i % 5 = 3
// gives C or 3. A, at index 5, is never reached.
const char letters[] = "FEDCBA";

// Fields go unquoted and plainImport splits at every comma, so names must hold none. With letters
// or without, the rows describe the same courses.
QByteArray csvOf(int courses, bool withLetters)
{
    QByteArray csv = "Course,Units,Grade\r\n";
    for (int i = 0; i < courses; ++i) {
        const QByteArray grade =
            withLetters ? QByteArray(1, letters[i % 5]) : QByteArray::number(i % 5);
        csv += numberedName(i).toUtf8() + ',' + QByteArray::number(i % 6) + ',' + grade + "\r\n";
    }
    return csv;
}

// Holds the same courses as csvOf(courses, false), which lets compare demand equal books from
// both. Names sit in the shared strings, and each sheet row refers to its name by index.
QByteArray xlsxOf(int courses)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Course</t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>Units</t></is></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><t>Grade</t></is></c></row>";
    QByteArray strings = "<sst>";
    for (int i = 0; i < courses; ++i) {
        // Rows count from 1 and the header has row 1, so course 0 goes to row 2.
        const QByteArray r = QByteArray::number(i + 2);
        strings += "<si><t>" + numberedName(i).toUtf8() + "</t></si>";
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + QByteArray::number(i)
            + "</v></c><c r=\"B" + r + "\"><v>" + QByteArray::number(i % 6) + "</v></c><c r=\"C" + r
            + "\"><v>" + QByteArray::number(i % 5) + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    strings += "</sst>";
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    // The sheet is reached in steps: workbook.xml gives it the id rId1, and the relationships turn
    // that into a path relative to xl. The last two names have to match those xmlReaderAlone
    // opens.
    const QList<QPair<QString, QByteArray>> parts {
        { "xl/workbook.xml",
            "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" "
            "r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>" },
        { "xl/sharedStrings.xml", strings }, { "xl/worksheets/sheet1.xml", sheet }
    };
    for (const auto &[name, bytes] : parts) {
        // A zip being written takes one open entry at a time; the destructor closes this one
        // before the next pass opens another.
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(bytes);
    }
    // Closing writes the zip's central directory, so the buffer is complete only after it.
    zip.close();
    return buffer.data();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// What any importer does at the least: lines split at commas, the numbers
// and letters read, the courses put in name order and written as a book.
QByteArray plainImport(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    struct Course
    {
        QString name;
        int unit;
        int grade;
    };
    std::vector<Course> courses;
    // BookWriter takes the number of courses and the full size in bytes up front, so the size is
    // added up while the lines are read.
    qint64 size = Tallyra::BookWriter::emptySize;
    file.readLine();
    while (!file.atEnd()) {
        // Trimming takes off the CR LF, which would otherwise stay on the grade. Each line needs
        // three fields and a grade that is not empty, as csvOf writes them.
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> fields = line.split(',');
        const QByteArray &grade = fields.at(2);
        const int value = grade.at(0) >= 'A'
            ? 5 - int(std::strchr("ABCDEF", grade.at(0)) - "ABCDEF")
            : grade.toInt();
        courses.push_back({ QString::fromUtf8(fields.at(0)), fields.at(1).toInt(), value });
        size += Tallyra::BookWriter::courseSize(courses.back().name);
    }
    std::sort(courses.begin(), courses.end(),
        [](const Course &a, const Course &b) { return a.name < b.name; });
    Tallyra::BookWriter writer(quint32(courses.size()), size);
    // The courses go in from the last name to the first; compare wants the same bytes as Tallyra's
    // import, so the order counts.
    for (auto it = courses.crbegin(); it != courses.crend(); ++it)
        writer.add(it->name, qMakePair(it->unit, it->grade));
    return writer.bytes();
}

// CSV and .xlsx go through the same call. The file is opened here, inside the timed call, as
// plainImport does with its own.
QByteArray tallyraImport(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QByteArray book;
    Tallyra::CsvError error;
    if (!Tallyra::importSpreadsheet(file, {}, book, error))
        qFatal("import of %s failed: %lld: %s", qPrintable(path), error.line,
            qPrintable(error.reason));
    return book;
}

// Every token of the workbook's shared strings and sheet, read from the zip
// in the pieces import reads, and nothing done with them: no book.
QByteArray xmlReaderAlone(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QuaZip zip(&file);
    if (!zip.open(QuaZip::mdUnzip))
        qFatal("%s is no zip", qPrintable(path));
    for (const QString &name :
        { QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml") }) {
        zip.setCurrentFile(name);
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::ReadOnly))
            qFatal("%s has no %s", qPrintable(path), qPrintable(name));
        QXmlStreamReader xml;
        // The reader starts empty, so its first token is Invalid with PrematureEndOfDocumentError.
        // That error only asks for more: the next 64 KiB are added and parsing goes on where it
        // stopped. Another error, or a part that runs out before EndDocument, ends the program.
        for (;;) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndDocument)
                break;
            if (token != QXmlStreamReader::Invalid)
                continue;
            const QByteArray chunk = part.read(64 * 1024);
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || chunk.isEmpty())
                qFatal("%s: %s", qPrintable(name), qPrintable(xml.errorString()));
            xml.addData(chunk);
        }
    }
    // An empty result makes compare leave out its check that the books are equal.
    return QByteArray();
}

// Needs at least one time before best or median is asked. The median is the sorted element at size
// / 2: the fourth of seven, or the upper of the two middle ones of an even count.
struct Timing
{
    std::vector<double> times;
    double best() const { return *std::min_element(times.begin(), times.end()); }
    double median() const
    {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

// Subjects that write no book are compared with their floor in time alone.
void compare(const char *what, const std::function<QByteArray()> &floor,
    const std::function<QByteArray()> &subject, double target)
{
    Timing floorTimes, subjectTimes;
    QByteArray floorBook, subjectBook;
    // Each run times the floor, then the subject. Only the last run's books are left for the check
    // below.
    for (int run = 0; run < runs; ++run) {
        floorTimes.times.push_back(millisecondsOf([&] { floorBook = floor(); }));
        subjectTimes.times.push_back(millisecondsOf([&] { subjectBook = subject(); }));
    }
    // A subject that dropped or changed rows could look fast, so unequal bytes end the program
    // before a ratio is printed.
    if (!subjectBook.isEmpty() && floorBook != subjectBook)
        qFatal("%s: the books differ", what);
    // The target is held against this median ratio, not the best one. Medians of 100 ms and 150 ms
    // give 1.50x.
    const double median = subjectTimes.median() / floorTimes.median();
    std::printf("%-46s floor %7.1f ms, subject %7.1f ms: best %.2fx, median %.2fx", what,
        floorTimes.best(), subjectTimes.best(), subjectTimes.best() / floorTimes.best(), median);
    printTarget(median, target);
}

// The helper's standard output is read as a number of KiB: 51200 becomes 50 MiB. A failed start,
// ten minutes without an end or a nonzero exit code ends the benchmark.
double peakMiB(const QString &directory, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(TALLYRA_PEAK_MEMORY),
        QStringList { QStringLiteral(TALLYRA_BOOK) } + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(' ')),
            process.readAllStandardError().constData());
    return process.readAllStandardOutput().trimmed().toDouble() / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString points = dir.filePath(QStringLiteral("points.csv"));
    const QString lettered = dir.filePath(QStringLiteral("letters.csv"));
    const QString rows = dir.filePath(QStringLiteral("rows.csv"));
    const QString workbook = dir.filePath(QStringLiteral("rows.xlsx"));
    writeFile(points, csvOf(400000, false));
    writeFile(lettered, csvOf(400000, true));
    writeFile(rows, csvOf(100000, false));
    writeFile(workbook, xlsxOf(100000));

    std::printf("import, %d alternating runs each, in process\n", runs);
    compare(
        "400,000 CSV lines, grade points", [&] { return plainImport(points); },
        [&] { return tallyraImport(points); }, 2);
    compare(
        "400,000 CSV lines, letter grades", [&] { return plainImport(lettered); },
        [&] { return tallyraImport(lettered); }, 2);
    compare(
        "100,000 rows of .xlsx against the same as CSV", [&] { return tallyraImport(rows); },
        [&] { return tallyraImport(workbook); }, 3);
    // The floor is the same CSV import as in the comparison before, so the ratios can be set side
    // by side: 2.4x there and 1.5x here would leave 0.9x for everything but reading the XML.
    compare(
        "  of which QXmlStreamReader alone, against CSV", [&] { return tallyraImport(rows); },
        [&] { return xmlReaderAlone(workbook); }, noTarget);

    const double start = peakMiB(dir.path(), { QStringLiteral("--version") });
    std::printf("\npeak memory of tallyra-book import, net of --version (%.1f MiB):\n", start);
    for (const QString &file : { points, rows, workbook }) {
        const double peak = peakMiB(dir.path(),
            { QStringLiteral("import"), file, QStringLiteral("-o"), QStringLiteral("out.tly") });
        // Each import writes the same out.tly, so its size is read before the next pass. A peak of
        // 60 MiB after a start of 20, with a book of 8, prints 40 MiB more, 5.0x the book.
        const double size = QFile(dir.filePath(QStringLiteral("out.tly"))).size() / 1048576.0;
        std::printf("  %-12s book %5.1f MiB, peak %6.1f MiB more: %.1fx the book\n",
            qPrintable(QFileInfo(file).fileName()), size, peak - start, (peak - start) / size);
    }
    return 0;
}
