// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coursemodel.h"

namespace Tallyra {

// Serves a course book as table rows through a list of iterators into the model's own copy of the
// map, which lets a row number lead straight to its course. Replacing the map makes the old
// iterators useless, so both are renewed within one model reset. An equal book is skipped, which
// keeps a view's selection, but an empty one is reset each time. The letter grades affect one
// column and can change without a reset.
void CourseModel::setBook(const strPairMap_t &book)
{
    // A refresh mostly leaves the semester on show as it was.
    if (book == m_book && !m_rows.isEmpty())
        return;
    beginResetModel();
    m_book = book;
    m_rows.clear();
    m_rows.reserve(m_book.size());
    for (auto it = m_book.cbegin(); it != m_book.cend(); ++it)
        m_rows.append(it);
    endResetModel();
}

void CourseModel::setLetterGrades(const LetterGrades &grades)
{
    m_grades = grades;
    // Without rows the last index would be for row -1, so there is nothing to announce.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, Letter), index(rowCount() - 1, Letter));
}

int CourseModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CourseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CourseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto course = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() != Name)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return course.key();
    case Unit:
        return QString::number(course.value().first);
    case GradePoint:
        return QString::number(course.value().second);
    // Only Letter is left here; it is derived from the grade point at each call, so new grades
    // need no stored text renewed.
    default:
        return letterOf(m_grades, course.value().second);
    }
}

QVariant CourseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of Column, as the section number picks the title.
    const QStringList titles { tr("Course"), tr("Unit"), tr("Grade point"), tr("Grade") };
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

} // namespace Tallyra
