// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalanswerer.h"
#include "windowdriver.h"

#include <QLCDNumber>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

// While a course is out for editing, the window offers no other command, so no second action can
// start on a half-finished edit.
const QStringList quitOnly { "pbQuit" };

} // namespace

// Drives the real window through WindowDriver: a test adds courses, clicks a button by its object
// name and compares table, entry fields, totals, stored book and mode with what is expected. Qt
// Test runs init() and cleanup() around each test and each data row, so every row starts with an
// empty book. A function ending in _data fills the table for the test of the same name. The
// MessageBoxAnswerer is created before the click under test, because a modal box would hold up
// that click until it is closed. Where no box is expected, answered() must stay false.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void remove_data();
    void remove();
    void emptyingTheBookLooksLikeAFreshWindow_data();
    void emptyingTheBookLooksLikeAFreshWindow();
    void removeOfUnknownNameRestoresCurrentCourse();

    void editTakesCourseOut();
    void editShowsTheCoursesOwnUnitAndGrade_data();
    void editShowsTheCoursesOwnUnitAndGrade();
    void saveEdit_data();
    void saveEdit();
    void refusedSaveEditKeepsCourseOutForEditing_data();
    void refusedSaveEditKeepsCourseOutForEditing();
    void editOfUnknownNameKeepsClearAndLoadOffUntilNavMode();

    void clearKeepsCurrentCourseNameFileAndEditedRow();

private:
    // The order matters: it gives the order of the table rows, and the last course added is the
    // one left in the entry fields.
    void addCourses(const Courses &courses);
    // Units, points, average and number of courses, in this order. For A with 2 units at grade 5
    // and B with 3 units at grade 4 that is 5, 2*5 + 3*4 = 22, 22/5 = 4.4 and 2.
    QStringList totals() const;
    // Joins the names of all blue rows, so a second row wrongly left blue gives "A,B" and fails
    // the comparison; an empty string means that no row is marked.
    QString blueName() const;

    std::unique_ptr<WindowDriver> driver;
};

void TestEditing::init()
{
    driver = std::make_unique<WindowDriver>();
    // The window has to be on screen first: isVisible() on a button is true only when the windows
    // around it are shown too. A failure here skips the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestEditing::cleanup()
{
    // Runs after a failed test as well, so no window or book is carried into the next row.
    driver.reset();
}

void TestEditing::addCourses(const Courses &courses)
{
    for (const Course &course : courses)
        driver->addCourse(course);
}

QStringList TestEditing::totals() const
{
    return { driver->tnuField->text(), driver->tcpField->text(), driver->gpaField->text(),
        QString::number(driver->counter->intValue()) };
}

QString TestEditing::blueName() const
{
    QStringList names;
    for (int row = 0; row < driver->table->rowCount(); ++row) {
        if (driver->nameColour(row) == Qt::blue)
            names << driver->table->item(row, 0)->text();
    }
    return names.join(',');
}

// The rows below pass no value for the input column: newRowForEveryNameInput() supplies it, so
// each case is run for the different ways of putting a name into the field.
void TestEditing::remove_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("blue");

    // Adding order is B, A but key order is A, B, so taking out A moves on to B. The totals are
    // B's alone: 2 units, 2*5 = 10 points, average 5, one course.
    newRowForEveryNameInput("course just added moves on to the next",
        Courses { { "B", 2, 5 }, { "A", 3, 4 } }, "A", QStringList { "B|2|5" },
        QStringList { "B", "2", "5" }, QStringList { "2", "10", "5", "1" }, "B");
    // C was the current course, so its blue mark is taken off again.
    newRowForEveryNameInput("middle course",
        Courses { { "A", 1, 1 }, { "B", 2, 2 }, { "C", 3, 3 } }, "B",
        QStringList { "A|1|1", "C|3|3" }, QStringList { "C", "3", "3" },
        QStringList { "4", "10", "2.5", "2" }, "");
    // No key follows C, so the choice wraps round to A. What is left gives 1*1 + 2*2 = 5 points
    // over 3 units, shown as 1.67.
    newRowForEveryNameInput("last in key order shows the first",
        Courses { { "A", 1, 1 }, { "C", 3, 3 }, { "B", 2, 2 } }, "C",
        QStringList { "A|1|1", "B|2|2" }, QStringList { "A", "1", "1" },
        QStringList { "3", "5", "1.67", "2" }, "A");
    // The names differ only in case and are two courses. A search that ignored case would stop at
    // row 0, "math", and take out the wrong row.
    newRowForEveryNameInput("rows are found by their exact case",
        Courses { { "math", 2, 2 }, { "Math", 1, 1 } }, "Math", QStringList { "math|2|2" },
        QStringList { "math", "2", "2" }, QStringList { "2", "4", "2", "1" }, "math");
}

void TestEditing::remove()
{
    QFETCH(NameInput, input);
    QFETCH(Courses, courses);
    QFETCH(QString, name);
    addCourses(courses);
    driver->putName(name, input);

    // Removing a course that exists asks nothing and reports nothing.
    MessageBoxAnswerer noBox;
    driver->click("pbRemove");

    QVERIFY(!noBox.answered());
    QTEST(driver->tableRows(), "rows");
    QTEST(driver->entry(), "entry");
    QTEST(totals(), "totals");
    QTEST(blueName(), "blue");
    // The remembered name has to follow the entry fields to the new course; left on the removed
    // one, it would name a course that is no longer in the book.
    QCOMPARE(driver->cnPrevious(), driver->nameField->text());
    QVERIFY(!driver->book().contains(name));
    QCOMPARE(driver->mode(), navMode);
    driver->verifyBookInvariants();
}

// An empty book can be reached by two buttons. Neither row types a name: Remove acts on the course
// just added, which is still in the entry fields.
void TestEditing::emptyingTheBookLooksLikeAFreshWindow_data()
{
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("button");
    QTest::newRow("Remove of the only course") << Courses { { "Algebra", 2, 5 } } << "pbRemove";
    QTest::newRow("Clear of a full book")
        << Courses { { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } } << "pbClear";
}

void TestEditing::emptyingTheBookLooksLikeAFreshWindow()
{
    QFETCH(Courses, courses);
    QFETCH(QString, button);
    addCourses(courses);
    const QString lastAdded = courses.last().name;

    MessageBoxAnswerer noQuestion;
    driver->click(button);

    QVERIFY(!noQuestion.answered());
    // A second, untouched window serves as the expected state, so the test needs no list of its
    // own of what an empty window shows.
    const WindowDriver fresh;
    QCOMPARE(driver->windowState(), fresh.windowState());
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->mode(), addMode);
    // The one thing not reset: the remembered name stays at the last course added, although
    // nothing in the window shows it.
    QCOMPARE(driver->cnPrevious(), lastAdded);
    driver->verifyBookInvariants();
}

void TestEditing::removeOfUnknownNameRestoresCurrentCourse()
{
    addCourses({ { "A", 1, 2 }, { "B", 3, 4 } });
    // From B, the last in key order, Next wraps round to A, which makes A the current course to be
    // restored.
    driver->click("pbNext");
    driver->typeCourse({ "Zoology", 5, 5 });
    // Taken after typing, then only the entry part is changed back to A, so the comparison also
    // proves that the refused Remove altered nothing else.
    QStringList expected = driver->windowState();
    expected.replaceInStrings("entry=Zoology|5|5", "entry=A|1|2");

    MessageBoxAnswerer box;
    driver->click("pbRemove");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error !"));
    QCOMPARE(box.text, QStringLiteral("Course Name doesn't exist"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->windowState(), expected);
    QCOMPARE(driver->mode(), navMode);
    driver->verifyBookInvariants();
}

void TestEditing::editTakesCourseOut()
{
    addCourses({ { "A", 2, 5 }, { "B", 3, 4 } });
    // The fields still show B, the last course added. Unit and grade are set to A's own values
    // here; that Edit fetches them by itself is tested in editShowsTheCoursesOwnUnitAndGrade().
    driver->typeName("A");
    driver->setSpinBox(driver->unitBox, 2);
    driver->setSpinBox(driver->gradeBox, 5);

    MessageBoxAnswerer noBox;
    driver->click("pbEdit");

    QVERIFY(!noBox.answered());
    QCOMPARE(driver->mode(), editMode);
    QCOMPARE(driver->enabledCommands(), quitOnly);
    QVERIFY(driver->button("pbSaveEdit")->isVisible());
    // The row stays in the table, marked red, although the course has left the book. Table and
    // book differ by this one course until the edit is saved.
    QCOMPARE(driver->tableRows(), QStringList({ "A|2|5", "B|3|4" }));
    QCOMPARE(driver->nameColour(0), QColor(Qt::red));
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->entry(), QStringList({ "A", "2", "5" }));
    // Only B counts during the edit: 3 units, 3*4 = 12 points, average 4, one course.
    QCOMPARE(totals(), QStringList({ "3", "12", "4", "1" }));
    QVERIFY(!driver->book().contains("A"));
    driver->verifyBookInvariants();
}

void TestEditing::editShowsTheCoursesOwnUnitAndGrade_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("newGrade"); // -1: left as shown
    QTest::addColumn<int>("rowEdited");
    QTest::addColumn<QStringList>("rows");

    // Art is added last, so the fields show 1 and 5 when "Physics" is put in the name field. An
    // Edit that took the shown values would turn Physics from 4|3 into 1|5.
    const Courses physicsThenArt { { "Physics", 4, 3 }, { "Art", 1, 5 } };
    newRowForEveryNameInput("typed name, Save Edit unchanged", physicsThenArt, "Physics",
        "pbSaveEdit", -1, 0, QStringList { "Art|1|5", "Physics|4|3" });
    newRowForEveryNameInput("typed name, Enter unchanged", physicsThenArt, "Physics", "Enter", -1,
        0, QStringList { "Art|1|5", "Physics|4|3" });
    newRowForEveryNameInput("typed name, only the grade changed", physicsThenArt, "Physics",
        "pbSaveEdit", 2, 0, QStringList { "Art|1|5", "Physics|4|2" });
    // "Math" is in row 1, so the edited row must be 1; a match ignoring case would report 0.
    newRowForEveryNameInput("rows are found by their exact case",
        Courses { { "math", 2, 2 }, { "Math", 1, 1 } }, "Math", "pbSaveEdit", -1, 1,
        QStringList { "math|2|2", "Math|1|1" });
}

void TestEditing::editShowsTheCoursesOwnUnitAndGrade()
{
    QFETCH(NameInput, input);
    QFETCH(Courses, courses);
    QFETCH(QString, typed);
    QFETCH(QString, commit);
    QFETCH(int, newGrade);
    addCourses(courses);
    driver->putName(typed, input);

    driver->click("pbEdit");

    // Each data row names a course it has added, so the search finds one and the iterator may be
    // dereferenced.
    const auto course = std::find_if(courses.cbegin(), courses.cend(),
        [&](const Course &course) { return course.name == typed; });
    // Checked before the commit, as saving would hide whether Edit or the user had put the values
    // there.
    QCOMPARE(driver->entry(),
        QStringList({ typed, QString::number(course->unit), QString::number(course->grade) }));
    QTEST(driver->rowEdited(), "rowEdited");
    driver->verifyBookInvariants();

    if (newGrade >= 0)
        driver->setSpinBox(driver->gradeBox, newGrade);
    MessageBoxAnswerer noBox;
    // The column holds either the word "Enter" or the object name of a button to click.
    if (commit == "Enter")
        driver->pressEnter();
    else
        driver->click(commit);
    QVERIFY(!noBox.answered());
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

void TestEditing::saveEdit_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Course>("edited");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("totals");

    // Saving puts the course back as a new bottom row even when nothing was changed, so A moves
    // from row 0 to row 1.
    newRowForEveryNameInput("unchanged course becomes the bottom row", Course { "A", 2, 5 }, false,
        QStringList { "B|3|4", "A|2|5" }, QStringList { "5", "22", "4.4", "2" });
    // The new values replace the old ones in the totals: 3*4 + 1*1 = 13 points over 4 units,
    // average 3.25.
    newRowForEveryNameInput("new unit and grade enter the totals", Course { "A", 1, 1 }, false,
        QStringList { "B|3|4", "A|1|1" }, QStringList { "4", "13", "3.25", "2" });
    newRowForEveryNameInput("new name", Course { "Algebra", 2, 5 }, false,
        QStringList { "B|3|4", "Algebra|2|5" }, QStringList { "5", "22", "4.4", "2" });
    // Grade 0 adds no points but its units still count: 12 points over 3 + 4 = 7 units gives 1.71.
    newRowForEveryNameInput("Enter in the name field saves the edit", Course { "A", 4, 0 }, true,
        QStringList { "B|3|4", "A|4|0" }, QStringList { "7", "12", "1.71", "2" });
}

void TestEditing::saveEdit()
{
    QFETCH(NameInput, input);
    QFETCH(Course, edited);
    QFETCH(bool, pressEnter);
    addCourses({ { "A", 2, 5 }, { "B", 3, 4 } });
    driver->typeName("A");
    driver->click("pbEdit");
    driver->typeCourse(edited, input);

    MessageBoxAnswerer noBox;
    if (pressEnter)
        driver->pressEnter();
    else
        driver->click("pbSaveEdit");

    QVERIFY(!noBox.answered());
    QTEST(driver->tableRows(), "rows");
    QTEST(totals(), "totals");
    // An invalid colour means that no mark is set; the red of the edit must not follow the course
    // to its new row.
    QVERIFY(!driver->nameColour(1).isValid());
    QCOMPARE(driver->mode(), addMode);
    QVERIFY(!driver->button("pbSaveEdit")->isVisible());
    QCOMPARE(driver->enabledCommands(), WindowDriver::commandButtons());
    QCOMPARE(driver->cnPrevious(), edited.name);
    // The whole name is left selected, so typing the next name replaces it.
    QCOMPARE(driver->nameField->selectedText(), edited.name);
    driver->verifyBookInvariants();
}

void TestEditing::refusedSaveEditKeepsCourseOutForEditing_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // The two refusals have different titles, "Error !" and " Error " with a space on both sides,
    // and the comparison is exact.
    newRowForEveryNameInput("empty name", "", false, "Error !", "Course Name not entered");
    newRowForEveryNameInput("name of another course", "B", false, " Error ",
        "This name has been used already, try again");
    newRowForEveryNameInput("name of another course, Enter", "B", true, " Error ",
        "This name has been used already, try again");
}

void TestEditing::refusedSaveEditKeepsCourseOutForEditing()
{
    QFETCH(NameInput, input);
    QFETCH(QString, name);
    QFETCH(bool, pressEnter);
    // A is added last, so it is in row 1 and already in the entry fields; Edit takes it out
    // without a name being typed.
    addCourses({ { "B", 3, 4 }, { "A", 2, 5 } });
    driver->click("pbEdit");
    driver->typeCourse({ name, 1, 1 }, input);
    // Taken after the bad name was typed: the refusal must keep the user's input as well as the
    // red row and the book.
    const QStringList before = driver->windowState();
    const strPairMap_t book = driver->book();

    MessageBoxAnswerer box;
    if (pressEnter)
        driver->pressEnter();
    else
        driver->click("pbSaveEdit");

    QVERIFY(box.answered());
    QTEST(box.title, "title");
    QTEST(box.text, "text");
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->mode(), editMode);
    QCOMPARE(driver->rowEdited(), 1);
    QCOMPARE(driver->nameColour(1), QColor(Qt::red));
    driver->verifyBookInvariants();

    // The edit can still be finished. Only the name is retyped, so unit 1 and grade 1 come from
    // the refused attempt: 3*4 + 1*1 = 13 points over 4 units.
    driver->typeName("Algebra");
    driver->click("pbSaveEdit");
    QCOMPARE(driver->tableRows(), QStringList({ "B|3|4", "Algebra|1|1" }));
    QCOMPARE(totals(), QStringList({ "4", "13", "3.25", "2" }));
    driver->verifyBookInvariants();
}

void TestEditing::editOfUnknownNameKeepsClearAndLoadOffUntilNavMode()
{
    addCourses({ { "A", 2, 5 } });
    driver->typeName("Zoology");
    const QStringList rows = driver->tableRows();
    const QStringList totalsBefore = totals();

    MessageBoxAnswerer box;
    driver->click("pbEdit");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Editing Error !"));
    QCOMPARE(box.text, QStringLiteral("Course Name doesn't exist"));
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->tableRows(), rows);
    QCOMPARE(totals(), totalsBefore);
    // -1 means that no row has been edited; the failed lookup must not set it.
    QCOMPARE(driver->rowEdited(), -1);
    // The refused Edit leaves these two buttons off though the mode is still addMode, while Add
    // stays usable. The next successful Add turns them on again.
    QVERIFY(!driver->button("pbClear")->isEnabled());
    QVERIFY(!driver->button("pbLoad")->isEnabled());
    QVERIFY(driver->button("pbAdd")->isEnabled());

    driver->addCourse({ "Biology", 1, 3 });
    QVERIFY(driver->button("pbClear")->isEnabled());
    QVERIFY(driver->button("pbLoad")->isEnabled());
    driver->verifyBookInvariants();
}

void TestEditing::clearKeepsCurrentCourseNameFileAndEditedRow()
{
    addCourses({ { "A", 2, 5 }, { "B", 3, 4 } });
    // Sets up the state Clear must keep. Editing A sets the edited row to 0, and saving moves A to
    // the bottom without changing that number. Next, pressed with B in the field, wraps round to A
    // and makes it the remembered name.
    driver->typeName("A");
    driver->click("pbEdit");
    driver->click("pbSaveEdit");
    driver->typeName("B");
    driver->click("pbNext");
    driver->setCurrFile("/tmp/courses.tly");
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->cnPrevious(), QStringLiteral("A"));

    driver->click("pbClear");

    QCOMPARE(driver->table->rowCount(), 0);
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->cnPrevious(), QStringLiteral("A"));
    QCOMPARE(driver->currFile(), QStringLiteral("/tmp/courses.tly"));
    // The number outlives the rows: it is still 0 with an empty table, so it tells nothing about
    // an existing row outside an edit.
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->mode(), addMode);

    // The remembered name is no course now, so browsing finds nothing.
    const QStringList state = driver->windowState();
    driver->click("pbNext");
    QCOMPARE(driver->windowState(), state);
}

// Supplies main() with a QApplication. The moc file is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
