// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "semestermodel.h"

#include <QHash>
#include <QSet>

namespace Tallyra {

// Brings the rows to the given scan by one of two ways: a full reset, or removals and insertions
// followed by dataChanged for just the rows whose texts differ, which lets views keep their
// selection and scroll position.
void SemesterModel::setDegree(
    const DegreeScan &scan, const DegreeFigures &figures, int coursesCounted, ClassRule classRule)
{
    // A label is worked out once for each book shown.
    QHash<QString, QString> labels;
    labels.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        labels.insert(row.file, row.label);
    QList<Row> rows;
    rows.reserve(scan.books.size());
    int counted = 0;
    for (const BookRead &read : scan.books) {
        const auto label = labels.constFind(read.file);
        // A counted book gets its place among the counted ones, which is its index into
        // figures.semesters, and a refused one gets -1: books counted, refused, counted get 0, -1,
        // 1. The figures must therefore hold one semester for each counted book, in the order of
        // the scan.
        rows.append({ read.file, read.reason, read.counts() ? counted++ : -1,
            label == labels.cend() ? semesterLabel(read.file) : *label });
    }
    // With no rows there is no totals row either: a reset is as cheap.
    if (m_rows.isEmpty() || rows.isEmpty() || !movesWithin(rows)) {
        beginResetModel();
        m_rows = rows;
        m_figures = figures;
        m_coursesCounted = coursesCounted;
        m_classRule = classRule;
        endResetModel();
        return;
    }
    // Rows of books gone removed and of new books inserted first, so that
    // each row stands where it will; then the texts that change.
    changeRows(rows);
    // Taken after changeRows, so the old rows have the length and order of the new ones and can be
    // compared place by place. The old figures are kept beside them, as the old rows index into
    // those.
    const QList<Row> before = m_rows;
    const DegreeFigures figuresBefore = m_figures;
    const bool totalsChanged = coursesCounted != m_coursesCounted
        || figures.totals.tnu != m_figures.totals.tnu || figures.totals.tcp != m_figures.totals.tcp;
    const bool ruleChanged = classRule != m_classRule;
    // The members are all replaced before any signal goes out, since views may call data() while
    // dataChanged is being emitted.
    m_rows = rows;
    m_figures = figures;
    m_coursesCounted = coursesCounted;
    m_classRule = classRule;
    for (const auto &[first, last] : changedRuns(before, figuresBefore, ruleChanged))
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    // The totals row stands right after the last book, at index m_rows.size(). A new class rule
    // counts as a change too, because the CGPA text is made with it.
    if (ruleChanged || totalsChanged)
        emit dataChanged(index(int(m_rows.size()), 0), index(int(m_rows.size()), ColumnCount - 1));
}

// Joins neighbouring changed rows so that one signal covers each run: changes in rows 1, 2 and 4
// give (1, 2) and (4, 4). With all set, every row is taken and a single run results.
QList<QPair<int, int>> SemesterModel::changedRuns(
    const QList<Row> &before, const DegreeFigures &figuresBefore, bool all) const
{
    QList<QPair<int, int>> runs;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!all && sameRow(before.at(row), figuresBefore, m_rows.at(row), m_figures))
            continue;
        if (!runs.isEmpty() && runs.last().second == row - 1)
            runs.last().second = row;
        else
            runs.append({ row, row });
    }
    return runs;
}

bool SemesterModel::sameRow(const Row &row, const DegreeFigures &figures, const Row &other,
    const DegreeFigures &otherFigures) const
{
    // Only the sign of the figures index is compared: the index itself shifts when an earlier book
    // comes or goes, though the texts of this row may stay the same.
    if (row.file != other.file || row.reason != other.reason
        || (row.figures < 0) != (other.figures < 0))
        return false;
    if (row.figures < 0)
        return true;
    const SemesterFigures &a = figures.semesters.at(row.figures);
    const SemesterFigures &b = otherFigures.semesters.at(other.figures);
    // The GPA and CGPA need no check of their own, as they are worked out from these numbers and
    // the class rule, whose change marks every row anyway.
    return a.courses == b.courses && a.own.tnu == b.own.tnu && a.own.tcp == b.own.tcp
        && a.cumulative.tnu == b.cumulative.tnu && a.cumulative.tcp == b.cumulative.tcp;
}

bool SemesterModel::movesWithin(const QList<Row> &rows) const
{
    // The books that stay must stay in their order, each named once.
    QHash<QString, int> kept;
    kept.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        // Rows are matched by file name, so a name held twice could not be told apart and the
        // caller falls back to a reset.
        if (kept.contains(m_rows.at(row).file))
            return false;
        kept.insert(m_rows.at(row).file, row);
    }
    // At least one row stays, or the totals' row would go and come back.
    QSet<QString> seen;
    int previous = -1;
    for (const Row &row : rows) {
        if (seen.contains(row.file))
            return false;
        seen.insert(row.file);
        const int at = kept.value(row.file, -1);
        if (at < 0)
            continue;
        // With A, B, C on show, the new order A, D, C finds 0, none, 2 and passes, while C, A
        // finds 2 and then 0 and fails, as changeRows can only remove and insert.
        if (at < previous)
            return false;
        previous = at;
    }
    return previous >= 0;
}

// Needs movesWithin to have held for the same rows. The figures are not touched here, so rows that
// stay still index the old ones if a view asks between the steps.
void SemesterModel::changeRows(const QList<Row> &rows)
{
    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(row.file);
    // Going from the bottom up keeps the indexes of the rows still to be visited valid after a
    // removal.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_rows.at(row).file))
            continue;
        // Neighbouring rows go in one removal: with A, B, C, D shown and A, D wanted, row 2
        // reaches back to 1, rows 1 to 2 are removed and the loop goes on at row 0.
        int first = row;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).file))
            --first;
        beginRemoveRows({}, first, row);
        m_rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    // Each book that stays keeps its row; a new one comes in where it stands,
    // showing nothing until its texts are given below.
    QSet<QString> kept;
    for (const Row &row : std::as_const(m_rows))
        kept.insert(row.file);
    for (int row = 0; row < rows.size(); ++row) {
        if (kept.contains(rows.at(row).file))
            continue;
        int last = row;
        while (last + 1 < rows.size() && !kept.contains(rows.at(last + 1).file))
            ++last;
        // Going from the top down, every earlier row is already in place, so an index into the new
        // rows is also the right index into m_rows.
        beginInsertRows({}, row, last);
        m_rows.insert(row, last - row + 1, Row());
        endInsertRows();
        row = last;
    }
}

int SemesterModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, hence 0 for a valid parent. Otherwise the totals add one row:
    // three books give four rows.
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
    // The totals row, like any row out of range, gives an empty name.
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
        return row.label;
    // A refused book has no semester to look up, so this must come before the index is used; its
    // reason stands in the courses column and the other figures stay blank.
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
    // The columns for a single semester's own figures stay blank in the totals row.
    default:
        return QString();
    }
}

QVariant SemesterModel::data(const QModelIndex &index, int role) const
{
    // rowCount() includes the totals row, which has no entry in m_rows, so each use of m_rows.at()
    // below comes after the totals have been ruled out.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool totals = isTotals(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return totals ? totalsText(index.column())
                      : figureText(m_rows.at(index.row()), index.column());
    if (role == Qt::ToolTipRole && !totals && m_rows.at(index.row()).figures < 0)
        return m_rows.at(index.row()).file + QStringLiteral(": ") + m_rows.at(index.row()).reason;
    // Numbers are aligned right; a refused book's row keeps the default alignment, as it holds a
    // sentence and no numbers.
    if (role == Qt::TextAlignmentRole && index.column() != Label
        && (totals || m_rows.at(index.row()).figures >= 0))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SemesterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles are looked up by section number, so their order must match that of the column
    // constants.
    const QStringList titles { tr("Semester"), tr("Courses"), tr("TNU"), tr("TCP"), tr("GPA"),
        tr("Cum. TNU"), tr("Cum. TCP"), tr("CGPA") };
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

} // namespace Tallyra
