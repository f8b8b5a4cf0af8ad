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

QChart *chartIn(QChartView *view, const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The view gives up the chart it made for itself, and deletes it no more.
    const std::unique_ptr<QChart> madeByTheView(view->chart());
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);
    return chart;
}

QValueAxis *valueAxis(QChart *chart, const QString &title, Qt::Alignment alignment)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axis, alignment);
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
    : m_gpaChart(chartIn(gpaView, chartText("GPA and CGPA per semester")))
    , m_gpa(new QLineSeries)
    , m_cgpa(new QLineSeries)
    , m_gpaMarks(marks(QScatterSeries::MarkerShapeCircle))
    , m_cgpaMarks(marks(QScatterSeries::MarkerShapeRectangle))
    , m_semesterAxis(valueAxis(m_gpaChart, chartText("Semester"), Qt::AlignBottom))
    , m_gpaAxis(valueAxis(m_gpaChart, chartText("GPA"), Qt::AlignLeft))
    , m_boundsAxis(new QCategoryAxis)
    , m_unitsChart(chartIn(unitsView, chartText("Units per grade point")))
    , m_units(new QBarSet(chartText("Units")))
    , m_unitsAxis(new QValueAxis)
{
    m_gpa->setName(chartText("GPA"));
    m_cgpa->setName(chartText("CGPA"));
    m_semesterAxis->setTickType(QValueAxis::TicksDynamic);
    m_semesterAxis->setTickAnchor(1);
    // The axis draws the bound lines; the names, which it would cut, are drawn beside them.
    m_boundsAxis->setLabelsVisible(false);
    QFont boundsFont = m_boundsAxis->labelsFont();
    boundsFont.setPointSizeF(boundsFont.pointSizeF() * 0.85);
    m_gpaChart->addAxis(m_boundsAxis, Qt::AlignRight);
    for (QAbstractSeries *series :
        { static_cast<QAbstractSeries *>(m_gpa), static_cast<QAbstractSeries *>(m_gpaMarks),
            static_cast<QAbstractSeries *>(m_cgpa), static_cast<QAbstractSeries *>(m_cgpaMarks) })
        attach(m_gpaChart, series, { m_semesterAxis, m_gpaAxis });
    m_boundNames = new BoundNames(m_gpaChart, m_gpa, m_gpaAxis, boundsFont);
    for (QScatterSeries *series : { m_gpaMarks, m_cgpaMarks })
        m_gpaChart->legend()->markers(series).constFirst()->setVisible(false);
    m_gpaChart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    auto *bars = new QBarSeries;
    bars->append(m_units);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto *grades = new QBarCategoryAxis;
    grades->setTitleText(chartText("Grade point"));
    for (int grade = 0; grade <= topGrade; ++grade)
        grades->append(QString::number(grade));
    m_unitsChart->addAxis(grades, Qt::AlignBottom);
    m_unitsAxis->setTitleText(chartText("Units"));
    m_unitsAxis->setLabelFormat(QStringLiteral("%d"));
    m_unitsChart->addAxis(m_unitsAxis, Qt::AlignLeft);
    attach(m_unitsChart, bars, { grades, m_unitsAxis });
    m_unitsChart->legend()->hide();
}

void DegreeCharts::show(
    const DegreeFigures &figures, const Bands &bands, const QList<qint64> &unitsPerGrade)
{
    showGpa(figures, bands);
    showUnits(unitsPerGrade);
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
    m_gpa->replace(gpa);
    m_gpaMarks->replace(gpa);
    m_cgpa->replace(cgpa);
    m_cgpaMarks->replace(cgpa);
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
        m_boundNames->show(bands);
    }
}

void DegreeCharts::showUnits(const QList<qint64> &unitsPerGrade)
{
    qreal high = 1;
    for (int grade = 0; grade < unitsPerGrade.size(); ++grade) {
        const qreal units = qreal(unitsPerGrade.at(grade));
        if (grade < m_units->count())
            m_units->replace(grade, units);
        else
            m_units->append(units);
        high = std::max(high, units);
    }
    // Room above the tallest bar for its label.
    m_unitsAxis->setRange(0, std::ceil(high * 1.15));
}

void DegreeCharts::follow(const QPalette &palette)
{
    colour(m_gpa, m_gpaMarks, palette.color(QPalette::Highlight), Qt::SolidLine);
    colour(m_cgpa, m_cgpaMarks, palette.color(QPalette::Text), Qt::DashLine);
    m_boundsAxis->setGridLinePen(QPen(palette.color(QPalette::Mid), 1, Qt::DashLine));
    m_boundNames->setColor(palette.color(QPalette::Text));
    m_units->setColor(palette.color(QPalette::Highlight));
    m_units->setBorderColor(palette.color(QPalette::Text));
    m_units->setLabelColor(palette.color(QPalette::Text));
    for (QChart *chart : { m_gpaChart, m_unitsChart })
        followIn(chart, palette);
}

} // namespace Tallyra
