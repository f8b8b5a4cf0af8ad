#include "gp.h"
#include "modalanswerer.h"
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
#include <QTest>
#include <QTimer>

#include <memory>

using Courses = QList<Course>;
Q_DECLARE_METATYPE(Courses)

namespace {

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
    void namesAreStoredAsTyped_data();
    void namesAreStoredAsTyped();
    void rowsFollowAddingOrderWhileBookFollowsNameOrder();
    void totals_data();
    void totals();
    void clearAllEmptiesBookAndWindow();

    void quitEndsEventLoop_data();
    void quitEndsEventLoop();

private:
    template<typename T = QWidget> T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    QPushButton *button(const QString &name) const { return driver->button(name); }
    QStringList enabledCommands() const { return driver->enabledCommands(); }
    QStringList tableRows() const { return driver->tableRows(); }
    QStringList windowState() const { return driver->windowState(); }
    void typeName(const QString &name) { driver->typeName(name); }
    void setSpinBox(QSpinBox *box, int value) { driver->setSpinBox(box, value); }
    void typeCourse(const Course &course) { driver->typeCourse(course); }
    void addCourse(const Course &course) { driver->addCourse(course); }
    void verifyBookInvariants() const { driver->verifyBookInvariants(); }

    std::unique_ptr<WindowDriver> driver;
    gp *window = nullptr;
    QLineEdit *nameField = nullptr;
    QSpinBox *unitBox = nullptr;
    QSpinBox *gradeBox = nullptr;
    QTableWidget *table = nullptr;
    QLineEdit *tnuField = nullptr;
    QLineEdit *tcpField = nullptr;
    QLineEdit *gpaField = nullptr;
    QLCDNumber *counter = nullptr;
};

void TestMainWindow::init()
{
    driver = std::make_unique<WindowDriver>();
    window = driver->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    nameField = driver->nameField;
    unitBox = driver->unitBox;
    gradeBox = driver->gradeBox;
    table = driver->table;
    tnuField = driver->tnuField;
    tcpField = driver->tcpField;
    gpaField = driver->gpaField;
    counter = driver->counter;
    QVERIFY(
        nameField && unitBox && gradeBox && table && tnuField && tcpField && gpaField && counter);
}

void TestMainWindow::cleanup()
{
    driver.reset();
}

void TestMainWindow::formTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    QTest::newRow("window title") << "gp" << QByteArray("windowTitle") << "Tallyra";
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
        QTest::addRow("%s %s", text.object, text.property)
            << text.object << QByteArray(text.property) << QString::fromUtf8(text.text);
    }
}

void TestMainWindow::formTexts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QObject *widget = object == "gp" ? window : find<QObject>(object);
    QVERIFY(widget);
    QTEST(widget->property(property.constData()).toString(), "expected");
}

void TestMainWindow::formProperties()
{
    QCOMPARE(window->objectName(), QStringLiteral("gp"));
    QCOMPARE(window->size(), QSize(503, 691));
    QCOMPARE(window->minimumSize(), QSize(424, 305));
    QCOMPARE(window->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(window->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QVERIFY(!window->acceptDrops());

    QCOMPARE(nameField->maxLength(), 50);
    QVERIFY(nameField->dragEnabled());
    QCOMPARE(nameField->echoMode(), QLineEdit::Normal);
    for (QLineEdit *total : { tnuField, tcpField, gpaField }) {
        QVERIFY(total->isReadOnly());
        QVERIFY(total->dragEnabled());
    }
    QCOMPARE(unitBox->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    QCOMPARE(counter->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(counter->frameShape(), QFrame::StyledPanel);
    QCOMPARE(counter->frameShadow(), QFrame::Raised);
    QCOMPARE(counter->lineWidth(), 3);
    auto *rule = find<QFrame>("line_3");
    QVERIFY(rule);
    QCOMPARE(rule->frameShape(), QFrame::HLine);
    QCOMPARE(rule->frameShadow(), QFrame::Sunken);
    QVERIFY(!button("pbAdd")->autoDefault());
    QVERIFY(!button("pbAdd")->isDefault());

    auto *top = window->layout();
    QCOMPARE(top->objectName(), QStringLiteral("horizontalLayout_10"));
    QCOMPARE(top->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(top->spacing(), 6);
    const QList<QLayout *> nested = top->findChildren<QLayout *>();
    QCOMPARE(nested.size(), 13);
    for (const QLayout *layout : nested) {
        QCOMPARE(layout->spacing(), 6);
        QCOMPARE(layout->contentsMargins(), QMargins());
    }
}

void TestMainWindow::tableSetUp()
{
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Course Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Unit"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Grade"));
    QVERIFY(!table->horizontalHeaderItem(0)->data(Qt::TextAlignmentRole).isValid());
    QCOMPARE(table->horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->horizontalHeaderItem(2)->textAlignment(), int(Qt::AlignCenter));
    const QBrush black(QColor(0, 0, 0, 255), Qt::SolidPattern);
    QCOMPARE(table->horizontalHeaderItem(2)->background(), black);
    QCOMPARE(table->horizontalHeaderItem(2)->foreground(), black);

    QCOMPARE(table->font().pointSize(), 8);
    QVERIFY(table->font().bold());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(table->dragEnabled());
    QVERIFY(table->alternatingRowColors());
    QVERIFY(!table->isSortingEnabled());
    QHeaderView *header = table->horizontalHeader();
    QVERIFY(!header->cascadingSectionResizes());
    QCOMPARE(header->defaultSectionSize(), 150);
    QVERIFY(!header->isSortIndicatorShown());
    QVERIFY(header->stretchLastSection());

    addCourse({ "Algebra", 2, 5 });
    QTest::mouseDClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 0)).center());
    QTest::keyClicks(table, "x");
    QVERIFY(table->viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Algebra"));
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

void TestMainWindow::buddies()
{
    QFETCH(QString, label);
    auto *widget = find<QLabel>(label);
    QVERIFY(widget);
    QVERIFY(widget->buddy());
    QTEST(widget->buddy()->objectName(), "buddy");
    QVERIFY(!widget->text().contains('&'));
}

void TestMainWindow::tabOrder()
{
    const QStringList expected { "cnLineEdit", "courseUnit", "courseGrade", "pbAdd", "pbRemove",
        "pbPrev", "pbNext", "pbSaveAs", "pbLoad", "tnulineEdit", "tcplineEdit", "gpaLineEdit" };
    QStringList chain;
    QWidget *widget = nameField;
    do {
        if (expected.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != nameField);
    QCOMPARE(chain, expected);
}

void TestMainWindow::clearAnswersToItsMnemonic()
{
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy clearClicks(button("pbClear"), &QPushButton::clicked);
    QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(clearClicks.size(), 1); // a mnemonic clicks with a short animation

    for (const QString &name : WindowDriver::commandButtons())
        QCOMPARE(button(name)->text().contains('&'), name == "pbClear");
}

void TestMainWindow::entryWidgetsKeepTheirLimits()
{
    typeName(QString(60, 'x'));
    QCOMPARE(nameField->text(), QString(50, 'x'));

    for (QSpinBox *box : { unitBox, gradeBox }) {
        QCOMPARE(box->value(), 0);
        setSpinBox(box, 9);
        QCOMPARE(box->value(), 0);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 5);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->value(), 4);
    }
    QCOMPARE(driver->cu(), 4);
    QCOMPARE(driver->cg(), 4);
}

void TestMainWindow::startState()
{
    QCOMPARE(enabledCommands(),
        QStringList({ "pbAdd", "pbPrev", "pbNext", "pbClear", "pbLoad", "pbQuit" }));
    QVERIFY(button("pbSaveEdit")->isHidden());
    QVERIFY(button("pbSaveEdit")->isEnabled());
    for (QWidget *entry : std::initializer_list<QWidget *> { nameField, unitBox, gradeBox, table })
        QVERIFY(entry->isEnabled());
    QCOMPARE(nameField->text(), QString());
    QCOMPARE(unitBox->value(), 0);
    QCOMPARE(gradeBox->value(), 0);
    QCOMPARE(tnuField->text(), QString());
    QCOMPARE(tcpField->text(), QString());
    QCOMPARE(gpaField->text(), QString());
    QCOMPARE(counter->intValue(), 0);
    QCOMPARE(driver->rowEdited(), -1);
    QCOMPARE(driver->mode(), addMode);
    verifyBookInvariants();
}

void TestMainWindow::modeTable_data()
{
    QTest::addColumn<bool>("withCourse");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("saveEditShown");

    const QStringList quitOnly { "pbQuit" };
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

void TestMainWindow::modeTable()
{
    QFETCH(bool, withCourse);
    QFETCH(QList<int>, modes);
    if (withCourse)
        addCourse({ "Algebra", 2, 5 });
    for (int mode : modes)
        window->setMode(Mode(mode));
    QTEST(enabledCommands(), "enabled");
    QTEST(button("pbSaveEdit")->isVisible(), "saveEditShown");
    QVERIFY(button("pbSaveEdit")->isEnabled());
    for (QWidget *entry : std::initializer_list<QWidget *> {
             nameField, unitBox, gradeBox, table, tnuField, tcpField, gpaField, counter })
        QVERIFY(entry->isEnabled());
}

void TestMainWindow::sortingIsSwitchedOffByAddAndEditMode()
{
    table->setSortingEnabled(true);
    window->setMode(navMode);
    QVERIFY(table->isSortingEnabled());
    window->setMode(addMode);
    QVERIFY(!table->isSortingEnabled());
    table->setSortingEnabled(true);
    window->setMode(editMode);
    QVERIFY(!table->isSortingEnabled());
}

void TestMainWindow::outOfRangeModeChangesNoWidget_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("value");
    QTest::newRow("3 after edit mode") << int(editMode) << 3;
    QTest::newRow("3 after nav mode") << int(navMode) << 3;
    QTest::newRow("-1 after add mode") << int(addMode) << -1;
    QTest::newRow("42 after edit mode") << int(editMode) << 42;
}

void TestMainWindow::outOfRangeModeChangesNoWidget()
{
    QFETCH(int, startMode);
    QFETCH(int, value);
    addCourse({ "Algebra", 2, 5 });
    table->setSortingEnabled(true);
    window->setMode(Mode(startMode));
    const QStringList before = windowState();
    const bool sorting = table->isSortingEnabled();

    window->setMode(Mode(value));

    QCOMPARE(windowState(), before);
    QCOMPARE(table->isSortingEnabled(), sorting);
    QCOMPARE(int(driver->mode()), value);
}

void TestMainWindow::addCourse_data()
{
    QTest::addColumn<bool>("pressEnter");
    QTest::newRow("Add button") << false;
    QTest::newRow("Enter in the name field") << true;
}

void TestMainWindow::addCourse()
{
    QFETCH(bool, pressEnter);
    typeCourse({ "Algebra", 2, 5 });
    MessageBoxAnswerer noBox;
    if (pressEnter)
        QTest::keyClick(nameField, Qt::Key_Return);
    else
        QTest::mouseClick(button("pbAdd"), Qt::LeftButton);
    QVERIFY(!noBox.answered());

    QCOMPARE(tableRows(), QStringList { "Algebra|2|5" });
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    QVERIFY(!table->item(0, 0)->data(Qt::ForegroundRole).isValid());
    QCOMPARE(tnuField->text(), QStringLiteral("2"));
    QCOMPARE(tcpField->text(), QStringLiteral("10"));
    QCOMPARE(gpaField->text(), QStringLiteral("5"));
    QCOMPARE(counter->intValue(), 1);

    QCOMPARE(nameField->text(), QStringLiteral("Algebra"));
    QCOMPARE(nameField->selectedText(), QStringLiteral("Algebra"));
    QVERIFY(nameField->hasFocus());
    QCOMPARE(unitBox->value(), 2);
    QCOMPARE(gradeBox->value(), 5);
    QCOMPARE(driver->cn(), QStringLiteral("Algebra"));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Algebra"));
    QCOMPARE(driver->mode(), navMode);
    QCOMPARE(enabledCommands(), allCommandsEnabled);
    verifyBookInvariants();

    // The selected name is replaced by typing the next one.
    QTest::keyClicks(nameField, "Chemistry");
    QTest::keyClick(nameField, Qt::Key_Return);
    QCOMPARE(tableRows(), QStringList({ "Algebra|2|5", "Chemistry|2|5" }));
}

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

void TestMainWindow::addRefusal()
{
    QFETCH(QString, name);
    QFETCH(bool, pressEnter);
    addCourse({ "Math", 3, 4 });
    window->setMode(addMode);
    typeCourse({ name, 5, 1 });
    const QStringList before = windowState();
    const strPairMap_t bookBefore = driver->book();

    MessageBoxAnswerer box;
    if (pressEnter)
        QTest::keyClick(nameField, Qt::Key_Return);
    else
        QTest::mouseClick(button("pbAdd"), Qt::LeftButton);

    QVERIFY(box.answered());
    QTEST(box.title, "title");
    QTEST(box.text, "text");
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(windowState(), before);
    QCOMPARE(driver->book(), bookBefore);
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Math"));
    verifyBookInvariants();
}

void TestMainWindow::namesAreStoredAsTyped_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("blanks only") << QStringList { "   " };
    QTest::newRow("blanks around") << QStringList { " Math " };
    QTest::newRow("letter case makes two courses") << QStringList { "Math", "math" };
    QTest::newRow("non-ASCII letters") << QStringList { QString::fromUtf8("Ökonomie ∑ 数学") };
}

void TestMainWindow::namesAreStoredAsTyped()
{
    QFETCH(QStringList, names);
    QStringList rows;
    for (const QString &name : names) {
        addCourse({ name, 1, 3 });
        rows << name + "|1|3";
    }
    QCOMPARE(tableRows(), rows);
    QCOMPARE(driver->book().keys(), names);
    QCOMPARE(counter->intValue(), names.size());
    verifyBookInvariants();
}

void TestMainWindow::rowsFollowAddingOrderWhileBookFollowsNameOrder()
{
    addCourse({ "b", 1, 2 });
    addCourse({ "a", 3, 4 });
    addCourse({ "B", 2, 2 });
    QCOMPARE(tableRows(), QStringList({ "b|1|2", "a|3|4", "B|2|2" }));
    QCOMPARE(driver->book().keys(), QStringList({ "B", "a", "b" }));
    verifyBookInvariants();
}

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
    QTest::newRow("two over three") << Courses { { "A", 1, 2 }, { "B", 2, 0 } } << "3"
                                    << "2"
                                    << "0.667";
    QTest::newRow("exact tie rounds to even") << Courses { { "A", 5, 2 }, { "B", 3, 5 } } << "8"
                                              << "25"
                                              << "3.12";
    QTest::newRow("eight over two") << Courses { { "A", 2, 4 } } << "2"
                                    << "8"
                                    << "4";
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
        addCourse(course);
    QTEST(tnuField->text(), "tnu");
    QTEST(tcpField->text(), "tcp");
    QTEST(gpaField->text(), "gpa");
    QCOMPARE(counter->intValue(), courses.size());
    QCOMPARE(table->rowCount(), courses.size());
    verifyBookInvariants();
}

void TestMainWindow::clearAllEmptiesBookAndWindow()
{
    addCourse({ "Algebra", 2, 5 });
    addCourse({ "Chemistry", 3, 4 });
    driver->setCurrFile("/tmp/book.tly");
    const QStringList commandsBefore = enabledCommands();

    window->clear_all();

    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Course Name"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Grade"));
    QCOMPARE(nameField->text(), QString());
    QCOMPARE(tnuField->text(), QString());
    QCOMPARE(tcpField->text(), QString());
    QCOMPARE(gpaField->text(), QString());
    QCOMPARE(unitBox->value(), 0);
    QCOMPARE(gradeBox->value(), 0);
    QCOMPARE(counter->intValue(), 0);
    QVERIFY(driver->book().isEmpty());
    QCOMPARE(driver->cn(), QString());
    QCOMPARE(driver->cnPrevious(), QStringLiteral("Chemistry"));
    QCOMPARE(driver->currFile(), QStringLiteral("/tmp/book.tly"));
    QCOMPARE(driver->mode(), navMode);
    QCOMPARE(enabledCommands(), commandsBefore);
    verifyBookInvariants();

    addCourse({ "Biology", 1, 3 });
    QCOMPARE(tableRows(), QStringList { "Biology|1|3" });
    QCOMPARE(tnuField->text(), QStringLiteral("1"));
    QCOMPARE(tcpField->text(), QStringLiteral("3"));
}

void TestMainWindow::quitEndsEventLoop_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Quit button") << false;
    QTest::newRow("close box") << true;
}

void TestMainWindow::quitEndsEventLoop()
{
    QFETCH(bool, closeBox);
    addCourse({ "Algebra", 2, 5 });
    MessageBoxAnswerer noQuestion;
    QTimer::singleShot(0, window, [this, closeBox] {
        if (closeBox)
            window->windowHandle()->close();
        else
            QTest::mouseClick(button("pbQuit"), Qt::LeftButton);
    });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
    QVERIFY(!noQuestion.answered());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
