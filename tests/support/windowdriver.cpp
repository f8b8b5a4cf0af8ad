#include "windowdriver.h"
#include "modalanswerer.h"

#include <QLCDNumber>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

WindowDriver::WindowDriver()
    : WindowDriver(std::make_unique<gp>())
{
    m_window->show();
}

WindowDriver::WindowDriver(std::unique_ptr<gp> window)
    : m_window(std::move(window))
{
    nameField = m_window->findChild<QLineEdit *>("cnLineEdit");
    unitBox = m_window->findChild<QSpinBox *>("courseUnit");
    gradeBox = m_window->findChild<QSpinBox *>("courseGrade");
    table = m_window->findChild<QTableWidget *>("table");
    tnuField = m_window->findChild<QLineEdit *>("tnulineEdit");
    tcpField = m_window->findChild<QLineEdit *>("tcplineEdit");
    gpaField = m_window->findChild<QLineEdit *>("gpaLineEdit");
    counter = m_window->findChild<QLCDNumber *>("lnCounter");
}

WindowDriver::~WindowDriver() = default;

QPushButton *WindowDriver::button(const QString &name) const
{
    return m_window->findChild<QPushButton *>(name);
}

void WindowDriver::typeName(const QString &name)
{
    QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nameField, Qt::Key_Delete);
    // keyClicks() takes Latin-1 only; a key event with text types any letter.
    for (QChar letter : name)
        QTest::sendKeyEvent(QTest::Click, nameField, Qt::Key_unknown, QString(letter), {});
}

void WindowDriver::setSpinBox(QSpinBox *box, int value)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

void WindowDriver::typeCourse(const Course &course)
{
    typeName(course.name);
    setSpinBox(unitBox, course.unit);
    setSpinBox(gradeBox, course.grade);
}

void WindowDriver::click(const QString &buttonName)
{
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
}

void WindowDriver::pressEnter()
{
    QTest::keyClick(nameField, Qt::Key_Return);
}

void WindowDriver::addCourse(const Course &course)
{
    typeCourse(course);
    MessageBoxAnswerer noBox;
    click("pbAdd");
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

const QStringList &WindowDriver::commandButtons()
{
    static const QStringList names { "pbAdd", "pbEdit", "pbRemove", "pbPrev", "pbNext", "saveBtn",
        "pbSaveAs", "pbExport", "pbClear", "pbLoad", "pbQuit" };
    return names;
}

QStringList WindowDriver::enabledCommands() const
{
    QStringList enabled;
    for (const QString &name : commandButtons()) {
        if (button(name)->isEnabled())
            enabled << name;
    }
    return enabled;
}

QStringList WindowDriver::tableRows() const
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join('|');
    }
    return rows;
}

QColor WindowDriver::nameColour(int row) const
{
    const QVariant foreground = table->item(row, 0)->data(Qt::ForegroundRole);
    return foreground.isValid() ? foreground.value<QBrush>().color() : QColor();
}

QStringList WindowDriver::entry() const
{
    return { nameField->text(), QString::number(unitBox->value()),
        QString::number(gradeBox->value()) };
}

QStringList WindowDriver::windowState() const
{
    QStringList state = tableRows();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QColor colour = nameColour(row);
        state << "colour=" + (colour.isValid() ? colour.name() : QStringLiteral("none"));
    }
    state << "entry=" + entry().join('|') << "tnu=" + tnuField->text() << "tcp=" + tcpField->text()
          << "gpa=" + gpaField->text() << "counter=" + QString::number(counter->intValue())
          << "enabled=" + enabledCommands().join(',')
          << "saveEditVisible=" + QString::number(button("pbSaveEdit")->isVisible())
          << "title=" + m_window->windowTitle();
    return state;
}

void WindowDriver::verifyBookInvariants() const
{
    qint64 units = 0;
    qint64 points = 0;
    QStringList names;
    for (auto it = book().cbegin(); it != book().cend(); ++it) {
        units += it.value().first;
        points += qint64(it.value().first) * it.value().second;
        names << it.key();
    }
    // The course out for editing keeps its red row, and only it.
    QList<int> rowsWithoutCourse;
    for (int row = 0; row < table->rowCount(); ++row)
        rowsWithoutCourse << row;
    if (m_window->currentMode == editMode) {
        QVERIFY2(rowsWithoutCourse.removeOne(m_window->rowEdited), "no row is out for editing");
        QCOMPARE(nameColour(m_window->rowEdited), QColor(Qt::red));
    }
    for (const QString &name : names) {
        const auto row = std::find_if(rowsWithoutCourse.begin(), rowsWithoutCourse.end(),
            [&](int row) { return table->item(row, 0)->text() == name; });
        QVERIFY2(row != rowsWithoutCourse.end(), qPrintable("no row for " + name));
        rowsWithoutCourse.erase(row);
    }
    QVERIFY2(rowsWithoutCourse.isEmpty(), "rows with no course behind them");
    QCOMPARE(m_window->no_of_courses, int(book().size()));
    QCOMPARE(qint64(m_window->tnu), units);
    QCOMPARE(qint64(m_window->tcp), points);
    QCOMPARE(m_window->gpa, units == 0 ? 0.0 : double(points) / double(units));
    QCOMPARE(m_window->cu, unitBox->value());
    QCOMPARE(m_window->cg, gradeBox->value());
}
