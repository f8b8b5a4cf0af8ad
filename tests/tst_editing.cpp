// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookbytes.h"
#include "modalanswerer.h"
#include "repeatednames.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

// While a course is out for editing, the enabled command buttons must come to just this list;
// editTakesCourseOut compares against it.
const QStringList quitOnly { "pbQuit" };

} // namespace

// Drives the window as a user would, by clicks and typed names, and compares the table rows, entry
// fields, totals, mode and book with expected values. Qt Test runs a slot once for each row its
// _data slot adds, with init and cleanup around each run, so no state passes from one row to the
// next. The table keeps the order of adding while browsing follows the key order of the book, so
// expected rows and the expected next course often differ in order. Rows are written
// "name|unit|grade", and totals are units, points, points per unit and number of courses.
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
    void courseThatWouldTakeTotalsOutOfRangeIsRefused_data();
    void courseThatWouldTakeTotalsOutOfRangeIsRefused();

    void clearKeepsCurrentCourseNameFileAndEditedRow();

    void nameHeldTwiceLosesOneEntryPerRemove();
    void nameHeldTwiceLosesOneEntryPerEdit();
    void removeActsOnTheEntryOnShow_data();
    void removeActsOnTheEntryOnShow();
    void editActsOnTheEntryOnShow_data();
    void editActsOnTheEntryOnShow();
    void saveEditUnchangedPutsTheCourseBack_data();
    void saveEditUnchangedPutsTheCourseBack();
    void commandsFindTheRowOfTheCourseOnShow();

private:
    // These helpers are not slots, so Qt Test does not run them as tests.
    void addCourses(const Courses &courses);
    void next(int steps);
    void loadBookNamingMthTwice();
    QString blueName() const;

    // Owns the window under test. It is replaced for each run, so pointers taken from it must not
    // outlive the test function.
    std::unique_ptr<WindowDriver> driver;
};

// If a check fails here, Qt Test does not run the test function, so the tests may rely on an
// exposed window.
void TestEditing::init()
{
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestEditing::cleanup()
{
    driver.reset();
}

// The list order matters: it becomes the row order, and the last course added is the one left on
// show.
void TestEditing::addCourses(const Courses &courses)
{
    for (const Course &course : courses)
        driver->addCourse(course);
}

// Zero steps click nothing and leave on show the entry that loading put there. Stepping past the
// last course in key order wraps round to the first.
void TestEditing::next(int steps)
{
    for (int step = 0; step < steps; ++step)
        driver->click("pbNext");
}

// MTH 1/4, then MTH 2/4, then BIO 2/5: the later MTH comes first in the book.
void TestEditing::loadBookNamingMthTwice()
{
    const QString path = driver->filePath("twice.tly");
    writeFile(path,
        QByteArray::fromHex("00000003 00000006 004D00540048 00000001 00000004"
                            "          00000006 004D00540048 00000002 00000004"
            + bio));
    driver->load(path);
}

// Joins the names in all blue rows, so an expected "B" also fails if a second row is blue ("B,C"),
// and an expected empty string means that no row is marked.
QString TestEditing::blueName() const
{
    QStringList names;
    for (int row : driver->rowsMarked(Qt::blue))
        names << driver->table->item(row, 0)->text();
    return names.join(',');
}

// The calls below leave out the "input" column, because newRowForEveryNameInput fills it in while
// it adds a row for each way of entering the name.
void TestEditing::remove_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("blue");

    // A was added last but comes first in key order, so removing it moves on to B. What is left is
    // 2 units and 2 x 5 = 10 points, an average of 5 over 1 course.
    newRowForEveryNameInput("course just added moves on to the next",
        Courses { { "B", 2, 5 }, { "A", 3, 4 } }, "A", QStringList { "B|2|5" },
        QStringList { "B", "2", "5" }, QStringList { "2", "10", "5", "1" }, "B");
    // C was the current course, so its blue mark is taken off again.
    newRowForEveryNameInput("middle course",
        Courses { { "A", 1, 1 }, { "B", 2, 2 }, { "C", 3, 3 } }, "B",
        QStringList { "A|1|1", "C|3|3" }, QStringList { "C", "3", "3" },
        QStringList { "4", "10", "2.5", "2" }, "");
    // Nothing follows C in key order, so the entry wraps round to A although B is the row below it
    // in the table. Totals are 1 + 2 = 3 units and 1 + 4 = 5 points, and 5 / 3 is shown as 1.67.
    newRowForEveryNameInput("last in key order shows the first",
        Courses { { "A", 1, 1 }, { "C", 3, 3 }, { "B", 2, 2 } }, "C",
        QStringList { "A|1|1", "B|2|2" }, QStringList { "A", "1", "1" },
        QStringList { "3", "5", "1.67", "2" }, "A");
    // Upper case sorts before lower case, so "math" is the course after "Math". A search that
    // ignored case would meet row 0 first and take out the wrong row.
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

    // Has to exist before the click: a message box is modal, so one that opened unanswered would
    // hold the click and hang the test.
    MessageBoxAnswerer noBox;
    driver->click("pbRemove");

    QVERIFY(!noBox.answered());
    QTEST(driver->tableRows(), "rows");
    QTEST(driver->entry(), "entry");
    QTEST(driver->totals(), "totals");
    QTEST(blueName(), "blue");
    // The remembered name must follow the field to the course now on show, or later commands would
    // start from the removed one.
    QCOMPARE(driver->cnPrevious(), driver->nameField->text());
    QVERIFY(!driver->book().contains(name));
    // Removing a course while others remain leaves the window browsing;
    // emptyingTheBookLooksLikeAFreshWindow covers the last course, which leads to addMode instead.
    QCOMPARE(driver->mode(), navMode);
    driver->verifyBookInvariants();
}

// Two ways to reach an empty book, which must end in the same window state: removing the last
// course and clearing several at once.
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

    // Neither button may ask for confirmation, even when Clear drops a whole book.
    MessageBoxAnswerer noQuestion;
    driver->click(button);

    QVERIFY(!noQuestion.answered());
    // A second, untouched window gives the expected state, so the test need not list the initial
    // value of each widget.
    const WindowDriver fresh;
    QCOMPARE(driver->windowState(), fresh.windowState());
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->mode(), addMode);
    // The remembered name outlives the book: it is still that of the course added last, although
    // no such course exists any more.
    QCOMPARE(driver->cnPrevious(), lastAdded);
    driver->verifyBookInvariants();
}

// Shows that a refused Remove discards the typed entry and puts the current course back, leaving
// the rest of the window as it was.
void TestEditing::removeOfUnknownNameRestoresCurrentCourse()
{
    addCourses({ { "A", 1, 2 }, { "B", 3, 4 } });
    // B was added last and is last in key order, so Next wraps round to A. That makes A the
    // current course, which typing "Zoology" does not change.
    driver->click("pbNext");
    driver->typeCourse({ "Zoology", 5, 5 });
    // Built from the state just before the click with one replacement, so any other difference in
    // the window fails the comparison.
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

// During an edit the table and the book disagree on purpose: the row stays, marked red, while the
// course has left the book and the totals.
void TestEditing::editTakesCourseOut()
{
    addCourses({ { "A", 2, 5 }, { "B", 3, 4 } });
    driver->typeName("A");
    // The boxes are given A's own values here; editShowsTheCoursesOwnUnitAndGrade leaves them
    // alone and checks that Edit fills them.
    driver->setSpinBox(driver->unitBox, 2);
    driver->setSpinBox(driver->gradeBox, 5);

    MessageBoxAnswerer noBox;
    driver->click("pbEdit");

    QVERIFY(!noBox.answered());
    QCOMPARE(driver->mode(), editMode);
    QCOMPARE(driver->enabledCommands(), quitOnly);
    QVERIFY(driver->button("pbSaveEdit")->isVisible());
    QCOMPARE(driver->tableRows(), QStringList({ "A|2|5", "B|3|4" }));
    QCOMPARE(driver->nameColour(0), QColor(Qt::red));
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->entry(), QStringList({ "A", "2", "5" }));
    // A's 2 units and 10 points are gone, which leaves B with 3 units, 3 x 4 = 12 points, an
    // average of 4 and a count of 1.
    QCOMPARE(driver->totals(), QStringList({ "3", "12", "4", "1" }));
    QVERIFY(!driver->book().contains("A"));
    driver->verifyBookInvariants();
}

// The typed course is not the one added last, so Edit has to find the unit, grade and row from the
// name alone.
void TestEditing::editShowsTheCoursesOwnUnitAndGrade_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("newGrade"); // -1: left as shown
    QTest::addColumn<int>("rowEdited");
    QTest::addColumn<QStringList>("rows");

    const Courses physicsThenArt { { "Physics", 4, 3 }, { "Art", 1, 5 } };
    // Physics is edited in row 0, then saved as the bottom row, so Art moves up even though
    // nothing was changed.
    newRowForEveryNameInput("typed name, Save Edit unchanged", physicsThenArt, "Physics",
        "pbSaveEdit", -1, 0, QStringList { "Art|1|5", "Physics|4|3" });
    newRowForEveryNameInput("typed name, Enter unchanged", physicsThenArt, "Physics", "Enter", -1,
        0, QStringList { "Art|1|5", "Physics|4|3" });
    newRowForEveryNameInput("typed name, only the grade changed", physicsThenArt, "Physics",
        "pbSaveEdit", 2, 0, QStringList { "Art|1|5", "Physics|4|2" });
    // "Math" is in row 1 and "math" in row 0, so a search that ignored case would report row 0 as
    // the edited one.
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

    // Looks up the expected values in the test's own list. The result is used without a check for
    // the end, so a data row must type a name that is in its courses, in the same case.
    const auto course = std::find_if(courses.cbegin(), courses.cend(),
        [&](const Course &course) { return course.name == typed; });
    QCOMPARE(driver->entry(),
        QStringList({ typed, QString::number(course->unit), QString::number(course->grade) }));
    QTEST(driver->rowEdited(), "rowEdited");
    driver->verifyBookInvariants();

    // Zero is a valid grade, so the mark for "leave it" is negative and the test is not for a
    // nonzero value.
    if (newGrade >= 0)
        driver->setSpinBox(driver->gradeBox, newGrade);
    MessageBoxAnswerer noBox;
    // Enter in the name field and the Save Edit button must commit an edit alike; the "commit"
    // column holds either "Enter" or a button's name.
    if (commit == "Enter")
        driver->pressEnter();
    else
        driver->click(commit);
    QVERIFY(!noBox.answered());
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

// The test starts from A 2/5 and B 3/4 and edits A, so B's 3 units and 12 points are in each
// expected total.
void TestEditing::saveEdit_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<Course>("edited");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("totals");

    // Saving adds the course again, so it leaves row 0 for the bottom. The totals return to 3 + 2
    // = 5 units and 12 + 10 = 22 points, which average 4.4.
    newRowForEveryNameInput("unchanged course becomes the bottom row", Course { "A", 2, 5 }, false,
        QStringList { "B|3|4", "A|2|5" }, QStringList { "5", "22", "4.4", "2" });
    // The old 2/5 must be gone from the sums: 3 + 1 = 4 units and 12 + 1 = 13 points give 3.25.
    newRowForEveryNameInput("new unit and grade enter the totals", Course { "A", 1, 1 }, false,
        QStringList { "B|3|4", "A|1|1" }, QStringList { "4", "13", "3.25", "2" });
    newRowForEveryNameInput("new name", Course { "Algebra", 2, 5 }, false,
        QStringList { "B|3|4", "Algebra|2|5" }, QStringList { "5", "22", "4.4", "2" });
    // Grade 0 still counts its units: 3 + 4 = 7 units with 12 + 0 = 12 points give 12 / 7, shown
    // as 1.71.
    newRowForEveryNameInput("Enter in the name field saves the edit", Course { "A", 4, 0 }, true,
        QStringList { "B|3|4", "A|4|0" }, QStringList { "7", "12", "1.71", "2" });
}

// Follows an edit to its end and checks that the signs of edit mode are gone: the red name, the
// Save Edit button and the disabled commands.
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
    QTEST(driver->totals(), "totals");
    // An invalid colour means that the cell has none of its own, so the red mark did not travel
    // with the course to its new row.
    QVERIFY(!driver->nameColour(1).isValid());
    QCOMPARE(driver->mode(), addMode);
    QVERIFY(!driver->button("pbSaveEdit")->isVisible());
    QCOMPARE(driver->enabledCommands(), WindowDriver::commandButtons());
    QCOMPARE(driver->cnPrevious(), edited.name);
    // The saved name is left selected, so the next name typed replaces it.
    QCOMPARE(driver->nameField->selectedText(), edited.name);
    driver->verifyBookInvariants();
}

// Titles are compared character by character: "Error !" goes with the empty name, while " Error "
// with a space at both ends goes with the name already used.
void TestEditing::refusedSaveEditKeepsCourseOutForEditing_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    newRowForEveryNameInput("empty name", "", false, "Error !", "Course Name not entered");
    newRowForEveryNameInput("name of another course", "B", false, " Error ",
        "This name has been used already, try again");
    newRowForEveryNameInput("name of another course, Enter", "B", true, " Error ",
        "This name has been used already, try again");
}

// A refusal must leave the edit open with the typed values in place, so that the user can correct
// the name and save again.
void TestEditing::refusedSaveEditKeepsCourseOutForEditing()
{
    QFETCH(NameInput, input);
    QFETCH(QString, name);
    QFETCH(bool, pressEnter);
    addCourses({ { "B", 3, 4 }, { "A", 2, 5 } });
    // A was added last and is on show, so Edit takes it without a typed name. That leaves B as the
    // other course whose name can clash.
    driver->click("pbEdit");
    driver->typeCourse({ name, 1, 1 }, input);
    // Taken after typing, so the comparison below also proves that the refused name, unit and
    // grade stay in the fields.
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

    // Unit 1 and grade 1 are still in the boxes from the refused attempt. Correcting the name is
    // enough to save them: 3 + 1 = 4 units and 12 + 1 = 13 points.
    driver->typeName("Algebra");
    driver->click("pbSaveEdit");
    QCOMPARE(driver->tableRows(), QStringList({ "B|3|4", "Algebra|1|1" }));
    QCOMPARE(driver->totals(), QStringList({ "4", "13", "3.25", "2" }));
    driver->verifyBookInvariants();
}

// A failed Edit stays in addMode and changes no row or total, yet it leaves Clear and Load
// disabled; the next successful Add enables them again.
void TestEditing::editOfUnknownNameKeepsClearAndLoadOffUntilNavMode()
{
    addCourses({ { "A", 2, 5 } });
    driver->typeName("Zoology");
    const QStringList rows = driver->tableRows();
    const QStringList totalsBefore = driver->totals();

    MessageBoxAnswerer box;
    driver->click("pbEdit");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Editing Error !"));
    QCOMPARE(box.text, QStringLiteral("Course Name doesn't exist"));
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->tableRows(), rows);
    QCOMPARE(driver->totals(), totalsBefore);
    // No row has been edited in this window, which rowEdited reports as -1.
    QCOMPARE(driver->rowEdited(), -1);
    QVERIFY(!driver->button("pbClear")->isEnabled());
    QVERIFY(!driver->button("pbLoad")->isEnabled());
    QVERIFY(driver->button("pbAdd")->isEnabled());

    driver->addCourse({ "Biology", 1, 3 });
    QVERIFY(driver->button("pbClear")->isEnabled());
    QVERIFY(driver->button("pbLoad")->isEnabled());
    driver->verifyBookInvariants();
}

// The courses come from files whose totals already stand close to the limit, since courses added
// by hand would take far too many steps to get there.
void TestEditing::courseThatWouldTakeTotalsOutOfRangeIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit"); // empty: add a course
    QTest::addColumn<Course>("course");
    // Five units at grade 0 add 5 x 0 = 0 points, so the unit total alone can go over.
    QTest::newRow("Add past the greatest number of units")
        << QByteArray::fromHex("00000001 00000002 0041 7FFFFFFE 00000000") << QString()
        << Course { "B", 5, 0 };
    // One unit at grade 5 adds 1 x 5 = 5 points, which puts the points over the limit rather than
    // the units.
    QTest::newRow("Add past the greatest number of points")
        << QByteArray::fromHex("00000001 00000002 0041 00000001 7FFFFFFE") << QString()
        << Course { "B", 1, 5 };
    // Edit has already taken B out of the totals, so saving has to check the sum of what remains
    // and the new 5 units.
    QTest::newRow("Save Edit past the greatest number of units") << QByteArray::fromHex(
        "00000002 00000002 0042 00000001 00000000"
        "          00000002 0041 7FFFFFFB 00000000") << "B" << Course { "B", 5, 0 };
}

// The refusal must come before anything is changed: the window, the book and the mode are all
// compared with copies taken just before the click.
void TestEditing::courseThatWouldTakeTotalsOutOfRangeIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(Course, course);
    const QString path = driver->filePath("near-the-limit.tly");
    writeFile(path, bytes);
    driver->load(path);
    if (!edit.isEmpty()) {
        driver->typeName(edit);
        driver->click("pbEdit");
    }
    driver->typeCourse(course);
    const QStringList before = driver->windowState();
    const strPairMap_t book = driver->book();
    // Differs between the cases, as the Save Edit case is in the middle of an edit and has to stay
    // there.
    const Mode mode = driver->mode();

    MessageBoxAnswerer box;
    driver->click(edit.isEmpty() ? "pbAdd" : "pbSaveEdit");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error !"));
    QCOMPARE(box.text,
        QStringLiteral(
            "The totals would grow beyond what can be counted; the course was not added."));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->mode(), mode);
    driver->verifyBookInvariants();
}

// Lists what Clear leaves alone. These values then describe a book that is gone, so the code using
// them must cope with a name and a row that no longer exist.
void TestEditing::clearKeepsCurrentCourseNameFileAndEditedRow()
{
    addCourses({ { "A", 2, 5 }, { "B", 3, 4 } });
    driver->typeName("A");
    driver->click("pbEdit");
    // A has moved from row 0 to the bottom, but the edited row is still remembered as 0.
    driver->click("pbSaveEdit");
    driver->typeName("B");
    // Next goes on from the typed B, the last in key order, and wraps round to A, which becomes
    // the remembered name.
    driver->click("pbNext");
    // The path is set directly and compared later; this test saves nothing to it.
    driver->setCurrFile("/tmp/courses.tly");
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->cnPrevious(), QStringLiteral("A"));

    driver->click("pbClear");

    QCOMPARE(driver->table->rowCount(), 0);
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->cnPrevious(), QStringLiteral("A"));
    QCOMPARE(driver->currFile(), QStringLiteral("/tmp/courses.tly"));
    QCOMPARE(driver->rowEdited(), 0);
    QCOMPARE(driver->mode(), addMode);

    // The remembered name is no course now, so browsing finds nothing.
    const QStringList state = driver->windowState();
    driver->click("pbNext");
    QCOMPARE(driver->windowState(), state);
}

// A typed name that two entries share must cost one entry per Remove, the first in book order
// going first.
void TestEditing::nameHeldTwiceLosesOneEntryPerRemove()
{
    loadBookNamingMthTwice();
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|2|4", "MTH|1|4" }));
    // Both entries of MTH count: 2 + 2 + 1 = 5 units and 10 + 8 + 4 = 22 points over 3 courses.
    QCOMPARE(driver->totals(), QStringList({ "5", "22", "4.4", "3" }));

    driver->typeName("MTH");
    driver->click("pbRemove");
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|1|4" }));
    // MTH 2/4 comes first in the book, so a typed MTH takes that one and leaves 1/4. The totals
    // fall by 2 units and 8 points, to 3 and 14.
    QCOMPARE(driver->book().values("MTH"), QList({ qMakePair(1, 4) }));
    QCOMPARE(driver->totals(), QStringList({ "3", "14", "4.67", "2" }));
    driver->verifyBookInvariants();

    driver->typeName("MTH");
    driver->click("pbRemove");
    QCOMPARE(driver->tableRows(), QStringList { "BIO|2|5" });
    QCOMPARE(driver->totals(), QStringList({ "2", "10", "5", "1" }));
    driver->verifyBookInvariants();
}

// Edit must take out just the entry on show and leave its namesake in the book and in the totals.
void TestEditing::nameHeldTwiceLosesOneEntryPerEdit()
{
    loadBookNamingMthTwice();

    driver->click("pbNext");
    QCOMPARE(driver->entry(), QStringList({ "MTH", "2", "4" }));
    driver->click("pbEdit");
    QCOMPARE(driver->rowEdited(), 1);
    QCOMPARE(driver->book().values("MTH"), QList({ qMakePair(1, 4) }));
    QCOMPARE(driver->totals(), QStringList({ "3", "14", "4.67", "2" }));
    driver->verifyBookInvariants();

    // The new name tells the saved course from the MTH still in the book, so the rows below show
    // which of the two was edited.
    driver->typeName("MTH 2");
    driver->click("pbSaveEdit");
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|1|4", "MTH 2|2|4" }));
    QCOMPARE(driver->totals(), QStringList({ "5", "22", "4.4", "3" }));
    driver->verifyBookInvariants();
}

// The name in the field does not always settle which entry is meant: two entries may share it, or
// it may be the cut form of a longer name. The entry on show then decides, unless the user has
// typed another name.
void TestEditing::removeActsOnTheEntryOnShow_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("typed"); // empty: the field is left as shown
    QTest::addColumn<QStringList>("rows");

    const strPairMap_t twice = bookNamingMthTwice();
    const QStringList secondMthGone { "BIO|2|5", "MTH|2|4" };
    // From BIO, two steps pass MTH 2/4 and reach MTH 1/4. A lookup by name would take 2/4 instead.
    QTest::newRow("second entry of a name held twice")
        << NameInput::Keys << twice << 2 << QString() << secondMthGone;
    // The field reads as the program put it there, so it still shows that entry.
    newRowForEveryNameInput(
        "second entry of a name held twice, its name put back", twice, 2, "MTH", secondMthGone);
    const strPairMap_t cut = bookWithANameCutToAnother();
    const QStringList longerNameGone { longName + "|1|1", "C|3|3" };
    // One step leads to the longer name, but the field has room only for its beginning, which is
    // the whole name of another course. The longer one has to go.
    QTest::newRow("a name the field cuts to another course's name")
        << NameInput::Keys << cut << 1 << QString() << longerNameGone;
    newRowForEveryNameInput(
        "a name the field cuts, its cut put back", cut, 1, longName, longerNameGone);
    // Here C is on show after two steps, so the typed text is a new name and picks the course that
    // has exactly that name.
    newRowForEveryNameInput("a typed name is looked up by its text", cut, 2, longName,
        QStringList { longerName + "|2|2", "C|3|3" });
}

void TestEditing::removeActsOnTheEntryOnShow()
{
    QFETCH(NameInput, input);
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(QString, typed);
    driver->loadBook(book);
    next(steps);
    if (!typed.isEmpty())
        driver->putName(typed, input);

    MessageBoxAnswerer noBox;
    driver->click("pbRemove");

    // Puts the title and text of an unexpected box into the failure message, as the box itself is
    // closed by then.
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

// The same ambiguous names as for Remove, with one more demand: saving must bring back the whole
// name although the field shows a cut one.
void TestEditing::editActsOnTheEntryOnShow_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("newName"); // empty: the field is left as shown
    QTest::addColumn<int>("rowEdited");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("rows");

    const strPairMap_t twice = bookNamingMthTwice();
    const QStringList secondMth { "MTH", "1", "4" };
    newRowForEveryNameInput("second entry of a name held twice", twice, 2, "MTH 1", 2, secondMth,
        QStringList { "BIO|2|5", "MTH|2|4", "MTH 1|1|4" });
    const strPairMap_t cut = bookWithANameCutToAnother();
    const QStringList longerNameShown { longName, "2", "2" };
    const QStringList longerNameBack { longName + "|1|1", "C|3|3", longerName + "|2|2" };
    // The field and the "entry" column show the cut name, while the last expected row has the full
    // one. Saving the field's text would shorten the name and make it clash with the other course.
    QTest::newRow("a name the field cuts keeps its whole name")
        << NameInput::Keys << cut << 1 << QString() << 1 << longerNameShown << longerNameBack;
    newRowForEveryNameInput("a name the field cuts keeps its whole name when its cut is put back",
        cut, 1, longName, 1, longerNameShown, longerNameBack);
    // The field leaves out the character its length limit would halve, so it
    // shows less than the name's first 50 units.
    const QString halved = QString(49, 'A') + QString::fromUtf8("\U0001F600") + 'B';
    // The 49 letters fill units 1 to 49 and the next character takes two, 50 and 51. A cut after
    // 50 would split it, so the field shows the 49 letters alone.
    const strPairMap_t cutInACharacter = bookOf({ { halved, 1, 1 }, { "C", 3, 3 } });
    const QStringList halvedShown { QString(49, 'A'), "1", "1" };
    const QStringList halvedBack { "C|3|3", halved + "|1|1" };
    QTest::newRow("a name the field cuts inside a character keeps its whole name")
        << NameInput::Keys << cutInACharacter << 0 << QString() << 0 << halvedShown << halvedBack;
    newRowForEveryNameInput(
        "a name the field cuts inside a character keeps its whole name when its cut is put back",
        cutInACharacter, 0, QString(49, 'A'), 0, halvedShown, halvedBack);
}

void TestEditing::editActsOnTheEntryOnShow()
{
    QFETCH(NameInput, input);
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(QString, newName);
    driver->loadBook(book);
    next(steps);

    MessageBoxAnswerer noBox;
    driver->click("pbEdit");
    // The row and the entry are checked before a new name goes in, as the typing would replace
    // what Edit showed.
    QTEST(driver->rowEdited(), "rowEdited");
    QTEST(driver->entry(), "entry");
    driver->verifyBookInvariants();
    if (!newName.isEmpty())
        driver->putName(newName, input);
    driver->click("pbSaveEdit");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

// Books from a file may hold units and grades that the boxes cannot show. An untouched box must
// not write its limited value over the real one.
void TestEditing::saveEditUnchangedPutsTheCourseBack_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("newGrade"); // -1: the grade box is left as shown
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("unit and grade above the range")
        << bookOf({ { "A", 7, 9 }, { "B", 1, 1 } }) << 0 << -1 << QStringList { "B|1|1", "A|7|9" };
    QTest::newRow("unit below the range") << bookOf({ { "A", -5, 3 }, { "B", 1, 1 } }) << 0 << -1
                                          << QStringList { "B|1|1", "A|-5|3" };
    // Grade 2 was set by hand and replaces 9, while the unit stays 7 although its box cannot show
    // it.
    QTest::newRow("a box the user set gives its value, the other the course's")
        << bookOf({ { "A", 7, 9 }, { "B", 1, 1 } }) << 0 << 2 << QStringList { "B|1|1", "A|7|2" };
    const strPairMap_t twice = bookNamingMthTwice();
    // Putting 2/4 back places it below 1/4, so the two rows of MTH change places; in the next case
    // the entry was already last and the order stays.
    QTest::newRow("first of two equal names")
        << twice << 1 << -1 << QStringList { "BIO|2|5", "MTH|1|4", "MTH|2|4" };
    QTest::newRow("second of two equal names")
        << twice << 2 << -1 << QStringList { "BIO|2|5", "MTH|2|4", "MTH|1|4" };
}

void TestEditing::saveEditUnchangedPutsTheCourseBack()
{
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(int, newGrade);
    QFETCH(QStringList, rows);
    driver->loadBook(book);
    next(steps);
    driver->click("pbEdit");
    // Read after Edit, so it has the name as the field shows it, possibly cut; the second Edit
    // below must show the same.
    const QStringList shown = driver->entry();
    if (newGrade >= 0)
        driver->setSpinBox(driver->gradeBox, newGrade);

    MessageBoxAnswerer noBox;
    driver->click("pbSaveEdit");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QCOMPARE(driver->tableRows(), rows);
    driver->verifyBookInvariants();
    // The course on show is the one put back, on its own row.
    driver->click("pbEdit");
    // The saved course is the bottom row, so a second Edit without typing must pick the last index
    // and not the row of a namesake.
    QCOMPARE(driver->rowEdited(), rows.size() - 1);
    QCOMPARE(driver->nameField->text(), shown.first());
    const QStringList saved = rows.last().split('|');
    // Edit has just taken this entry out, so no entry with its name, unit and grade may be left. A
    // namesake with other values may stay: after MTH 1/4 is taken out, MTH 2/4 is still there.
    QCOMPARE(driver->book()
                 .values(saved.first())
                 .count(qMakePair(saved.at(1).toInt(), saved.at(2).toInt())),
        0);
}

// Every row is unique by its three cells, while names repeat three times, so
// a command that finds another row of the same name shows in the rows.
void TestEditing::commandsFindTheRowOfTheCourseOnShow()
{
    // The remainder by 12 gives the name and the quotient gives the grade: i = 1, 13 and 25 are C1
    // with unit 1 and grades 0, 1 and 2. The grade alone tells the three apart.
    QList<std::tuple<QString, int, int>> entries;
    for (int i = 0; i < 36; ++i)
        entries.append({ QStringLiteral("C%1").arg(i % 12), i % 6, i / 12 });
    const strPairMap_t book = bookOf(entries);
    // The second round loads the same book into a window that has been used and cleared, so
    // anything remembered from the first round's rows would show up as a wrong row.
    for (int round = 0; round < 2; ++round) {
        driver->loadBook(book);
        driver->verifyBookInvariants();
        // The test's own model of the table. The loops below apply each command to it and compare
        // the whole list, so both a wrong row and a wrong order fail.
        QStringList rows = driver->tableRows();
        MessageBoxAnswerer noBox;
        // Removes 24 of the 36 courses, moving 0 to 3 steps before each one so that rows from all
        // over the table are hit.
        for (int i = 0; i < 24; ++i) {
            next(i % 4);
            const QString shown = driver->entry().join('|');
            driver->click("pbRemove");
            QVERIFY(rows.removeOne(shown));
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        // Edits 6 of the 12 courses left: those with an odd i get a new name and the others are
        // saved unchanged. Each moves to the end of the model.
        for (int i = 0; i < 6; ++i) {
            next(1);
            QStringList course = driver->entry();
            driver->click("pbEdit");
            QVERIFY(rows.removeOne(course.join('|')));
            driver->verifyBookInvariants();
            if (i % 2 == 1) {
                course[0] = QStringLiteral("Edited %1").arg(i);
                driver->typeName(course.first());
            }
            driver->click("pbSaveEdit");
            rows.append(course.join('|'));
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        QStringList added;
        // Adds 40 courses and removes 13 of them by typed name while another course is on show:
        // "New 1" at i = 2, "New 4" at i = 5 and so on up to "New 37" at i = 38.
        for (int i = 0; i < 40; ++i) {
            const Course course { QStringLiteral("New %1").arg(i), i % 6, i % 5 };
            driver->addCourse(course);
            // The arguments are filled in one after another, which works because the names contain
            // no percent sign that a later call could replace.
            added << QStringLiteral("%1|%2|%3").arg(course.name).arg(course.unit).arg(course.grade);
            rows << added.last();
            // A typed name: the course added before this one.
            if (i % 3 == 2) {
                driver->typeName(added.at(i - 1).section('|', 0, 0));
                driver->click("pbRemove");
                QVERIFY(rows.removeOne(added.at(i - 1)));
            }
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
        // Leaves a course named C0, which the book also uses, for the second load to replace.
        if (round == 0) {
            driver->click("pbClear");
            driver->verifyBookInvariants();
            driver->addCourse({ "C0", 1, 1 });
            driver->verifyBookInvariants();
        }
    }
}

// Supplies main and the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
