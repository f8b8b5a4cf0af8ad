// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "degreescan.h"
#include "degreewindow.h"
#include "detachedrun.h"
#include "filereplace.h"
#include "modalanswerer.h"
#include "otheruser.h"
#include "runtool.h"
#include "slowmount.h"
#include "smalldisk.h"
#include "testfiles.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Drives the degree window the way a user does, by keys, clicks, drops, dialogs and the
// accessibility interface, and compares what it shows with worked figures and with the output of
// the command line program that runBook starts. A test writes books into a fresh folder, opens a
// window on it, waits for degreeShown and then finds the widgets by their object names. Settings
// live in one temporary directory for the whole run and are cleared before each test. The later
// tests hold reads up on mounts to show that the window keeps answering; several need root and are
// skipped without it.
const QString bookProgram = QStringLiteral(TALLYRA_BOOK);
using Book = QList<std::tuple<QString, int, int>>;
using Books = QList<QPair<QString, Book>>;
// A file watcher's events may take their time on a loaded machine.
constexpr int watchTimeout = 10000;

// The rows of the semesters table as it shows them, cell by cell, joined by "|".
QStringList shownRows(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        // Takes the display text, so a blank cell leaves its place between two bars. The totals'
        // row reads like "Total|2||||6|26|4.33": eight columns, three of them blank.
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// Goes through the shared replacement rather than writing in place, so a window watching the
// folder does not meet half a book. A failed check here returns from this helper alone: the test
// is marked as failed but runs on.
void writeBook(const QString &path, const Book &courses)
{
    QString error;
    QVERIFY2(
        Tallyra::replaceFile(path, Tallyra::encodeBook(bookOf(courses)), error), qPrintable(error));
}

// n courses of a unit and grade, named apart.
Book courses(int count, int unit, int grade, const QString &name)
{
    // The number after the name keeps the courses apart. With equal names they would be attempts
    // at one course, and the latest rule would count one of them.
    Book book;
    for (int i = 0; i < count; ++i)
        book.append({ name + QString::number(i), unit, grade });
    return book;
}

// What a finished program left behind. An exit code of -1 stands for a program that did not
// finish, so a comparison with 0, 1 or 2 fails and the test does not mistake it for an answer.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runBook(const QStringList &arguments)
{
    QProcess process;
    process.start(bookProgram, arguments);
    Run run;
    // Gives up after a minute and returns the Run with its -1, which covers a program that could
    // not be started as well.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A GPA as the tables show it under exact and cut: 2 decimals, cut.
QString cutGpa(qint64 tcp, qint64 tnu)
{
    // A semester of courses without units has 0 / 0 as its fraction; the window shows 0.00 for it,
    // and the division below must not be reached.
    if (tnu == 0)
        return QStringLiteral("0.00");
    // Integer division cuts a non-negative figure: 90400 / 201 is 449, shown as 4.49, although 904
    // / 201 is 4.4975. The totals are 64 bits wide since the largest book's are multiplied by 100
    // too.
    const qint64 hundredths = 100 * tcp / tnu;
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar('0'));
}

} // namespace

// Qt Test calls initTestCase and cleanupTestCase once around the whole run, and init and cleanup
// around each test and each row of its data. The tests can therefore change settings, files and
// windows freely, as long as they do it through the members below or put it back themselves, as
// one does with PATH.
class TestDegreeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void sameFiguresAsTheCommandLine_data();
    void sameFiguresAsTheCommandLine();
    void charts();
    void chartsFollowThePalette();

    void liveRefresh_data();
    void liveRefresh();
    void halfWrittenBookIsReadAgain();
    void reloadReadsAgain();
    void untouchedBooksAreNotReadAgain_data();
    void untouchedBooksAreNotReadAgain();
    void booksOfOtherBytesAreNotTheSame();
    void refreshChangesRowsInPlace_data();
    void refreshChangesRowsInPlace();
    void unchangedBooksLeaveTheTableAlone();
    void unitsChartShowsTheLatestFigures();
    void columnsFitTheirWidestText();
    void wrappedLabelsMeasureTheirText();

    void ruleControls();
    void rulesAreKept();
    void boundsDialogRefuses_data();
    void boundsDialogRefuses();
    void boundsDialogTakesBands();
    void ruleDialogTexts_data();
    void ruleDialogTexts();
    void letterGradesDialogRefuses_data();
    void letterGradesDialogRefuses();
    void letterGradesChangeTheLetterColumn();
    void letterGradesByKeys();
    void letterGradesByAccessibility();
    void transcriptHoldsTheLetterGrades();
    void remainingUnitsAsThePlan();

    void badBooks();
    void emptyFolder();
    void unreadableFolder();
    void startPageAndRecentFolders();
    void firstShownWithTheFigures();
    void droppedFolderOrBooksOpen_data();
    void droppedFolderOrBooksOpen();

    void keyboardReachesEveryControl();
    void accessibleNamesAndFigures();
    void enterOpensTheSemesterInTallyra();

    void exportJsonAsTheCommandLine();
    void transcriptAsksTheHeadingOnce();
    void exportFailures_data();
    void exportFailures();

    void largestBookIsReadWhileTheWindowAnswers();
    void fifoWithAWriterIsRefusedAtOnce();
    void slowMountLeavesTheWindowAnswering();
    void hungMountLeavesTheWindowAnswering();
    void mountWhoseServerWentIsSaidUnreadable();
    void vanishedMountIsSaidAndFollowedBack();
    void removedFolderIsFollowedBack();
    void windowGoesWhileAReadIsStuck();
    void closingNeverWaitsForAStuckRead_data();
    void closingNeverWaitsForAStuckRead();
    void fitsTheScreen_data();
    void fitsTheScreen();

    void cleanupTestCase();

private:
    // Kept out of the slots, where Qt Test would run it as a test of its own. It is a step shared
    // by the tests whose reads are held up, and needs a window that is reading.
    void answersWhileReading();
    // The window returned belongs to m_window: it lasts until the next window is opened or cleanup
    // runs.
    DegreeWindow *openWindow(const QStringList &paths);
    void makeFolder(const Books &books);
    QString path(const QString &name) const { return m_folder->filePath(name); }
    // Finds a widget or action of the current window by object name. A missing one ends the
    // program with its name, as going on would mean using a null pointer. The object names are
    // thus part of what the window has to keep.
    template<typename T> T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Looked up at each call, because a test may have replaced its window since the last one.
    QAbstractItemModel *semesters() const { return child<QTableView>("semesterView")->model(); }
    QString labelText(const char *name) const { return child<QLabel>(name)->text(); }
    QList<qreal> unitsPerGradeShown() const;
    QStringList lettersShown() const;
    // What refusedByDialog saw while the dialog was open. The fields start as false, so a dialog
    // that did not come up cannot pass for one that refused.
    struct Refusal
    {
        bool answered = false;
        bool stayedOpen = false;
        QString said;
    };
    Refusal refusedByDialog(const char *button, const QString &text);
    bool takenByDialog(const char *button, const QString &text);

    // Lives as long as the test object, since the settings are kept in it across windows. The
    // window is declared after the folder and so is destroyed before it, the order cleanup keeps
    // as well.
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DegreeWindow> m_window;
};

// The directory for settings has to be set before the first QSettings is made, so that the tests
// write there and not in the user's own configuration. Programs started later inherit the
// variable. The two names decide which settings file a QSettings without arguments opens.
void TestDegreeWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCoreApplication::setOrganizationName("Tallyra");
    QCoreApplication::setApplicationName("Tallyra Degree test");
}

// Rules, recent folders and the student's name are all kept in the settings; without the clearing,
// what one test chose would be the start of the next. A test that wants a setting puts it in after
// this.
void TestDegreeWindow::init()
{
    QSettings().clear();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// The window goes before its folder, so it does not see the folder vanish and set about reading it
// again.
void TestDegreeWindow::cleanup()
{
    m_window.reset();
    m_folder.reset();
}

// Opens a window on the paths and comes back once the figures are on show. If they do not come in
// time it merely warns, and the test's own comparisons then fail with what the window holds
// instead. A window opened earlier is destroyed once the new one has been made.
DegreeWindow *TestDegreeWindow::openWindow(const QStringList &paths)
{
    m_window = std::make_unique<DegreeWindow>();
    m_window->show();
    // Set up before the paths are opened, so the signal cannot come while nobody listens.
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    m_window->openPaths(paths);
    if (!shown.wait(watchTimeout))
        qWarning("the degree was never shown");
    return m_window.get();
}

// The Letter column of the courses, through the model and as a screen reader reads it.
QStringList TestDegreeWindow::lettersShown() const
{
    QTableView *view = child<QTableView>("courseView");
    // Asks for the cells as assistive technology does, not through the model, so the two can be
    // compared below.
    QAccessibleTableInterface *cells =
        QAccessible::queryAccessibleInterface(view)->tableInterface();
    QStringList letters;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString letter = view->model()->index(row, 3).data().toString();
        // A difference gives back a single sentence in place of the letters. The caller's
        // comparison then fails and prints it, which says more than a list cut short.
        if (!cells || cells->cellAt(row, 3)->text(QAccessible::Name) != letter)
            return { "the screen reader hears another letter in row " + QString::number(row) };
        letters << letter;
    }
    return letters;
}

// Types the text into the button's dialog and presses Enter; what the dialog
// said, then cancelled.
TestDegreeWindow::Refusal TestDegreeWindow::refusedByDialog(const char *button, const QString &text)
{
    Refusal refusal;
    // Put in place before the click, since it acts on the dialog that the click opens. It keeps
    // what it sees in refusal, and the checks are left to the caller: a failing check in here
    // would return before the dialog is closed.
    ModalAnswerer answerer("RuleDialog", [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("ruleEdit");
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Both are read after Enter and before Escape. A text that was accepted would have closed
        // the dialog, so still being visible is what shows the refusal.
        refusal.said = dialog->findChild<QLabel *>("errorLabel")->text();
        refusal.stayedOpen = dialog->isVisible();
        // Closes the dialog without taking anything, so the caller can check that the rules are
        // unchanged.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    refusal.answered = answerer.answered();
    return refusal;
}

// Types the text over the one in the button's dialog and presses Enter.
bool TestDegreeWindow::takenByDialog(const char *button, const QString &text)
{
    ModalAnswerer answerer("RuleDialog", [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("ruleEdit");
        // Selecting first makes the typing replace the old text instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    // Says that a dialog came up and was answered, not that it took the text. The callers check
    // that by the labels and the settings.
    return answerer.answered();
}

// Adds the books to the test's folder and leaves what is there, so a test may write other files
// before or after it.
void TestDegreeWindow::makeFolder(const Books &books)
{
    for (const auto &[name, courses] : books)
        writeBook(path(name), courses);
}

// A row's cells are the label, the courses, the units and points of the semester, its GPA, then
// the units, points and CGPA up to and including it. sameFiguresAsTheCommandLine runs on the same
// rows, so a case added here is checked against the command line program too.
void TestDegreeWindow::figures_data()
{
    QTest::addColumn<Books>("books");
    QTest::addColumn<QString>("retakes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cgpa");
    QTest::addColumn<QString>("degreeClass");

    // 180 units at 5 and 20 at 0 make 900 / 200; one unit at 4 makes 904 / 201 = 4.4975.
    QTest::newRow("a CGPA is cut to 2 decimals and classed exactly")
        << Books { { "s1.tly",
               courses(36, 5, 5, "A") + courses(4, 5, 0, "F") + Book { { "X", 1, 4 } } } }
        << "all" << QStringList { "s1|41|201|904|4.49|201|904|4.49", "Total|41||||201|904|4.49" }
        << "4.49"
        << "Second Class Upper";
    // y1s2 comes before y1s10: 4*5 = 20 over 4, then 20 + 2*3 = 26 over 6.
    QTest::newRow("books in natural name order")
        << Books { { "y1s10.tly", { { "B", 2, 3 } } }, { "y1s2.tly", { { "A", 4, 5 } } } } << "all"
        << QStringList { "y1s2|1|4|20|5.00|4|20|5.00", "y1s10|1|2|6|3.00|6|26|4.33",
               "Total|2||||6|26|4.33" }
        << "4.33"
        << "Second Class Upper";
    // Under all: (4 + 16) / 8 = 2.50; under latest the first attempt leaves: 16 / 4.
    const Books retaken { { "s1.tly", { { "Calc", 4, 1 } } }, { "s2.tly", { { "Calc", 4, 4 } } } };
    QTest::newRow("every attempt counts")
        << retaken << "all"
        << QStringList { "s1|1|4|4|1.00|4|4|1.00", "s2|1|4|16|4.00|8|20|2.50",
               "Total|2||||8|20|2.50" }
        << "2.50"
        << "Second Class Lower";
    // A semester keeps its own figures, so s1 still shows 4 points over 4 units. The second
    // attempt takes the first one's place in the running totals, which stay at 4 units, and the
    // last row counts one course, not two.
    QTest::newRow("the latest attempt replaces the earlier")
        << retaken << "latest"
        << QStringList { "s1|1|4|4|1.00|4|4|1.00", "s2|1|4|16|4.00|4|16|4.00",
               "Total|1||||4|16|4.00" }
        << "4.00"
        << "Second Class Upper";
    // No units leave the GPA at 0.00 and the class as a dash: it is not the lowest class, as there
    // is no CGPA to class.
    QTest::newRow("no units, no class")
        << Books { { "s1.tly", { { "Seminar", 0, 5 } } } } << "all"
        << QStringList { "s1|1|0|0|0.00|0|0|0.00", "Total|1||||0|0|0.00" } << "0.00"
        << "–";
}

void TestDegreeWindow::figures()
{
    QFETCH(Books, books);
    QFETCH(QString, retakes);
    QFETCH(QStringList, rows);
    QFETCH(QString, cgpa);
    QFETCH(QString, degreeClass);
    makeFolder(books);
    // Stored before the window is made, so the window starts with this rule and the first figures
    // it shows are the ones compared.
    QSettings().setValue("rules/retakes", retakes);
    openWindow({ m_folder->path() });
    QCOMPARE(shownRows(semesters()), rows);
    QCOMPARE(labelText("cgpaLabel"), "CGPA " + cgpa);
    QCOMPARE(labelText("classLabel"), degreeClass);
    // The totals' line repeats the result in words, and has to agree with the two labels above it.
    QVERIFY(labelText("totalsLabel").endsWith("CGPA " + cgpa + ", class " + degreeClass));
}

void TestDegreeWindow::sameFiguresAsTheCommandLine_data()
{
    figures_data();
}

// Figure for figure: each semester's counts and totals, each GPA from its exact fraction, the
// class.
void TestDegreeWindow::sameFiguresAsTheCommandLine()
{
    QFETCH(Books, books);
    QFETCH(QString, retakes);
    makeFolder(books);
    // The same rule reaches the two programs in two ways: by the settings for the window and by an
    // option for the command line.
    QSettings().setValue("rules/retakes", retakes);
    openWindow({ m_folder->path() });
    const Run run =
        runBook({ "degree", m_folder->path(), "--format", "json", "--retake-rule", retakes });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject degree = QJsonDocument::fromJson(run.out).object();
    const QJsonArray list = degree["semesters"].toArray();
    const QAbstractItemModel *model = semesters();
    // One row more than the semesters, for the totals.
    QCOMPARE(model->rowCount(), list.size() + 1);
    const auto cell = [model](int row, int column) {
        return model->index(row, column).data().toString();
    };
    // Takes the exact fraction, such as "904/201", and cuts it here. Comparing with a decimal from
    // the output would hide whether the window cut the fraction itself or a figure already
    // rounded.
    const auto fraction = [](const QJsonValue &value) {
        const QStringList parts = value.toString().split('/');
        return cutGpa(parts.at(0).toLongLong(), parts.at(1).toLongLong());
    };
    for (int row = 0; row < list.size(); ++row) {
        const QJsonObject semester = list.at(row).toObject();
        QCOMPARE(cell(row, 0), Tallyra::semesterLabel(semester["file"].toString()));
        // In the order of the table's columns 1 to 7, so that a failure shows the whole row of
        // both sides.
        const QStringList expected { QString::number(semester["courses"].toInt()),
            QString::number(semester["tnu"].toInt()), QString::number(semester["tcp"].toInt()),
            fraction(semester["gpaFraction"]), QString::number(semester["cumulativeTnu"].toInt()),
            QString::number(semester["cumulativeTcp"].toInt()),
            fraction(semester["cgpaFraction"]) };
        QStringList shown;
        for (int column = 1; column < 8; ++column)
            shown << cell(row, column);
        QCOMPARE(shown, expected);
    }
    const int total = int(list.size());
    QCOMPARE(cell(total, 5), QString::number(degree["tnu"].toInt()));
    QCOMPARE(cell(total, 6), QString::number(degree["tcp"].toInt()));
    QCOMPARE(cell(total, 7), fraction(degree["cgpaFraction"]));
    // The command line writes no class as null, where the window shows a dash.
    QCOMPARE(labelText("classLabel"),
        degree["class"].isNull() ? QStringLiteral("–") : degree["class"].toString());
}

// The bars of the units' chart, grade 0 first.
QList<qreal> TestDegreeWindow::unitsPerGradeShown() const
{
    QChart *units = child<QChartView>("unitsChartView")->chart();
    // The chart has no series until its tab has been on show. An empty list makes the caller's
    // comparison fail, instead of the line below reaching into an empty list.
    if (units->series().size() != 1)
        return {};
    const QBarSet *bars = qobject_cast<QBarSeries *>(units->series().first())->barSets().first();
    QList<qreal> perGrade;
    for (int grade = 0; grade < bars->count(); ++grade)
        perGrade << bars->at(grade);
    return perGrade;
}

void TestDegreeWindow::charts()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 }, { "B", 2, 2 } } }, { "s2.tly", { { "C", 3, 0 } } } });
    openWindow({ m_folder->path() });
    QChart *gpa = child<QChartView>("gpaChartView")->chart();
    QMap<QString, QList<QPointF>> lines;
    // A QSplineSeries is a QLineSeries as well, so the cast alone would let one through; the type
    // has to be compared too. The lines are kept by name because the chart may hold other series
    // beside them.
    for (QAbstractSeries *series : gpa->series()) {
        if (auto *line = qobject_cast<QLineSeries *>(series);
            line && series->type() == QAbstractSeries::SeriesTypeLine)
            lines[line->name()] = line->points();
    }
    // s1: 24 / 6 = 4; s2: 0; cumulative 24 / 9.
    QCOMPARE(lines.value("GPA"), (QList<QPointF> { { 1, 4 }, { 2, 0 } }));
    // The cumulative point divides the sums, 24 / 9. Averaging the two GPAs would give 2 instead.
    QCOMPARE(lines.value("CGPA"), (QList<QPointF> { { 1, 4 }, { 2, 24.0 / 9 } }));
    QCOMPARE(lines.value("GPA").size(), 2);
    // The units' chart is drawn once its tab is on show.
    child<QTabWidget>("chartTabs")->setCurrentWidget(child<QWidget>("unitsTab"));
    // The index is the grade: 3 units at 0, 2 units at 2 and 4 units at 5, over both semesters
    // together.
    QCOMPARE(unitsPerGradeShown(), (QList<qreal> { 3, 0, 2, 0, 0, 4 }));
}

// A dark theme's colours reach the charts; nothing is drawn in a fixed black or white.
void TestDegreeWindow::chartsFollowThePalette()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    QPalette dark = m_window->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 36));
    dark.setColor(QPalette::Text, QColor(220, 220, 210));
    dark.setColor(QPalette::Highlight, QColor(90, 160, 250));
    // The palette changes after the GPA chart has been drawn and before the units' tab is first
    // shown. So one chart has to be coloured again, and the other has to pick the new colours up
    // when it is drawn.
    m_window->setPalette(dark);
    child<QTabWidget>("chartTabs")->setCurrentWidget(child<QWidget>("unitsTab"));
    for (const char *name : { "gpaChartView", "unitsChartView" }) {
        QChart *chart = child<QChartView>(name)->chart();
        // The expected colours are found nowhere in a usual theme, so a chart left in its default
        // colours cannot match by chance.
        QCOMPARE(chart->backgroundBrush().color(), QColor(30, 30, 36));
        QCOMPARE(chart->titleBrush().color(), QColor(220, 220, 210));
    }
    for (QAbstractSeries *series : child<QChartView>("gpaChartView")->chart()->series()) {
        if (auto *line = qobject_cast<QLineSeries *>(series);
            line && series->type() == QAbstractSeries::SeriesTypeLine)
            QVERIFY(line->pen().color() == QColor(90, 160, 250)
                || line->pen().color() == QColor(220, 220, 210));
    }
}

// The totals follow from the change: a save makes s1 4 * 3 = 12 points, so 18 over 6; an added
// book brings 30 over 7 = 4.28. A rename leaves the totals alone and moves the row behind s2, as
// s9 sorts after it.
void TestDegreeWindow::liveRefresh_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("totals");
    QTest::newRow("a book saved through the shared replacement")
        << "save" << QStringList { "s1", "s2" } << "Total|2||||6|18|3.00";
    QTest::newRow("a book added") << "add" << QStringList { "s1", "s2", "s3" }
                                  << "Total|3||||7|30|4.28";
    QTest::newRow("a book removed") << "remove" << QStringList { "s2" } << "Total|1||||2|6|3.00";
    QTest::newRow("a book renamed")
        << "rename" << QStringList { "s2", "s9" } << "Total|2||||6|26|4.33";
    QTest::newRow("a book replaced by a folder")
        << "folder" << QStringList { "s2" } << "Total|1||||2|6|3.00";
}

void TestDegreeWindow::liveRefresh()
{
    QFETCH(QString, change);
    QFETCH(QStringList, labels);
    QFETCH(QString, totals);
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 3 } } } });
    openWindow({ m_folder->path() });
    QTableView *view = child<QTableView>("semesterView");
    // Selects s2. In three of the changes its row moves from 1 to 0, so a selection that kept the
    // row number instead of the book would end up on another row.
    view->selectRow(1);
    if (change == "save") {
        writeBook(path("s1.tly"), { { "A", 4, 3 } });
    } else if (change == "add") {
        writeBook(path("s3.tly"), { { "C", 1, 4 } });
    } else if (change == "remove") {
        QVERIFY(QFile::remove(path("s1.tly")));
    } else if (change == "rename") {
        QVERIFY(QFile::rename(path("s1.tly"), path("s9.tly")));
    } else {
        // A directory takes the book's place under the same name. It has to drop out like a
        // removed book, not appear as one that cannot be read.
        QVERIFY(QFile::remove(path("s1.tly")));
        QVERIFY(QDir(m_folder->path()).mkdir("s1.tly"));
    }
    // The semesters' labels, then the totals' row.
    const auto shown = [this] {
        QStringList shown;
        // Leaves the last row out, as it is the totals' and comes after the labels as a whole.
        for (int row = 0; row + 1 < semesters()->rowCount(); ++row)
            shown << semesters()->index(row, 0).data().toString();
        return shown << shownRows(semesters()).value(semesters()->rowCount() - 1);
    };
    // Polls, as the change has to come through the file watcher and another read first. Labels and
    // totals are compared together, so a state halfway between them does not pass.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), labels + QStringList { totals }, watchTimeout);
    // The semester selected stays selected.
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("s2"));
}

// Written in place in two steps, as a program without the shared replacement writes it.
void TestDegreeWindow::halfWrittenBookIsReadAgain()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    bool shownRefused = false;
    // Looks at the table each time figures are shown. A book called damaged for a moment would
    // otherwise be gone before the final check.
    connect(m_window.get(), &DegreeWindow::degreeShown, this, [&] {
        for (int row = 0; row < semesters()->rowCount(); ++row)
            shownRefused |= semesters()->index(row, 1).data().toString().contains("damaged");
    });
    const QByteArray bytes = Tallyra::encodeBook(bookOf({ { "A", 4, 5 }, { "Bb", 2, 1 } }));
    QFile file(path("s1.tly"));
    // Truncating and writing in place is the point here: the file stands half written under its
    // real name, which the shared replacement avoids.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    QVERIFY(file.flush());
    // The second half waits until the status bar says something, so the window has met the
    // unfinished book. Writing on at once could let it see the whole file and test nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->statusBar()->currentMessage().isEmpty(), watchTimeout);
    QCOMPARE(file.write(bytes.mid(bytes.size() / 2)), bytes.size() - bytes.size() / 2);
    file.close();
    // 4 * 5 + 2 * 1 = 22 points over 6 units: both courses count, so the book was read again after
    // its second half came.
    QTRY_COMPARE_WITH_TIMEOUT(
        shownRows(semesters()).value(0), QStringLiteral("s1|2|6|22|3.66|6|22|3.66"), watchTimeout);
    QVERIFY(!shownRefused);
}

// For a folder whose changes the system does not report, such as some network mounts.
void TestDegreeWindow::reloadReadsAgain()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    // Made after openWindow, so the signal waited for below can come from the key alone and not
    // from the first reading.
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    m_window->activateWindow();
    QTest::keyClick(child<QTableView>("semesterView"), Qt::Key_F5);
    QVERIFY(shown.wait(watchTimeout));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
}

namespace {

// Sets the access and the modification time to the same moment, to the nanosecond. The time of the
// last status change cannot be set this way: the system moves it itself whenever the file is
// written or its times are set.
void setModified(const QString &path, const timespec &modified)
{
    const timespec times[2] = { modified, modified };
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec modifiedOf(const QString &path)
{
    struct stat status = {};
    // Ends the program on failure, as a zeroed time given back would be set on the file and change
    // what the test is about.
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return status.st_mtim;
}

} // namespace

void TestDegreeWindow::untouchedBooksAreNotReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("an untouched book is kept as read") << "none" << true;
    QTest::newRow("a book read within a time tick of its change is read again")
        << "read just after it changed" << false;
    QTest::newRow("a book written in place to the same size and time is read again")
        << "in place" << false;
    QTest::newRow("a book replaced by another of the same size and time is read again")
        << "replaced" << false;
    QTest::newRow("a book not read whole before is read again") << "unread" << false;
}

// What the scan read before stands for the file only while its stamp does: a
// book kept is told apart by holding what the file no longer does.
void TestDegreeWindow::untouchedBooksAreNotReadAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 3 } } } });
    // The first scan is real, so its stamps are those of the files on disk. The lines below then
    // change what it claims to have read.
    Tallyra::DegreeScan previous = Tallyra::scanDegree({ m_folder->path() });
    QCOMPARE(previous.books.size(), 2);
    QVERIFY(previous.books.at(0).stamp.known);
    // As if read well after the books were written, as a student's earlier
    // semesters are, unless the row says otherwise.
    if (change != "read just after it changed") {
        // Moves the time of the read three seconds on. A read that close to the writing cannot
        // rule out another write in the same tick of the clock, and the file would be read again
        // for that reason, whatever the row is about.
        for (Tallyra::BookRead &read : previous.books)
            read.readAtMilliseconds += 3000;
    }
    // A book that no file here holds. If the second scan gives it back, the first one's result was
    // kept; if it gives the file's own courses, the file was read.
    const strPairMap_t shownBefore = bookOf({ { "Kept", 1, 1 } });
    // The book is replaced and the stamp is not, so the scan still takes the entry for a reading
    // of the file as it is.
    previous.books[0].book = shownBefore;
    const QString file = path("s1.tly");
    const timespec modified = modifiedOf(file);
    // Another book of the same size: the same name, another grade.
    const QByteArray other = Tallyra::encodeBook(bookOf({ { "A", 4, 2 } }));
    if (change == "in place") {
        QFile book(file);
        // Opened without truncating, so the same file is overwritten byte for byte and keeps its
        // size. Its modification time is then put back.
        QVERIFY(book.open(QIODevice::ReadWrite));
        QCOMPARE(book.write(other), qint64(other.size()));
        book.close();
        setModified(file, modified);
    } else if (change == "replaced") {
        // Has no .tly ending, so it is no book while it lies there. The rename then puts a
        // different file with the same size and time in the old one's place.
        const QString beside = path("other");
        writeFile(beside, other);
        setModified(beside, modified);
        QVERIFY(
            std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData())
            == 0);
    } else if (change == "unread") {
        // Without a stamp and with a reason, the entry is that of a book which changed under the
        // reader. There is nothing in it worth keeping, even though the file itself has not been
        // touched since.
        previous.books[0].stamp = {};
        previous.books[0].reason = QStringLiteral("The file kept changing while it was read.");
    }
    const Tallyra::DegreeScan scan = Tallyra::scanDegree({ m_folder->path() }, previous);
    QCOMPARE(scan.books.size(), 2);
    QVERIFY(scan.books.at(0).counts());
    const bool rewritten = change == "in place" || change == "replaced";
    const strPairMap_t onDisk = rewritten ? bookOf({ { "A", 4, 2 } }) : bookOf({ { "A", 4, 5 } });
    QCOMPARE(scan.books.at(0).book, kept ? shownBefore : onDisk);
    // The second book is the same whether it was kept or read again, so this checks that a change
    // to one book does not spoil its neighbour.
    QCOMPARE(scan.books.at(1).book, previous.books.at(1).book);
}

// A file rewritten within its file system's time tick keeps its stamp; what
// was read from it tells the two reads apart, so the window shows the new.
void TestDegreeWindow::booksOfOtherBytesAreNotTheSame()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    const Tallyra::DegreeScan before = Tallyra::scanDegree({ m_folder->path() });
    Tallyra::DegreeScan after = before;
    QVERIFY(Tallyra::sameBooks(before, after));
    after.books[0].book = bookOf({ { "A", 4, 2 } });
    // Nothing else in the stamp is changed, so size and times still agree and the digest of the
    // bytes has to tell the two readings apart.
    after.books[0].stamp.digest = Tallyra::digestOf(Tallyra::encodeBook(after.books[0].book));
    QVERIFY(!Tallyra::sameBooks(before, after));
}

void TestDegreeWindow::refreshChangesRowsInPlace_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::newRow("a book saved changes its row and those after it")
        << "save" << QStringList { "s1", "s2", "s3" } << 0 << 0;
    // s2b lands between s2 and s3, so the new row has to go into the middle of the table and not
    // be added at its end.
    QTest::newRow("a book added comes in as a row of its own")
        << "add" << QStringList { "s1", "s2", "s2b", "s3" } << 1 << 0;
    QTest::newRow("a book removed takes its row with it")
        << "remove" << QStringList { "s1", "s3" } << 0 << 1;
}

// The table is changed, not rebuilt, so that views keep their place and draw
// only what changed; the selection stays on its book.
void TestDegreeWindow::refreshChangesRowsInPlace()
{
    QFETCH(QString, change);
    QFETCH(QStringList, labels);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 3 } } },
        { "s3.tly", { { "C", 3, 4 } } } });
    openWindow({ m_folder->path() });
    QTableView *view = child<QTableView>("semesterView");
    // Selects s3, the last book, which moves to row 3 or row 1 when a book before it is added or
    // removed.
    view->selectRow(2);
    // A reset would tell the views to forget their selection and scroll position. Counting it, and
    // the rows put in and taken out, shows how the table came to its new state and not just what
    // it holds.
    QSignalSpy reset(semesters(), &QAbstractItemModel::modelReset);
    QSignalSpy rowsIn(semesters(), &QAbstractItemModel::rowsInserted);
    QSignalSpy rowsOut(semesters(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    if (change == "save")
        writeBook(path("s1.tly"), { { "A", 4, 1 } });
    else if (change == "add")
        writeBook(path("s2b.tly"), { { "D", 1, 5 } });
    else
        QVERIFY(QFile::remove(path("s2.tly")));
    // Looks at the count instead of waiting for the next signal, which may already have been sent
    // by now.
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() > 0, watchTimeout);
    QStringList shownLabels;
    for (int row = 0; row + 1 < semesters()->rowCount(); ++row)
        shownLabels << semesters()->index(row, 0).data().toString();
    QCOMPARE(shownLabels, labels);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(rowsIn.size(), inserted);
    QCOMPARE(rowsOut.size(), removed);
    // The same figures as a window that reads the folder afresh.
    const QStringList refreshed = shownRows(semesters());
    // A second window with nothing to update builds its table in one go. Equal rows show that
    // changing the old table bit by bit left no stale figure behind, such as a running total after
    // the changed row.
    DegreeWindow fresh;
    QSignalSpy freshShown(&fresh, &DegreeWindow::degreeShown);
    fresh.openPaths({ m_folder->path() });
    QVERIFY(freshShown.wait(watchTimeout));
    QCOMPARE(refreshed, shownRows(fresh.findChild<QTableView *>("semesterView")->model()));
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("s3"));
}

// Read again with nothing changed, the window shows what it showed, untouched.
void TestDegreeWindow::unchangedBooksLeaveTheTableAlone()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 3 } } } });
    openWindow({ m_folder->path() });
    QSignalSpy changed(semesters(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(semesters(), &QAbstractItemModel::modelReset);
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    child<QAction>("actionReload")->trigger();
    // The signal comes although nothing changed, so whoever waits for a reading to end is not left
    // waiting.
    QVERIFY(shown.wait(watchTimeout));
    // Even a dataChanged with the same values would make the views draw again, so none may be
    // sent.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 4.33"));
}

// The units' chart on the tab not on show takes the figures of the last
// refresh once its tab is chosen.
void TestDegreeWindow::unitsChartShowsTheLatestFigures()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    writeBook(path("s1.tly"), { { "A", 4, 5 }, { "B", 3, 2 } });
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() > 0, watchTimeout);
    auto *tabs = child<QTabWidget>("chartTabs");
    // Clicks on the tab itself, as choosing it is what draws the chart. Since the window opened,
    // the book has gained 3 units at grade 2, which have to be in the first drawing.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
        tabs->tabBar()->tabRect(tabs->indexOf(child<QWidget>("unitsTab"))).center());
    QCOMPARE(unitsPerGradeShown(), (QList<qreal> { 0, 0, 3, 0, 0, 4 }));
}

// Each column as wide as its widest text, though the table measures only the
// cells that can be the widest: here the last semester's and the totals'.
void TestDegreeWindow::columnsFitTheirWidestText()
{
    Books books;
    // The books have 3, 6 and so on up to 27 courses, so numbers of one and of two digits share a
    // column and the widest text is not in the first row of each.
    for (int semester = 1; semester <= 9; ++semester)
        books.append({ QStringLiteral("s%1.tly").arg(semester), courses(semester * 3, 5, 5, "C") });
    // A label longer than "Total", so the first column has to take its width from a semester and
    // not from the totals' row.
    books.append({ "a semester with a long name.tly", courses(40, 5, 5, "D") });
    makeFolder(books);
    openWindow({ m_folder->path() });
    QTableView *view = child<QTableView>("semesterView");
    QTRY_VERIFY(view->isVisible());
    const QFontMetrics metrics(view->font());
    for (int column = 0; column < semesters()->columnCount(); ++column) {
        int widest = 0;
        for (int row = 0; row < semesters()->rowCount(); ++row)
            widest = std::max(widest,
                metrics.horizontalAdvance(semesters()->index(row, column).data().toString()));
        // Wider than the text, not equal to it, as a cell needs some margin or the view shortens
        // its text. Polled, since the widths may be set after the window first shows.
        QTRY_VERIFY2(view->horizontalHeader()->sectionSize(column) > widest,
            qPrintable(semesters()->headerData(column, Qt::Horizontal).toString()));
    }
}

// However often it is asked, the label's height is that of its text now.
void TestDegreeWindow::wrappedLabelsMeasureTheirText()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    QLabel *shown = child<QLabel>("nextClassLabel");
    // An ordinary QLabel with the same font, margins and text flags is the measure. The flags are
    // copied too because they can change how a QLabel lays its text out.
    QLabel plain;
    plain.setWordWrap(true);
    plain.setFont(shown->font());
    plain.setTextInteractionFlags(shown->textInteractionFlags());
    plain.setContentsMargins(shown->contentsMargins());
    const QString longer = QString("many words to wrap ").repeated(12);
    for (const QString &text : { shown->text(), longer, QStringLiteral("short") }) {
        shown->setText(text);
        plain.setText(text);
        // Comes back to 80 after 200, so a height remembered for one width or one text and given
        // out for another would show as a difference.
        for (const int width : { 80, 200, 80 })
            QCOMPARE(shown->heightForWidth(width), plain.heightForWidth(width));
    }
    // A new font changes the height while text and width stay the same, which a remembered height
    // has to notice as well.
    QFont larger = shown->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    shown->setFont(larger);
    plain.setFont(larger);
    QCOMPARE(shown->heightForWidth(200), plain.heightForWidth(200));
}

void TestDegreeWindow::ruleControls()
{
    QVERIFY(QDir().mkpath(m_folder->path()));
    // Works on copies, so the example books stay as they are.
    for (const QString &name : QDir(TALLYRA_EXAMPLES).entryList({ "*.tly" }))
        QVERIFY(QFile::copy(QString(TALLYRA_EXAMPLES) + '/' + name, path(name)));
    openWindow({ m_folder->path() });
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 3.87"));
    QComboBox *retakes = child<QComboBox>("retakeCombo");
    retakes->setFocus();
    // One step down from "all" is "latest". The figures are compared right after the key, without
    // waiting: a change of rule has to work on the books already read and not start another
    // reading.
    QTest::keyClick(retakes, Qt::Key_Down);
    // Latest: (190 - 4) / (49 - 4) = 4.133.
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 4.13"));
    // Column 7 of the third semester, so the running figures in the table follow the rule along
    // with the labels.
    QCOMPARE(semesters()->index(2, 7).data().toString(), QStringLiteral("4.13"));
    QCOMPARE(labelText("totalsLabel"),
        QStringLiteral("Total: TNU 45, TCP 186, CGPA 4.13, class Second Class Upper"));
}

void TestDegreeWindow::rulesAreKept()
{
    // 36 * 25 + 4 = 904 points over 201 units, 4.4975: Second Class Upper under exact and First
    // Class under round. The class therefore shows which rule is in use.
    makeFolder(
        { { "s1.tly", courses(36, 5, 5, "A") + courses(4, 5, 0, "F") + Book { { "X", 1, 4 } } } });
    openWindow({ m_folder->path() });
    QComboBox *classRule = child<QComboBox>("classRuleCombo");
    classRule->setFocus();
    QTest::keyClick(classRule, Qt::Key_Down);
    // Rounded, 4.4975 is 4.50 and First Class.
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 4.50"));
    QCOMPARE(labelText("classLabel"), QStringLiteral("First Class"));
    // A second window on the same folder. It can know the rule from the settings alone, so the
    // choice was saved when it was made.
    openWindow({ m_folder->path() });
    QCOMPARE(child<QComboBox>("classRuleCombo")->currentIndex(), 1);
    QCOMPARE(labelText("classLabel"), QStringLiteral("First Class"));
}

void TestDegreeWindow::boundsDialogRefuses_data()
{
    QTest::addColumn<QString>("bands");
    QTest::newRow("a bound that is no decimal") << "First=high";
    QTest::newRow("a name given twice") << "First=4.5,First=3.5";
    QTest::newRow("two names without a bound") << "First=4.5,Low,Lower";
    QTest::newRow("nothing at all") << "";
}

// The dialog stays open, saying what tallyra-book --bands says, and the rules stay as they were.
void TestDegreeWindow::boundsDialogRefuses()
{
    QFETCH(QString, bands);
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    // The command line is given the same text, and its message is the measure for the dialog's. An
    // exit code of 2 stands for arguments it does not take, as against 1 for a book it cannot use.
    const Run run = runBook({ "degree", path("s1.tly"), "--bands", bands });
    QCOMPARE(run.exitCode, 2);
    const auto [answered, stayedOpen, said] = refusedByDialog("boundsButton", bands);
    QVERIFY(answered);
    QVERIFY(stayedOpen);
    // Needed before the next check, since a search for an empty text after the prefix would
    // succeed in any message that has the prefix.
    QVERIFY(!said.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains("--bands: " + said),
        qPrintable(run.err + " / " + said));
    QCOMPARE(labelText("classLabel"), QStringLiteral("First Class"));
}

void TestDegreeWindow::boundsDialogTakesBands()
{
    // 16 points over 4 units are exactly 4, the bound of Distinction in the bands typed below.
    makeFolder({ { "s1.tly", { { "A", 4, 4 } } } });
    openWindow({ m_folder->path() });
    QVERIFY(takenByDialog("boundsButton", "Distinction=4,Merit=3,Other"));
    QCOMPARE(labelText("classLabel"), QStringLiteral("Distinction"));
    // The text is stored as it was typed, so the dialog can offer it again and a new window can
    // read the same bands from it.
    QCOMPARE(
        QSettings().value("rules/bands").toString(), QStringLiteral("Distinction=4,Merit=3,Other"));
}

// The texts come in the order ruleDialogTexts collects them: the title, the dialog's accessible
// name and description, the label, the edit's accessible name and description, and the description
// of the error label. The ampersand marks the letter that works with Alt.
void TestDegreeWindow::ruleDialogTexts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("the class bounds keep their texts")
        << "boundsButton"
        << QStringList { "Class Bounds", "Class bounds",
               "The classes of degree, each with the CGPA it starts from", "&Classes:", "Classes",
               "NAME=BOUND pairs separated by commas, as tallyra-book --bands takes them",
               "Why the classes cannot be taken" };
    QTest::newRow("the letter grades have their own")
        << "letterGradesButton"
        << QStringList { "Letter Grades", "Letter grades",
               "The letter shown for each grade point in the courses and the transcript",
               "&Letters:", "Letters",
               "LETTER=GRADE pairs separated by commas, as tallyra-book --grades takes them",
               "Why the letters cannot be taken" };
}

// Each button's dialog says what it asks for, to the eye and to a screen reader.
void TestDegreeWindow::ruleDialogTexts()
{
    QFETCH(QString, button);
    QFETCH(QStringList, texts);
    makeFolder({ { "s1.tly", { { "Art", 2, 5 } } } });
    openWindow({ m_folder->path() });
    QStringList shown;
    // Collects the texts and closes the dialog; the comparison waits until it is gone. If the
    // dialog did not come up, the list stays empty and the check of the answerer fails first.
    ModalAnswerer answerer("RuleDialog", [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("ruleEdit");
        shown << dialog->windowTitle() << dialog->accessibleName()
              << dialog->accessibleDescription() << dialog->findChild<QLabel *>("ruleLabel")->text()
              << edit->accessibleName() << edit->accessibleDescription()
              << dialog->findChild<QLabel *>("errorLabel")->accessibleDescription();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(shown, texts);
}

void TestDegreeWindow::letterGradesDialogRefuses_data()
{
    QTest::addColumn<QString>("grades");
    QTest::newRow("a pair without an equals sign") << "A5,B=4";
    QTest::newRow("a pair with two equals signs") << "A=5=4";
    QTest::newRow("an empty letter") << "=5";
    QTest::newRow("a letter beginning with a digit") << "1st=5";
    QTest::newRow("a grade that is no whole number") << "A=high";
    QTest::newRow("a grade above 5") << "A=6";
    QTest::newRow("a letter given twice in any case") << "A=5,a=4";
    QTest::newRow("nothing at all") << "";
}

// The dialog stays open, saying what tallyra-book --grades says, and the letters stay as they were.
void TestDegreeWindow::letterGradesDialogRefuses()
{
    QFETCH(QString, grades);
    makeFolder({ { "s1.tly", { { "Art", 2, 5 } } } });
    openWindow({ m_folder->path() });
    const Run run = runBook({ "degree", path("s1.tly"), "--format", "pdf", "--grades", grades });
    QCOMPARE(run.exitCode, 2);
    const auto [answered, stayedOpen, said] = refusedByDialog("letterGradesButton", grades);
    QVERIFY(answered);
    QVERIFY(stayedOpen);
    QVERIFY(!said.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains("--grades: " + said),
        qPrintable(run.err + " / " + said));
    QCOMPARE(lettersShown(), QStringList { "A" });
    // A refused text must not reach the settings, where the next window would find it.
    QVERIFY(!QSettings().contains("rules/letterGrades"));
}

// The letters follow at once, and a new window shows them too.
void TestDegreeWindow::letterGradesChangeTheLetterColumn()
{
    makeFolder({ { "s1.tly", { { "Art", 2, 5 }, { "Bio", 3, 4 }, { "Chem", 1, 1 } } } });
    openWindow({ m_folder->path() });
    // The letters before any change: 5 is A, 4 is B and 1 is E. The list typed next has no letter
    // for 1 on purpose.
    QCOMPARE(lettersShown(), QStringList({ "A", "B", "E" }));
    QVERIFY(takenByDialog("letterGradesButton", "O=5,A=4,B=3,C=2,F=0"));
    // No letter stands for 1: the cell is empty.
    QCOMPARE(lettersShown(), QStringList({ "O", "A", "" }));
    QCOMPARE(
        QSettings().value("rules/letterGrades").toString(), QStringLiteral("O=5,A=4,B=3,C=2,F=0"));
    openWindow({ m_folder->path() });
    QCOMPARE(lettersShown(), QStringList({ "O", "A", "" }));
}

// Tab reaches the button, Space opens the dialog on the letters kept with
// the edit focused, the label's Alt+L comes back to it, and Enter takes what
// was typed.
void TestDegreeWindow::letterGradesByKeys()
{
    // Letters other than the defaults, so the test can tell that the dialog opens on what was
    // kept.
    QSettings().setValue("rules/letterGrades", "P=5,Q=4");
    makeFolder({ { "s1.tly", { { "Art", 2, 5 } } } });
    openWindow({ m_folder->path() });
    QCOMPARE(lettersShown(), QStringList { "P" });
    m_window->activateWindow();
    child<QPushButton>("boundsButton")->setFocus();
    // Polled, as a window becomes active some time after it is asked to, and until then no widget
    // has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), child<QPushButton>("boundsButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("letterGradesButton"));
    // Filled in while the dialog is open and checked after it has closed. A failing check inside
    // the answerer would return from it early and leave the dialog waiting.
    QString shownFirst;
    bool editFocused = false;
    bool movedOn = false;
    bool labelReaches = false;
    ModalAnswerer answerer("RuleDialog", [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("ruleEdit");
        shownFirst = edit->text();
        editFocused = QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; });
        // The focus has to leave the edit first, otherwise Alt+L coming back to it would prove
        // nothing.
        QTest::keyClick(edit, Qt::Key_Tab);
        movedOn = QApplication::focusWidget() != edit;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        labelReaches = QApplication::focusWidget() == edit;
        // Ctrl+A selects the old letters, so what is typed takes their place.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "Hi=5,Lo=0");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(answerer.answered());
    QCOMPARE(shownFirst, QStringLiteral("P=5,Q=4"));
    QVERIFY(editFocused);
    QVERIFY(movedOn);
    QVERIFY(labelReaches);
    QCOMPARE(lettersShown(), QStringList { "Hi" });
}

// A screen reader's user presses the button, reads the dialog and its edit,
// restores the defaults and presses OK, all through the accessibility interface.
void TestDegreeWindow::letterGradesByAccessibility()
{
    QSettings().setValue("rules/letterGrades", "P=5,Q=4");
    makeFolder({ { "s1.tly", { { "Art", 2, 5 } } } });
    openWindow({ m_folder->path() });
    QString dialogName, dialogDescription, editName, editDescription, before, restored;
    ModalAnswerer answerer("RuleDialog", [&](QWidget *dialog) {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dialog);
        dialogName = window->text(QAccessible::Name);
        dialogDescription = window->text(QAccessible::Description);
        QAccessibleInterface *edit = nullptr;
        QAccessibleInterface *restore = nullptr;
        QAccessibleInterface *ok = nullptr;
        // Goes through the tree of accessible objects level by level, starting at the dialog.
        // Finding the controls by role and name alone shows that someone without the object names
        // can find them too.
        QList<QAccessibleInterface *> pending { window };
        while (!pending.isEmpty()) {
            QAccessibleInterface *item = pending.takeFirst();
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
            // A button's name may still carry the ampersand of its shortcut, which would spoil the
            // comparison with the plain name.
            const QString name = item->text(QAccessible::Name).remove('&');
            if (item->role() == QAccessible::EditableText)
                edit = item;
            else if (item->role() == QAccessible::PushButton && name == "Restore Defaults")
                restore = item;
            else if (item->role() == QAccessible::PushButton && name == "OK")
                ok = item;
        }
        if (!edit || !restore || !ok)
            return;
        editName = edit->text(QAccessible::Name);
        editDescription = edit->text(QAccessible::Description);
        // The letters before the press, needed to see when the restoring has happened as well as
        // to check what the dialog opened with.
        before = edit->text(QAccessible::Value);
        restore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A pressed button clicks after a moment, as the toolkit animates it.
        QTRY_VERIFY(edit->text(QAccessible::Value) != before);
        restored = edit->text(QAccessible::Value);
        ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    QAccessible::queryAccessibleInterface(child<QPushButton>("letterGradesButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The press of the button on the window takes effect after a moment too, so the dialog may not
    // have come up when the call returns; the answer is waited for.
    QTRY_VERIFY(answerer.answered());
    QTRY_COMPARE(lettersShown(), QStringList { "A" });
    QCOMPARE(dialogName, QStringLiteral("Letter grades"));
    QVERIFY(!dialogDescription.isEmpty());
    QCOMPARE(editName, QStringLiteral("Letters"));
    QVERIFY(editDescription.contains("--grades"));
    QCOMPARE(before, QStringLiteral("P=5,Q=4"));
    // The defaults are put into the edit as text, and OK then takes them like typed ones, so they
    // also end up in the settings.
    QCOMPARE(restored, QStringLiteral("A=5,B=4,C=3,D=2,E=1,F=0"));
    QCOMPARE(QSettings().value("rules/letterGrades").toString(),
        QStringLiteral("A=5,B=4,C=3,D=2,E=1,F=0"));
}

// The transcript exported after a change gives the new letters, as
// tallyra-book --grades gives them.
void TestDegreeWindow::transcriptHoldsTheLetterGrades()
{
    // With the student's name known beforehand, the export goes straight to the file dialog and no
    // other dialog stands in the way.
    QSettings().setValue("transcript/student", "Ada Obi");
    makeFolder({ { "s1.tly", { { "Art", 2, 5 }, { "Bio", 3, 4 } } } });
    openWindow({ m_folder->path() });
    QVERIFY(takenByDialog("letterGradesButton", "O=5,A=4,B=3,C=2,F=0"));
    QTemporaryDir out;
    FileDialogAnswerer exportAnswerer(out.filePath("degree.pdf"));
    child<QAction>("actionExportTranscript")->trigger();
    QVERIFY(exportAnswerer.answered());
    // The same letters, name and book as the window has, so the two transcripts should hold the
    // same text.
    const Run run = runBook({ "degree", path("s1.tly"), "--format", "pdf", "--grades",
        "O=5,A=4,B=3,C=2,F=0", "--student", "Ada Obi", "--output", out.filePath("book.pdf") });
    QCOMPARE(run.exitCode, 0);
    const auto lines = [](const QString &pdf) {
        QStringList simplified;
        // Runs of spaces are folded into one, since the tool spaces the columns by their place on
        // the page.
        for (const QString &line : runTool("pdftotext", { "-layout", pdf, "-" }).split('\n'))
            simplified << line.simplified();
        return simplified;
    };
    const QStringList shown = lines(out.filePath("degree.pdf"));
    // A course line holds the name, units, grade, letter and points: 2 units at 5 make 10, and 3
    // units at 4 make 12.
    for (const char *line :
        { "Art 2 5 O 10", "Bio 3 4 A 12", "Letter grades: O=5, A=4, B=3, C=2, F=0" })
        QVERIFY2(shown.contains(line), qPrintable(line + ("\n" + shown.join('\n'))));
    QCOMPARE(shown, lines(out.filePath("book.pdf")));
}

// Line for line what tallyra-book plan --remaining-units gives, in the README's example.
void TestDegreeWindow::remainingUnitsAsThePlan()
{
    for (const QString &name : QDir(TALLYRA_EXAMPLES).entryList({ "*.tly" }))
        QVERIFY(QFile::copy(QString(TALLYRA_EXAMPLES) + '/' + name, path(name)));
    // Under latest the example has 186 points over 45 units, the figures that the expected texts
    // below start from.
    QSettings().setValue("rules/retakes", "latest");
    openWindow({ m_folder->path() });
    QSpinBox *units = child<QSpinBox>("remainingUnitsSpin");
    units->setFocus();
    // Replaces the number in the box, as the keys would otherwise be added to it.
    units->selectAll();
    QTest::keyClicks(units, "100");
    const Run run = runBook(
        { "plan", m_folder->path(), "--retake-rule", "latest", "--remaining-units", "100" });
    QCOMPARE(run.exitCode, 0);
    QStringList planned = QString::fromUtf8(run.out).split('\n');
    // The next class's gap by the same 2-decimal rule as the plan's.
    const QString nextClass = planned.filter(QStringLiteral("Next class: ")).value(0);
    QCOMPARE(nextClass.section(QStringLiteral(" to go"), 0, 0),
        QStringLiteral("Next class: First Class from 4.50, 0.37"));
    // Compared up to " to go" and no further, so the two programs may go on in words of their own.
    QCOMPARE(labelText("nextClassLabel").section(QStringLiteral(" to go"), 0, 0),
        nextClass.section(QStringLiteral(" to go"), 0, 0));
    // Keeps what follows the heading of the remaining units. Blank lines and indents are taken
    // off, as the label shows the lines without them.
    planned = planned.mid(planned.indexOf("Remaining 100 units:") + 1);
    planned.removeAll(QString());
    for (QString &line : planned)
        line = line.trimmed();
    QCOMPARE(labelText("needsLabel").split('\n'), planned);
    // 145 units need 4.5 * 145 = 652.5 points. Less the 186 there are, that is 466.5, so 467,
    // which is 4.67 for each of the 100 units.
    QCOMPARE(planned.first(),
        QStringLiteral("First Class from 4.50: 467 points, an average of 4.67 a unit"));
}

// Each bad book is a row of its own in tallyra-book's words, and the result names it.
void TestDegreeWindow::badBooks()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    writeFile(path("s2.tly"), QByteArray("\0\0\0\5abc", 7));
    // A FIFO under a book's name. Opening one to read would wait for a writer that does not come,
    // so it has to be refused without waiting.
    QCOMPARE(mkfifo(QFile::encodeName(path("s3.tly")).constData(), 0600), 0);
    // One byte past the limit, the smallest file that is too large.
    writeFile(path("s4.tly"), QByteArray(Tallyra::maxBookFileSize + 1, '\0'));
    // A folder is no book, for tallyra-book either.
    QVERIFY(QDir(m_folder->path()).mkdir("s5.tly"));
    openWindow({ m_folder->path() });
    // Four books and the totals. The folder named like a book has no row, unlike the three files
    // that cannot be used.
    QCOMPARE(semesters()->rowCount(), 5);
    for (int row = 1; row < 4; ++row) {
        const QString name = QStringLiteral("s%1.tly").arg(row + 1);
        const Run run = runBook({ "degree", path(name) });
        QCOMPARE(run.exitCode, 1);
        // The command line puts its own name and the path before the reason. What is left after
        // these has to be the text in the book's row.
        const QString prefix = "tallyra-book: " + path(name) + ": ";
        QVERIFY2(run.err.startsWith(prefix.toUtf8()), run.err.constData());
        QCOMPARE(semesters()->index(row, 1).data().toString(),
            QString::fromUtf8(run.err.mid(prefix.toUtf8().size())).trimmed());
        // The reason stands in the second column and the figures after it stay blank, so no number
        // is shown for a book that was not read.
        QCOMPARE(semesters()->index(row, 2).data().toString(), QString());
    }
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    QCOMPARE(labelText("leftOutLabel"),
        QStringLiteral("Not counted, as their books cannot be used: s2, s3, s4."));
}

void TestDegreeWindow::emptyFolder()
{
    writeFile(path("notes.txt"), "not a book");
    openWindow({ m_folder->path() });
    QVERIFY(child<QLabel>("messageLabel")->isVisible());
    QVERIFY(labelText("messageLabel").contains("holds no semester books"));
    QVERIFY(!child<QWidget>("resultBox")->isVisible());
    QVERIFY(!child<QWidget>("splitter")->isVisible());
    // Not even a totals' row is left, so figures of nothing are not shown.
    QCOMPARE(semesters()->rowCount(), 0);
}

// Root reads every folder: a child that has given up root reads instead, as the window does.
void TestDegreeWindow::unreadableFolder()
{
    if (const QString reason = whyNoOtherUsers(); geteuid() == 0 && !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder dir;
    QVERIFY(dir.isValid());
    const ClosedFolder folder(dir);
    QVERIFY(folder.isClosed());
    const QString closed = folder.path();
    const QString said = inChild(
        [&] {
            const Tallyra::DegreeScan scan = Tallyra::scanDegree({ closed });
            // Joins three results into one text, since a text is what comes back from the child:
            // the folder that failed, the system's reason and the number of books.
            return scan.failedFolder + '\n' + scan.folderReason + '\n'
                + QString::number(scan.books.size());
        },
        0, geteuid() == 0 ? saver : 0);
    QCOMPARE(said, closed + "\nPermission denied\n0");
}

void TestDegreeWindow::startPageAndRecentFolders()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    m_window = std::make_unique<DegreeWindow>();
    m_window->show();
    // The settings were cleared by init, so there is no last folder and the start page has to
    // stand in for it.
    m_window->openLastFolder();
    QVERIFY(child<QWidget>("startPage")->isVisible());
    QVERIFY(labelText("startText").contains("semester books"));
    FileDialogAnswerer answerer(m_folder->path());
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    QTest::mouseClick(child<QPushButton>("openFolderButton"), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QVERIFY(shown.wait(watchTimeout));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    // A new window opens the folder shown last, and lists it among the recent.
    m_window = std::make_unique<DegreeWindow>();
    QSignalSpy again(m_window.get(), &DegreeWindow::degreeShown);
    m_window->openLastFolder();
    QVERIFY(again.wait(watchTimeout));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    const QListWidget *recent = child<QListWidget>("recentList");
    QCOMPARE(recent->count(), 1);
    // The folder shown twice is listed once, by its absolute path.
    QCOMPARE(recent->item(0)->text(), QFileInfo(m_folder->path()).absoluteFilePath());
}

namespace {

// The rows the semesters table held when the window was first shown.
class RowsAtShow : public QObject
{
public:
    // Stays at -1 until the first Show event, which keeps later ones from overwriting the number
    // seen first.
    int rows = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the window does, so it counts the rows that were there
        // when the window came up. Reading them after showing could not tell a window that filled
        // in late.
        if (event->type() == QEvent::Show && rows < 0)
            rows = watched->findChild<QTableView *>("semesterView")->model()->rowCount();
        // Lets the event go on to the window; returning true would swallow it.
        return false;
    }
};

} // namespace

void TestDegreeWindow::firstShownWithTheFigures()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 2 } } } });
    m_window = std::make_unique<DegreeWindow>();
    RowsAtShow atShow;
    m_window->installEventFilter(&atShow);
    // Opens the books and leaves the showing to the window, unlike the other tests, which call
    // show first. Three rows at that moment are the two books and the totals.
    m_window->showOpening({ m_folder->path() });
    QTRY_VERIFY(m_window->isVisible());
    QCOMPARE(atShow.rows, 3);
    m_window->removeEventFilter(&atShow);
}

void TestDegreeWindow::droppedFolderOrBooksOpen_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder dropped") << true;
    QTest::newRow("books dropped, in their order") << false;
}

void TestDegreeWindow::droppedFolderOrBooksOpen()
{
    QFETCH(bool, folder);
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 2 } } } });
    m_window = std::make_unique<DegreeWindow>();
    m_window->show();
    QMimeData mime;
    // The books are dropped as s2 before s1, against the order a folder would give them. The first
    // row therefore tells whether the order of the drop was kept.
    mime.setUrls(folder ? QList<QUrl> { QUrl::fromLocalFile(m_folder->path()) }
                        : QList<QUrl> { QUrl::fromLocalFile(path("s2.tly")),
                            QUrl::fromLocalFile(path("s1.tly")) });
    const QPoint inside = m_window->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    // A drop reaches a widget only if it accepted the drag on entering. The events here are sent
    // straight to the window, so the test has to check this itself.
    QVERIFY(enter.isAccepted());
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    QDropEvent drop(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
    QVERIFY(shown.wait(watchTimeout));
    QCOMPARE(semesters()->index(0, 0).data().toString(), folder ? "s1" : "s2");
    QCOMPARE(semesters()->index(1, 0).data().toString(), folder ? "s2" : "s1");
}

// Tab goes round every control and back to the first, and Shift+Tab goes back.
void TestDegreeWindow::keyboardReachesEveryControl()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    m_window->activateWindow();
    QWidget *first = child<QWidget>("cgpaLabel");
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QSet<QString> reached;
    // Two limits end the walk should the focus never come back to the first control, for instance
    // if two widgets pass it to each other. The check after the loop then fails.
    for (int i = 0; i < 40 && reached.size() < 30; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        reached.insert(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    QCOMPARE(QApplication::focusWidget(), first);
    for (const char *name :
        { "semesterView", "courseView", "retakeCombo", "classRuleCombo", "boundsButton",
            "letterGradesButton", "remainingUnitsSpin", "needsLabel", "classLabel", "totalsLabel" })
        QVERIFY2(reached.contains(name), name);
    // From the first control backwards has to lead somewhere else, to the last one of the round.
    QTest::keyClick(first, Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != first);
}

void TestDegreeWindow::accessibleNamesAndFigures()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    // Every control the keyboard reaches says what it is and what it is for.
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        // Leaves out what cannot be reached by keys and the parts that Qt makes inside its own
        // widgets, which have no name or one that begins with "qt_".
        if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus
            || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(),
            qPrintable(widget->objectName()));
    }
    // A screen reader reads the result and the totals as the labels' own text.
    const auto said = [this](const char *name) {
        // The name a screen reader speaks for a label has to be the figure itself. A fixed name
        // set on the label would be spoken in its place and hide the number.
        return QAccessible::queryAccessibleInterface(child<QLabel>(name))->text(QAccessible::Name);
    };
    QCOMPARE(said("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    QCOMPARE(said("classLabel"), QStringLiteral("First Class"));
    QCOMPARE(
        said("totalsLabel"), QStringLiteral("Total: TNU 4, TCP 20, CGPA 5.00, class First Class"));
    QAccessibleInterface *table =
        QAccessible::queryAccessibleInterface(child<QTableView>("semesterView"));
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->cellAt(0, 7)->text(QAccessible::Name), QStringLiteral("5.00"));
}

// The window starts the Tallyra it finds on the PATH, with the semester's book.
void TestDegreeWindow::enterOpensTheSemesterInTallyra()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } }, { "s2.tly", { { "B", 2, 3 } } } });
    QTemporaryDir bin;
    const QString started = bin.filePath("started");
    writeFile(
        bin.filePath("tallyra"), "#!/bin/sh\nprintf '%s' \"$*\" > '" + started.toUtf8() + "'\n");
    QVERIFY(QFile::setPermissions(
        bin.filePath("tallyra"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
    // Kept so that it can be put back at the end; the tests after this one start programs too.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    openWindow({ m_folder->path() });
    QTableView *view = child<QTableView>("semesterView");
    view->setFocus();
    // One step down from the first row is s2, so the file has to hold the path of the second book
    // and nothing else.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // The script runs as a process of its own, so its file is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(
        contents(started), QFile::encodeName(this->path("s2.tly")), watchTimeout);
    qputenv("PATH", path);
}

void TestDegreeWindow::exportJsonAsTheCommandLine()
{
    for (const QString &name : QDir(TALLYRA_EXAMPLES).entryList({ "*.tly" }))
        QVERIFY(QFile::copy(QString(TALLYRA_EXAMPLES) + '/' + name, path(name)));
    openWindow({ m_folder->path() });
    QTemporaryDir out;
    FileDialogAnswerer answerer(out.filePath("degree.json"));
    child<QAction>("actionExportJson")->trigger();
    QVERIFY(answerer.answered());
    const Run run =
        runBook({ "degree", QFileInfo(m_folder->path()).absoluteFilePath(), "--format", "json" });
    // Byte for byte, so the export may differ from the command line in neither order nor spacing.
    // The command line gets the folder as an absolute path for that reason.
    QCOMPARE(contents(out.filePath("degree.json")), run.out);
}

void TestDegreeWindow::transcriptAsksTheHeadingOnce()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    QTemporaryDir out;
    const auto exportTo = [this](const QString &pdf) {
        FileDialogAnswerer answerer(pdf);
        child<QAction>("actionExportTranscript")->trigger();
        QVERIFY(answerer.answered());
    };
    // Ready before the first export and still in place during the second. One answer after two
    // exports shows that the second took the heading that was kept.
    ModalAnswerer heading(
        "StudentDialog",
        [](QWidget *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>("studentEdit"), "Ada Obi");
            QTest::keyClicks(dialog->findChild<QLineEdit *>("programmeEdit"), "BSc Physics");
            QTest::keyClick(dialog->findChild<QLineEdit *>("programmeEdit"), Qt::Key_Return);
        },
        2);
    exportTo(out.filePath("first.pdf"));
    // Given without an ending; the file is looked for as second.pdf below, so the export has to
    // add it.
    exportTo(out.filePath("second"));
    QCOMPARE(heading.answeredCount(), 1);
    // The first bytes of every PDF file, enough to tell that a document was written and not an
    // empty file.
    QVERIFY(contents(out.filePath("first.pdf")).startsWith("%PDF-"));
    QVERIFY(contents(out.filePath("second.pdf")).startsWith("%PDF-"));
    QCOMPARE(QSettings().value("transcript/student").toString(), QStringLiteral("Ada Obi"));
}

void TestDegreeWindow::exportFailures_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full disk") << true << "No space left on device";
    QTest::newRow("a read-only file system") << false << "Read-only file system";
}

// The box gives the system's words, and the disk keeps what it had.
void TestDegreeWindow::exportFailures()
{
    QFETCH(bool, full);
    QFETCH(QString, reason);
    if (geteuid() != 0)
        QSKIP("a small disk is mounted by root");
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    openWindow({ m_folder->path() });
    QTemporaryDir mountPoint;
    // A file system of the test's own, as a full or read-only disk cannot be had on the one the
    // tests run on without harming it.
    SmallDisk disk(mountPoint.path());
    QVERIFY2(disk.isMounted(), qPrintable(disk.error()));
    QVERIFY(full ? disk.fill("filler") : disk.makeReadOnly());
    const QString target = disk.filePath("degree.csv");
    // Both answerers are in place before the action starts, since the export brings up the file
    // dialog and then the box, one after the other.
    MessageBoxAnswerer box;
    FileDialogAnswerer answerer(target);
    child<QAction>("actionExportCsv")->trigger();
    QVERIFY(answerer.answered());
    QTRY_VERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Export Failed"));
    QVERIFY2(box.text.endsWith(": " + reason), qPrintable(box.text));
    // A failed export must not leave a started file behind, which would look like a finished one.
    QVERIFY(!QFileInfo::exists(target));
}

namespace {

// As many courses as a book file may hold, of units 1 to 5 and grades 0 to
// 5 in turn, as BookWriter writes them, with their totals.
struct LargestBook
{
    QByteArray bytes;
    int courses = 0;
    qint64 tnu = 0;
    qint64 tcp = 0;
};

LargestBook largestBook()
{
    LargestBook book;
    const auto nameOf = [](int i) { return QStringLiteral("Course %1").arg(i, 7, 10, QChar('0')); };
    // The names are numbered with seven digits, so they are equally long and each course takes the
    // same room. The number of courses is then the room left beside an empty book divided by the
    // size of one.
    book.courses = int((Tallyra::maxBookFileSize - Tallyra::BookWriter::emptySize)
        / Tallyra::BookWriter::courseSize(nameOf(0)));
    Tallyra::BookWriter writer(quint32(book.courses), Tallyra::maxBookFileSize);
    // From the greatest name to the smallest.
    for (int i = book.courses - 1; i >= 0; --i) {
        // Gives units 1 to 5 and grades 0 to 5 in turn: course 7 has 3 units at grade 1 and adds 3
        // points. The totals are summed along the way, so the test has figures that no reader of
        // the book has worked out.
        const int unit = 1 + i % 5;
        const int grade = i % 6;
        writer.add(nameOf(i), qMakePair(unit, grade));
        book.tnu += unit;
        book.tcp += unit * grade;
    }
    book.bytes = writer.bytes();
    return book;
}

QString whyNoSlowMount()
{
    // Gives the reason why the mount cannot be had here, or an empty text where it can, so the
    // caller can skip with a message.
    if (geteuid() != 0)
        return QStringLiteral("a file system of the test's own is mounted by root");
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("no /dev/fuse here");
    return QString();
}

using Files = QList<QPair<QString, QByteArray>>;

Files twoBooks()
{
    // Two attempts at one course, so the result shows the retake rule: 20 points over 8 units are
    // 2.50 under all, and 16 over 4 are 4.00 under latest.
    return { { "s1.tly", Tallyra::encodeBook(bookOf({ { "Calc", 4, 1 } })) },
        { "s2.tly", Tallyra::encodeBook(bookOf({ { "Calc", 4, 4 } })) } };
}

// The window's event loop at work: a timer's ticks, counted while it reads.
class Ticks : public QObject
{
public:
    // A timer of 0 fires each time the event loop has nothing else to do. If the window's thread
    // were busy reading, no tick would come while isReading holds, and the count would stay at 0.
    explicit Ticks(const DegreeWindow *window)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, window] {
            if (window->isReading())
                ++whileReading;
        });
        m_timer.start(0);
    }

    int whileReading = 0;

private:
    QTimer m_timer;
};

// Answers what waits on the mount should the window still wait on it after
// a long while, so that a window that waits for the mount fails the test
// instead of hanging it.
class Rescue
{
public:
    explicit Rescue(SlowMount &mount)
        : m_thread([this, &mount] {
            // The wait gives up the lock while it sleeps, so end can take it to set m_ended.
            std::unique_lock<std::mutex> lock(m_mutex);
            // Waits for end with a limit of three watch timeouts, 30 seconds. The condition is
            // looked at before sleeping and after each waking, so an end that came first is not
            // missed and a stray waking does no harm.
            if (!m_done.wait_for(lock, std::chrono::milliseconds(3 * watchTimeout),
                    [this] { return m_ended; })) {
                m_rescued = true;
                mount.release();
            }
        })
    { }
    // Joins the thread on each way out of a test, failed checks included; destroying a std::thread
    // that can still be joined would end the program. In the tests this object is declared after
    // the mount, so the mount is still there.
    ~Rescue() { end(); }
    Rescue(const Rescue &) = delete;
    Rescue &operator=(const Rescue &) = delete;

    // Whether the mount had to be answered.
    bool end()
    {
        {
            // The lock is held for the flag alone. Keeping it while joining would block for ever,
            // as the thread needs it to leave its wait.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_all();
        // A test calls end to get the answer and the destructor calls it again, when there is no
        // thread left to join.
        if (m_thread.joinable())
            m_thread.join();
        // Read after the join, so the thread can no longer change it and no lock is needed.
        return m_rescued;
    }

private:
    // The thread comes last among the members because it starts in the constructor and uses the
    // others at once; they are made in this order and have to exist by then.
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    bool m_rescued = false;
    std::thread m_thread;
};

// A place as the child printed it, for a failure's message.
QString line(const QMap<QString, QRect> &places, const QString &what)
{
    // A name the child did not print gives an empty rectangle, so the message shows zeros instead
    // of failing itself.
    const QRect rect = places.value(what);
    return QStringLiteral("%1 %2 %3 %4x%5 (viewport %6x%7)")
        .arg(what)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(places.value("viewport").width())
        .arg(places.value("viewport").height());
}

// The two books on a slow mount in dir, or none where it cannot be had.
std::unique_ptr<SlowMount> mountTwoBooks(const QTemporaryDir &dir, SlowMount::Holding holding)
{
    // Calls the functions behind QSKIP and QVERIFY2, since the macros return nothing and this
    // helper has to return a pointer. A null one tells the test that it has been skipped or has
    // failed and must return.
    if (const QString reason = whyNoSlowMount(); !reason.isEmpty()) {
        QTest::qSkip(qPrintable(reason), __FILE__, __LINE__);
        return nullptr;
    }
    auto mount = std::make_unique<SlowMount>(dir.filePath("share"), twoBooks(), holding);
    if (!QTest::qVerify(mount->isMounted(), "mount->isMounted()", qPrintable(mount->error()),
            __FILE__, __LINE__))
        return nullptr;
    return mount;
}

// A new window, shown, left to read the paths.
std::unique_ptr<DegreeWindow> startReading(const QStringList &paths)
{
    // Unlike openWindow it does not wait for the figures, which would not come while the mount
    // holds the read.
    auto window = std::make_unique<DegreeWindow>();
    window->show();
    window->openPaths(paths);
    return window;
}

} // namespace

// A book at the size limit is read away from the window, which answers a
// key while it is read, and its figures are those of tallyra-book.
void TestDegreeWindow::largestBookIsReadWhileTheWindowAnswers()
{
    const LargestBook book = largestBook();
    // Written as raw bytes; makeFolder then adds the second book beside it.
    writeFile(path("s1.tly"), book.bytes);
    // At the limit: one course more would take it past.
    QVERIFY(book.bytes.size() <= Tallyra::maxBookFileSize);
    QVERIFY(book.bytes.size() + Tallyra::BookWriter::courseSize(u"Course 0000000")
        > Tallyra::maxBookFileSize);
    makeFolder({ { "s2.tly", { { "A", 4, 5 } } } });
    m_window = std::make_unique<DegreeWindow>();
    m_window->show();
    Ticks ticks(m_window.get());
    bool typed = false;
    QTimer typist;
    // Types as soon as the event loop runs while a reading is on. A window that read on its own
    // thread would not let the timer fire until the reading was over, and typed would stay false.
    connect(&typist, &QTimer::timeout, this, [&] {
        if (!typed && m_window->isReading()) {
            typed = true;
            QSpinBox *units = child<QSpinBox>("remainingUnitsSpin");
            units->setFocus();
            units->selectAll();
            QTest::keyClicks(units, "12");
        }
    });
    typist.start(0);
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    m_window->openPaths({ m_folder->path() });
    // Checked right after the call returns: opening has to start the reading and come back, not
    // carry it out.
    QVERIFY(m_window->isReading());
    // Two minutes in place of the usual wait, as a book at the size limit takes its time on a slow
    // machine.
    QVERIFY(shown.wait(120000));
    // The key reached the window while the book was being read.
    QVERIFY(typed);
    QVERIFY(ticks.whileReading > 0);
    QCOMPARE(child<QSpinBox>("remainingUnitsSpin")->value(), 12);
    const QStringList rows = shownRows(semesters());
    QCOMPARE(rows.size(), 3);
    const QString gpa = cutGpa(book.tcp, book.tnu);
    // The first semester's own figures are also the running ones, so the places %2 to %4 are used
    // twice.
    QCOMPARE(rows.at(0),
        QStringLiteral("s1|%1|%2|%3|%4|%2|%3|%4")
            .arg(book.courses)
            .arg(book.tnu)
            .arg(book.tcp)
            .arg(gpa));
    QCOMPARE(child<QTableView>("courseView")->model()->rowCount(), book.courses);
    const Run run = runBook({ "degree", m_folder->path(), "--format", "json" });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject degree = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(semesters()->index(2, 5).data().toString(), QString::number(degree["tnu"].toInt()));
    QCOMPARE(semesters()->index(2, 6).data().toString(), QString::number(degree["tcp"].toInt()));
    // The small book adds 4 units at grade 5, so 4 units and 20 points come on top of the largest
    // book's totals.
    QCOMPARE(degree["tnu"].toInteger(), book.tnu + 4);
    QCOMPARE(labelText("cgpaLabel"), "CGPA " + cutGpa(book.tcp + 20, book.tnu + 4));
}

// A FIFO whose writer keeps it open, and writes a byte now and then, is no
// book: refused by its type, never read, so it cannot hold the read up.
void TestDegreeWindow::fifoWithAWriterIsRefusedAtOnce()
{
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    const QByteArray fifo = QFile::encodeName(path("s2.tly"));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    // Read and write, so the open waits for no reader.
    const pid_t writer = startChild([&] {
        const int fd = ::open(fifo.constData(), O_RDWR);
        for (;;) {
            if (fd < 0 || ::write(fd, "x", 1) != 1)
                _exit(1);
            const timespec moment = { 0, 100 * 1000 * 1000 };
            ::nanosleep(&moment, nullptr);
        }
    });
    QVERIFY(writer > 0);
    // Stops the child and collects it on each way out of the test, failed checks included, so no
    // writer is left behind.
    const auto stopWriter = qScopeGuard([writer] {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    });
    openWindow({ m_folder->path() });
    QCOMPARE(semesters()->index(1, 1).data().toString(),
        QStringLiteral("The file is not a regular file."));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
}

// While the books are read, the window takes a key, its event loop runs,
// and it says it is reading.
void TestDegreeWindow::answersWhileReading()
{
    // Chooses the latest rule by key while the read is held up, which the caller can then find in
    // the figures. A failed check returns from here alone, so callers have to ask whether the test
    // has failed before going on.
    Ticks ticks(m_window.get());
    QComboBox *retakes = child<QComboBox>("retakeCombo");
    retakes->setFocus();
    QTest::keyClick(retakes, Qt::Key_Down);
    QCOMPARE(QSettings().value("rules/retakes").toString(), QStringLiteral("latest"));
    // More than ten ticks show a loop that keeps running, where one or two could come from the
    // moment the reading began.
    QTRY_VERIFY(ticks.whileReading > 10);
    // Checked after the ticks: had the reading ended meanwhile, all of the above would say nothing
    // about a window that is reading.
    QVERIFY(m_window->isReading());
    QCOMPARE(labelText("messageLabel"), QStringLiteral("Reading the books…"));
}

// The books' reads wait on the mount: the window answers the keyboard all
// the while, keeps the rule chosen meanwhile, and shows the figures once
// the mount answers.
void TestDegreeWindow::slowMountLeavesTheWindowAnswering()
{
    QTemporaryDir dir;
    const std::unique_ptr<SlowMount> mount = mountTwoBooks(dir, SlowMount::Holding::Reads);
    if (!mount)
        return;
    m_window = startReading({ dir.filePath("share") });
    // Waits until the mount really holds a request, so the checks after it meet a read that is
    // stuck and not one that has yet to start.
    QVERIFY(mount->waitUntilHolding(watchTimeout));
    answersWhileReading();
    if (QTest::currentTestFailed())
        return;
    // Set up before the release, after which the figures may come at any moment.
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    mount->release();
    QVERIFY(shown.wait(watchTimeout));
    // The latest attempt of Calc counts alone: 16 / 4.
    QCOMPARE(shownRows(semesters()).last(), QStringLiteral("Total|1||||4|16|4.00"));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 4.00"));
}

// Nothing on the mount answers, not even a look at the folder: the window
// answers all the same, and opens another folder, leaving the read behind.
void TestDegreeWindow::hungMountLeavesTheWindowAnswering()
{
    QTemporaryDir dir;
    const std::unique_ptr<SlowMount> mount = mountTwoBooks(dir, SlowMount::Holding::Everything);
    if (!mount)
        return;
    // From here on a window that waits for the mount is freed after a while, so the test fails
    // with a message instead of standing still.
    Rescue rescue(*mount);
    m_window = startReading({ dir.filePath("share") });
    QVERIFY(mount->waitUntilHolding(watchTimeout));
    answersWhileReading();
    if (QTest::currentTestFailed())
        return;
    // After a while it says why it takes so long.
    QTRY_VERIFY_WITH_TIMEOUT(labelText("messageLabel")
                                 .startsWith("Still reading the books: " + dir.filePath("share")
                                     + " answers slowly or not at all"),
        watchTimeout);
    // An ordinary folder that answers at once. Its figures have to come while the first read still
    // hangs, so the second may not queue behind it.
    makeFolder({ { "s1.tly", { { "A", 4, 5 } } } });
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    m_window->openPaths({ m_folder->path() });
    QVERIFY(shown.wait(watchTimeout));
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    // The figure to hold against later: two books on the mount would make three rows, one more
    // than the folder on show has.
    const int rowsShown = child<QTableView>("semesterView")->model()->rowCount();
    // Ends the rescue and asks whether it had to step in. If it did, the figures came because the
    // mount was answered, not because the window went on without it.
    QVERIFY2(!rescue.end(), "the window waited for the mount");
    // The server goes: the read left behind ends, and is not shown. The
    // mount going may have the folder on show read again, which is no fault.
    QVERIFY(Tallyra::detachedRunsGoing() > 0);
    mount->stop();
    QTRY_COMPARE_WITH_TIMEOUT(Tallyra::detachedRunsGoing(), 0, watchTimeout);
    // Lets anything the ended read has sent arrive before the table is looked at, since a late
    // result would come through the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(child<QTableView>("semesterView")->model()->rowCount(), rowsShown);
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
}

// A folder read once whose mount has lost its server: the window says so.
void TestDegreeWindow::mountWhoseServerWentIsSaidUnreadable()
{
    QTemporaryDir dir;
    const std::unique_ptr<SlowMount> mount = mountTwoBooks(dir, SlowMount::Holding::Reads);
    if (!mount)
        return;
    // This test wants the first reading to succeed, so the reads are let through before the window
    // opens.
    mount->release();
    openWindow({ dir.filePath("share") });
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 2.50"));
    // The server ends but its mount stays in place, so the system answers each access with
    // "Transport endpoint is not connected", the text the window has to pass on.
    mount->stop();
    QSignalSpy shown(m_window.get(), &DegreeWindow::degreeShown);
    // Asks for the reading itself, since no change in the folder is reported when a server goes.
    m_window->readAgain();
    QVERIFY(shown.wait(watchTimeout));
    QVERIFY(child<QLabel>("messageLabel")->isVisible());
    QCOMPARE(labelText("messageLabel"),
        "The folder " + dir.filePath("share")
            + " cannot be read: Transport endpoint is not connected");
    QVERIFY(!child<QWidget>("resultBox")->isVisible());
}

// A disk unmounted under the window, as a share that goes: the window says
// its folder is gone, and shows the books again once the share is back.
void TestDegreeWindow::vanishedMountIsSaidAndFollowedBack()
{
    if (geteuid() != 0)
        QSKIP("a disk is mounted by root");
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    auto small = std::make_unique<SmallDisk>(disk);
    QVERIFY2(small->isMounted(), qPrintable(small->error()));
    const QString books = small->filePath("books");
    QVERIFY(QDir().mkdir(books));
    writeBook(books + "/s1.tly", { { "A", 4, 5 } });
    openWindow({ books });
    QCOMPARE(labelText("cgpaLabel"), QStringLiteral("CGPA 5.00"));
    // Takes the disk away with its books folder. What is left at that path is the bare mount
    // point, hence "No such file or directory".
    small.reset();
    QTRY_COMPARE_WITH_TIMEOUT(labelText("messageLabel"),
        "The folder " + books + " cannot be read: No such file or directory", watchTimeout);
    QVERIFY(!child<QWidget>("resultBox")->isVisible());
    // Back, with what was saved on it meanwhile.
    QTemporaryDir share;
    QVERIFY(QDir(share.path()).mkdir("books"));
    writeBook(share.filePath("books/s1.tly"), { { "A", 4, 3 } });
    // Another directory is bound to the same path, as a share that is mounted again would be.
    // Grade 3 in place of 5 shows that the books were read anew and that the old figures were not
    // merely brought back.
    QCOMPARE(::mount(QFile::encodeName(share.path()).constData(),
                 QFile::encodeName(disk).constData(), nullptr, MS_BIND, nullptr),
        0);
    // Detaching works even while the window still has the folder open. Declared after the two
    // directories, the guard runs before they are deleted, so the share is off the path by then.
    const auto unmount =
        qScopeGuard([&disk] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    QTRY_COMPARE_WITH_TIMEOUT(labelText("cgpaLabel"), QStringLiteral("CGPA 3.00"), watchTimeout);
    QVERIFY(child<QWidget>("resultBox")->isVisible());
}

void TestDegreeWindow::removedFolderIsFollowedBack()
{
    const QString books = path("books");
    QVERIFY(QDir().mkdir(books));
    writeBook(books + "/s1.tly", { { "A", 4, 5 } });
    openWindow({ books });
    // The folder shown goes as a whole, so there is nothing left in it to watch. To notice its
    // return the window has to look beyond the folder itself.
    QVERIFY(QDir(books).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(labelText("messageLabel"),
        "The folder " + books + " cannot be read: No such file or directory", watchTimeout);
    QVERIFY(QDir().mkdir(books));
    // The grade differs from the one in the removed book, so 3.00 can only come from the new file.
    writeBook(books + "/s1.tly", { { "A", 4, 3 } });
    QTRY_COMPARE_WITH_TIMEOUT(labelText("cgpaLabel"), QStringLiteral("CGPA 3.00"), watchTimeout);
}

// The window goes while a read waits on the mount; when the read ends,
// nothing of the window is left for it to touch.
void TestDegreeWindow::windowGoesWhileAReadIsStuck()
{
    QTemporaryDir dir;
    const std::unique_ptr<SlowMount> mount = mountTwoBooks(dir, SlowMount::Holding::Reads);
    if (!mount)
        return;
    m_window = startReading({ dir.filePath("share") });
    QVERIFY(mount->waitUntilHolding(watchTimeout));
    Rescue rescue(*mount);
    // Destroying the window must not wait for its read, which cannot end before the mount answers;
    // the rescue would step in if it did.
    m_window.reset();
    QVERIFY2(!rescue.end(), "the window waited for the read");
    // The read is still going although its window is gone, so the release below lets it end with
    // no window to report to. This is the moment the test is after.
    QVERIFY(Tallyra::detachedRunsGoing() > 0);
    mount->release();
    QTRY_COMPARE_WITH_TIMEOUT(Tallyra::detachedRunsGoing(), 0, watchTimeout);
}

void TestDegreeWindow::closingNeverWaitsForAStuckRead_data()
{
    QTest::addColumn<SlowMount::Holding>("holding");
    QTest::newRow("a read that waits for ever") << SlowMount::Holding::Reads;
    QTest::newRow("a mount that answers nothing") << SlowMount::Holding::Everything;
}

// The program, closed while it reads from a mount that never answers,
// leaves at once.
void TestDegreeWindow::closingNeverWaitsForAStuckRead()
{
    QFETCH(SlowMount::Holding, holding);
    QTemporaryDir dir;
    const std::unique_ptr<SlowMount> mount = mountTwoBooks(dir, holding);
    if (!mount)
        return;
    // A process of its own, since leaving the whole program is what is tested: threads that still
    // run at the exit could hold it up, which destroying a window in here would not show.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALLYRA_DEGREE_WINDOW_HELPER), { "close", dir.filePath("share") });
    QVERIFY(program.waitForStarted());
    QVERIFY(mount->waitUntilHolding(watchTimeout));
    // Done once the mount holds a read, so the program is told to go in the middle of one.
    program.closeWriteChannel();
    // Far longer than leaving takes; a program that waits for the read never leaves.
    QVERIFY2(program.waitForFinished(30000), "the program did not leave");
    // Both are checked, as a crash or a kill on the way out would end the program quickly as well.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestDegreeWindow::fitsTheScreen_data()
{
    // Sizes are in pixels and the scale divides them: 1280 by 720 at twice the scale leaves 640 by
    // 360 to lay the window out in. pageFits says whether the whole page has to fit in height
    // there.
    QTest::addColumn<QByteArray>("scale");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("pageFits");
    QTest::newRow("twice the scale, 720 pixels high, the page scrolls")
        << QByteArray("2") << QSize(1280, 720) << false;
    QTest::newRow("twice the scale, 1080 pixels high, the page scrolls")
        << QByteArray("2") << QSize(1920, 1080) << false;
    QTest::newRow("twice the scale, 1440 pixels high")
        << QByteArray("2") << QSize(2560, 1440) << true;
    QTest::newRow("no scale, 720 pixels high") << QByteArray("1") << QSize(1280, 720) << true;
    QTest::newRow("no scale, 768 pixels high") << QByteArray("1") << QSize(1024, 768) << true;
}

// The window on the README's semesters, opened as the program opens it on
// a screen of the size and scale given: it lies within the screen, the page
// scrolls only where the screen is too small for it, never sideways, and
// each class name shows whole beside the chart's plot area, none over
// another.
void TestDegreeWindow::fitsTheScreen()
{
    QFETCH(QByteArray, scale);
    QFETCH(QSize, screen);
    QFETCH(bool, pageFits);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The offscreen platform takes its screens from this file, so each row gets the size it names
    // whatever the machine has.
    writeFile(dir.filePath("screen.json"),
        QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                       "\"width\": %1, \"height\": %2}]}")
            .arg(screen.width())
            .arg(screen.height())
            .toUtf8());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + dir.filePath("screen.json"));
    environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(scale));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    child.setProcessEnvironment(environment);
    // The layout is measured in a child process because the platform and the scale are read from
    // the environment when an application starts and cannot be changed for this one.
    child.start(QStringLiteral(TALLYRA_DEGREE_WINDOW_HELPER), { "layout", TALLYRA_EXAMPLES });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QMap<QString, QRect> places;
    QList<QPair<QString, QRect>> names;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split(' ');
        // A line holds a name and four numbers: x, y, width and height. Anything shorter, such as
        // the blank after the last line, is passed over.
        if (fields.size() < 5)
            continue;
        const QRect rect(
            fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt());
        // Several lines begin with "name", one for each class, so they go into a list; the class
        // itself comes after the numbers and may contain spaces. The other places are unique and
        // kept by name.
        if (fields.at(0) == "name")
            names.append({ fields.mid(5).join(' '), rect });
        else
            places.insert(fields.at(0), rect);
    }
    const QRect available = places.value("available");
    // Makes sure that the child really ran on the screen asked for, 1280 by 720 pixels at scale 2
    // being 640 by 360. Without it the checks below could pass on some other screen.
    QCOMPARE(available.size(), (QSizeF(screen) / scale.toDouble()).toSize());
    QVERIFY2(available.contains(places.value("frame")), qPrintable(line(places, "frame")));
    const QRect viewport = places.value("viewport");
    const QRect page = places.value("page");
    // The width has to fit in every row, also where the page is allowed to scroll in height.
    QVERIFY2(page.width() <= viewport.width(), qPrintable(line(places, "page")));
    if (pageFits)
        QVERIFY2(page.height() <= viewport.height(), qPrintable(line(places, "page")));
    // From the highest bound down, each whole, in the view, right of the plot, apart.
    std::sort(names.begin(), names.end(),
        [](const auto &a, const auto &b) { return a.second.top() < b.second.top(); });
    QStringList shown;
    for (const auto &[text, rect] : names)
        shown << text;
    // Sorted from the top down, the names have to come from the highest bound to the lowest, with
    // none missing.
    QCOMPARE(shown,
        (QStringList {
            "First Class", "Second Class Upper", "Second Class Lower", "Third Class", "Pass" }));
    const QRect view = places.value("view");
    const QRect plot = places.value("plot");
    int widest = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QRect &rect = names.at(i).second;
        QVERIFY2(view.contains(rect), qPrintable(names.at(i).first));
        // QRect::right is the last column inside the plot area, so a name may begin there but not
        // further left.
        QVERIFY2(rect.left() >= plot.right(), qPrintable(names.at(i).first));
        // Rects of whole pixels that cover those of the text may share a row.
        if (i > 0)
            QVERIFY2(rect.top() >= names.at(i - 1).second.bottom(), qPrintable(names.at(i).first));
        // The widest name is the measure for the check after the loop: the plot area has to be at
        // least as wide, so that the names do not squeeze it out.
        widest = std::max(widest, rect.width());
    }
    // The plot area keeps room of its own beside the names.
    QVERIFY2(plot.width() >= widest, qPrintable(line(places, "plot")));
}

// Reads nothing waits for end before the application goes, as none is stuck now.
void TestDegreeWindow::cleanupTestCase()
{
    QTRY_COMPARE_WITH_TIMEOUT(Tallyra::detachedRunsGoing(), 0, watchTimeout);
}

// Makes a QApplication, which widgets need, where the test of the rules does with a core
// application. The moc file below belongs to the class declared in this source file.
QTEST_MAIN(TestDegreeWindow)
#include "tst_degreewindow.moc"
