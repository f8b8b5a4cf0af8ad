// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints every command of the window, Load, Save and both exports at the
// sizes people keep, each as a ratio to a floor measured in the same run:
// FloorWindow, a plain QTableWidget window clicked as the window is; for the
// text export a direct formatter, for the PDF export QTextDocument::print of
// the report's HTML. Both windows are shown; a command is timed until what it
// changed is painted. 200 courses are there for the growth to 2,000.
#include "benchsupport.h"
#include "directtext.h"
#include "floorwindow.h"
#include "reports.h"
#include "windowdriver.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>

#include <array>
#include <map>
#include <utility>

namespace {

// Ceiling on the median ratio for the window's commands, applied at 2,000 courses only. At the
// smaller sizes run passes noTarget, so the ratio is printed without a verdict.
constexpr double commandTarget = 2;
// Below 1, so the PDF export at 20 courses has to beat its floor: with a floor median of 100 ms
// the export meets this at 70 ms or less.
constexpr double smallPdfTarget = 0.7;

// Until what the command changed is painted.
void paint()
{
    // A widget's update() only posts a request to repaint, so a click returns before its result is
    // drawn. Delivering the posted events here, inside the timed stretch, puts layout and painting
    // into the command's figure.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A disabled button would time nothing.
void clickAndPaint(QAbstractButton *button)
{
    if (!button->isEnabled())
        qFatal("%s is not enabled", qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
    paint();
}

// Covers the click and the painting after it. Anything a command needs beforehand, such as a name
// in the field, has to be done before this call to stay out of the time.
double millisecondsToClick(QAbstractButton *button)
{
    return millisecondsOf([button] { clickAndPaint(button); });
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The PDF export's floor: the report's HTML printed whole on the window's page
// setup, A4 at the screen's resolution without printer margins.
QByteArray printedDocument(const QString &html)
{
    // The buffer writes straight into this array, so it must outlive both the buffer and the
    // writer. It is complete at the return because print ends its own painter, which finishes the
    // PDF.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tallyra"));
    writer.setResolution(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QTextDocument document;
    document.setHtml(html);
    document.print(&writer);
    return pdf;
}

// Of 20, 200 and 2,000 courses: the shorter the runs, the noisier, so the more.
int runsAt(int courses, const std::array<int, 3> &bySize)
{
    // With { 101, 41, 21 }, 200 courses get 41 runs and 2,000 get 21. The counts are odd, so the
    // element spreadOf takes at size / 2 is the true middle: index 20 of 41.
    if (courses <= 20)
        return bySize[0];
    return courses <= 200 ? bySize[1] : bySize[2];
}

struct Line
{
    const char *what;
    AgainstFloor times;
    // Ceiling for the median ratio, or noTarget to print the ratio without judging it.
    double target;
};

// The window and its floor at one size, each holding the same book.
class Bench
{
public:
    // Keeps references to the driver, floor and folder, so they must outlive the bench. The same
    // two windows serve one size after another, and the constructor loads this size's book into
    // both.
    Bench(WindowDriver &driver, FloorWindow &floor, const QTemporaryDir &dir, int courses);
    std::vector<Line> run();

private:
    void putName(const QString &name);
    QAbstractButton *windowButton(const char *name) const { return driver.button(name); }
    QAbstractButton *floorButton(const char *command) const { return floor.button(command); }
    AgainstFloor clicks(const char *windowCommand, const char *floorCommand);
    AgainstFloor load();
    AgainstFloor clear();
    AgainstFloor save();
    AgainstFloor remove();
    AgainstFloor add();
    AgainstFloor editAndSave();
    AgainstFloor textExport();
    AgainstFloor pdfExport();
    Tallyra::TotalsText totals() const;
    void removeMiddleInBoth();

    WindowDriver &driver;
    FloorWindow &floor;
    const QTemporaryDir &dir;
    const int courses;
    const int runs;
    const int exportRuns;
    const QString middle;
    const QString windowBook;
    const QString floorBook;
};

Bench::Bench(WindowDriver &driver, FloorWindow &floor, const QTemporaryDir &dir, int courses)
    : driver(driver)
    , floor(floor)
    , dir(dir)
    , courses(courses)
    , runs(runsAt(courses, { 101, 41, 21 }))
    , exportRuns(runsAt(courses, { 51, 21, 7 }))
    , middle(numberedName(courses / 2))
    , windowBook(dir.filePath(QStringLiteral("window%1.tly").arg(courses)))
    , floorBook(dir.filePath(QStringLiteral("floor%1.tly").arg(courses)))
{
    // Both files start with the same bytes but stay separate, since the window and the floor each
    // save to their own and save() compares the results.
    const strPairMap_t book = numberedBook(courses);
    writeBook(windowBook, book);
    writeBook(floorBook, book);
    driver.loadFile(windowBook);
    floor.load(floorBook);
    paint();
}

void Bench::putName(const QString &name)
{
    driver.nameField->setText(name);
    floor.name.setText(name);
}

// For commands that need no preparation between runs. Each click starts from the state the
// previous one left.
AgainstFloor Bench::clicks(const char *windowCommand, const char *floorCommand)
{
    return inTurns(
        runs, [&] { return millisecondsToClick(windowButton(windowCommand)); },
        [&] { return millisecondsToClick(floorButton(floorCommand)); });
}

AgainstFloor Bench::load()
{
    return inTurns(
        runs,
        [&] {
            return millisecondsOf([&] {
                driver.loadFile(windowBook);
                paint();
            });
        },
        [&] {
            return millisecondsOf([&] {
                floor.load(floorBook);
                paint();
            });
        });
}

AgainstFloor Bench::clear()
{
    // Both lambdas load the book again before each timed click, so that each Clear has a full
    // table to empty. The loading and its painting stay outside the time.
    const AgainstFloor times = inTurns(
        runs,
        [&] {
            driver.loadFile(windowBook);
            paint();
            return millisecondsToClick(windowButton("pbClear"));
        },
        [&] {
            floor.load(floorBook);
            paint();
            return millisecondsToClick(floorButton("Clear"));
        });
    // The last run ends on a Clear, and the count check and the exports that follow in run need
    // the full book in both.
    driver.loadFile(windowBook);
    floor.load(floorBook);
    paint();
    return times;
}

// Each saves the file it loaded, so the two files must end alike.
AgainstFloor Bench::save()
{
    const AgainstFloor times = clicks("saveBtn", "Save");
    if (contentsOf(windowBook) != contentsOf(floorBook))
        qFatal("the floor saves other bytes than the window");
    return times;
}

void Bench::removeMiddleInBoth()
{
    // The name is set again after the removal, so that the next Add finds it in both fields
    // whatever Remove left there.
    putName(middle);
    clickAndPaint(windowButton("pbRemove"));
    clickAndPaint(floorButton("Remove"));
    putName(middle);
}

// Each run takes the middle course out and puts it back, last, so the book
// keeps its size.
AgainstFloor Bench::remove()
{
    // Only the Remove click is timed. Setting the name and adding the course back happen outside
    // the measured stretch.
    return inTurns(
        runs,
        [&] {
            driver.nameField->setText(middle);
            const double ms = millisecondsToClick(windowButton("pbRemove"));
            driver.nameField->setText(middle);
            clickAndPaint(windowButton("pbAdd"));
            return ms;
        },
        [&] {
            floor.name.setText(middle);
            const double ms = millisecondsToClick(floorButton("Remove"));
            floor.name.setText(middle);
            clickAndPaint(floorButton("Add"));
            return ms;
        });
}

// The subject's turn removes the course from both windows, untimed, and the floor's turn only
// adds. This relies on inTurns calling the subject before the floor in each run.
AgainstFloor Bench::add()
{
    return inTurns(
        runs,
        [&] {
            removeMiddleInBoth();
            // A name the book holds would open a box and wait for it.
            if (driver.book().contains(middle))
                qFatal("the window did not remove %s", qPrintable(middle));
            return millisecondsToClick(windowButton("pbAdd"));
        },
        [&] { return millisecondsToClick(floorButton("Add")); });
}

AgainstFloor Bench::editAndSave()
{
    // Times the two clicks as one command, each with its painting. The field is filled before the
    // clock starts.
    const auto editIn = [&](QAbstractButton *edit, QAbstractButton *saveEdit, QLineEdit &field) {
        field.setText(middle);
        return millisecondsOf([&] {
            clickAndPaint(edit);
            clickAndPaint(saveEdit);
        });
    };
    return inTurns(
        runs,
        [&] {
            return editIn(windowButton("pbEdit"), windowButton("pbSaveEdit"), *driver.nameField);
        },
        [&] { return editIn(floorButton("Edit"), floorButton("Save Edit"), floor.name); });
}

// Read from the window's fields, so that the floors' reports carry the same totals as the window's
// own.
Tallyra::TotalsText Bench::totals() const
{
    return { driver.tcpField->text(), driver.tnuField->text(), driver.gpaField->text() };
}

AgainstFloor Bench::textExport()
{
    const QString windowReport = dir.filePath(QStringLiteral("window.txt"));
    const QString floorReport = dir.filePath(QStringLiteral("floor.txt"));
    const AgainstFloor times = inTurns(
        exportRuns, [&] { return millisecondsOf([&] { driver.writeTextReport(windowReport); }); },
        [&] {
            // The floor's time includes fetching the book and totals and writing the file, not the
            // formatting alone.
            return millisecondsOf(
                [&] { writeWhole(floorReport, directTextReport(driver.book(), totals())); });
        });
    if (contentsOf(windowReport) != contentsOf(floorReport))
        qFatal("the direct formatter writes other bytes than the text export");
    return times;
}

AgainstFloor Bench::pdfExport()
{
    const QString windowReport = dir.filePath(QStringLiteral("window.pdf"));
    const QString floorReport = dir.filePath(QStringLiteral("floor.pdf"));
    return inTurns(
        exportRuns, [&] { return millisecondsOf([&] { driver.printPdfReport(windowReport); }); },
        [&] {
            return millisecondsOf([&] {
                // Building the HTML counts towards the floor, as do printing it and writing the
                // file.
                writeWhole(
                    floorReport, printedDocument(Tallyra::htmlReport(driver.book(), totals())));
            });
        });
}

// The order matters. Save runs while both still hold the book as loaded, and Clear, which reloads
// the saved files, comes after the commands that edit the book. The lines must come in the same
// order at every size, because main pairs them by index.
std::vector<Line> Bench::run()
{
    const double target = courses == 2000 ? commandTarget : noTarget;
    std::vector<Line> lines;
    lines.push_back({ "Load", load(), noTarget });
    lines.push_back({ "Save", save(), noTarget });
    putName(middle);
    lines.push_back({ "Next", clicks("pbNext", "Next"), target });
    lines.push_back({ "Previous", clicks("pbPrev", "Previous"), target });
    lines.push_back({ "Remove", remove(), target });
    lines.push_back({ "Add", add(), target });
    lines.push_back({ "Edit + Save Edit", editAndSave(), target });
    lines.push_back({ "Clear", clear(), target });
    // A command that lost or added a course would leave the two sides working on different sizes,
    // so the run stops before the exports are timed.
    if (driver.book().size() != courses || floor.table.rowCount() != courses)
        qFatal("the window holds %lld courses, the floor %d", qlonglong(driver.book().size()),
            floor.table.rowCount());
    lines.push_back({ "text export", textExport(), noTarget });
    lines.push_back({ "PDF export", pdfExport(), courses == 20 ? smallPdfTarget : noTarget });
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    WindowDriver driver;
    FloorWindow floor(*driver.table);
    floor.show();
    // A window that is not yet exposed gets no painting, and the timings would then miss that part
    // of the work.
    if (!QTest::qWaitForWindowExposed(driver.window()) || !QTest::qWaitForWindowExposed(&floor))
        qFatal("the windows are not shown");

    std::map<int, std::vector<Line>> figures;
    for (int courses : { 20, 200, 2000 }) {
        figures[courses] = Bench(driver, floor, dir, courses).run();
        printHeading(
            qPrintable(
                QStringLiteral("%1 courses, the window against its floor in turns").arg(courses)),
            "courses");
        for (const Line &line : figures[courses])
            printAgainstFloor(line.what, QString::number(courses), line.times, line.target);
    }
    std::printf("\ngrowth of the medians\n");
    // Growth is judged against growthTarget, the default ceiling of 12: a median going from 2 ms
    // to 20 ms is 10x and meets it.
    for (size_t i = 0; i < figures[200].size(); ++i)
        printGrowth(figures[200][i].what, QStringLiteral("200 -> 2000"), figures[200][i].times,
            figures[2000][i].times);
    return 0;
}
