// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modelviewfloor.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QTableView>

class ModelViewFloor::Model : public QAbstractTableModel
{
public:
    Model(const strPairMap_t &book, const QAbstractItemModel &headers)
        : entries(book)
    {
        for (int column = 0; column < 3; ++column)
            titles << headers.headerData(column, Qt::Horizontal).toString();
        rows.reserve(entries.size());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            rows.append(it);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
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
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto entry = rows.at(index.row());
        if (role == Qt::ForegroundRole && index.column() == 0 && index.row() == shown)
            return QBrush(Qt::blue);
        if (role == Qt::TextAlignmentRole)
            return int(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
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

    void mark(int row)
    {
        const int before = shown;
        shown = row;
        if (before >= 0 && before < rows.size())
            emit dataChanged(index(before, 0), index(before, 0));
        emit dataChanged(index(row, 0), index(row, 0));
    }

    void removeShown()
    {
        const int row = shown;
        beginRemoveRows(QModelIndex(), row, row);
        entries.erase(rows.at(row));
        rows.removeAt(row);
        endRemoveRows();
        shown = -1;
        if (!rows.isEmpty())
            mark(row % int(rows.size()));
    }

    QStringList titles;
    strPairMap_t entries;
    QList<strPairMap_t::const_iterator> rows;
    int shown = -1;
};

ModelViewFloor::ModelViewFloor(const strPairMap_t &book, const QTableView &looks)
    : model(std::make_unique<Model>(book, *looks.model()))
{
    auto *table = new QTableView;
    tableView.reset(table);
    table->setModel(model.get());
    table->setFont(looks.font());
    table->setAlternatingRowColors(looks.alternatingRowColors());
    table->horizontalHeader()->setDefaultSectionSize(
        looks.horizontalHeader()->defaultSectionSize());
    table->horizontalHeader()->setStretchLastSection(
        looks.horizontalHeader()->stretchLastSection());
    table->resize(looks.size());
    table->show();
}

ModelViewFloor::~ModelViewFloor()
{
    // The view goes first, while its model still stands.
    tableView.reset();
}

QWidget *ModelViewFloor::view() const
{
    return tableView.get();
}

void ModelViewFloor::show(int row)
{
    model->mark(row);
    static_cast<QTableView *>(tableView.get())->scrollTo(model->index(row, 0));
}

void ModelViewFloor::next()
{
    show((model->shown + 1) % model->rowCount());
}

void ModelViewFloor::previous()
{
    show((model->shown + model->rowCount() - 1) % model->rowCount());
}

void ModelViewFloor::removeShown()
{
    model->removeShown();
    static_cast<QTableView *>(tableView.get())->scrollTo(model->index(model->shown, 0));
}
