// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FLOORWINDOW_H
#define TALLYRA_FLOORWINDOW_H

#include "floorbook.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>

// The floor of the window's commands: a plain QTableWidget beside a line edit
// and two spin boxes, each command a push button, doing the visible work the
// window does. The course on show is the one the name field names, blue in
// the table; one out for editing is red; Add and Save Edit put their row last
// and the totals follow every change. The table takes the window's looks.
class FloorWindow : public QWidget
{
public:
    explicit FloorWindow(const QTableWidget &looks);

    void load(const QString &path);
    QPushButton *button(const QString &command) const;

    QLineEdit name;
    QSpinBox unit;
    QSpinBox grade;
    QTableWidget table;

private:
    void addButton(const QString &command, void (FloorWindow::*slot)());
    void fill(const FloorBook &book);
    void appendRow(const QString &courseName, int courseUnit, int courseGrade);
    // A course's name cell, and its unit and grade as numbers.
    struct Row
    {
        QTableWidgetItem *item;
        QPair<int, int> values;
    };

    void showCourse(QMap<QString, Row>::const_iterator course);
    void showTotals();

    void add();
    void next();
    void previous();
    void remove();
    void edit();
    void saveEdit();
    void clear();
    void save();

    QLineEdit totalUnits;
    QLineEdit totalPoints;
    QLineEdit gpa;
    QMap<QString, QPushButton *> buttons;
    QMap<QString, Row> rows;
    QTableWidgetItem *shown = nullptr;
    QTableWidgetItem *edited = nullptr;
    QString path;
    int units = 0;
    int points = 0;
};

#endif // TALLYRA_FLOORWINDOW_H
