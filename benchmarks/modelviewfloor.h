// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_MODELVIEWFLOOR_H
#define TALLYRA_MODELVIEWFLOOR_H

#include "coursebook.h"

#include <memory>

class QAbstractButton;
class QScrollBar;
class QTableView;
class QWidget;

// The least a window can do to browse and remove a book's courses: a
// QTableView over a model that reads the map itself and marks the course on
// show, the course also shown in a line edit and two spin boxes, each command
// a push button. The window's commands are measured against it; it draws the
// table as the window's, whose looks it takes.
class ModelViewFloor
{
public:
    ModelViewFloor(const strPairMap_t &book, const QTableView &looks);
    ~ModelViewFloor();

    QWidget *window() const;
    QScrollBar *rowScrollBar() const;
    QAbstractButton *nextButton() const;
    QAbstractButton *previousButton() const;
    // Takes out the course on show, which moves on to the next.
    QAbstractButton *removeButton() const;
    void show(int row);

private:
    class Model;
    class Window;
    std::unique_ptr<Model> model;
    std::unique_ptr<Window> floorWindow;
};

#endif // TALLYRA_MODELVIEWFLOOR_H
