// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exportoption.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Tests that the gp window can be worked from the keyboard alone and read through the toolkit's
// accessibility interfaces. Each run of a test gets a new driver from init(), which waits for the
// window to have the focus, because the keyboard helpers send their keys to whichever widget has
// it. The accessibility tests query a widget's interface, act through it and compare the answer
// with the screen, and several end by checking the book's invariants. Only the first-size test
// leaves this process, starting a helper under a made-up screen and scale.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that one adds, so the two must be renamed together.
    void tabLeavesTheTable_data();
    void tabLeavesTheTable();
    void tabCyclesThroughEveryMode_data();
    void tabCyclesThroughEveryMode();
    void editByKeyboardEndsWithEnter();

    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void counterTellsItsNumber();
    void rowMarksAreSpoken();
    void totalsRefuseAccessibleText_data();
    void totalsRefuseAccessibleText();
    void spinBoxesShowTheirValue_data();
    void spinBoxesShowTheirValue();
    void emptiedSpinBoxGivesTheValueItShows_data();
    void emptiedSpinBoxGivesTheValueItShows();
    void visibleTextsStayAsTheyWere();

    void firstSizeFitsTheScreen_data();
    void firstSizeFitsTheScreen();

private:
    // Keys go where the focus is, as a user's do.
    QWidget *focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    void tabTo(const QString &objectName);
    void addCourseByKeyboard(const Course &course);

    // Lives for one run of a test: made in init(), dropped in cleanup().
    std::unique_ptr<WindowDriver> driver;
};

// Runs before each data row as well as before each plain test, so no row sees courses left by
// another.
void TestAccessibility::init()
{
    driver = std::make_unique<WindowDriver>();
    // Without an active window there is no focus widget for press() and type() to send to. The
    // focus may come a little later than the activation, so it is waited for too.
    QVERIFY(QTest::qWaitForWindowActive(driver->window()));
    QTRY_VERIFY(focused());
}

void TestAccessibility::cleanup()
{
    // Also runs after a failed test, so the window and its files never reach the next one.
    driver.reset();
}

void TestAccessibility::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Looked up for each press, since the key before may have moved the focus.
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void TestAccessibility::type(const QString &text)
{
    // Sends one UTF-16 unit at a time, so this is for characters that fit in one;
    // WindowDriver::typeName() handles surrogate pairs. The focus is read again for every letter,
    // as letters on a real keyboard follow it.
    for (QChar letter : text) {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(letter), {});
    }
}

void TestAccessibility::tabTo(const QString &objectName)
{
    // Presses nothing if the focus is already there. The limit ends the loop when the widget
    // cannot be reached, and the comparison below then names the widget where the focus stopped.
    for (int presses = 0; presses < 40 && focused()->objectName() != objectName; ++presses)
        press(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), objectName);
}

void TestAccessibility::addCourseByKeyboard(const Course &course)
{
    // Relies on the tab order name, unit, grade. Only the name needs selecting by hand: a spin box
    // selects its text when Tab brings the focus, so the digits replace the old value.
    tabTo("cnLineEdit");
    press(Qt::Key_A, Qt::ControlModifier);
    type(course.name);
    press(Qt::Key_Tab);
    type(QString::number(course.unit));
    press(Qt::Key_Tab);
    type(QString::number(course.grade));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Return has to be pressed in the name field to add the course, so a changed tab order fails
    // here and not later on a missing row.
    QCOMPARE(focused(), driver->nameField);
    press(Qt::Key_Return);
}

void TestAccessibility::tabLeavesTheTable_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers();
    // Shift+Tab reaches widgets as Key_Backtab with Shift held, not as Key_Tab.
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestAccessibility::tabLeavesTheTable()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Two rows of three columns leave cells on both sides of the current one, for Tab and
    // Shift+Tab alike.
    for (const Course &course : { Course { "Art", 1, 2 }, Course { "Bio", 2, 3 } })
        addCourseByKeyboard(course);
    QCOMPARE(driver->tableRows(), QStringList({ "Art|1|2", "Bio|2|3" }));

    tabTo("table");
    // A cell in the middle, so the table could still move its cursor on.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Right);
    QCOMPARE(driver->table->currentIndex().column(), 1);
    // Down and Up show that the arrow keys still move inside the table, and leave the current cell
    // at row 0, column 1.
    press(Qt::Key_Down);
    QCOMPARE(driver->table->currentRow(), 1);
    press(Qt::Key_Up);
    QCOMPARE(driver->table->currentRow(), 0);

    press(key, modifiers);
    // The focus has to land on another widget of the same window, and the current cell must not
    // move, so a user who comes back finds it where it was.
    QVERIFY(focused() != driver->table);
    QVERIFY(driver->window()->isAncestorOf(focused()));
    QCOMPARE(driver->table->currentRow(), 0);
    QCOMPARE(driver->table->currentIndex().column(), 1);
}

void TestAccessibility::tabCyclesThroughEveryMode_data()
{
    QTest::addColumn<bool>("withCourses");
    QTest::addColumn<QString>("command");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mode");

    // Two directions by three modes make six rows. The mode is stored as an int to match the
    // column's type, which QTEST compares with.
    for (const auto &[name, key, modifiers] : {
             std::tuple { "Tab", Qt::Key_Tab, Qt::KeyboardModifiers() },
             std::tuple { "Shift+Tab", Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier) },
         }) {
        QTest::addRow("%s, add mode", name)
            << false << QString() << key << modifiers << int(addMode);
        // No command is needed here: adding courses and moving to the table's first cell is the
        // whole set-up.
        QTest::addRow("%s, nav mode", name)
            << true << QString() << key << modifiers << int(navMode);
        QTest::addRow("%s, edit mode", name)
            << true << "pbEdit" << key << modifiers << int(editMode);
    }
}

// From the name field every widget the mode leaves to the keyboard is
// reached, and the focus comes back: no widget keeps it.
void TestAccessibility::tabCyclesThroughEveryMode()
{
    QFETCH(bool, withCourses);
    QFETCH(QString, command);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    if (withCourses) {
        for (const Course &course : { Course { "Art", 1, 2 }, Course { "Bio", 2, 3 } })
            addCourseByKeyboard(course);
        // A current cell that is not the last, from which Tab could still move on inside.
        tabTo("table");
        press(Qt::Key_Home, Qt::ControlModifier);
    }
    if (!command.isEmpty()) {
        tabTo(command);
        // Space presses the focused button, so even the set-up uses no mouse.
        press(Qt::Key_Space);
    }
    // Checks the set-up. If it ended in another mode, the walk below would pass or fail for the
    // wrong mode.
    QTEST(int(driver->mode()), "mode");
    tabTo("cnLineEdit");

    QStringList visited;
    // The walk starts on the name field, so the key is pressed before the focus is tested; testing
    // first would end it at once. If a widget traps the focus, the limit of 60 stops the loop and
    // the last name visited is not cnLineEdit.
    do {
        press(key, modifiers);
        visited << focused()->objectName();
    } while (focused() != driver->nameField && visited.size() < 60);
    QCOMPARE(visited.last(), QStringLiteral("cnLineEdit"));
    QStringList reachable;
    // Works out from the widgets themselves what must be reached, so a control added later is
    // covered without a list to update. Hidden and disabled ones are left out, as the mode takes
    // them away, and so are those that pass their focus on, such as the line edit inside a spin
    // box.
    for (const QWidget *widget : driver->window()->findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            reachable << widget->objectName();
    }
    // Shows that the filter found something; with an empty list the loop below would pass without
    // checking anything.
    QVERIFY(reachable.contains("table"));
    for (const QString &name : reachable)
        QVERIFY2(visited.contains(name), qPrintable(name + " not reached: " + visited.join(' ')));
}

void TestAccessibility::editByKeyboardEndsWithEnter()
{
    addCourseByKeyboard({ "Art", 1, 2 });
    addCourseByKeyboard({ "Bio", 2, 3 });
    tabTo("pbEdit");
    press(Qt::Key_Space);
    // Edit must also move the focus to the name field, ready for typing, and show the course that
    // was taken out.
    QCOMPARE(driver->mode(), editMode);
    QCOMPARE(focused(), driver->nameField);
    QCOMPARE(driver->nameField->text(), QStringLiteral("Bio"));

    // Only the name is retyped, so unit 2 and grade 3 have to survive the edit and come back as
    // "Chem|2|3".
    press(Qt::Key_A, Qt::ControlModifier);
    type("Chem");
    press(Qt::Key_Return);
    // Return in the name field ends the edit here, where in add mode it adds a course. The row
    // count stays at two because Chem takes Bio's place.
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->tableRows(), QStringList({ "Art|1|2", "Chem|2|3" }));
    QCOMPARE(focused(), driver->nameField);
    driver->verifyBookInvariants();
}

namespace {

QString roleName(QAccessible::Role role)
{
    // Gives the enumerator's own name, such as "Button", so a failed comparison can be read
    // without looking up numbers.
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// Each object as a screen reader meets it, in the accessible tree's order:
// object name (or class), role, name and description. A table's cells
// follow its rows, so the walk stops at the table.
void describeAccessibleTree(QAccessibleInterface *node, QStringList &described)
{
    // Every node visited must have an object behind it, which is one more reason to stop at the
    // table, since its cells have none.
    QObject *object = node->object();
    const QString objectName = object->objectName().isEmpty()
        ? QString::fromLatin1(object->metaObject()->className())
        : object->objectName();
    // Four fields joined by bars, the empty ones kept so that section() can pick them by position,
    // as in "pbAdd|Button|Add|Add Course". The dialog's buttons have no object name and are listed
    // by class: "QPushButton|Button|OK|".
    described << QStringList { objectName, roleName(node->role()), node->text(QAccessible::Name),
        node->text(QAccessible::Description) }
                     .join('|');
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        describeAccessibleTree(node->child(i), described);
}

QStringList accessibleTree(QWidget *window)
{
    // The window itself is the first entry; callers that want only the controls skip it with
    // mid(1).
    QStringList described;
    describeAccessibleTree(QAccessible::queryAccessibleInterface(window), described);
    return described;
}

// Layouts' holders and the rule between the entry and the table: nothing a
// user acts on or reads. The windows themselves are named by their titles.
bool isDecoration(const QString &described)
{
    // Sections count from zero, so 1 is the role: "line_3|Border||" gives "Border".
    const QString role = described.section('|', 1, 1);
    return role == "Grouping" || role == "Border" || role == "Client";
}

// Every text the widgets show, on screen or in a tooltip.
QStringList visibleTexts(QWidget *window)
{
    QStringList texts { "windowTitle=" + window->windowTitle() };
    // The search goes through all levels and takes hidden widgets too, so the line edits inside
    // the spin boxes are listed, and so is Save Edit when it is not on show.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = widget->objectName().isEmpty()
            ? QString::fromLatin1(widget->metaObject()->className())
            : widget->objectName();
        // Empty texts are skipped, so a tooltip given to a widget that had none turns up as an
        // extra line and fails the comparison.
        const auto add = [&](const char *property, const QString &text) {
            if (!text.isEmpty())
                texts << name + '.' + property + '=' + text;
        };
        add("toolTip", widget->toolTip());
        add("statusTip", widget->statusTip());
        add("whatsThis", widget->whatsThis());
        if (auto *label = qobject_cast<QLabel *>(widget))
            add("text", label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add("text", button->text());
        if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            add("text", field->text());
            add("placeholderText", field->placeholderText());
        }
        if (auto *box = qobject_cast<QSpinBox *>(widget)) {
            add("prefix", box->prefix());
            add("suffix", box->suffix());
            add("specialValueText", box->specialValueText());
        }
        if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            for (int column = 0; column < table->columnCount(); ++column)
                add("header", table->horizontalHeaderItem(column)->text());
        }
    }
    // Sorting makes the result independent of the order in which widgets were created. Equal lines
    // are kept, so their number counts too.
    texts.sort();
    return texts;
}

} // namespace

void TestAccessibility::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("command");
    // The command doubles as a switch: any value adds a course first, but only pbEdit is clicked
    // afterwards, since adding has already pressed pbAdd.
    QTest::newRow("add mode") << QString();
    QTest::newRow("nav mode") << "pbAdd";
    QTest::newRow("edit mode") << "pbEdit";
}

void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QString, command);
    if (!command.isEmpty())
        driver->addCourse({ "Art", 1, 2 });
    if (command == "pbEdit")
        driver->click(command);

    // One list serves every mode, so names and descriptions must not change with it, and Save Edit
    // is listed even where it is hidden. The order matters as well. A button's name drops the
    // mnemonic mark its text has, as in "Clear All".
    const QStringList expected {
        "gp|Window|Tallyra|",
        "label_3|StaticText|Course Name|",
        "cnLineEdit|EditableText|Course Name|Full Course Name",
        "label|StaticText|Course Unit   |",
        "courseUnit|SpinBox|Course Unit|The course's credit weight",
        "saveBtn|Button|Save|Save the course book to its file",
        "pbClear|Button|Clear All|Clear all content",
        "pbExport|Button|Export As..|Export As Text or Pdf",
        "pbSaveAs|Button|Save As ...|Save the course book to a new file",
        "pbLoad|Button|Load|Load a .tly file",
        "label_2|StaticText|Course Grade|",
        "courseGrade|SpinBox|Course Grade|The course's grade point",
        "pbAdd|Button|Add|Add Course",
        "pbEdit|Button|Edit|Take the course named out of the book to change it",
        "pbRemove|Button|Remove|Remove Course",
        "pbSaveEdit|Button|Save Edit|Put the edited course back into the book",
        "pbPrev|Button|Previous|Previous Course",
        "pbNext|Button|Next|Next Course",
        "line_3|Border||",
        "table|Table|Courses|One row per course: its name, unit and grade",
        "lcdLabel|StaticText|Course(s)|",
        "lnCounter|StaticText|Number of courses|No of courses so far.",
        "label_6|StaticText|TNU|",
        "tnulineEdit|EditableText|TNU|Total number of units",
        "label_7|StaticText|TCP|",
        "tcplineEdit|EditableText|TCP|Total credit points",
        "label_4|StaticText|GPA|",
        "gpaLineEdit|EditableText|GPA|Grade point average",
        "pbQuit|Button|Quit|Quit this program.",
        "announcer|Notification||",
    };
    // Read before the export dialog is made, because the dialog is a child of this window.
    const QStringList tree = accessibleTree(driver->window());
    QCOMPARE(tree, expected);

    ExportOption dialog(driver->window());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList dialogTree = accessibleTree(&dialog);
    QCOMPARE(dialogTree,
        QStringList({
            "ExportOption|Dialog|Export As|Which report to export: a PDF or a text file",
            "buttonBox|Grouping||",
            "QPushButton|Button|OK|",
            "QPushButton|Button|Cancel|",
            "widget|Client||",
            "radioButton1|RadioButton|As Pdf|",
            "radioButton2|RadioButton|As Text File|",
        }));

    // Both lists are compared in full above; this loop states the rule behind them, so a control
    // added to the expected list without a name still fails. A name of blanks alone counts as
    // none.
    for (const QString &control : tree.mid(1) + dialogTree.mid(1)) {
        // A notification is named by what it says, and nothing was said yet.
        if (!isDecoration(control) && control.section('|', 1, 1) != "Notification")
            QVERIFY2(!control.section('|', 2, 2).trimmed().isEmpty(), qPrintable(control));
    }
}

// A count to read: its number as value and text, and no range or actions
// that would offer to step it.
void TestAccessibility::counterTellsItsNumber()
{
    QAccessibleInterface *counter = QAccessible::queryAccessibleInterface(driver->counter);
    QAccessibleTextInterface *text = counter->textInterface();
    QVERIFY(text);
    // Asks the interface again at each call. The same interface is used before and after the
    // courses are added, so it has to follow the display and not keep the number it first saw.
    const auto shown = [text] { return text->text(0, text->characterCount()); };
    QVERIFY(!counter->valueInterface());
    QCOMPARE(counter->actionInterface()->actionNames(), QStringList());
    QCOMPARE(counter->text(QAccessible::Value), QStringLiteral("0"));
    QCOMPARE(shown(), QStringLiteral("0"));
    for (const Course &course : { Course { "Art", 1, 2 }, Course { "Bio", 2, 3 } })
        driver->addCourse(course);
    QCOMPARE(counter->text(QAccessible::Name), QStringLiteral("Number of courses"));
    QCOMPARE(counter->text(QAccessible::Value), QStringLiteral("2"));
    QCOMPARE(shown(), QStringLiteral("2"));
    // Takes the count back down, which shows that the text follows a reset as well as an increase.
    driver->click("pbClear");
    QCOMPARE(counter->text(QAccessible::Value), QStringLiteral("0"));
    QCOMPARE(shown(), QStringLiteral("0"));
}

// The blue and red marks reach a screen reader as the name cell's description.
void TestAccessibility::rowMarksAreSpoken()
{
    QAccessibleTableInterface *table =
        QAccessible::queryAccessibleInterface(driver->table)->tableInterface();
    QVERIFY(table);
    // Each name cell as "name=colour=description", the colour "none" when unset.
    const auto spokenMarks = [&] {
        // Without a running bridge the toolkit does not pass row changes on
        // to the table's cached cells; a bridge would.
        QAccessibleTableModelChangeEvent reset(
            driver->table, QAccessibleTableModelChangeEvent::ModelReset);
        table->modelChange(&reset);
        QStringList marks;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QColor colour = driver->nameColour(row);
            // Fetched after the reset and used at once, as a cell interface from an earlier call
            // may be gone by then.
            QAccessibleInterface *cell = table->cellAt(row, 0);
            marks << cell->text(QAccessible::Name) + "="
                    + (colour.isValid() ? colour.name() : QStringLiteral("none")) + "="
                    + cell->text(QAccessible::Description);
        }
        return marks;
    };
    for (const Course &course : { Course { "Art", 1, 1 }, Course { "Bio", 2, 2 } })
        driver->addCourse(course);
    // New rows have no colour set at all, which shows as "none" and not as black.
    QCOMPARE(spokenMarks(), QStringList({ "Art=none=", "Bio=none=" }));
    driver->click("pbNext");
    // The first Next goes to the top row. The other row is now painted black explicitly, so its
    // colour changes from "none" to "#000000" while its description stays empty.
    QCOMPARE(spokenMarks(), QStringList({ "Art=#0000ff=On show", "Bio=#000000=" }));
    driver->click("pbNext");
    QCOMPARE(spokenMarks(), QStringList({ "Art=#000000=", "Bio=#0000ff=On show" }));
    driver->click("pbEdit");
    // Red replaces blue on the same row, and the description changes with it, so the two marks are
    // told apart by words and not by colour alone.
    QCOMPARE(spokenMarks(), QStringList({ "Art=#000000=", "Bio=#ff0000=Being edited" }));
    driver->click("pbSaveEdit");
    // The saved row comes back with no colour set, while Art keeps the black it was given before.
    // Neither is described, since no course is on show now.
    QCOMPARE(spokenMarks(), QStringList({ "Art=#000000=", "Bio=none=" }));
    driver->click("pbPrev");
    QCOMPARE(spokenMarks(), QStringList({ "Art=#0000ff=On show", "Bio=#000000=" }));
}

void TestAccessibility::totalsRefuseAccessibleText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("cleared");
    // Three fields by two states. The empty fields have their own rows because inserting into an
    // empty field is a case apart from changing a shown total.
    for (const char *field : { "tnulineEdit", "tcplineEdit", "gpaLineEdit" }) {
        QTest::newRow(qPrintable(QString("%1 shows the totals").arg(field))) << field << false;
        QTest::newRow(qPrintable(QString("%1 stays empty after Clear").arg(field)))
            << field << true;
    }
}

// Read-only on screen, the totals fields must not take text from an
// assistive technology either: the totals shown are the book's.
void TestAccessibility::totalsRefuseAccessibleText()
{
    QFETCH(QString, field);
    QFETCH(bool, cleared);
    // Makes all three fields show something: 4 units, 4 × 3 = 12 points and a grade point average
    // of 3.
    driver->addCourse({ "Art", 4, 3 });
    if (cleared)
        driver->click("pbClear");
    auto *total = driver->window()->findChild<QLineEdit *>(field);
    QVERIFY(total);
    const QString shown = total->text();
    // Makes sure each row starts from the state its name promises, text in one and an empty field
    // in the other.
    QCOMPARE(shown.isEmpty(), cleared);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(total);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    // Tries each way in turn and compares after each, so the failing line tells which one got
    // through. In the cleared rows the range from 0 to shown.size() is empty, and the insertion
    // and the replacement are what could add text.
    editable->insertText(0, QStringLiteral("9"));
    QCOMPARE(total->text(), shown);
    editable->replaceText(0, shown.size(), QStringLiteral("99"));
    QCOMPARE(total->text(), shown);
    editable->deleteText(0, shown.size());
    QCOMPARE(total->text(), shown);
    accessible->setText(QAccessible::Value, QStringLiteral("7"));
    QCOMPARE(total->text(), shown);
    // The value a screen reader is told has to agree with the field too, not only the field with
    // its old text.
    QCOMPARE(accessible->text(QAccessible::Value), shown);
    driver->verifyBookInvariants();
}

void TestAccessibility::spinBoxesShowTheirValue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    for (const char *box : { "courseUnit", "courseGrade" }) {
        // The last column is the value expected afterwards: 2, where the test starts, for a text
        // that is refused, and the new number only for "4".
        const auto row = [&](const char *rule, const char *text, int value) {
            QTest::newRow(qPrintable(QString("%1: %2").arg(box, rule))) << box << text << value;
        };
        row("above the range", "9", 2);
        row("below the range", "-1", 2);
        row("not a number", "abc", 2);
        row("in the range", "4", 4);
    }
}

// Text put into a spin box through the accessibility interface is taken as
// keys would take it: a value out of range or no number leaves the value
// on show, so Add never adds a value other than the one shown.
void TestAccessibility::spinBoxesShowTheirValue()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, value);
    auto *spinBox = driver->window()->findChild<QSpinBox *>(box);
    QVERIFY(spinBox);
    // Starts from 2, which none of the texts offers, so a refused text can be told from one that
    // was taken.
    driver->setSpinBox(spinBox, 2);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(spinBox);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(0, spinBox->text().size(), text);
    // Three views must agree: the value the program uses, the text on screen and the value a
    // screen reader is given.
    QCOMPARE(spinBox->value(), value);
    QCOMPARE(spinBox->text(), QString::number(value));
    QCOMPARE(accessible->valueInterface()->currentValue().toInt(), value);

    driver->putName(QStringLiteral("Art"), NameInput::AccessibleReplace);
    driver->click("pbAdd");
    // The expected row is built from the boxes themselves, because only one was set and the other
    // keeps whatever it held.
    const QString unit = QString::number(driver->unitBox->value());
    const QString grade = QString::number(driver->gradeBox->value());
    QCOMPARE(driver->tableRows(), QStringList({ "Art|" + unit + "|" + grade }));
    driver->verifyBookInvariants();
}

void TestAccessibility::emptiedSpinBoxGivesTheValueItShows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("pressedThroughAccessibility");
    // Two boxes by two commands by two ways of pressing give eight rows.
    for (const char *box : { "courseUnit", "courseGrade" }) {
        for (const char *command : { "pbAdd", "pbSaveEdit" }) {
            for (bool accessibly : { false, true }) {
                QTest::newRow(
                    qPrintable(QString("%1, %2 %3")
                                   .arg(box, command,
                                       accessibly ? "pressed through accessibility" : "clicked")))
                    << box << command << accessibly;
            }
        }
    }
}

// A spin box emptied shows nothing until it is left, and then its value
// again. A button pressed through the accessibility interface leaves the
// focus where it was; the command still takes the box as leaving it does.
void TestAccessibility::emptiedSpinBoxGivesTheValueItShows()
{
    QFETCH(QString, box);
    QFETCH(QString, command);
    QFETCH(bool, pressedThroughAccessibility);
    // Unit and grade differ from each other and from the boxes' first value of 0, so a mix-up or a
    // reset cannot pass unnoticed.
    const Course art { QStringLiteral("Art"), 3, 4 };
    // Save Edit needs a course out for editing, so Art is added, named in the field again and
    // taken out with Edit. For Add it is enough to fill in the entry.
    if (command == "pbSaveEdit") {
        driver->addCourse(art);
        driver->putName(art.name, NameInput::AccessibleReplace);
        driver->click("pbEdit");
    } else {
        driver->typeCourse(art, NameInput::AccessibleReplace);
    }
    auto *spinBox = driver->window()->findChild<QSpinBox *>(box);
    QVERIFY(spinBox);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(spinBox);
    // Replaces the whole text with nothing and checks that the box really is empty; otherwise the
    // rest would pass without testing anything.
    accessible->editableTextInterface()->replaceText(0, spinBox->text().size(), QString());
    QCOMPARE(spinBox->text(), QString());

    QPushButton *button = driver->button(command);
    // Has to watch before the press, or a click that comes at once would be missed.
    QSignalSpy clicked(button, &QPushButton::clicked);
    if (pressedThroughAccessibility) {
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    } else {
        driver->click(command);
    }
    // An accessible press need not click within the call, so the signal is waited for, and exactly
    // one is expected.
    QTRY_COMPARE(clicked.count(), 1);

    // The box must show its old value again, 3 for the unit or 4 for the grade, and the row in the
    // table must carry what both boxes now show.
    QCOMPARE(spinBox->text(), QString::number(box == "courseUnit" ? art.unit : art.grade));
    QCOMPARE(driver->tableRows(),
        QStringList({ "Art|" + driver->unitBox->text() + "|" + driver->gradeBox->text() }));
    driver->verifyBookInvariants();
}

// The names are for screen readers only: every text on screen is as before.
void TestAccessibility::visibleTextsStayAsTheyWere()
{
    // The texts are compared raw, so the mnemonic in "C&lear All" stays. Both spin boxes read 0
    // and give the same line, which must appear twice.
    QCOMPARE(visibleTexts(driver->window()),
        QStringList({
            "cnLineEdit.toolTip=Full Course Name",
            "label.text=Course Unit   ",
            "label_2.text=Course Grade",
            "label_3.text=Course Name",
            "label_4.text=GPA",
            "label_6.text=TNU",
            "label_7.text=TCP",
            "lcdLabel.text=Course(s)",
            "lnCounter.toolTip=No of courses so far.",
            "pbAdd.text=Add",
            "pbAdd.toolTip=Add Course",
            "pbClear.text=C&lear All",
            "pbClear.toolTip=Clear all content",
            "pbEdit.text=Edit",
            "pbExport.text=Export As..",
            "pbExport.toolTip=Export As Text or Pdf",
            "pbLoad.text=Load",
            "pbLoad.toolTip=Load a .tly file",
            "pbNext.text=Next",
            "pbNext.toolTip=Next Course",
            "pbPrev.text=Previous",
            "pbPrev.toolTip=Previous Course",
            "pbQuit.text=Quit",
            "pbQuit.toolTip=Quit this program.",
            "pbRemove.text=Remove",
            "pbRemove.toolTip=Remove Course",
            "pbSaveAs.text=Save As ...",
            "pbSaveEdit.text=Save Edit",
            "qt_spinbox_lineedit.text=0",
            "qt_spinbox_lineedit.text=0",
            "saveBtn.text=Save",
            "table.header=Course Name",
            "table.header=Grade",
            "table.header=Unit",
            "windowTitle=Tallyra",
        }));
    // The title on screen stays "Dialog", although a screen reader is told "Export As". The dialog
    // need not be shown for its texts to be read.
    ExportOption dialog(driver->window());
    QCOMPARE(visibleTexts(&dialog),
        QStringList({
            "QPushButton.text=Cancel",
            "QPushButton.text=OK",
            "radioButton1.text=As Pdf",
            "radioButton2.text=As Text File",
            "windowTitle=Dialog",
        }));
}

void TestAccessibility::firstSizeFitsTheScreen_data()
{
    // The form is 691 high, in units of the scaled toolkit. 1024 at scale 2 leaves 512, and at 1.5
    // about 683, both too low; 1600 at 2 leaves 800 and 768 at 1 stays 768, both enough.
    QTest::addColumn<QByteArray>("scale");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("formFits");
    QTest::newRow("twice the scale, 1024 pixels high")
        << QByteArray("2") << QSize(1280, 1024) << false;
    QTest::newRow("one and a half, 1024 pixels high")
        << QByteArray("1.5") << QSize(1280, 1024) << false;
    QTest::newRow("twice the scale, 1600 pixels high")
        << QByteArray("2") << QSize(2560, 1600) << true;
    QTest::newRow("no scale, 768 pixels high") << QByteArray("1") << QSize(1024, 768) << true;
}

// The window opens in a child, as the program does, with the toolkit scaled
// by the environment on a screen of the given size.
void TestAccessibility::firstSizeFitsTheScreen()
{
    QFETCH(QByteArray, scale);
    QFETCH(QSize, screen);
    QFETCH(bool, formFits);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The offscreen platform takes the size of its screen from this file, given in pixels before
    // scaling.
    QFile config(dir.filePath("screen.json"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2}]}")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    // Closed before the child starts, so that everything written is on disk when the child reads
    // it.
    config.close();

    QProcess child;
    // Starts from this process's environment, so the child finds its libraries as usual, and
    // changes only the platform and the scale. Both are read when an application starts, which is
    // why a running test cannot switch them for itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(scale));
    child.setProcessEnvironment(environment);
    // The macro has to be a string literal, as QStringLiteral accepts nothing else.
    child.start(QStringLiteral(TALLYRA_FIRST_SIZE_HELPER), QStringList());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QMap<QString, QRect> places;
    // A place is a name, x, y, width and height parted by single spaces. Lines with another number
    // of fields are skipped, such as the empty one after the last line break.
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split(' ');
        if (fields.size() == 5)
            places.insert(fields.at(0),
                QRect(fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt(),
                    fields.at(4).toInt()));
    }
    // The five are available, frame, window, pbQuit and gpaLineEdit. One that is missing would
    // otherwise read as an empty rectangle in the checks below.
    QCOMPARE(places.size(), 5);

    const QRect available = places.value("available");
    // Confirms that the child really ran with the screen and scale asked for. 1280 by 1024 at 1.5
    // is 853.3 by 682.7, which toSize() rounds to 853 by 683.
    QCOMPARE(available.size(), (QSizeF(screen) / scale.toDouble()).toSize());
    // Holds in every row: even where the form is too high, the frame has to stay within the usable
    // screen.
    QVERIFY2(available.contains(places.value("frame")),
        qPrintable(QStringLiteral("frame %1x%2 on %3x%4")
                       .arg(places.value("frame").width())
                       .arg(places.value("frame").height())
                       .arg(available.width())
                       .arg(available.height())));
    const QRect window = places.value("window");
    // The width is the same in every row, because the narrowest screen, 1280 at scale 2, still
    // leaves 640.
    QCOMPARE(window.width(), 503);
    // The full height is expected only where it fits; elsewhere the check on the frame above sets
    // the limit.
    if (formFits)
        QCOMPARE(window.height(), 691);
    // These controls must lie within the window even when it opens lower than the form.
    for (const char *control : { "pbQuit", "gpaLineEdit" })
        QVERIFY2(window.contains(places.value(control)), control);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
