// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREECHARTS_H
#define TALLYRA_DEGREECHARTS_H

#include "degree.h"
#include "degreeclass.h"

#include <QList>
#include <QPalette>
#include <QString>

class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace Tallyra {

class BoundNames;

// The degree's two charts, kept and given new figures on each refresh,
// since building a chart takes far longer than the figures: the GPA and CGPA
// per semester as lines, the GPA solid with round marks and the CGPA dashed
// with square ones, over the class bounds as dashed grid lines named on the
// right (BoundNames); and the units per grade point as bars. Each is built, and given
// new figures, only once its view is on show: the units' tab is not at first.
class DegreeCharts
{
public:
    // The views own the charts.
    DegreeCharts(QChartView *gpaView, QChartView *unitsView);

    void show(const DegreeFigures &figures, const Bands &bands, const QList<qint64> &unitsPerGrade);
    void follow(const QPalette &palette);
    // Gives the chart whose view has come on show the figures it waits for.
    void showWaiting();

private:
    void buildGpa(const DegreeFigures &figures, const Bands &bands);
    void buildUnits(const QList<qint64> &unitsPerGrade);
    void showGpa(const DegreeFigures &figures, const Bands &bands);
    void showUnits(const QList<qint64> &unitsPerGrade);
    void followGpa();
    void followUnits();

    QChartView *m_gpaView;
    QChartView *m_unitsView;
    QPalette m_palette;
    DegreeFigures m_figures;
    Bands m_bands;
    QList<qint64> m_unitsPerGrade;
    bool m_gpaWaiting = false;
    bool m_unitsWaiting = false;
    QChart *m_gpaChart = nullptr;
    QLineSeries *m_gpa = nullptr;
    QLineSeries *m_cgpa = nullptr;
    QScatterSeries *m_gpaMarks = nullptr;
    QScatterSeries *m_cgpaMarks = nullptr;
    QValueAxis *m_semesterAxis = nullptr;
    QValueAxis *m_gpaAxis = nullptr;
    QCategoryAxis *m_boundsAxis = nullptr;
    BoundNames *m_boundNames = nullptr; // the chart's child
    QString m_bandsShown;
    QChart *m_unitsChart = nullptr;
    QBarSet *m_units = nullptr;
    QValueAxis *m_unitsAxis = nullptr;
};

} // namespace Tallyra

#endif // TALLYRA_DEGREECHARTS_H
