// Prints how long the course book takes to write, read, load, clear and
// export for books of growing size; each figure should grow linearly with the
// book, and the PDF export should stay close to printing the same HTML bare.
#include "bookfile.h"
#include "reports.h"
#include "windowdriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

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

void printBare(const QString &html, const QString &path)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

void benchmarkExports(const QTemporaryDir &dir)
{
    std::printf("\n%9s %10s %10s %10s %7s  (milliseconds)\n", "courses", "text", "pdf", "bare pdf",
        "ratio");
    for (int courses : { 1000, 10000 }) {
        WindowDriver driver;
        driver.book() = makeBook(courses);
        const double text = millisecondsOf([&] { driver.writeTextReport(dir.filePath("r.txt")); });
        const double pdf = millisecondsOf([&] { driver.printPdfReport(dir.filePath("r.pdf")); });
        const QString html = Tallyra::htmlReport(driver.book(), { "0", "0", "0" });
        const double bare = millisecondsOf([&] { printBare(html, dir.filePath("bare.pdf")); });
        std::printf("%9d %10.1f %10.1f %10.1f %7.2f\n", courses, text, pdf, bare, pdf / bare);
    }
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
    return 0;
}
