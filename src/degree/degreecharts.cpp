// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreecharts.h"

#include "boundnames.h"
#include "courserules.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>

#include <QCoreApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tallyra {

namespace {

QString chartText(const char *text)
{
    return QCoreApplication::translate("DegreeWindow", text);
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// The chart, built whole, goes on show at once.
void showIn(QChartView *view, QChart *chart)
{
    // The view gives up the chart it made for itself, and deletes it no more.
    const std::unique_ptr<QChart> madeByTheView(view->chart());
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);
}

bool onScreen(const QWidget *view)
{
    return view->isVisibleTo(view->window());
}

QValueAxis *valueAxis(const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

void attach(QChart *chart, QAbstractSeries *series, const QList<QAbstractAxis *> &axes)
{
    chart->addSeries(series);
    for (QAbstractAxis *axis : axes)
        series->attachAxis(axis);
}

// Its points in a shape of their own, so the lines differ in more than colour.
QScatterSeries *marks(QScatterSeries::MarkerShape shape)
{
    auto *series = new QScatterSeries;
    series->setMarkerShape(shape);
    series->setMarkerSize(9);
    return series;
}

void colour(QLineSeries *line, QScatterSeries *marks, const QColor &colour, Qt::PenStyle style)
{
    line->setPen(QPen(colour, 2, style));
    marks->setColor(colour);
    marks->setBorderColor(colour);
}

// Only the points that changed, so that a refresh that moves one semester
// redraws that one: a replaced list is laid out again as a whole.
void showPoints(QXYSeries *series, const QList<QPointF> &points)
{
    const QList<QPointF> shown = series->points();
    if (shown.size() != points.size()) {
        series->replace(points);
        return;
    }
    QList<int> changed;
    for (int i = 0; i < points.size(); ++i) {
        if (shown.at(i) != points.at(i))
            changed.append(i);
    }
    // Each point replaced lays out the line again: past a few, once for all.
    if (changed.size() > 2) {
        series->replace(points);
        return;
    }
    for (const int i : std::as_const(changed))
        series->replace(i, points.at(i));
}

void followIn(QChart *chart, const QPalette &palette)
{
    chart->setBackgroundBrush(palette.base());
    chart->setTitleBrush(palette.text());
    chart->legend()->setLabelColor(palette.color(QPalette::Text));
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsColor(palette.color(QPalette::Text));
        axis->setTitleBrush(palette.text());
        axis->setLinePenColor(palette.color(QPalette::Mid));
        axis->setGridLineColor(palette.color(QPalette::Midlight));
    }
}

} // namespace

DegreeCharts::DegreeCharts(QChartView *gpaView, QChartView *unitsView)
    : m_gpaView(gpaView)
    , m_unitsView(unitsView)
{ }

// The series and axes are given their first figures before they join the
// chart, and the chart is on show only once whole, so that it is laid out
// once rather than at each point, range and label.
void DegreeCharts::buildGpa(const DegreeFigures &figures, const Bands &bands)
{
    m_gpaChart = newChart(chartText("GPA and CGPA per semester"));
    m_gpa = new QLineSeries;
    m_cgpa = new QLineSeries;
    m_gpaMarks = marks(QScatterSeries::MarkerShapeCircle);
    m_cgpaMarks = marks(QScatterSeries::MarkerShapeRectangle);
    m_semesterAxis = valueAxis(chartText("Semester"));
    m_gpaAxis = valueAxis(chartText("GPA"));
    m_boundsAxis = new QCategoryAxis;
    m_gpa->setName(chartText("GPA"));
    m_cgpa->setName(chartText("CGPA"));
    m_semesterAxis->setTickType(QValueAxis::TicksDynamic);
    m_semesterAxis->setTickAnchor(1);
    // The axis draws the bound lines; the names, which it would cut, are drawn beside them.
    m_boundsAxis->setLabelsVisible(false);
    QFont boundsFont = m_boundsAxis->labelsFont();
    boundsFont.setPointSizeF(boundsFont.pointSizeF() * 0.85);
    showGpa(figures, bands);
    m_gpaChart->addAxis(m_semesterAxis, Qt::AlignBottom);
    m_gpaChart->addAxis(m_gpaAxis, Qt::AlignLeft);
    m_gpaChart->addAxis(m_boundsAxis, Qt::AlignRight);
    for (QAbstractSeries *series :
        { static_cast<QAbstractSeries *>(m_gpa), static_cast<QAbstractSeries *>(m_gpaMarks),
            static_cast<QAbstractSeries *>(m_cgpa), static_cast<QAbstractSeries *>(m_cgpaMarks) })
        attach(m_gpaChart, series, { m_semesterAxis, m_gpaAxis });
    m_boundNames = new BoundNames(m_gpaChart, m_gpa, m_gpaAxis, boundsFont);
    m_boundNames->show(bands);
    for (QScatterSeries *series : { m_gpaMarks, m_cgpaMarks })
        m_gpaChart->legend()->markers(series).constFirst()->setVisible(false);
    m_gpaChart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    followGpa();
    showIn(m_gpaView, m_gpaChart);
}

void DegreeCharts::buildUnits(const QList<qint64> &unitsPerGrade)
{
    m_unitsChart = newChart(chartText("Units per grade point"));
    m_units = new QBarSet(chartText("Units"));
    m_unitsAxis = valueAxis(chartText("Units"));
    auto *bars = new QBarSeries;
    bars->append(m_units);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto *grades = new QBarCategoryAxis;
    grades->setTitleText(chartText("Grade point"));
    for (int grade = 0; grade <= topGrade; ++grade)
        grades->append(QString::number(grade));
    showUnits(unitsPerGrade);
    m_unitsChart->addAxis(grades, Qt::AlignBottom);
    m_unitsChart->addAxis(m_unitsAxis, Qt::AlignLeft);
    attach(m_unitsChart, bars, { grades, m_unitsAxis });
    m_unitsChart->legend()->hide();
    followUnits();
    showIn(m_unitsView, m_unitsChart);
}

void DegreeCharts::show(
    const DegreeFigures &figures, const Bands &bands, const QList<qint64> &unitsPerGrade)
{
    m_figures = figures;
    m_bands = bands;
    m_unitsPerGrade = unitsPerGrade;
    m_gpaWaiting = m_unitsWaiting = true;
    showWaiting();
}

// A chart on a tab not on show is given its figures once it is.
void DegreeCharts::showWaiting()
{
    if (m_gpaWaiting && onScreen(m_gpaView)) {
        m_gpaWaiting = false;
        if (m_gpaChart)
            showGpa(m_figures, m_bands);
        else
            buildGpa(m_figures, m_bands);
    }
    if (m_unitsWaiting && onScreen(m_unitsView)) {
        m_unitsWaiting = false;
        if (m_unitsChart)
            showUnits(m_unitsPerGrade);
        else
            buildUnits(m_unitsPerGrade);
    }
}

void DegreeCharts::showGpa(const DegreeFigures &figures, const Bands &bands)
{
    QList<QPointF> gpa, cgpa;
    qreal high = topGrade;
    for (int i = 0; i < figures.semesters.size(); ++i) {
        const SemesterFigures &semester = figures.semesters.at(i);
        gpa.append({ qreal(i + 1), semester.own.gpa });
        cgpa.append({ qreal(i + 1), semester.cumulative.gpa });
        high = std::max({ high, semester.own.gpa, semester.cumulative.gpa });
    }
    showPoints(m_gpa, gpa);
    showPoints(m_gpaMarks, gpa);
    showPoints(m_cgpa, cgpa);
    showPoints(m_cgpaMarks, cgpa);
    const qsizetype semesters = figures.semesters.size();
    m_semesterAxis->setRange(0.5, std::max<qreal>(1, semesters) + 0.5);
    m_semesterAxis->setTickInterval(std::max(1, int(semesters / 12) + 1));
    const qreal top = std::ceil(high);
    m_gpaAxis->setRange(0, top);
    m_gpaAxis->setTickCount(int(top) + 1);
    m_boundsAxis->setRange(0, top);
    // Each label changed lays the chart out again; the bands rarely change.
    if (const QString shown = bandsText(bands); shown != m_bandsShown) {
        m_bandsShown = shown;
        for (const QString &label : m_boundsAxis->categoriesLabels())
            m_boundsAxis->remove(label);
        for (auto it = bands.classes.crbegin(); it != bands.classes.crend(); ++it)
            m_boundsAxis->append(
                it->name, qreal(it->lowerBound.numerator) / it->lowerBound.denominator);
        // A chart not yet whole names them once it is.
        if (m_boundNames)
            m_boundNames->show(bands);
    }
}

void DegreeCharts::showUnits(const QList<qint64> &unitsPerGrade)
{
    qreal high = 1;
    for (int grade = 0; grade < unitsPerGrade.size(); ++grade) {
        const qreal units = qreal(unitsPerGrade.at(grade));
        if (grade < m_units->count()) {
            if (m_units->at(grade) != units)
                m_units->replace(grade, units);
        } else {
            m_units->append(units);
        }
        high = std::max(high, units);
    }
    // Room above the tallest bar for its label.
    m_unitsAxis->setRange(0, std::ceil(high * 1.15));
}

void DegreeCharts::follow(const QPalette &palette)
{
    m_palette = palette;
    if (m_gpaChart)
        followGpa();
    if (m_unitsChart)
        followUnits();
}

void DegreeCharts::followGpa()
{
    colour(m_gpa, m_gpaMarks, m_palette.color(QPalette::Highlight), Qt::SolidLine);
    colour(m_cgpa, m_cgpaMarks, m_palette.color(QPalette::Text), Qt::DashLine);
    m_boundsAxis->setGridLinePen(QPen(m_palette.color(QPalette::Mid), 1, Qt::DashLine));
    m_boundNames->setColor(m_palette.color(QPalette::Text));
    followIn(m_gpaChart, m_palette);
}

void DegreeCharts::followUnits()
{
    m_units->setColor(m_palette.color(QPalette::Highlight));
    m_units->setBorderColor(m_palette.color(QPalette::Text));
    m_units->setLabelColor(m_palette.color(QPalette::Text));
    followIn(m_unitsChart, m_palette);
}

} // namespace Tallyra
