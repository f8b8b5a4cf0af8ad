// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exportoption.h"
#include "modalanswerer.h"
#include "reportexamples.h"
#include "reports.h"
#include "runtool.h"
#include "smalldisk.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Ending = ExportChoiceAnswerer::Ending;
// Lets the enum be a column type in test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Ending)

namespace {

// Captions are compared exactly, two dots included; they tell which of the two save dialogs was
// opened.
const QString textCaption = QStringLiteral("Export as Text file..");
const QString pdfCaption = QStringLiteral("Export as Pdf..");

} // namespace

// Covers Export from the choice dialog, through the save dialog and the question about replacing a
// file, to the finished text or PDF report. Objects that answer the modal dialogs are set up
// before each click, as the click returns only once the dialogs are closed. Reports go into a
// temporary directory made anew for each run, so a test can compare its whole listing and notice a
// leftover file. PDF contents are read back with the tools pdfinfo and pdftotext.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogForm();
    void dialogRecordsTheLastChoiceAndForgetsItOnRejection_data();
    void dialogRecordsTheLastChoiceAndForgetsItOnRejection();
    void exportDispatchesOnTheChoice_data();
    void exportDispatchesOnTheChoice();
    void everyExportStartsWithNothingChecked();

    void textReportFile_data();
    void textReportFile();
    void pdfReportShowsNamesAsTypedOnA4();
    void extendedNameOfAnExistingFileAsksFirst_data();
    void extendedNameOfAnExistingFileAsksFirst();
    void replacingIsAskedOnceOfTheFileReplaced_data();
    void replacingIsAskedOnceOfTheFileReplaced();
    void reportThatCannotBeWrittenSaysSo_data();
    void reportThatCannotBeWrittenSaysSo();
    void failedReportOnAFullDiskKeepsOldReport_data();
    void failedReportOnAFullDiskKeepsOldReport();
    void pdfReportNamesItsBookAndProgram_data();
    void pdfReportNamesItsBookAndProgram();

private:
    // Runs Export with the choice, then answers its save dialog with the name.
    void exportAs(const QString &radioButton, const QString &name);
    // Adds no extension: tests pass the bare name to the dialog and look for the file under the
    // name the program has extended.
    QString path(const QString &name) const { return QDir(dir->path()).filePath(name); }

    // Declared before the driver, so the window is destroyed first in the destructor too, as in
    // cleanup.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<WindowDriver> driver;
};

void TestExport::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestExport::cleanup()
{
    // The window goes first, so it is not left running while its files are deleted.
    driver.reset();
    dir.reset();
}

// Export opens two dialogs in a row within one click, so both answers must be ready beforehand. A
// failed check here marks the test as failed but returns only to the caller.
void TestExport::exportAs(const QString &radioButton, const QString &name)
{
    ExportChoiceAnswerer choice({ radioButton }, ExportChoiceAnswerer::Ok);
    FileDialogAnswerer dialog(path(name));
    driver->click("pbExport");
    QVERIFY(choice.answered());
    QVERIFY(dialog.answered());
}

// Pins the form of the dialog: object names, texts, ids and pixel positions. The other tests find
// the radio buttons by these object names.
void TestExport::dialogForm()
{
    ExportOption dialog(driver->window());
    QCOMPARE(dialog.parentWidget(), driver->window());
    QCOMPARE(dialog.objectName(), QStringLiteral("ExportOption"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialog.size(), QSize(278, 98));
    // Stands for "nothing picked", which cannot be confused with the button ids 1 and 2.
    QCOMPARE(dialog.optionPicked, -1);
    // Without a layout the children keep fixed positions, which is why exact rectangles are
    // checked below.
    QVERIFY(!dialog.layout());

    auto *buttonBox = dialog.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(buttonBox);
    // The box starts left of the dialog's edge and ends at -80 + 341 = 261, within the dialog's
    // width of 278.
    QCOMPARE(buttonBox->geometry(), QRect(-80, 60, 341, 32));
    QCOMPARE(buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *widget = dialog.findChild<QWidget *>("widget");
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), QRect(20, 20, 251, 31));
    QCOMPARE(widget->layout()->contentsMargins(), QMargins());

    auto *group = dialog.findChild<QButtonGroup *>("buttonGroup");
    auto *pdf = dialog.findChild<QRadioButton *>("radioButton1");
    auto *text = dialog.findChild<QRadioButton *>("radioButton2");
    // Stops the test here if a child was not found, before the pointers are used.
    QVERIFY(group && pdf && text);
    QCOMPARE(pdf->text(), QStringLiteral("As Pdf"));
    QCOMPARE(text->text(), QStringLiteral("As Text File"));
    // These ids are the values that end up in optionPicked: 1 for PDF and 2 for text.
    QCOMPARE(group->id(pdf), 1);
    QCOMPARE(group->id(text), 2);
    QVERIFY(group->exclusive());
    QVERIFY(!pdf->isChecked() && !text->isChecked());
}

// Holds two expected values per case, as the choice is recorded at the click but must be back at
// -1 once the dialog is rejected.
void TestExport::dialogRecordsTheLastChoiceAndForgetsItOnRejection_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("pickedBeforeEnding");
    QTest::addColumn<int>("pickedAfter");

    QTest::newRow("OK without a choice") << QStringList() << Ending::Ok << -1 << -1;
    QTest::newRow("Pdf then OK") << QStringList { "radioButton1" } << Ending::Ok << 1 << 1;
    QTest::newRow("last click wins")
        << QStringList { "radioButton1", "radioButton2" } << Ending::Ok << 2 << 2;
    QTest::newRow("Cancel forgets the choice")
        << QStringList { "radioButton2" } << Ending::Cancel << 2 << -1;
    QTest::newRow("Escape forgets the choice")
        << QStringList { "radioButton1" } << Ending::Escape << 1 << -1;
    QTest::newRow("close button forgets the choice")
        << QStringList { "radioButton2" } << Ending::CloseButton << 2 << -1;
}

void TestExport::dialogRecordsTheLastChoiceAndForgetsItOnRejection()
{
    QFETCH(QStringList, clicks);
    QFETCH(Ending, ending);
    ExportOption dialog(driver->window());
    // Must be in place before exec, which does not return until the dialog is closed.
    ExportChoiceAnswerer answer(clicks, ending);
    const int result = dialog.exec();
    QVERIFY(answer.answered());
    QTEST(answer.optionPicked, "pickedBeforeEnding");
    // The cast matches the column's type, since QTEST compares only values of the same type as the
    // column.
    QTEST(int(dialog.optionPicked), "pickedAfter");
    QCOMPARE(result, int(ending == Ending::Ok ? QDialog::Accepted : QDialog::Rejected));
}

// An empty caption means that no save dialog may open; the filters are empty in the same cases.
void TestExport::exportDispatchesOnTheChoice_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("filters");

    QTest::newRow("OK without a choice exports nothing")
        << QStringList() << Ending::Ok << QString() << QStringList();
    // Both buttons are clicked in turn, and the text dialog alone must open, as the later choice
    // replaces the earlier one.
    QTest::newRow("Pdf then Text then OK writes text") << QStringList { "radioButton1",
        "radioButton2" } << Ending::Ok << textCaption << QStringList { "TXT files (*.txt)" };
    QTest::newRow("Pdf and OK writes a PDF") << QStringList { "radioButton1" } << Ending::Ok
                                             << pdfCaption << QStringList { "PDF files (*.pdf)" };
    QTest::newRow("Cancel exports nothing")
        << QStringList { "radioButton2" } << Ending::Cancel << QString() << QStringList();
    QTest::newRow("Escape exports nothing")
        << QStringList { "radioButton1" } << Ending::Escape << QString() << QStringList();
    QTest::newRow("close button exports nothing")
        << QStringList { "radioButton2" } << Ending::CloseButton << QString() << QStringList();
}

void TestExport::exportDispatchesOnTheChoice()
{
    QFETCH(QStringList, clicks);
    QFETCH(Ending, ending);
    QFETCH(QString, caption);
    driver->addCourse({ "Algebra", 2, 5 });

    ExportChoiceAnswerer choice(clicks, ending);
    // Built without a name, it dismisses the save dialog, so this test checks which dialog opens
    // without writing a report.
    FileDialogAnswerer cancel;
    MessageBoxAnswerer noBox;
    driver->click("pbExport");

    QVERIFY(choice.answered());
    QCOMPARE(cancel.answered(), !caption.isEmpty());
    QCOMPARE(cancel.caption, caption);
    QTEST(cancel.nameFilters, "filters");
    QVERIFY(!noBox.answered());
    // The window must not keep the choice dialog as a child, or one more would pile up with each
    // export.
    QVERIFY(driver->window()->findChildren<ExportOption *>().isEmpty());
}

void TestExport::everyExportStartsWithNothingChecked()
{
    driver->addCourse({ "Algebra", 2, 5 });
    // The first pass picks text and the second would show that choice if it were carried over.
    for (int i = 0; i < 2; ++i) {
        ExportChoiceAnswerer choice({ "radioButton2" }, ExportChoiceAnswerer::Ok);
        FileDialogAnswerer cancel;
        driver->click("pbExport");
        QVERIFY(choice.openedUnchecked);
        QVERIFY(cancel.answered());
    }
}

// Chemistry is added first but Algebra must come first in the report, so the file follows the
// order of the book and not that of the table.
void TestExport::textReportFile_data()
{
    QTest::addColumn<QList<Course>>("courses");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("two courses, in key order not adding order")
        << QList<Course> { { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } }
        << ReportExamples::twoCourseText().toUtf8();
    const QString accented = QString::fromUtf8("Algèbre");
    // Both names have 7 characters, so swapping them leaves the column spacing right. The accented
    // letter takes two bytes in UTF-8, so padding counted in bytes would come out one space short.
    const QString accentedReport = ReportExamples::twoCourseText().replace("Algebra", accented);
    QTest::newRow("non-ASCII name in UTF-8, padded by characters")
        << QList<Course> { { "Chemistry", 3, 4 }, { accented, 2, 5 } } << accentedReport.toUtf8();
}

void TestExport::textReportFile()
{
    QFETCH(QList<Course>, courses);
    QFETCH(QByteArray, bytes);
    for (const Course &course : courses)
        driver->addCourse(course);

    MessageBoxAnswerer noBox;
    exportAs("radioButton2", "report");

    QVERIFY(!noBox.answered());
    QCOMPARE(contents(path("report.txt")), bytes);
    // The complete listing shows that the extension was added and that neither a plain "report"
    // nor a temporary file was left behind.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "report.txt" });
}

// Uses a course name that looks like an HTML image tag. It must be printed letter by letter and
// not read as markup.
void TestExport::pdfReportShowsNamesAsTypedOnA4()
{
    const QString markup = QStringLiteral("<img src=\"/etc/hostname\">");
    driver->addCourse({ "Chemistry", 3, 4 });
    driver->addCourse({ "Algebra", 2, 5 });
    driver->addCourse({ markup, 1, 1 });

    MessageBoxAnswerer noBox;
    exportAs("radioButton1", "report");

    QVERIFY(!noBox.answered());
    const QString pdf = path("report.pdf");
    QVERIFY(contents(pdf).startsWith("%PDF"));
    const QString info = runTool("pdfinfo", { pdf });
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    // A4 measures about 595.28 x 841.89 points, so the pattern accepts 841 or 842 with or without
    // decimals.
    QVERIFY2(info.contains(
                 QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
        qPrintable(info));
    const QString text = runTool("pdftotext", { "-layout", pdf, "-" });
    // The totals are 3 x 4 + 2 x 5 + 1 x 1 = 23 points over 6 units, which gives 3.83.
    for (const QString &expected : { markup, QStringLiteral("Algebra"), QStringLiteral("Chemistry"),
             QStringLiteral("COURSE NAME"), QStringLiteral("TOTAL UNITS"),
             QStringLiteral("TOTAL POINTS"), QStringLiteral("23"), QStringLiteral("3.83") })
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing from:\n" + text));
    // The less-than sign sorts before letters, so the markup name leads, followed by the other two
    // in key order and not in the order of adding.
    QVERIFY(text.indexOf("<img") < text.indexOf("Algebra"));
    QVERIFY(text.indexOf("Algebra") < text.indexOf("Chemistry"));
    // The tag names this file, so its contents must not turn up in the report. An empty host name
    // is skipped because every text contains the empty string.
    const QByteArray hostname = contents("/etc/hostname").trimmed();
    if (!hostname.isEmpty() && hostname != unreadable)
        QVERIFY(!text.contains(QString::fromLocal8Bit(hostname)));
}

// The user types "report", but the file at risk is "report.txt" or "report.pdf". The save dialog
// is given the shorter name, so the program has to ask about the extended one itself.
void TestExport::extendedNameOfAnExistingFileAsksFirst_data()
{
    QTest::addColumn<QString>("radioButton");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("replace");
    QTest::newRow("text, replace") << "radioButton2"
                                   << "report.txt" << true;
    QTest::newRow("text, keep") << "radioButton2"
                                << "report.txt" << false;
    QTest::newRow("pdf, replace") << "radioButton1"
                                  << "report.pdf" << true;
    QTest::newRow("pdf, keep") << "radioButton1"
                               << "report.pdf" << false;
}

void TestExport::extendedNameOfAnExistingFileAsksFirst()
{
    QFETCH(QString, radioButton);
    QFETCH(QString, fileName);
    QFETCH(bool, replace);
    driver->addCourse({ "Algebra", 2, 5 });
    writeFile(path(fileName), "old report");

    MessageBoxAnswerer question(replace ? QMessageBox::Yes : QMessageBox::No);
    exportAs(radioButton, "report");

    QVERIFY(question.answered());
    QCOMPARE(question.title, QStringLiteral("Replace File"));
    // The question gives the file name with its extension but without its folder.
    QCOMPARE(question.text, fileName + " already exists.\nDo you want to replace it?");
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // The old contents must survive exactly when the answer was No.
    QCOMPARE(contents(path(fileName)) == "old report", !replace);
}

// Covers names typed with and without an extension. The question must be about the file that will
// be written, and must come once.
void TestExport::replacingIsAskedOnceOfTheFileReplaced_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("asked"); // empty: no question
    QTest::newRow("typed with its extension")
        << "report.txt" << QStringList { "report.txt" } << "report.txt";
    // The report goes to "notes.txt", so "notes" is in no danger and there is nothing to ask.
    QTest::newRow("a file of the typed name is not the one replaced")
        << "notes" << QStringList { "notes" } << QString();
    QTest::newRow("both exist: asked of the extended name")
        << "notes" << QStringList { "notes", "notes.txt" } << "notes.txt";
}

void TestExport::replacingIsAskedOnceOfTheFileReplaced()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, existing);
    QFETCH(QString, asked);
    driver->addCourse({ "Algebra", 2, 5 });
    for (const QString &name : existing)
        writeFile(path(name), "old");

    // A second question would be answered No and show in the count.
    MessageBoxAnswerer questions({ QMessageBox::Yes, QMessageBox::No });
    exportAs("radioButton2", typed);

    QCOMPARE(questions.answeredCount(), asked.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        QCOMPARE(questions.title, QStringLiteral("Replace File"));
        QCOMPARE(questions.text, asked + " already exists.\nDo you want to replace it?");
    }
    // Uses the program's own naming function, which leaves "report.txt" alone and turns "notes"
    // into "notes.txt".
    const QString report = Tallyra::reportFileName(typed, ".txt");
    QVERIFY(contents(path(report)).startsWith("COURSE NAMES"));
    for (const QString &name : existing) {
        // The file with the report's name has been overwritten, so the others alone must still
        // read "old".
        if (name != report)
            QCOMPARE(contents(path(name)), QByteArray("old"));
    }
}

void TestExport::reportThatCannotBeWrittenSaysSo_data()
{
    QTest::addColumn<QString>("radioButton");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("text over a folder") << "radioButton2"
                                        << "report.txt";
    QTest::newRow("pdf over a folder") << "radioButton1"
                                       << "report.pdf";
    // The bar at the end is a mark for the test and not part of the name. Opening a FIFO for
    // writing normally waits for a reader, and there is none here, so a plain open would hang the
    // export.
    QTest::newRow("text onto a FIFO, which must not block") << "radioButton2"
                                                            << "report.txt|";
    QTest::newRow("pdf onto a FIFO, which must not block") << "radioButton1"
                                                           << "report.pdf|";
}

void TestExport::reportThatCannotBeWrittenSaysSo()
{
    QFETCH(QString, radioButton);
    QFETCH(QString, fileName);
    driver->addCourse({ "Algebra", 2, 5 });
    // Has to be read before the mark is removed on the next line.
    const bool fifo = fileName.endsWith('|');
    fileName.remove('|');
    if (fifo)
        QCOMPARE(mkfifo(QFile::encodeName(path(fileName)).constData(), 0600), 0);
    else
        QVERIFY(QDir(dir->path()).mkdir(fileName));

    // The answers are used in order: Yes to replacing the file, then OK to the error that follows.
    MessageBoxAnswerer boxes({ QMessageBox::Yes, QMessageBox::Ok });
    exportAs(radioButton, "report");

    QCOMPARE(boxes.titles, QStringList({ "Replace File", "Error in Exporting" }));
    // Any text will do here; failedReportOnAFullDiskKeepsOldReport checks the exact wording for
    // its own case.
    QVERIFY(!boxes.texts.at(1).isEmpty());
    QVERIFY(!QFileInfo(path(fileName)).isFile());
    // The folder or the FIFO must still be what it was and not have been replaced by a report.
    QCOMPARE(QFileInfo(path(fileName)).isDir(), !fifo);
    // FIFOs are listed only with the System filter. The single entry also shows that no temporary
    // file remains.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList { fileName });
}

void TestExport::failedReportOnAFullDiskKeepsOldReport_data()
{
    QTest::addColumn<QString>("radioButton");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("text") << "radioButton2"
                          << "report.txt";
    QTest::newRow("pdf") << "radioButton1"
                         << "report.pdf";
}

void TestExport::failedReportOnAFullDiskKeepsOldReport()
{
    QFETCH(QString, radioButton);
    QFETCH(QString, fileName);
    // Lies inside the temporary directory and is a local object, so it is gone before cleanup
    // deletes that directory. Where it cannot be mounted, the test is skipped rather than failed.
    SmallDisk disk(path("disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    // The old report has to be written before the disk is filled, as there would be no room for it
    // afterwards.
    writeFile(disk.filePath(fileName), "old report");
    QVERIFY(disk.fill("filler"));
    driver->addCourse({ "Algebra", 2, 5 });

    ExportChoiceAnswerer choice({ radioButton }, ExportChoiceAnswerer::Ok);
    FileDialogAnswerer dialog(disk.filePath(fileName));
    MessageBoxAnswerer boxes({ QMessageBox::Yes, QMessageBox::Ok });
    driver->click("pbExport");

    QVERIFY(dialog.answered());
    QCOMPARE(boxes.titles, QStringList({ "Replace File", "Error in Exporting" }));
    QCOMPARE(boxes.texts.at(1), QStringLiteral("No space left on device"));
    // Even after the user agreed to replace it, the old report must stay whole until a new one has
    // been written completely.
    QCOMPARE(contents(disk.filePath(fileName)), QByteArray("old report"));
    QCOMPARE(QDir(path("disk")).entryList(QDir::Files), QStringList({ "filler", fileName }));
}

// The PDF title is the name of the book's file with its extension but without its folder, or a
// general title if there is no file yet.
void TestExport::pdfReportNamesItsBookAndProgram_data()
{
    QTest::addColumn<QString>("bookFile"); // empty: a book never saved
    QTest::addColumn<QString>("title");
    QTest::newRow("a book never saved") << QString() << "Tallyra report";
    QTest::newRow("a saved book") << "spring.tly"
                                  << "spring.tly";
}

void TestExport::pdfReportNamesItsBookAndProgram()
{
    QFETCH(QString, bookFile);
    driver->addCourse({ "Algebra", 2, 5 });
    // Saving first gives the book its file name, which the report then takes as its title.
    if (!bookFile.isEmpty()) {
        FileDialogAnswerer saveAs(path(bookFile));
        driver->click("pbSaveAs");
        QVERIFY(saveAs.answered());
    }

    exportAs("radioButton1", "report");

    const QString info = runTool("pdfinfo", { path("report.pdf") });
    QFETCH(QString, title);
    // Matches a whole line of pdfinfo's output: the multiline option makes the anchors work per
    // line, and escaping keeps the dot in "spring.tly" from matching any character.
    const auto line = [](const QString &field, const QString &value) {
        return QRegularExpression("^" + field + ":\\s+" + QRegularExpression::escape(value) + "$",
            QRegularExpression::MultilineOption);
    };
    QVERIFY2(info.contains(line("Title", title)), qPrintable(info));
    QVERIFY2(info.contains(line("Creator", "Tallyra")), qPrintable(info));
}

// Runs the tests with an application object, and the moc file that follows is needed for the
// Q_OBJECT class defined above.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
