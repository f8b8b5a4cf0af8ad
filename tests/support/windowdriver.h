// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_WINDOWDRIVER_H
#define TALLYRA_WINDOWDRIVER_H

#include "gp.h"
#include "statehome.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QTest>

#include <memory>

class QLCDNumber;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTemporaryDir;

struct Course
{
    QString name;
    int unit;
    int grade;
};

// Courses as a column of data-driven tests.
using Courses = QList<Course>;
Q_DECLARE_METATYPE(Courses)

// The ways a name reaches the name field: a user's keys, paste and undo, an
// assistive technology through the field's accessible text, and the program.
enum class NameInput { Keys, Paste, Undo, AccessibleReplace, AccessibleInsert, SetText };
Q_DECLARE_METATYPE(NameInput)

// Drives one main window as a user would (typing, clicking, reading what it
// shows) and, as gp's friend, reads the state behind it for invariant checks.
class WindowDriver
{
public:
    WindowDriver();
    // Drives a window made, and shown or not, elsewhere.
    explicit WindowDriver(std::unique_ptr<gp> window);
    ~WindowDriver();

    gp *window() const { return m_window.get(); }
    QPushButton *button(const QString &name) const;

    void typeName(const QString &name);
    // Puts the name into the field the given way, over what it held.
    void putName(const QString &name, NameInput input);
    static const QList<NameInput> &nameInputs();
    static QString describe(NameInput input);
    void setSpinBox(QSpinBox *box, int value);
    void typeCourse(const Course &course, NameInput input = NameInput::Keys);
    void click(const QString &buttonName);
    void pressEnter();
    // Types the course and clicks Add; fails the test if a message box opens.
    void addCourse(const Course &course);

    static const QStringList &commandButtons();
    QStringList enabledCommands() const;
    QStringList tableRows() const;
    QColor nameColour(int row) const;
    // The rows whose name shows in the colour, from the top.
    QList<int> rowsMarked(const QColor &colour) const;
    QStringList windowState() const;
    QStringList entry() const;
    // TNU, TCP and GPA as the fields show them.
    QStringList totalFields() const;
    // The total fields and the counter.
    QStringList totals() const;

    // Fails the current test unless totals, counter, mirrors and rows agree with the book.
    void verifyBookInvariants() const;

    const strPairMap_t &book() const { return m_window->gpMap; }
    strPairMap_t &book() { return m_window->gpMap; }
    Mode mode() const { return m_window->currentMode; }
    int rowEdited() const { return m_window->rowEdited; }
    QString cn() const { return m_window->cn; }
    QString cnPrevious() const { return m_window->cnPrevious; }
    QString currFile() const { return m_window->currFile; }
    // As if the window had neither read nor written the file.
    void setCurrFile(const QString &path)
    {
        m_window->currFile = path;
        m_window->currFileStamp = {};
    }
    // Load without the file dialog, for faults a dialog cannot produce and for timing.
    void loadFile(const QString &path) { m_window->loadFile(path); }
    // Load through its button and its file dialog.
    void load(const QString &path);
    // A path in a folder of the driver's own, for the files a test loads.
    QString filePath(const QString &name);
    // Writes the book's file, by default book.tly in the driver's folder, and
    // loads it through Load; fails the test if a box opens.
    void loadBook(const strPairMap_t &book, const QString &path = QString());
    // The reports without their dialogs, for timing.
    void writeTextReport(const QString &path) { m_window->writeTextReport(path); }
    void printPdfReport(const QString &path) { m_window->printPdfReport(path); }
    int cu() const { return m_window->cu; }
    int cg() const { return m_window->cg; }

    QLineEdit *nameField = nullptr;
    QSpinBox *unitBox = nullptr;
    QSpinBox *gradeBox = nullptr;
    QTableWidget *table = nullptr;
    QLineEdit *tnuField = nullptr;
    QLineEdit *tcpField = nullptr;
    QLineEdit *gpaField = nullptr;
    QLCDNumber *counter = nullptr;

    // Where the window keeps the books it discards, the driver's own.
    const StateHome &state() const { return m_state; }

private:
    StateHome m_state;
    std::unique_ptr<gp> m_window;
    std::unique_ptr<QTemporaryDir> m_files;
};

// A row of the current QtTest table for every way a name reaches the field,
// named "NAME, by WAY"; the way is the first column.
template<typename... Values>
void newRowForEveryNameInput(const QString &name, const Values &...values)
{
    for (NameInput input : WindowDriver::nameInputs())
        ((QTest::newRow(qPrintable(name + ", by " + WindowDriver::describe(input))) << input)
            << ... << values);
}

#endif // TALLYRA_WINDOWDRIVER_H
