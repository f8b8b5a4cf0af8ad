// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floorwindow.h"

#include <QGridLayout>
#include <QHeaderView>

// Keeps a course table, its fields and its totals in step with a map of the same courses, which is
// what saving writes out. The map, sorted by name, sets the order for stepping and saving; in the
// table, added rows go last. Map entries point at the table's own cells, so deleting a row also
// means dropping its entry. The totals are running sums, adjusted along with the rows rather than
// added up anew. Stepping, removing and editing find their course by the name field's text, and
// load gives save its path.
FloorWindow::FloorWindow(const QTableWidget &looks)
{
    table.setColumnCount(3);
    // Cloned because a table owns its header items; looks must have one in each of these columns.
    for (int column = 0; column < 3; ++column)
        table.setHorizontalHeaderItem(column, looks.horizontalHeaderItem(column)->clone());
    table.setFont(looks.font());
    table.setAlternatingRowColors(looks.alternatingRowColors());
    table.horizontalHeader()->setDefaultSectionSize(looks.horizontalHeader()->defaultSectionSize());
    table.horizontalHeader()->setStretchLastSection(looks.horizontalHeader()->stretchLastSection());
    table.setFixedSize(looks.size());
    auto *layout = new QGridLayout(this);
    layout->addWidget(&name, 0, 0, 1, 4);
    layout->addWidget(&unit, 1, 0);
    layout->addWidget(&grade, 1, 1);
    layout->addWidget(&table, 2, 0, 1, 4);
    layout->addWidget(&totalUnits, 3, 0);
    layout->addWidget(&totalPoints, 3, 1);
    layout->addWidget(&gpa, 3, 2);
    addButton(QStringLiteral("Add"), &FloorWindow::add);
    addButton(QStringLiteral("Next"), &FloorWindow::next);
    addButton(QStringLiteral("Previous"), &FloorWindow::previous);
    addButton(QStringLiteral("Remove"), &FloorWindow::remove);
    addButton(QStringLiteral("Edit"), &FloorWindow::edit);
    addButton(QStringLiteral("Save Edit"), &FloorWindow::saveEdit);
    addButton(QStringLiteral("Clear"), &FloorWindow::clear);
    addButton(QStringLiteral("Save"), &FloorWindow::save);
}

// The place follows from how many buttons exist already, four to a grid row: Edit, the fifth,
// finds four in the map and lands in row 5, column 0. So the button enters the map last, and the
// grid layout must be set before the first call.
void FloorWindow::addButton(const QString &command, void (FloorWindow::*slot)())
{
    auto *button = new QPushButton(command, this);
    static_cast<QGridLayout *>(layout())->addWidget(
        button, 4 + buttons.size() / 4, int(buttons.size() % 4));
    connect(button, &QPushButton::clicked, this, slot);
    buttons.insert(command, button);
}

// Null for a command without a button.
QPushButton *FloorWindow::button(const QString &command) const
{
    return buttons.value(command);
}

// fill adds to the totals it finds, so clear must run before it.
void FloorWindow::load(const QString &bookPath)
{
    const FloorBook book = readFloorBook(bookPath);
    clear();
    path = bookPath;
    fill(book);
    if (!rows.isEmpty())
        showCourse(rows.cbegin());
}

void FloorWindow::fill(const FloorBook &book)
{
    table.setRowCount(int(book.size()));
    int row = 0;
    for (auto it = book.cbegin(); it != book.cend(); ++it, ++row) {
        auto *item = new QTableWidgetItem(it.key());
        table.setItem(row, 0, item);
        table.setItem(row, 1, new QTableWidgetItem(QString::number(it.value().first)));
        table.setItem(row, 2, new QTableWidgetItem(QString::number(it.value().second)));
        rows.insert(it.key(), { item, it.value() });
        units += it.value().first;
        points += it.value().first * it.value().second;
    }
    showTotals();
}

void FloorWindow::appendRow(const QString &courseName, int courseUnit, int courseGrade)
{
    const int row = table.rowCount();
    table.insertRow(row);
    auto *item = new QTableWidgetItem(courseName);
    table.setItem(row, 0, item);
    table.setItem(row, 1, new QTableWidgetItem(QString::number(courseUnit)));
    table.setItem(row, 2, new QTableWidgetItem(QString::number(courseGrade)));
    showCourse(rows.insert(courseName, { item, { courseUnit, courseGrade } }));
    units += courseUnit;
    points += courseUnit * courseGrade;
    showTotals();
}

// Touches the old cell's colour first, so shown must be null or point at a live cell; remove and
// saveEdit null it before they delete that cell.
void FloorWindow::showCourse(QMap<QString, Row>::const_iterator course)
{
    if (shown)
        shown->setForeground(Qt::black);
    shown = course->item;
    shown->setForeground(Qt::blue);
    name.setText(course.key());
    unit.setValue(course->values.first);
    grade.setValue(course->values.second);
    table.scrollToItem(shown);
}

// Three significant digits, not decimals: 10 points over 3 units show 3.33, 5 over 2 show 2.5.
void FloorWindow::showTotals()
{
    totalUnits.setText(QString::number(units));
    totalPoints.setText(QString::number(points));
    gpa.setText(units == 0 ? QString() : QString::number(double(points) / units, 'g', 3));
}

void FloorWindow::add()
{
    if (!name.text().isEmpty() && !rows.contains(name.text()))
        appendRow(name.text(), unit.value(), grade.value());
}

// Wraps from the last course to the first; a name not in the map changes nothing.
void FloorWindow::next()
{
    const auto course = rows.constFind(name.text());
    if (course != rows.cend())
        showCourse(std::next(course) == rows.cend() ? rows.cbegin() : std::next(course));
}

void FloorWindow::previous()
{
    const auto course = rows.constFind(name.text());
    if (course != rows.cend())
        showCourse(std::prev(course == rows.cbegin() ? rows.cend() : course));
}

void FloorWindow::remove()
{
    const auto course = rows.constFind(name.text());
    if (course == rows.cend())
        return;
    const int row = course->item->row();
    // The stored values count here, as the spin boxes may have been changed since.
    units -= course->values.first;
    points -= course->values.first * course->values.second;
    auto following = std::next(course);
    if (following == rows.cend())
        following = rows.cbegin();
    if (shown == course->item)
        shown = nullptr;
    // Copied because erase invalidates the iterators. For a lone course this is its own name, but
    // then the map ends up empty and nothing is shown.
    const QString followingName = following.key();
    rows.erase(course);
    table.removeRow(row);
    showTotals();
    if (!rows.isEmpty())
        showCourse(rows.constFind(followingName));
}

void FloorWindow::edit()
{
    const auto course = rows.constFind(name.text());
    if (course == rows.cend())
        return;
    edited = course->item;
    // Refills the spin boxes before they are taken off the totals, and paints the cell blue, so
    // the red must come after.
    showCourse(course);
    edited->setForeground(Qt::red);
    units -= unit.value();
    points -= unit.value() * grade.value();
    showTotals();
}

void FloorWindow::saveEdit()
{
    if (!edited)
        return;
    // The cell still holds the old name, whatever the name field says by now. The totals need no
    // subtraction, as edit has made it.
    rows.remove(edited->text());
    if (shown == edited)
        shown = nullptr;
    table.removeRow(edited->row());
    edited = nullptr;
    appendRow(name.text(), unit.value(), grade.value());
}

// Emptying the table deletes its cells, hence the nulled pointers. The path stays, so a save now
// writes an empty book there.
void FloorWindow::clear()
{
    table.setRowCount(0);
    rows.clear();
    shown = edited = nullptr;
    name.clear();
    unit.setValue(0);
    grade.setValue(0);
    units = points = 0;
    showTotals();
}

void FloorWindow::save()
{
    const QByteArray bytes =
        floorBookBytes(rows.cbegin(), rows.cend(), rows.size(), [](auto it) { return it->values; });
    writeWhole(path, bytes);
}
