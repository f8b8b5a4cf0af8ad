// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREECHARTS_H
#define TALLYRA_DEGREECHARTS_H

#include "degree.h"
#include "degreeclass.h"

#include <QList>
#include <QString>

class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QPalette;
class QScatterSeries;
class QValueAxis;

namespace Tallyra {

class BoundNames;

// The degree's two charts, built once and given new figures on each
// refresh, since building a chart takes far longer than the figures: the GPA
// and CGPA per semester as lines, the GPA solid with round marks and the CGPA
// dashed with square ones, over the class bounds as dashed grid lines named
// on the right (BoundNames); and the units per grade point as bars.
class DegreeCharts
{
public:
    // The views own the charts.
    DegreeCharts(QChartView *gpaView, QChartView *unitsView);

    void show(const DegreeFigures &figures, const Bands &bands, const QList<qint64> &unitsPerGrade);
    void follow(const QPalette &palette);

private:
    void showGpa(const DegreeFigures &figures, const Bands &bands);
    void showUnits(const QList<qint64> &unitsPerGrade);

    QChart *m_gpaChart;
    QLineSeries *m_gpa;
    QLineSeries *m_cgpa;
    QScatterSeries *m_gpaMarks;
    QScatterSeries *m_cgpaMarks;
    QValueAxis *m_semesterAxis;
    QValueAxis *m_gpaAxis;
    QCategoryAxis *m_boundsAxis;
    BoundNames *m_boundNames; // the chart's child
    QString m_bandsShown;
    QChart *m_unitsChart;
    QBarSet *m_units;
    QValueAxis *m_unitsAxis;
};

} // namespace Tallyra

#endif // TALLYRA_DEGREECHARTS_H
