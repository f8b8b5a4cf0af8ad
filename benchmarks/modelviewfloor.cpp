// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modelviewfloor.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>

// A read-only table model over its own copy of the book. It keeps one map iterator per row, so
// that a cell is found by row number without walking the map, and it remembers which row is shown
// in order to colour that name.
class ModelViewFloor::Model : public QAbstractTableModel
{
public:
    Model(const strPairMap_t &book, const QAbstractItemModel &headers)
        : entries(book)
    {
        // The titles are copied here, so the other model is not needed after construction.
        for (int column = 0; column < 3; ++column)
            titles << headers.headerData(column, Qt::Horizontal).toString();
        rows.reserve(entries.size());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            rows.append(it);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Cells have no children: a valid parent asks for the rows beneath a cell, and a table has
        // none.
        return parent.isValid() ? 0 : int(rows.size());
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return titles.value(section);
        // Leaves the vertical header to Qt, which numbers the rows from 1.
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto entry = rows.at(index.row());
        // Only the name of the shown row is blue; while shown is -1, no row matches.
        if (role == Qt::ForegroundRole && index.column() == 0 && index.row() == shown)
            return QBrush(Qt::blue);
        if (role == Qt::TextAlignmentRole)
            return int(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // An invalid value makes the view use its own default for that role.
        if (role != Qt::DisplayRole)
            return QVariant();
        switch (index.column()) {
        case 0:
            return entry.key();
        case 1:
            return entry.value().first;
        default:
            return entry.value().second;
        }
    }

    // Moves the highlight by announcing just two cells, the old name and the new one, so the view
    // need not refresh the rest. The new row is stored before either signal, because a view may
    // ask for the colours as soon as it is told.
    void mark(int row)
    {
        const int before = shown;
        shown = row;
        // There may be no earlier row: shown is -1 at first and after a removal.
        if (before >= 0 && before < rows.size())
            emit dataChanged(index(before, 0), index(before, 0));
        emit dataChanged(index(row, 0), index(row, 0));
    }

    void removeRow(int row)
    {
        // Views must hear of the removal before the rows change and again once they have, so both
        // changes stay between these two calls.
        beginRemoveRows(QModelIndex(), row, row);
        entries.erase(rows.at(row));
        rows.removeAt(row);
        endRemoveRows();
        // The rows below have moved up, so the old number no longer names the shown course; the
        // caller picks the next one with show.
        shown = -1;
    }

    QStringList titles;
    strPairMap_t entries;
    QList<strPairMap_t::const_iterator> rows;
    int shown = -1;
};

// A plain window with the same kinds of controls, whose table copies the font, colours, column
// sizes and fixed size of the given table, so that both have a like area to paint. The child
// widgets are members: they are destroyed before the QWidget base and leave its list of children,
// so they are not deleted twice.
class ModelViewFloor::Window : public QWidget
{
public:
    Window(Model &model, const QTableView &looks)
    {
        table.setModel(&model);
        table.setFont(looks.font());
        table.setAlternatingRowColors(looks.alternatingRowColors());
        table.horizontalHeader()->setDefaultSectionSize(
            looks.horizontalHeader()->defaultSectionSize());
        table.horizontalHeader()->setStretchLastSection(
            looks.horizontalHeader()->stretchLastSection());
        table.setFixedSize(looks.size());
        auto *layout = new QGridLayout(this);
        layout->addWidget(&name, 0, 0, 1, 3);
        layout->addWidget(&unit, 1, 0);
        layout->addWidget(&grade, 1, 1);
        layout->addWidget(&table, 2, 0, 1, 3);
        layout->addWidget(&previous, 3, 0);
        layout->addWidget(&next, 3, 1);
        layout->addWidget(&remove, 3, 2);
    }

    QTableView table;
    QLineEdit name;
    QSpinBox unit;
    QSpinBox grade;
    QPushButton previous { QStringLiteral("Previous") };
    QPushButton next { QStringLiteral("Next") };
    QPushButton remove { QStringLiteral("Remove") };
};

// The window is built on *model, so the class must declare model before floorWindow. The given
// table must already have a model, as the titles are read from it.
ModelViewFloor::ModelViewFloor(const strPairMap_t &book, const QTableView &looks)
    : model(std::make_unique<Model>(book, *looks.model()))
    , floorWindow(std::make_unique<Window>(*model, looks))
{
    // Wraps round at the end: with 5 rows, row 4 leads to (4 + 1) % 5 = 0. From -1, nothing shown
    // yet, it goes to row 0.
    QObject::connect(&floorWindow->next, &QPushButton::clicked,
        [this] { show((model->shown + 1) % model->rowCount()); });
    // Adding the count less one steps back without a negative remainder: with 5 rows, row 0 leads
    // to (0 + 4) % 5 = 4.
    QObject::connect(&floorWindow->previous, &QPushButton::clicked,
        [this] { show((model->shown + model->rowCount() - 1) % model->rowCount()); });
    QObject::connect(&floorWindow->remove, &QPushButton::clicked, [this] {
        // Kept in a local because removeRow resets shown.
        const int row = model->shown;
        model->removeRow(row);
        // The same number now names the course that followed. Removing row 4 of 5 leaves 4 rows,
        // and 4 % 4 wraps to row 0. The check avoids a remainder by zero once the last course is
        // gone.
        if (model->rowCount() > 0)
            show(row % model->rowCount());
    });
    floorWindow->show();
}

ModelViewFloor::~ModelViewFloor()
{
    // The view goes first, while its model still stands.
    floorWindow.reset();
}

// This object keeps ownership of the window, as of the scroll bar and buttons returned below, so
// the pointers last only as long as it does.
QWidget *ModelViewFloor::window() const
{
    return floorWindow.get();
}

QScrollBar *ModelViewFloor::rowScrollBar() const
{
    return floorWindow->table.verticalScrollBar();
}

QAbstractButton *ModelViewFloor::nextButton() const
{
    return &floorWindow->next;
}

QAbstractButton *ModelViewFloor::previousButton() const
{
    return &floorWindow->previous;
}

QAbstractButton *ModelViewFloor::removeButton() const
{
    return &floorWindow->remove;
}

// Makes a row current: the buttons count on from the number that mark stores. The row must exist.
void ModelViewFloor::show(int row)
{
    model->mark(row);
    const auto entry = model->rows.at(row);
    floorWindow->name.setText(entry.key());
    floorWindow->unit.setValue(entry.value().first);
    floorWindow->grade.setValue(entry.value().second);
    // Scrolls only as far as needed to bring the row into sight, and not at all when it is already
    // visible.
    floorWindow->table.scrollTo(model->index(row, 0));
}
