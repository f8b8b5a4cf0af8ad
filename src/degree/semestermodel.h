// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SEMESTERMODEL_H
#define TALLYRA_SEMESTERMODEL_H

#include "degree.h"
#include "degreerules.h"
#include "degreescan.h"

#include <QAbstractTableModel>

namespace Tallyra {

// The degree as the semesters table shows it: a row per book in its order,
// a book that does not count naming why, then the totals.
class SemesterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Label, Courses, Tnu, Tcp, Gpa, CumulativeTnu, CumulativeTcp, Cgpa, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // In place where it can be, so that the views keep their selection and
    // redraw only what changed: the rows of books gone are removed, those of
    // new books inserted, and only rows whose texts change are changed.
    void setDegree(const DegreeScan &scan, const DegreeFigures &figures, int coursesCounted,
        ClassRule classRule);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The book of a row, or nothing for the totals.
    QString fileAt(int row) const;
    int rowOf(const QString &file) const;
    bool isRefused(int row) const;
    bool isTotals(int row) const;

private:
    struct Row
    {
        QString file;
        QString reason;
        int figures = -1; // its semester in m_figures, when it counts
        QString label;
    };

    bool sameRow(const Row &row, const DegreeFigures &figures, const Row &other,
        const DegreeFigures &otherFigures) const;
    // Whether the rows can become those given by removing and inserting rows alone.
    bool movesWithin(const QList<Row> &rows) const;
    void changeRows(const QList<Row> &rows);
    // The first and last of each run of rows whose texts differ from before.
    QList<QPair<int, int>> changedRuns(
        const QList<Row> &before, const DegreeFigures &figuresBefore, bool all) const;
    QString figureText(const Row &row, int column) const;
    QString totalsText(int column) const;

    QList<Row> m_rows;
    DegreeFigures m_figures;
    int m_coursesCounted = 0;
    ClassRule m_classRule = ClassRule::Exact;
};

} // namespace Tallyra

#endif // TALLYRA_SEMESTERMODEL_H
