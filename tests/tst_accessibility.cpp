#include "windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabLeavesTheTable_data();
    void tabLeavesTheTable();
    void tabCyclesThroughEveryMode_data();
    void tabCyclesThroughEveryMode();
    void editByKeyboardEndsWithEnter();

private:
    // Keys go where the focus is, as a user's do.
    QWidget *focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    void tabTo(const QString &objectName);
    void addCourseByKeyboard(const Course &course);

    std::unique_ptr<WindowDriver> driver;
};

void TestAccessibility::init()
{
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowActive(driver->window()));
    QTRY_VERIFY(focused());
}

void TestAccessibility::cleanup()
{
    driver.reset();
}

void TestAccessibility::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void TestAccessibility::type(const QString &text)
{
    for (QChar letter : text) {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(letter), {});
    }
}

void TestAccessibility::tabTo(const QString &objectName)
{
    for (int presses = 0; presses < 40 && focused()->objectName() != objectName; ++presses)
        press(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), objectName);
}

void TestAccessibility::addCourseByKeyboard(const Course &course)
{
    tabTo("cnLineEdit");
    press(Qt::Key_A, Qt::ControlModifier);
    type(course.name);
    press(Qt::Key_Tab);
    type(QString::number(course.unit));
    press(Qt::Key_Tab);
    type(QString::number(course.grade));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), driver->nameField);
    press(Qt::Key_Return);
}

void TestAccessibility::tabLeavesTheTable_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestAccessibility::tabLeavesTheTable()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    for (const Course &course : { Course { "Art", 1, 2 }, Course { "Bio", 2, 3 } })
        addCourseByKeyboard(course);
    QCOMPARE(driver->tableRows(), QStringList({ "Art|1|2", "Bio|2|3" }));

    tabTo("table");
    // A cell in the middle, so the table could still move its cursor on.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Right);
    QCOMPARE(driver->table->currentIndex().column(), 1);
    press(Qt::Key_Down);
    QCOMPARE(driver->table->currentRow(), 1);
    press(Qt::Key_Up);
    QCOMPARE(driver->table->currentRow(), 0);

    press(key, modifiers);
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

    for (const auto &[name, key, modifiers] : {
             std::tuple { "Tab", Qt::Key_Tab, Qt::KeyboardModifiers() },
             std::tuple { "Shift+Tab", Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier) },
         }) {
        QTest::addRow("%s, add mode", name)
            << false << QString() << key << modifiers << int(addMode);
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
        press(Qt::Key_Space);
    }
    QTEST(int(driver->mode()), "mode");
    tabTo("cnLineEdit");

    QStringList visited;
    do {
        press(key, modifiers);
        visited << focused()->objectName();
    } while (focused() != driver->nameField && visited.size() < 60);
    QCOMPARE(visited.last(), QStringLiteral("cnLineEdit"));
    QStringList reachable;
    for (const QWidget *widget : driver->window()->findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            reachable << widget->objectName();
    }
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
    QCOMPARE(driver->mode(), editMode);
    QCOMPARE(focused(), driver->nameField);
    QCOMPARE(driver->nameField->text(), QStringLiteral("Bio"));

    press(Qt::Key_A, Qt::ControlModifier);
    type("Chem");
    press(Qt::Key_Return);
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->tableRows(), QStringList({ "Art|1|2", "Chem|2|3" }));
    QCOMPARE(focused(), driver->nameField);
    driver->verifyBookInvariants();
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
