// Prints how long the course book takes to write, read, load, clear and
// export for books of growing size; each figure should grow linearly with the
// book, and the PDF export should beat the plain print of the same HTML.
#include "bookfile.h"
#include "printwhole.h"
#include "reports.h"
#include "windowcommands.h"
#include "windowdriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

strPairMap_t makeBook(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 6, 10, QChar('0')), qMakePair(i % 6, i % 5));
    return book;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double megabytes(const QString &path)
{
    return QFileInfo(path).size() / 1e6;
}

// The PDF export against printing its HTML in one piece, as the window did
// before; both should grow linearly with the book.
void benchmarkExports(const QTemporaryDir &dir)
{
    std::printf("\n%9s %10s %10s %10s %10s %10s %10s %7s  (milliseconds, MB)\n", "courses", "text",
        "pdf", "pdf MB", "us/course", "plain pdf", "plain MB", "ratio");
    QMap<int, double> perCourse;
    for (int courses : { 1000, 10000, 50000 }) {
        WindowDriver driver;
        driver.book() = makeBook(courses);
        const QString pdfPath = dir.filePath("r.pdf");
        const QString plainPath = dir.filePath("plain.pdf");
        const double text = millisecondsOf([&] { driver.writeTextReport(dir.filePath("r.txt")); });
        const double pdf = millisecondsOf([&] { driver.printPdfReport(pdfPath); });
        const QString html = Tallyra::htmlReport(driver.book(), { "0", "0", "0" });
        const double plain = millisecondsOf([&] { printWhole(html, plainPath); });
        perCourse[courses] = pdf * 1000 / courses;
        std::printf("%9d %10.1f %10.1f %10.2f %10.1f %10.1f %10.2f %7.2f\n", courses, text, pdf,
            megabytes(pdfPath), perCourse[courses], plain, megabytes(plainPath), pdf / plain);
    }
    std::printf("pdf time per course against 1000 courses: %.2f at 10000, %.2f at 50000\n",
        perCourse[10000] / perCourse[1000], perCourse[50000] / perCourse[1000]);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf(
        "%9s %10s %10s %10s %10s  (milliseconds)\n", "courses", "write", "read", "load", "clear");
    for (int courses : { 1000, 10000, 100000 }) {
        const strPairMap_t book = makeBook(courses);
        const QString path = dir.filePath(QStringLiteral("book%1.tly").arg(courses));

        const double write = millisecondsOf([&] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
                qFatal("cannot write %s", qPrintable(path));
        });
        strPairMap_t readBack;
        const double read = millisecondsOf([&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !Tallyra::decodeBook(file.readAll(), readBack))
                qFatal("cannot read %s", qPrintable(path));
        });

        WindowDriver driver;
        const double load = millisecondsOf([&] { driver.loadFile(path); });
        if (driver.book().size() != courses)
            qFatal("loaded %lld courses", qlonglong(driver.book().size()));
        const double clear = millisecondsOf([&] { driver.click(QStringLiteral("pbClear")); });
        std::printf("%9d %10.1f %10.1f %10.1f %10.1f\n", courses, write, read, load, clear);
    }
    benchmarkExports(dir);
    benchmarkWindowCommands(dir);
    return 0;
}
