// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "booktotals.h"
#include "courserules.h"
#include "gp.h"
#include "modalanswerer.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QApplication>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Exercises the main window as a user would, by typing, clicking and pressing keys, and compares
// its widgets, table rows, total fields and book with what is expected. A WindowDriver holds the
// window and gives access to its widgets and state; a new one is made before each test function or
// data row and destroyed after it, so no state passes from one to the next. Where a message box
// could open, a MessageBoxAnswerer is created before the action and asked afterwards whether it
// had to answer. Some tests call the window's own methods directly to reach modes and states that
// clicks alone would not.
const QStringList &allCommandsEnabled = WindowDriver::commandButtons();

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formTexts_data();
    void formTexts();
    void formProperties();
    void tableSetUp();
    void buddies_data();
    void buddies();
    void tabOrder();
    void clearAnswersToItsMnemonic();
    void entryWidgetsKeepTheirLimits();
    void entryLimitsAreTheCourseRules();

    void startState();
    void modeTable_data();
    void modeTable();
    void sortingIsSwitchedOffByAddAndEditMode();
    void outOfRangeModeChangesNoWidget_data();
    void outOfRangeModeChangesNoWidget();

    void addCourse_data();
    void addCourse();
    void addRefusal_data();
    void addRefusal();
    void addTakesTheNameInTheField_data();
    void addTakesTheNameInTheField();
    void namesAreStoredAsTyped_data();
    void namesAreStoredAsTyped();
    void nameFieldKeepsWholeCharacters_data();
    void nameFieldKeepsWholeCharacters();
    void rowsFollowAddingOrderWhileBookFollowsNameOrder();
    void totals_data();
    void totals();
    void totalsAreTheBookTotalsOnEveryPath();
    void clearAllEmptiesBookAndWindow();

    void quitEndsEventLoop_data();
    void quitEndsEventLoop();

private:
    // Searches the whole tree below the window for an object with this name and type. The result
    // is null when the name is missing or belongs to another type, so callers verify it before
    // use. The window itself is not among its own children and cannot be found this way.
    template<typename T = QWidget> T *find(const QString &name) const
    {
        return driver->window()->findChild<T *>(name);
    }

    // Set by init() and emptied by cleanup(), so it is valid only while a test runs.
    std::unique_ptr<WindowDriver> driver;
};

// Runs before every data row as well as before every plain test. Waiting until the window is
// exposed matters because mouse clicks, focus and visibility checks need a window that is really
// on screen. If the wait fails, the test that would follow is not run.
void TestMainWindow::init()
{
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

// Runs after a failed test too, so the old window is gone before init() builds the next one.
void TestMainWindow::cleanup()
{
    driver.reset();
}

void TestMainWindow::formTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    // The window is listed apart from its children because formTexts() reaches it by another way
    // than find().
    QTest::newRow("window title") << "gp" << QByteArray("windowTitle") << "Tallyra";
    // Each entry gives an object, one of its properties and the text expected there. The entries
    // with an empty text check that those buttons have no tool tip.
    const struct
    {
        const char *object;
        const char *property;
        const char *text;
    } texts[] = {
        { "label_3", "text", "Course Name" },
        { "cnLineEdit", "toolTip", "Full Course Name" },
        { "label", "text", "Course Unit   " },
        { "saveBtn", "text", "Save" },
        { "pbClear", "toolTip", "Clear all content" },
        { "pbClear", "text", "C&lear All" },
        { "pbExport", "toolTip", "Export As Text or Pdf" },
        { "pbExport", "text", "Export As.." },
        { "pbSaveAs", "text", "Save As ..." },
        { "pbLoad", "toolTip", "Load a .tly file" },
        { "pbLoad", "text", "Load" },
        { "label_2", "text", "Course Grade" },
        { "pbAdd", "toolTip", "Add Course" },
        { "pbAdd", "text", "Add" },
        { "pbEdit", "text", "Edit" },
        { "pbRemove", "toolTip", "Remove Course" },
        { "pbRemove", "text", "Remove" },
        { "pbSaveEdit", "text", "Save Edit" },
        { "pbPrev", "toolTip", "Previous Course" },
        { "pbPrev", "text", "Previous" },
        { "pbNext", "toolTip", "Next Course" },
        { "pbNext", "text", "Next" },
        { "lcdLabel", "text", "Course(s)" },
        { "lnCounter", "toolTip", "No of courses so far." },
        { "label_6", "text", "TNU" },
        { "label_7", "text", "TCP" },
        { "label_4", "text", "GPA" },
        { "pbQuit", "toolTip", "Quit this program." },
        { "pbQuit", "text", "Quit" },
        { "saveBtn", "toolTip", "" },
        { "pbSaveAs", "toolTip", "" },
        { "pbEdit", "toolTip", "" },
        { "pbSaveEdit", "toolTip", "" },
    };
    for (const auto &text : texts) {
        // The row name is built from the object and the property, as in "pbClear text", because
        // the same object can appear more than once.
        QTest::addRow("%s %s", text.object, text.property)
            << text.object << QByteArray(text.property) << QString::fromUtf8(text.text);
    }
}

void TestMainWindow::formTexts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    // findChild() looks only at descendants, so the name "gp" has to be mapped to the window by
    // hand.
    QObject *widget = object == "gp" ? driver->window() : find<QObject>(object);
    QVERIFY(widget);
    // Reading through the property system lets one test handle labels, buttons, fields and the
    // window title alike. A misspelt property would give an invalid value, which turns into an
    // empty string.
    QTEST(widget->property(property.constData()).toString(), "expected");
}

// Pins the form's fixed properties: sizes, frames, margins and the behaviour of the entry fields.
// A deliberate change to the layout has to be matched here.
void TestMainWindow::formProperties()
{
    QCOMPARE(driver->window()->objectName(), QStringLiteral("gp"));
    QCOMPARE(driver->window()->size(), QSize(503, 691));
    QCOMPARE(driver->window()->minimumSize(), QSize(424, 305));
    QCOMPARE(driver->window()->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(driver->window()->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QVERIFY(!driver->window()->acceptDrops());

    QCOMPARE(driver->nameField->maxLength(), 50);
    QVERIFY(driver->nameField->dragEnabled());
    QCOMPARE(driver->nameField->echoMode(), QLineEdit::Normal);
    // The totals are computed, so they must not be open to typing, yet their text can still be
    // dragged out.
    for (QLineEdit *total : { driver->tnuField, driver->tcpField, driver->gpaField }) {
        QVERIFY(total->isReadOnly());
        QVERIFY(total->dragEnabled());
    }
    QCOMPARE(driver->unitBox->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    QCOMPARE(driver->counter->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(driver->counter->frameShape(), QFrame::StyledPanel);
    QCOMPARE(driver->counter->frameShadow(), QFrame::Raised);
    QCOMPARE(driver->counter->lineWidth(), 3);
    auto *rule = find<QFrame>("line_3");
    QVERIFY(rule);
    QCOMPARE(rule->frameShape(), QFrame::HLine);
    QCOMPARE(rule->frameShadow(), QFrame::Sunken);
    QVERIFY(!driver->button("pbAdd")->autoDefault());
    QVERIFY(!driver->button("pbAdd")->isDefault());

    auto *top = driver->window()->layout();
    QCOMPARE(top->objectName(), QStringLiteral("horizontalLayout_10"));
    QCOMPARE(top->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(top->spacing(), 6);
    // Nested layouts are children of the layout that holds them, so this search returns all levels
    // but not the top layout itself. Adding or removing a layout in the form changes the count
    // below.
    const QList<QLayout *> nested = top->findChildren<QLayout *>();
    QCOMPARE(nested.size(), 13);
    for (const QLayout *layout : nested) {
        QCOMPARE(layout->spacing(), 6);
        // A default QMargins is zero on all four sides, so only the top layout adds an outer
        // margin.
        QCOMPARE(layout->contentsMargins(), QMargins());
    }
}

// Checks the table's headers, fonts and behaviour on an empty window, then adds one course to
// prove that a cell cannot be edited in place.
void TestMainWindow::tableSetUp()
{
    QCOMPARE(driver->table->columnCount(), 3);
    QCOMPARE(driver->table->rowCount(), 0);
    QCOMPARE(driver->table->horizontalHeaderItem(0)->text(), QStringLiteral("Course Name"));
    QCOMPARE(driver->table->horizontalHeaderItem(1)->text(), QStringLiteral("Unit"));
    QCOMPARE(driver->table->horizontalHeaderItem(2)->text(), QStringLiteral("Grade"));
    // An invalid value means that no alignment was set for the name column, unlike the two centred
    // ones.
    QVERIFY(!driver->table->horizontalHeaderItem(0)->data(Qt::TextAlignmentRole).isValid());
    QCOMPARE(driver->table->horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(driver->table->horizontalHeaderItem(2)->textAlignment(), int(Qt::AlignCenter));
    const QBrush black(QColor(0, 0, 0, 255), Qt::SolidPattern);
    QCOMPARE(driver->table->horizontalHeaderItem(2)->background(), black);
    QCOMPARE(driver->table->horizontalHeaderItem(2)->foreground(), black);

    QCOMPARE(driver->table->font().pointSize(), 8);
    QVERIFY(driver->table->font().bold());
    QCOMPARE(driver->table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(driver->table->dragEnabled());
    QVERIFY(driver->table->alternatingRowColors());
    QVERIFY(!driver->table->isSortingEnabled());
    QHeaderView *header = driver->table->horizontalHeader();
    QVERIFY(!header->cascadingSectionResizes());
    QCOMPARE(header->defaultSectionSize(), 150);
    QVERIFY(!header->isSortIndicatorShown());
    QVERIFY(header->stretchLastSection());

    // Editing can only be tried on an existing cell, so a course is needed first.
    driver->addCourse({ "Algebra", 2, 5 });
    // Item rectangles are given in viewport coordinates, and the viewport is the widget that
    // receives the mouse events, so the click must go there and not to the table.
    QTest::mouseDClick(driver->table->viewport(), Qt::LeftButton, {},
        driver->table->visualItemRect(driver->table->item(0, 0)).center());
    QTest::keyClicks(driver->table, "x");
    // An open cell editor would be a line edit inside the viewport. Finding none shows that
    // neither the double click nor the key started one.
    QVERIFY(driver->table->viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(driver->table->item(0, 0)->text(), QStringLiteral("Algebra"));
}

void TestMainWindow::buddies_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("buddy");
    QTest::newRow("name") << "label_3"
                          << "cnLineEdit";
    QTest::newRow("unit") << "label"
                          << "courseUnit";
    QTest::newRow("grade") << "label_2"
                           << "courseGrade";
    QTest::newRow("units total") << "label_6"
                                 << "tnulineEdit";
    QTest::newRow("points total") << "label_7"
                                  << "tcplineEdit";
    QTest::newRow("average") << "label_4"
                             << "gpaLineEdit";
}

// Each label must point to the field it describes. Its text holds no ampersand, so the link exists
// without giving the label a shortcut key that could clash with a button's.
void TestMainWindow::buddies()
{
    QFETCH(QString, label);
    auto *widget = find<QLabel>(label);
    QVERIFY(widget);
    QVERIFY(widget->buddy());
    QTEST(widget->buddy()->objectName(), "buddy");
    QVERIFY(!widget->text().contains('&'));
}

// Follows the focus chain once around from the name field and keeps the names that are expected.
// Other widgets in the chain are passed over, so the test fixes the relative order of the listed
// ones and not that they are direct neighbours.
void TestMainWindow::tabOrder()
{
    const QStringList expected { "cnLineEdit", "courseUnit", "courseGrade", "pbAdd", "pbRemove",
        "pbPrev", "pbNext", "pbSaveAs", "pbLoad", "tnulineEdit", "tcplineEdit", "gpaLineEdit" };
    QStringList chain;
    QWidget *widget = driver->nameField;
    // The chain is a ring, so the walk ends on returning to the start. The test comes after the
    // body because the walk also begins there.
    do {
        if (expected.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != driver->nameField);
    QCOMPARE(chain, expected);
}

void TestMainWindow::clearAnswersToItsMnemonic()
{
    // Shortcuts are delivered only in the active window; being exposed, as init() ensures, is not
    // enough.
    QVERIFY(QTest::qWaitForWindowActive(driver->window()));
    QSignalSpy clearClicks(driver->button("pbClear"), &QPushButton::clicked);
    // The button's text is "C&lear All", so the letter after the ampersand makes the key Alt+L.
    QTest::keyClick(driver->window(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(clearClicks.size(), 1); // a mnemonic clicks with a short animation

    // No other command may carry a mnemonic, so an added ampersand in any of these buttons fails
    // here.
    for (const QString &name : WindowDriver::commandButtons())
        QCOMPARE(driver->button(name)->text().contains('&'), name == "pbClear");
}

// Tries to pass the limits by keyboard, where entryLimitsAreTheCourseRules() compares the
// configured limits with the library's constants.
void TestMainWindow::entryWidgetsKeepTheirLimits()
{
    driver->typeName(QString(60, 'x'));
    QCOMPARE(driver->nameField->text(), QString(50, 'x'));

    for (QSpinBox *box : { driver->unitBox, driver->gradeBox }) {
        QCOMPARE(box->value(), 0);
        // 9 is above the maximum of 5 and must not be taken, nor cut down to 5; the box stays at
        // 0.
        driver->setSpinBox(box, 9);
        QCOMPARE(box->value(), 0);
        // Five presses go from 0 to 5 and the last two must change nothing. The single step down
        // then gives 4, so the box neither wraps round nor counts the extra presses.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 5);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->value(), 4);
    }
    QCOMPARE(driver->cu(), 4);
    QCOMPARE(driver->cg(), 4);
}

// Keeps the form and the course rules from drifting apart: a limit changed in only one of the two
// places fails here.
void TestMainWindow::entryLimitsAreTheCourseRules()
{
    QCOMPARE(driver->nameField->maxLength(), Tallyra::longestName);
    driver->typeName(QString(Tallyra::longestName + 1, 'x'));
    QCOMPARE(driver->nameField->text().size(), Tallyra::longestName);
    // An empty problem text means that the rules accept the name, so the longest name that the
    // field lets through is also a valid one.
    QVERIFY(Tallyra::nameProblem(driver->nameField->text()).isEmpty());
    for (QSpinBox *box : { driver->unitBox, driver->gradeBox }) {
        QCOMPARE(box->minimum(), Tallyra::lowestValue);
        // Units and grades share one upper limit, so topGrade is the bound for the unit box as
        // well.
        QCOMPARE(box->maximum(), Tallyra::topGrade);
    }
}

void TestMainWindow::startState()
{
    // The commands that need a course, such as Edit, Remove and the saving ones, are missing
    // because the book is empty.
    QCOMPARE(driver->enabledCommands(),
        QStringList({ "pbAdd", "pbPrev", "pbNext", "pbClear", "pbLoad", "pbQuit" }));
    // isHidden() tells that the button itself was hidden, while a false isVisible() could also
    // come from a hidden parent.
    QVERIFY(driver->button("pbSaveEdit")->isHidden());
    QVERIFY(!driver->button("pbSaveEdit")->isEnabled());
    for (QWidget *entry : std::initializer_list<QWidget *> {
             driver->nameField, driver->unitBox, driver->gradeBox, driver->table })
        QVERIFY(entry->isEnabled());
    QCOMPARE(driver->nameField->text(), QString());
    QCOMPARE(driver->unitBox->value(), 0);
    QCOMPARE(driver->gradeBox->value(), 0);
    // Before the first course the totals are blank, which differs from the "0" shown for courses
    // whose units are all zero.
    QCOMPARE(driver->tnuField->text(), QString());
    QCOMPARE(driver->tcpField->text(), QString());
    QCOMPARE(driver->gpaField->text(), QString());
    QCOMPARE(driver->counter->intValue(), 0);
    // -1 stands for no row, since 0 is already the first one.
    QCOMPARE(driver->rowEdited(), -1);
    QCOMPARE(driver->mode(), addMode);
    driver->verifyBookInvariants();
}

// Each row lists modes to be set one after the other, because the result depends on the way there
// as well as on the last mode. Add mode reached from edit mode leaves Clear and Load disabled, for
// example, and only nav mode enables them again.
void TestMainWindow::modeTable_data()
{
    QTest::addColumn<bool>("withCourse");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("saveEditShown");

    // Save Edit is not in this list even where it is enabled; modeTable() checks that button
    // through the saveEditShown column.
    const QStringList quitOnly { "pbQuit" };
    // With no courses, add mode leaves out Edit, Remove, Save, Save As and Export.
    const QStringList addModeEmpty { "pbAdd", "pbPrev", "pbNext", "pbClear", "pbLoad", "pbQuit" };

    QTest::newRow("edit mode leaves only Quit and Save Edit")
        << true << QList<int> { editMode } << quitOnly << true;
    QTest::newRow("edit mode, empty book") << false << QList<int> { editMode } << quitOnly << true;
    QTest::newRow("nav mode enables everything")
        << true << QList<int> { navMode } << allCommandsEnabled << false;
    QTest::newRow("nav mode enables everything, even on an empty book")
        << false << QList<int> { navMode } << allCommandsEnabled << false;
    QTest::newRow("add mode with courses")
        << true << QList<int> { addMode } << allCommandsEnabled << false;
    QTest::newRow("add mode on an empty book disables the book commands")
        << false << QList<int> { addMode } << addModeEmpty << false;
    QTest::newRow("add mode after edit mode keeps Clear and Load disabled")
        << true << QList<int> { editMode, addMode }
        << QStringList { "pbAdd", "pbEdit", "pbRemove", "pbPrev", "pbNext", "saveBtn", "pbSaveAs",
               "pbExport", "pbQuit" }
        << false;
    QTest::newRow("nav mode after edit mode enables Clear and Load again")
        << true << QList<int> { editMode, addMode, navMode } << allCommandsEnabled << false;
}

// Sets the row's modes in order and looks at the widgets only after the last one.
void TestMainWindow::modeTable()
{
    QFETCH(bool, withCourse);
    QFETCH(QList<int>, modes);
    // The course has to be in the book before the first mode is set, as add mode chooses the
    // buttons by whether the book is empty.
    if (withCourse)
        driver->addCourse({ "Algebra", 2, 5 });
    for (int mode : modes)
        driver->window()->setMode(Mode(mode));
    QTEST(driver->enabledCommands(), "enabled");
    QTEST(driver->button("pbSaveEdit")->isVisible(), "saveEditShown");
    // Hidden, it cannot be pressed through the accessibility interface either.
    QTEST(driver->button("pbSaveEdit")->isEnabled(), "saveEditShown");
    // No mode may disable the entry fields, the table or the totals. The list's type is spelled
    // out because the pointers are of different classes and no common type would be deduced.
    for (QWidget *entry :
        std::initializer_list<QWidget *> { driver->nameField, driver->unitBox, driver->gradeBox,
            driver->table, driver->tnuField, driver->tcpField, driver->gpaField, driver->counter })
        QVERIFY(entry->isEnabled());
}

// Nav mode leaves the sorting setting as it finds it, while add and edit mode turn it off.
void TestMainWindow::sortingIsSwitchedOffByAddAndEditMode()
{
    driver->table->setSortingEnabled(true);
    driver->window()->setMode(navMode);
    QVERIFY(driver->table->isSortingEnabled());
    driver->window()->setMode(addMode);
    QVERIFY(!driver->table->isSortingEnabled());
    // Add mode has just switched sorting off, so without this line the check after edit mode would
    // pass whatever edit mode did.
    driver->table->setSortingEnabled(true);
    driver->window()->setMode(editMode);
    QVERIFY(!driver->table->isSortingEnabled());
}

// The values lie on both sides of the valid modes, and the start modes differ in which buttons
// they leave enabled.
void TestMainWindow::outOfRangeModeChangesNoWidget_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("value");
    QTest::newRow("3 after edit mode") << int(editMode) << 3;
    QTest::newRow("3 after nav mode") << int(navMode) << 3;
    QTest::newRow("-1 after add mode") << int(addMode) << -1;
    QTest::newRow("42 after edit mode") << int(editMode) << 42;
}

// A value that is no mode is still stored as the current one, but buttons, fields and sorting stay
// as the mode before left them.
void TestMainWindow::outOfRangeModeChangesNoWidget()
{
    QFETCH(int, startMode);
    QFETCH(int, value);
    driver->addCourse({ "Algebra", 2, 5 });
    // Sorting is switched on before the start mode is set. Nav mode leaves it on and the others
    // turn it off, so the rows cover both settings.
    driver->table->setSortingEnabled(true);
    driver->window()->setMode(Mode(startMode));
    // Taken after the start mode is set, so that only the effect of the invalid value is compared.
    const QStringList before = driver->windowState();
    const bool sorting = driver->table->isSortingEnabled();

    driver->window()->setMode(Mode(value));

    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->table->isSortingEnabled(), sorting);
    // The number comes back unchanged, for example 42, and is not forced into the valid range.
    QCOMPARE(int(driver->mode()), value);
}

void TestMainWindow::addCourse_data()
{
    QTest::addColumn<bool>("pressEnter");
    QTest::newRow("Add button") << false;
    QTest::newRow("Enter in the name field") << true;
}

// Adds one course by button or by Enter and checks everything that an Add touches: table, totals,
// entry fields, mode, commands and book.
void TestMainWindow::addCourse()
{
    QFETCH(bool, pressEnter);
    driver->typeCourse({ "Algebra", 2, 5 });
    // Must exist before the key or click, because a message box would otherwise block the test
    // until someone closed it.
    MessageBoxAnswerer noBox;
    if (pressEnter)
        QTest::keyClick(driver->nameField, Qt::Key_Return);
    else
        QTest::mouseClick(driver->button("pbAdd"), Qt::LeftButton);
    QVERIFY(!noBox.answered());

    // A row is written as name, unit and grade with bars between them.
    QCOMPARE(driver->tableRows(), QStringList { "Algebra|2|5" });
    QCOMPARE(driver->table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(driver->table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(driver->table->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    // No colour is set on the cell, so the text follows the palette.
    QVERIFY(!driver->table->item(0, 0)->data(Qt::ForegroundRole).isValid());
    QCOMPARE(driver->tnuField->text(), QStringLiteral("2"));
    // Two units at grade 5 give 10 points, and 10 over 2 units gives the average of 5.
    QCOMPARE(driver->tcpField->text(), QStringLiteral("10"));
    QCOMPARE(driver->gpaField->text(), QStringLiteral("5"));
    QCOMPARE(driver->counter->intValue(), 1);

    QCOMPARE(driver->nameField->text(), QStringLiteral("Algebra"));
    // The name stays in the field but is selected and has the focus, so the next name can be typed
    // straight over it.
    QCOMPARE(driver->nameField->selectedText(), QStringLiteral("Algebra"));
    QVERIFY(driver->nameField->hasFocus());
    QCOMPARE(driver->unitBox->value(), 2);
    QCOMPARE(driver->gradeBox->value(), 5);
    QCOMPARE(driver->cn(), QStringLiteral("Algebra"));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Algebra"));
    // A successful Add ends in nav mode, even though the window started in add mode.
    QCOMPARE(driver->mode(), navMode);
    QCOMPARE(driver->enabledCommands(), allCommandsEnabled);
    driver->verifyBookInvariants();

    // The selected name is replaced by typing the next one.
    QTest::keyClicks(driver->nameField, "Chemistry");
    // Unit and grade were not touched since the first Add, so the second course takes over 2 and 5
    // from the boxes.
    QTest::keyClick(driver->nameField, Qt::Key_Return);
    QCOMPARE(driver->tableRows(), QStringList({ "Algebra|2|5", "Chemistry|2|5" }));
}

// The two refusals have different titles, and the blanks and the exclamation mark in them are part
// of the comparison.
void TestMainWindow::addRefusal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty name") << "" << false << "Error !"
                                << "Course Name not entered";
    QTest::newRow("empty name, Enter") << "" << true << "Error !"
                                       << "Course Name not entered";
    QTest::newRow("name already used") << "Math" << false << " Error "
                                       << "This name has been used already, try again";
    QTest::newRow("name already used, Enter") << "Math" << true << " Error "
                                              << "This name has been used already, try again";
}

// A refused Add must show one message and change nothing: not the book, the window, the mode or
// the remembered name.
void TestMainWindow::addRefusal()
{
    QFETCH(QString, name);
    QFETCH(bool, pressEnter);
    driver->addCourse({ "Math", 3, 4 });
    // Set explicitly so that the mode check at the end can tell a refusal from a success, which
    // would leave nav mode.
    driver->window()->setMode(addMode);
    // Unit and grade differ from those of the stored course, so an Add that overwrote Math would
    // show up as 5 and 1 in place of 3 and 4.
    driver->typeCourse({ name, 5, 1 });
    // Taken after typing, because the refused entry has to stay in the fields for the user to
    // correct.
    const QStringList before = driver->windowState();
    const strPairMap_t bookBefore = driver->book();

    MessageBoxAnswerer box;
    if (pressEnter)
        QTest::keyClick(driver->nameField, Qt::Key_Return);
    else
        QTest::mouseClick(driver->button("pbAdd"), Qt::LeftButton);

    QVERIFY(box.answered());
    QTEST(box.title, "title");
    QTEST(box.text, "text");
    QCOMPARE(box.icon, QMessageBox::Information);
    // OK is the only button, as there is nothing to choose.
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), bookBefore);
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Math"));
    driver->verifyBookInvariants();
}

// Combines each way of getting a name into the field with both ways of adding, and with two
// starting points: a course just added and a course reached by browsing.
void TestMainWindow::addTakesTheNameInTheField_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<bool>("browseFirst"); // else from the course just added
    QTest::addColumn<bool>("pressEnter");
    newRowForEveryNameInput("after an Add, Add button", false, false);
    newRowForEveryNameInput("after an Add, Enter", false, true);
    newRowForEveryNameInput("after browsing, Add button", true, false);
    newRowForEveryNameInput("after browsing, Enter", true, true);
}

// However the name got into the field, Add must take the text that stands there and not the name
// of the course shown before.
void TestMainWindow::addTakesTheNameInTheField()
{
    QFETCH(NameInput, input);
    QFETCH(bool, browseFirst);
    QFETCH(bool, pressEnter);
    driver->addCourse({ "Art", 1, 1 });
    driver->addCourse({ "Bio", 2, 2 });
    // Bio was added last, and Next goes round from it to the first course, so Art's values fill
    // the entry fields.
    if (browseFirst)
        driver->click("pbNext");
    driver->putName("Chem", input);
    // Only the grade is set; the unit is left as the starting point put it.
    driver->setSpinBox(driver->gradeBox, 3);

    MessageBoxAnswerer noBox;
    if (pressEnter)
        driver->pressEnter();
    else
        driver->click("pbAdd");

    // Prints the title and text of an unexpected box, so that a failure tells why the course was
    // refused.
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    // After browsing, the unit box holds Art's 1 and the new row is "Chem|1|3"; straight after the
    // Add it holds Bio's 2 and the row is "Chem|2|3".
    const QString unit = browseFirst ? "1" : "2";
    QCOMPARE(driver->tableRows(), QStringList({ "Art|1|1", "Bio|2|2", "Chem|" + unit + "|3" }));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Chem"));
    driver->verifyBookInvariants();
}

// The names in a row must be listed in the book's sort order, because namesAreStoredAsTyped()
// compares them directly with the book's keys. "Math" comes before "math" since capitals sort
// first.
void TestMainWindow::namesAreStoredAsTyped_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("blanks only") << QStringList { "   " };
    QTest::newRow("blanks around") << QStringList { " Math " };
    QTest::newRow("letter case makes two courses") << QStringList { "Math", "math" };
    QTest::newRow("non-ASCII letters") << QStringList { QString::fromUtf8("Ökonomie ∑ 数学") };
}

// Nothing is trimmed, folded or converted: the name reaches table and book exactly as it was
// typed, and even a name of blanks counts as entered.
void TestMainWindow::namesAreStoredAsTyped()
{
    QFETCH(QStringList, names);
    QStringList rows;
    for (const QString &name : names) {
        driver->addCourse({ name, 1, 3 });
        rows << name + "|1|3";
    }
    QCOMPARE(driver->tableRows(), rows);
    QCOMPARE(driver->book().keys(), names);
    QCOMPARE(driver->counter->intValue(), names.size());
    driver->verifyBookInvariants();
}

// The limit of 50 counts UTF-16 units, and the emoji takes two of them. After 49 letters it would
// end at 51 and is left out whole, since half of it would be a broken character. After 48 it ends
// exactly at 50 and stays, and the "b" behind it is dropped.
void TestMainWindow::nameFieldKeepsWholeCharacters_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    const QString emoji = QString::fromUtf8("\U0001F600");
    newRowForEveryNameInput(
        "a character past the limit is left out whole", QString(49, 'a') + emoji, QString(49, 'a'));
    newRowForEveryNameInput("a character that ends at the limit stays",
        QString(48, 'a') + emoji + "b", QString(48, 'a') + emoji);
    for (const NameInput input : WindowDriver::nameInputs()) {
        // Keys for a tab or a line break move the focus or add the course.
        if (input == NameInput::Keys || input == NameInput::Undo)
            continue;
        // Control characters vanish without leaving a blank, so the parts close up to
        // "ArtHistory".
        QTest::addRow("a line break, a tab and an escape are taken out, by %s",
            qPrintable(WindowDriver::describe(input)))
            << input << "Art\nHis\ttory\x1b"
            << "ArtHistory";
    }
}

// Checks the name first in the field and then in book and table, so that a difference between what
// is shown and what is stored would be noticed.
void TestMainWindow::nameFieldKeepsWholeCharacters()
{
    QFETCH(NameInput, input);
    QFETCH(QString, name);
    QFETCH(QString, kept);
    driver->putName(name, input);
    QCOMPARE(driver->nameField->text(), kept);

    MessageBoxAnswerer noBox;
    driver->click("pbAdd");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QCOMPARE(driver->book().keys(), QStringList { kept });
    // Unit and grade were never set, so both are 0, which Add accepts.
    QCOMPARE(driver->tableRows(), QStringList { kept + "|0|0" });
}

// The table shows courses as they were added, while the book sorts by character code and not by
// alphabet: "B" comes before "a", and "a" before "b". Code that goes from a row to a book entry
// therefore cannot use the same index for both.
void TestMainWindow::rowsFollowAddingOrderWhileBookFollowsNameOrder()
{
    driver->addCourse({ "b", 1, 2 });
    driver->addCourse({ "a", 3, 4 });
    driver->addCourse({ "B", 2, 2 });
    QCOMPARE(driver->tableRows(), QStringList({ "b|1|2", "a|3|4", "B|2|2" }));
    QCOMPARE(driver->book().keys(), QStringList({ "B", "a", "b" }));
    driver->verifyBookInvariants();
}

// The points are the sum of unit times grade, and the average is points over units. Two courses of
// 2 units at 5 and 3 units at 4 give 10 + 12 = 22 points over 5 units, which is 4.4.
void TestMainWindow::totals_data()
{
    QTest::addColumn<Courses>("courses");
    QTest::addColumn<QString>("tnu");
    QTest::addColumn<QString>("tcp");
    QTest::addColumn<QString>("gpa");

    QTest::newRow("two courses") << Courses { { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } } << "5"
                                 << "22"
                                 << "4.4";
    QTest::newRow("ten points over three units") << Courses { { "A", 1, 4 }, { "B", 2, 3 } } << "3"
                                                 << "10"
                                                 << "3.33";
    QTest::newRow("fourteen over three rounds up")
        << Courses { { "A", 1, 4 }, { "B", 2, 5 } } << "3"
        << "14"
        << "4.67";
    // The average has three significant digits and not a fixed number of decimals, so two thirds
    // is shown as 0.667 while ten thirds is 3.33.
    QTest::newRow("two over three") << Courses { { "A", 1, 2 }, { "B", 2, 0 } } << "3"
                                    << "2"
                                    << "0.667";
    // 25 over 8 is 3.125, which a double holds exactly. It lies midway between 3.12 and 3.13, and
    // the even last digit wins.
    QTest::newRow("exact tie rounds to even") << Courses { { "A", 5, 2 }, { "B", 3, 5 } } << "8"
                                              << "25"
                                              << "3.12";
    QTest::newRow("eight over two") << Courses { { "A", 2, 4 } } << "2"
                                    << "8"
                                    << "4";
    // With no units there is nothing to divide by, and the average is shown as 0.
    QTest::newRow("unit zero counts but adds nothing") << Courses { { "A", 0, 5 } } << "0"
                                                       << "0"
                                                       << "0";
    QTest::newRow("all units zero") << Courses { { "A", 0, 5 }, { "B", 0, 3 } } << "0"
                                    << "0"
                                    << "0";
}

void TestMainWindow::totals()
{
    QFETCH(Courses, courses);
    for (const Course &course : courses)
        driver->addCourse(course);
    QTEST(driver->tnuField->text(), "tnu");
    QTEST(driver->tcpField->text(), "tcp");
    QTEST(driver->gpaField->text(), "gpa");
    // Courses with zero units add nothing to the totals but still count as courses and still have
    // a row.
    QCOMPARE(driver->counter->intValue(), courses.size());
    QCOMPARE(driver->table->rowCount(), courses.size());
    driver->verifyBookInvariants();
}

// The library sums a book as the window does: the command-line reports rely on it.
void TestMainWindow::totalsAreTheBookTotalsOnEveryPath()
{
    // Works out the totals afresh from the book and compares them with the fields, so a path that
    // forgets to refresh the window is caught. A failed check leaves only the lambda, so the later
    // steps still run although the test is marked as failed.
    const auto verifyTotals = [this](const char *step) {
        const Tallyra::BookTotals expected = Tallyra::bookTotals(driver->book());
        const Tallyra::TotalsText text = Tallyra::totalsText(expected);
        QCOMPARE(driver->totalFields(), QStringList({ text.tnu, text.tcp, text.gpa }));
        // Blank fields belong to a window without courses and must not appear after any of these
        // steps; the message names the step.
        QVERIFY2(!driver->tnuField->text().isEmpty(), step);
        driver->verifyBookInvariants();
    };
    driver->addCourse({ "Art", 1, 2 });
    verifyTotals("add");
    driver->addCourse({ "Bio", 4, 3 });
    driver->addCourse({ "Chem", 5, 5 });
    verifyTotals("adds");
    driver->click("pbNext");
    driver->click("pbRemove");
    verifyTotals("remove");
    // Opening a course for editing must not change the totals; they may move only when the edit is
    // saved.
    driver->click("pbEdit");
    verifyTotals("edit");
    driver->setSpinBox(driver->gradeBox, 1);
    driver->click("pbSaveEdit");
    verifyTotals("save edit");

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString path = home.filePath("book.tly");
    // The file holds what the entry form would refuse: the name A twice and a value far above 5.
    // The points come to 3 + 10 + 2147483000 + 0 = 2147483013, just below the largest 32-bit
    // signed number, 2147483647.
    writeFile(path,
        Tallyra::encodeBook(
            bookOf({ { "A", 3, 1 }, { "A", 2, 5 }, { "B", 1, 2147483000 }, { "C", 0, 4 } })));
    MessageBoxAnswerer noBox;
    driver->loadFile(path);
    QVERIFY2(!noBox.answered(), qPrintable(noBox.text));
    // Four courses show that the second A was kept beside the first and did not replace it.
    QCOMPARE(driver->book().size(), 4);
    verifyTotals("load");
    // Removing a course from a loaded book goes through the same totals, now with a repeated name
    // and a very large value among the courses.
    driver->click("pbRemove");
    verifyTotals("remove after load");
}

// Clearing empties the courses, the entry fields and the totals, but keeps the table's headers,
// the current file and the name of the last course added. A maintainer who resets more than that
// will fail here.
void TestMainWindow::clearAllEmptiesBookAndWindow()
{
    driver->addCourse({ "Algebra", 2, 5 });
    driver->addCourse({ "Chemistry", 3, 4 });
    driver->setCurrFile("/tmp/book.tly");
    // Kept for later because clearing leaves the buttons as they were, even those that add mode
    // would disable on an empty book.
    const QStringList commandsBefore = driver->enabledCommands();

    driver->window()->clear_all();

    QCOMPARE(driver->table->rowCount(), 0);
    QCOMPARE(driver->table->columnCount(), 3);
    QCOMPARE(driver->table->horizontalHeaderItem(0)->text(), QStringLiteral("Course Name"));
    QCOMPARE(driver->table->horizontalHeaderItem(2)->text(), QStringLiteral("Grade"));
    QCOMPARE(driver->nameField->text(), QString());
    // The totals become blank again, as at the start, and not "0".
    QCOMPARE(driver->tnuField->text(), QString());
    QCOMPARE(driver->tcpField->text(), QString());
    QCOMPARE(driver->gpaField->text(), QString());
    QCOMPARE(driver->unitBox->value(), 0);
    QCOMPARE(driver->gradeBox->value(), 0);
    QCOMPARE(driver->counter->intValue(), 0);
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->cn(), QString());
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Chemistry"));
    QCOMPARE(driver->currFile(), QStringLiteral("/tmp/book.tly"));
    QCOMPARE(driver->mode(), navMode);
    QCOMPARE(driver->enabledCommands(), commandsBefore);
    driver->verifyBookInvariants();

    // Shows that no sums are left over. The cleared courses had 5 units and 22 points, so stale
    // totals would give 6 and 25 here in place of 1 and 3.
    driver->addCourse({ "Biology", 1, 3 });
    QCOMPARE(driver->tableRows(), QStringList { "Biology|1|3" });
    QCOMPARE(driver->tnuField->text(), QStringLiteral("1"));
    QCOMPARE(driver->tcpField->text(), QStringLiteral("3"));
}

void TestMainWindow::quitEndsEventLoop_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Quit button") << false;
    QTest::newRow("close box") << true;
}

// Runs the real event loop and leaves it by the Quit button or by closing the window. Both must
// end it with code 0, hide the window and ask nothing, although the added course was never saved.
void TestMainWindow::quitEndsEventLoop()
{
    QFETCH(bool, closeBox);
    driver->addCourse({ "Algebra", 2, 5 });
    MessageBoxAnswerer noQuestion;
    // exec() does not return until the application quits, so the action is queued beforehand and
    // runs once the loop has started.
    QTimer::singleShot(0, driver->window(), [this, closeBox] {
        if (closeBox)
            driver->window()->windowHandle()->close();
        else
            QTest::mouseClick(driver->button("pbQuit"), Qt::LeftButton);
    });
    // Goes with the test, so it cannot end a later one.
    QTimer failSafe;
    failSafe.setSingleShot(true);
    // If the window fails to end the loop, this ends it after five seconds with code 99, so the
    // comparison below fails and the test does not hang.
    connect(&failSafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    failSafe.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!driver->window()->isVisible());
    QVERIFY(!noQuestion.answered());
}

// Widgets need a full QApplication, which this macro creates, unlike the GUI-less variant.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
