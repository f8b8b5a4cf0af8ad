// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_COURSEMODEL_H
#define TALLYRA_COURSEMODEL_H

#include "coursebook.h"
#include "lettergrades.h"

#include <QAbstractTableModel>
#include <QList>

namespace Tallyra {

// One semester's courses, read-only, in name order.
class CourseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The values are the column numbers, and ColumnCount, being last, comes to 4. A new column
    // goes before it and needs a title in headerData() and a case in data().
    enum Column { Name, Unit, GradePoint, Letter, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setBook(const strPairMap_t &book);
    void setLetterGrades(const LetterGrades &grades);
    const LetterGrades &letterGrades() const { return m_grades; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    strPairMap_t m_book;
    // Set from the start, so letters can be shown before setLetterGrades() is called.
    LetterGrades m_grades = defaultLetterGrades();
    // One iterator into m_book for each row; any change to that map must rebuild this list.
    QList<strPairMap_t::const_iterator> m_rows;
};

} // namespace Tallyra

#endif // TALLYRA_COURSEMODEL_H
