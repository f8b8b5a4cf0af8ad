// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "semestermodel.h"

namespace Tallyra {

void SemesterModel::setDegree(
    const DegreeScan &scan, const DegreeFigures &figures, int coursesCounted, ClassRule classRule)
{
    beginResetModel();
    m_rows.clear();
    int counted = 0;
    for (const BookRead &read : scan.books)
        m_rows.append({ read.file, read.reason, read.counts() ? counted++ : -1 });
    m_figures = figures;
    m_coursesCounted = coursesCounted;
    m_classRule = classRule;
    endResetModel();
}

int SemesterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_rows.isEmpty())
        return 0;
    return int(m_rows.size()) + 1;
}

int SemesterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SemesterModel::fileAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).file : QString();
}

int SemesterModel::rowOf(const QString &file) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).file == file)
            return row;
    }
    return -1;
}

bool SemesterModel::isRefused(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).figures < 0;
}

bool SemesterModel::isTotals(int row) const
{
    return !m_rows.isEmpty() && row == m_rows.size();
}

QString SemesterModel::figureText(const Row &row, int column) const
{
    if (column == Label)
        return semesterLabel(row.file);
    if (row.figures < 0)
        return column == Courses ? row.reason : QString();
    const SemesterFigures &semester = m_figures.semesters.at(row.figures);
    switch (column) {
    case Courses:
        return QString::number(semester.courses);
    case Tnu:
        return QString::number(semester.own.tnu);
    case Tcp:
        return QString::number(semester.own.tcp);
    case Gpa:
        return tableGpaText(m_classRule, semester.own.tcp, semester.own.tnu);
    case CumulativeTnu:
        return QString::number(semester.cumulative.tnu);
    case CumulativeTcp:
        return QString::number(semester.cumulative.tcp);
    default:
        return tableGpaText(m_classRule, semester.cumulative.tcp, semester.cumulative.tnu);
    }
}

QString SemesterModel::totalsText(int column) const
{
    const BookTotals &totals = m_figures.totals;
    switch (column) {
    case Label:
        return tr("Total");
    case Courses:
        return QString::number(m_coursesCounted);
    case CumulativeTnu:
        return QString::number(totals.tnu);
    case CumulativeTcp:
        return QString::number(totals.tcp);
    case Cgpa:
        return tableGpaText(m_classRule, totals.tcp, totals.tnu);
    default:
        return QString();
    }
}

QVariant SemesterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool totals = isTotals(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return totals ? totalsText(index.column())
                      : figureText(m_rows.at(index.row()), index.column());
    if (role == Qt::ToolTipRole && !totals && m_rows.at(index.row()).figures < 0)
        return m_rows.at(index.row()).file + QStringLiteral(": ") + m_rows.at(index.row()).reason;
    if (role == Qt::TextAlignmentRole && index.column() != Label
        && (totals || m_rows.at(index.row()).figures >= 0))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SemesterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titles { tr("Semester"), tr("Courses"), tr("TNU"), tr("TCP"), tr("GPA"),
        tr("Cum. TNU"), tr("Cum. TCP"), tr("CGPA") };
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

} // namespace Tallyra
