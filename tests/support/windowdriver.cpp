// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"
#include "modalanswerer.h"
#include "testfiles.h"

#include "bookfile.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLCDNumber>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Works a gp window through the widgets a user sees and reads its state back as strings. Both
// constructors end in the one that looks up the child widgets, and nearly all later methods work
// on those pointers. Input goes out as key and mouse events, the clipboard or accessible text;
// larger steps such as addCourse() and loadBook() are built from typing, clicking and answering
// dialogs. The reading methods flatten the window into string lists that tests compare, and
// verifyBookInvariants() checks window and book against each other.
WindowDriver::WindowDriver()
    : WindowDriver(std::make_unique<gp>())
{
    m_window->show();
}

// Looks widgets up by object name and type. findChild() gives null when either no longer matches,
// so a widget renamed in the form must be renamed here too. The window is not shown here.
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

// Defined where QTemporaryDir is complete, since the header only declares it. Members go in
// reverse order: the folder, the window, then the state home, which so outlives the window.
WindowDriver::~WindowDriver() = default;

QPushButton *WindowDriver::button(const QString &name) const
{
    return m_window->findChild<QPushButton *>(name);
}

void WindowDriver::typeName(const QString &name)
{
    // Emptying the field first also covers an empty name, for which the loop below sends nothing.
    QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nameField, Qt::Key_Delete);
    // keyClicks() takes Latin-1 only; a key event with text types any
    // character, and a keyboard sends a surrogate pair in one event.
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Takes two units only for a high surrogate followed by a low one; a lone surrogate goes
        // by itself. For "a", an emoji and "b" the size is 4: i is 0, then 1 with two units, then
        // 3.
        const qsizetype units =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()
            ? 2
            : 1;
        QTest::sendKeyEvent(QTest::Click, nameField, Qt::Key_unknown, name.mid(i, units), {});
        i += units - 1;
    }
}

namespace {

// As an assistive technology reaches the field.
QAccessibleEditableTextInterface *accessibleText(QWidget *field)
{
    // Null when the widget has no interface or its text cannot be edited; putName() checks for
    // that before use.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(field);
    return interface ? interface->editableTextInterface() : nullptr;
}

void pasteInto(QWidget *field, const QString &text)
{
    // Overwrites the clipboard and pastes at the cursor or over the selection, so callers select
    // all first when the old text must go.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

void WindowDriver::putName(const QString &name, NameInput input)
{
    switch (input) {
    case NameInput::Keys:
        typeName(name);
        break;
    case NameInput::Paste:
        QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
        pasteInto(nameField, name);
        break;
    case NameInput::Undo: {
        typeName(name);
        // The undo is checked against what the field held after typing, not against name, because
        // the field decides what it takes from the keys.
        const QString typed = nameField->text();
        // A paste starts an undo step of its own, so one undo takes just it back.
        QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
        pasteInto(nameField, QStringLiteral("x"));
        QTest::keyClick(nameField, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(nameField->text(), typed);
        // Undo puts the cursor where the paste began; Add selects backwards from it.
        QTest::keyClick(nameField, Qt::Key_End);
        break;
    }
    // One call over the whole old text, where AccessibleInsert below takes two and leaves the
    // field empty in between.
    case NameInput::AccessibleReplace: {
        QAccessibleEditableTextInterface *text = accessibleText(nameField);
        QVERIFY(text);
        text->replaceText(0, int(nameField->text().size()), name);
        break;
    }
    case NameInput::AccessibleInsert: {
        QAccessibleEditableTextInterface *text = accessibleText(nameField);
        QVERIFY(text);
        text->deleteText(0, int(nameField->text().size()));
        text->insertText(0, name);
        break;
    }
    case NameInput::SetText:
        // Unlike the other ways, setText() sends no textEdited signal and clears the field's undo
        // history.
        nameField->setText(name);
        break;
    }
}

const QList<NameInput> &WindowDriver::nameInputs()
{
    // A new enumerator has to be added here and in describe(), or newRowForEveryNameInput() makes
    // no row for it.
    static const QList<NameInput> inputs { NameInput::Keys, NameInput::Paste, NameInput::Undo,
        NameInput::AccessibleReplace, NameInput::AccessibleInsert, NameInput::SetText };
    return inputs;
}

QString WindowDriver::describe(NameInput input)
{
    switch (input) {
    case NameInput::Keys:
        return QStringLiteral("keys");
    case NameInput::Paste:
        return QStringLiteral("paste");
    case NameInput::Undo:
        return QStringLiteral("undo");
    case NameInput::AccessibleReplace:
        return QStringLiteral("accessible replaceText");
    case NameInput::AccessibleInsert:
        return QStringLiteral("accessible deleteText and insertText");
    case NameInput::SetText:
        return QStringLiteral("setText");
    }
    return QString();
}

void WindowDriver::setSpinBox(QSpinBox *box, int value)
{
    // The digits replace the selected text. With keyboard tracking on, the default, 12 passes
    // through the value 1 on its way.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

void WindowDriver::typeCourse(const Course &course, NameInput input)
{
    putName(course.name, input);
    setSpinBox(unitBox, course.unit);
    setSpinBox(gradeBox, course.grade);
}

void WindowDriver::click(const QString &buttonName)
{
    // A disabled button swallows the click without a clicked signal, so the caller sees no change
    // rather than an error.
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
}

void WindowDriver::pressEnter()
{
    // The key goes straight to the name field, wherever the focus is.
    QTest::keyClick(nameField, Qt::Key_Return);
}

void WindowDriver::addCourse(const Course &course)
{
    typeCourse(course);
    // The click is delivered inside the call, and a modal box would open there too, so the
    // answerer has to exist beforehand.
    MessageBoxAnswerer noBox;
    click("pbAdd");
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

const QStringList &WindowDriver::commandButtons()
{
    // pbSaveEdit is left out; windowState() reports its visibility instead. The order here is the
    // order enabledCommands() reports.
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
        // Every cell needs an item, as item() is null for a cell never set. A course Art of unit 1
        // and grade 2 gives "Art|1|2".
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join('|');
    }
    return rows;
}

QColor WindowDriver::nameColour(int row) const
{
    // An unset colour comes back as an invalid QColor, which keeps it apart from a row painted
    // black.
    const QVariant foreground = table->item(row, 0)->data(Qt::ForegroundRole);
    return foreground.isValid() ? foreground.value<QBrush>().color() : QColor();
}

QList<int> WindowDriver::rowsMarked(const QColor &colour) const
{
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        // An invalid colour finds the rows that have none set.
        if (nameColour(row) == colour)
            rows << row;
    }
    return rows;
}

QStringList WindowDriver::entry() const
{
    // Reads the values, not the texts, so an emptied spin box still gives a number.
    return { nameField->text(), QString::number(unitBox->value()),
        QString::number(gradeBox->value()) };
}

QStringList WindowDriver::totalFields() const
{
    return { tnuField->text(), tcpField->text(), gpaField->text() };
}

QStringList WindowDriver::totals() const
{
    return totalFields() << QString::number(counter->intValue());
}

void WindowDriver::load(const QString &path)
{
    FileDialogAnswerer dialog(path);
    click("pbLoad");
    QVERIFY(dialog.answered());
}

QString WindowDriver::filePath(const QString &name)
{
    // Made on first use and kept, so all names share one folder, which is removed with the driver.
    if (!m_files)
        m_files = std::make_unique<QTemporaryDir>();
    return m_files->filePath(name);
}

void WindowDriver::loadBook(const strPairMap_t &book, const QString &path)
{
    const QString file = path.isEmpty() ? filePath(QStringLiteral("book.tly")) : path;
    writeFile(file, Tallyra::encodeBook(book));
    // Starts before load(), whose own answerer handles the file dialog, so a message box raised by
    // loading is noticed.
    MessageBoxAnswerer noBox;
    load(file);
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

QStringList WindowDriver::windowState() const
{
    // One flat list, so two snapshots compare in one step: the rows, a colour for each row, then
    // the entry, totals and commands.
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
    // Summed afresh from the book in 64 bits. Art with 1 unit at grade 2 and Bio with 2 at 3 give
    // 3 units and 2 + 6 = 8 points.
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
    // The list holds 0 up to rowCount() - 1, so removeOne() also fails for a rowEdited outside the
    // table.
    if (m_window->currentMode == editMode) {
        QVERIFY2(rowsWithoutCourse.removeOne(m_window->rowEdited), "no row is out for editing");
        QCOMPARE(nameColour(m_window->rowEdited), QColor(Qt::red));
    }
    // A matched row is struck off, so it cannot stand for a second course; whatever remains has no
    // course.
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
    // An empty book has no units to divide by and must show 0.0. QCOMPARE allows doubles a tiny
    // relative difference.
    QCOMPARE(m_window->gpa, units == 0 ? 0.0 : double(points) / double(units));
    QCOMPARE(m_window->cu, unitBox->value());
    QCOMPARE(m_window->cg, gradeBox->value());
}
