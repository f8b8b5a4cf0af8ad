// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalanswerer.h"
#include "repeatednames.h"
#include "windowdriver.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

// Drives the window's Next and Previous buttons over books of known courses and checks which
// course is shown and how the table rows are coloured. WindowDriver does the clicking and typing;
// shownAndMarks folds the result into one string, so that a row of test data can state a whole
// step. Each test starts with a new window, made in init and destroyed in cleanup, and builds its
// book by adding courses or loading one. Where a step starts depends on the last course added or
// shown and on the text in the name field.
class TestBrowsing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyBookDoesNothing_data();
    void emptyBookDoesNothing();
    void walk_data();
    void walk();
    void overwrittenFieldFallsBackToCurrentCourse_data();
    void overwrittenFieldFallsBackToCurrentCourse();
    void stepStartsFromTypedName_data();
    void stepStartsFromTypedName();
    void browsingChangesNothingButEntryAndMarks();
    void courseOnShowIsScrolledIntoView_data();
    void courseOnShowIsScrolledIntoView();
    void browsingVisitsEveryEntryOncePerRound_data();
    void browsingVisitsEveryEntryOncePerRound();
    void addOfTheCourseOnShowIsRefusedAsUsed();

private:
    // The course on show and each row's name colour, e.g. "A 1 2: blue,black".
    QString shownAndMarks() const;

    // Owns the window under test. It is made anew before each row of data, so neither a book nor
    // row colours carry over from one row to the next.
    std::unique_ptr<WindowDriver> driver;
};

void TestBrowsing::init()
{
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestBrowsing::cleanup()
{
    driver.reset();
}

QString TestBrowsing::shownAndMarks() const
{
    QStringList marks;
    for (int row = 0; row < driver->table->rowCount(); ++row) {
        // A row whose colour was never set gives an invalid QColor, reported as default. That
        // keeps it apart from black, the mark of a row that was on show before: adding A, B, C and
        // pressing Next gives blue,default,black.
        const QColor colour = driver->nameColour(row);
        marks << (!colour.isValid()   ? "default"
                : colour == Qt::blue  ? "blue"
                : colour == Qt::black ? "black"
                                      : colour.name());
    }
    return driver->entry().join(' ') + ": " + marks.join(',');
}

void TestBrowsing::emptyBookDoesNothing_data()
{
    QTest::addColumn<bool>("afterClear");
    QTest::addColumn<QString>("button");
    QTest::newRow("Next at start") << false << "pbNext";
    QTest::newRow("Previous at start") << false << "pbPrev";
    QTest::newRow("Next after Clear") << true << "pbNext";
    QTest::newRow("Previous after Clear") << true << "pbPrev";
}

void TestBrowsing::emptyBookDoesNothing()
{
    QFETCH(bool, afterClear);
    QFETCH(QString, button);
    // A window whose book was filled and then cleared must behave as one that never had a course,
    // so these rows first go through an Add and a Clear.
    if (afterClear) {
        driver->addCourse({ "Algebra", 2, 5 });
        driver->click("pbClear");
    }
    // Text in the name field makes the check stricter: a button that cleared or replaced the entry
    // would change the state compared below.
    driver->typeName("Algebra");
    const QStringList before = driver->windowState();
    MessageBoxAnswerer noBox;
    driver->click(button);
    QCOMPARE(driver->windowState(), before);
    QVERIFY(!noBox.answered());
}

void TestBrowsing::walk_data()
{
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("next, next, previous over two courses")
        << Courses { { "A", 1, 2 }, { "B", 3, 4 } } << "NNP"
        << QStringList { "A 1 2: blue,black", "B 3 4: black,blue", "A 1 2: blue,black" };
    // The course added last, a, is the current one. It is the first in key order, so Next goes to
    // b in row 0, and the second Next wraps back to a in row 1.
    QTest::newRow("key order, not row order") << Courses { { "b", 1, 2 },
        { "a", 3, 4 } } << "NN" << QStringList { "b 1 2: blue,black", "a 3 4: black,blue" };
    QTest::newRow("next wraps from the last course to the first") << Courses { { "A", 1, 2 },
        { "B", 3, 4 }, { "C", 5, 0 } } << "N" << QStringList { "A 1 2: blue,default,black" };
    QTest::newRow("previous wraps from the first course to the last")
        << Courses { { "B", 1, 2 }, { "A", 3, 4 } } << "P" << QStringList { "B 1 2: blue,black" };
    QTest::newRow("previous walks backwards")
        << Courses { { "A", 1, 2 }, { "B", 3, 4 }, { "C", 5, 0 } } << "PP"
        << QStringList { "B 3 4: default,blue,black", "A 1 2: blue,black,black" };
    // Upper case sorts before lower case, so Math comes first. It was added last, so Next goes to
    // math and then wraps to Math; a search for rows that ignored case could colour the wrong one.
    QTest::newRow("rows are found by their exact case")
        << Courses { { "math", 1, 2 }, { "Math", 3, 4 } } << "NN"
        << QStringList { "math 1 2: blue,black", "Math 3 4: black,blue" };
    // The row left and the row reached are the same one here, and the black of the row left is
    // what remains.
    QTest::newRow("single course lands on itself and ends black")
        << Courses { { "A", 1, 2 } } << "NP" << QStringList { "A 1 2: black", "A 1 2: black" };
}

void TestBrowsing::walk()
{
    QFETCH(Courses, courses);
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);
    for (const Course &course : courses)
        driver->addCourse(course);

    for (int i = 0; i < steps.size(); ++i) {
        driver->click(steps.at(i) == 'N' ? "pbNext" : "pbPrev");
        QCOMPARE(shownAndMarks(), expected.at(i));
        // The window's remembered name must follow the field after a step, since a later step may
        // have to start from it.
        QCOMPARE(driver->cnPrevious(), driver->nameField->text());
    }
}

void TestBrowsing::overwrittenFieldFallsBackToCurrentCourse_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<QString>("button");
    newRowForEveryNameInput("Next", "pbNext");
    newRowForEveryNameInput("Previous", "pbPrev");
}

void TestBrowsing::overwrittenFieldFallsBackToCurrentCourse()
{
    QFETCH(NameInput, input);
    QFETCH(QString, button);
    driver->addCourse({ "A", 1, 2 });
    driver->addCourse({ "B", 3, 4 });
    driver->click("pbNext");
    QCOMPARE(shownAndMarks(), QStringLiteral("A 1 2: blue,black"));

    // Zoology is not in the book, so there is no place to step from. The step shows A again, the
    // course that was on show, rather than moving on to B.
    driver->typeCourse({ "Zoology", 5, 5 }, input);
    driver->click(button);

    QCOMPARE(shownAndMarks(), QStringLiteral("A 1 2: blue,black"));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("A"));
    QCOMPARE(driver->cu(), 1);
    QCOMPARE(driver->cg(), 2);
}

void TestBrowsing::stepStartsFromTypedName_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<bool>("browseFirst"); // else from the course just added
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");

    // The step starts at the typed A and reaches B, but the row turned black is that of C, the
    // course current until then. Row A keeps its default colour although the step started from its
    // name.
    newRowForEveryNameInput("Next after an Add", false, "A", "pbNext", "B 3 4: default,blue,black");
    newRowForEveryNameInput(
        "Previous after an Add", false, "B", "pbPrev", "A 1 2: blue,default,black");
    newRowForEveryNameInput(
        "Next after browsing", true, "B", "pbNext", "C 5 0: black,default,blue");
    // Browsing first goes from C to A, leaving C black and A blue. From the typed C, Previous then
    // reaches B, and A turns black as well.
    newRowForEveryNameInput(
        "Previous after browsing", true, "C", "pbPrev", "B 3 4: black,blue,black");
}

void TestBrowsing::stepStartsFromTypedName()
{
    QFETCH(NameInput, input);
    QFETCH(bool, browseFirst);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    driver->addCourse({ "A", 1, 2 });
    driver->addCourse({ "B", 3, 4 });
    driver->addCourse({ "C", 5, 0 });
    if (browseFirst)
        driver->click("pbNext");
    driver->putName(typed, input);
    driver->click(button);
    QTEST(shownAndMarks(), "expected");
}

void TestBrowsing::browsingChangesNothingButEntryAndMarks()
{
    driver->addCourse({ "A", 1, 2 });
    driver->addCourse({ "B", 3, 4 });
    driver->addCourse({ "C", 5, 0 });
    const strPairMap_t book = driver->book();
    const QStringList rows = driver->tableRows();
    const QStringList totals = driver->totalFields();
    const QStringList commands = driver->enabledCommands();

    // Starting at C, the steps show A, B, A, B, C and B, so both directions and the wrap from the
    // last course to the first are covered.
    for (const char *button : { "pbNext", "pbNext", "pbPrev", "pbNext", "pbNext", "pbPrev" })
        driver->click(button);

    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->tableRows(), rows);
    QCOMPARE(driver->totalFields(), totals);
    QCOMPARE(driver->enabledCommands(), commands);
    QCOMPARE(driver->mode(), navMode);
    driver->verifyBookInvariants();
}

void TestBrowsing::courseOnShowIsScrolledIntoView_data()
{
    QTest::addColumn<QString>("typed"); // empty: browse from the course just added
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::newRow("Add of the 31st course") << QString() << QString() << 30;
    QTest::newRow("Next onto a course out of sight") << "Course 00"
                                                     << "pbNext" << 1;
    QTest::newRow("Next wrapping to the first course") << QString() << "pbNext" << 0;
    QTest::newRow("Previous wrapping to the last course") << "Course 00"
                                                          << "pbPrev" << 30;
    QTest::newRow("Remove moving on to a course out of sight") << "Course 00"
                                                               << "pbRemove" << 0;
    QTest::newRow("Remove of the last course moving on to the first")
        << QString() << "pbRemove" << 0;
}

void TestBrowsing::courseOnShowIsScrolledIntoView()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, row);
    for (int course = 0; course <= 30; ++course)
        driver->addCourse({ QStringLiteral("Course %1").arg(course, 2, 10, QChar('0')), 1, 1 });
    // Scrolling to the bottom takes the first rows out of sight, so that the step itself has to
    // bring its course back. Without a typed name the table is left as the 31st Add put it.
    if (!typed.isEmpty()) {
        driver->table->scrollToBottom();
        driver->typeName(typed);
    }
    if (!button.isEmpty())
        driver->click(button);

    const QRect shown = driver->table->visualItemRect(driver->table->item(row, 0));
    // The whole cell must lie inside the viewport, so a row that is cut off at an edge fails too.
    QVERIFY2(driver->table->viewport()->rect().contains(shown),
        qPrintable(QStringLiteral("row %1 is out of sight").arg(row)));
}

void TestBrowsing::browsingVisitsEveryEntryOncePerRound_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");

    // Both MTH entries put the same name in the field, and only the unit tells them apart. A step
    // that went by the name alone could not visit each of them once in three clicks.
    const strPairMap_t twice = bookNamingMthTwice();
    QTest::newRow("Next over a name held twice")
        << twice << "pbNext" << QStringList { "MTH 2 4", "MTH 1 4", "BIO 2 5" };
    QTest::newRow("Previous over a name held twice")
        << twice << "pbPrev" << QStringList { "MTH 1 4", "MTH 2 4", "BIO 2 5" };
    const strPairMap_t cut = bookWithANameCutToAnother();
    QTest::newRow("Next over a name the field cuts to another course's name")
        << cut << "pbNext" << QStringList { longName + " 2 2", "C 3 3", longName + " 1 1" };
    QTest::newRow("Previous over a name the field cuts to another course's name")
        << cut << "pbPrev" << QStringList { "C 3 3", longName + " 2 2", longName + " 1 1" };
}

void TestBrowsing::browsingVisitsEveryEntryOncePerRound()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    driver->loadBook(book);

    QStringList seen;
    QList<int> blueRows;
    for (qsizetype step = 0; step < shown.size(); ++step) {
        driver->click(button);
        seen << driver->entry().join(' ');
        blueRows << driver->rowsMarked(Qt::blue);
    }

    QCOMPARE(seen, shown);
    // Each step marks the row of its own entry, so every row is marked once.
    std::sort(blueRows.begin(), blueRows.end());
    QCOMPARE(blueRows, QList<int>({ 0, 1, 2 }));
}

void TestBrowsing::addOfTheCourseOnShowIsRefusedAsUsed()
{
    // The field shows the long name cut, but Add takes the course's whole name.
    driver->loadBook(bookOf({ { longerName, 2, 2 }, { "C", 3, 3 } }));
    // Taking the cut text for a new name would add a third course, so the rows are kept here to
    // show that the refusal left the table as it was.
    const QStringList rows = driver->tableRows();

    MessageBoxAnswerer box;
    driver->pressEnter();

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral(" Error "));
    QCOMPARE(driver->tableRows(), rows);
    driver->verifyBookInvariants();
}

QTEST_MAIN(TestBrowsing)
#include "tst_browsing.moc"
