// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreecharts.h"

#include "courserules.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace Tallyra {

namespace {

QString chartText(const char *text)
{
    return QCoreApplication::translate("DegreeWindow", text);
}

void followPalette(QChart *chart, const QPalette &palette)
{
    chart->setAnimationOptions(QChart::NoAnimation);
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

QValueAxis *semesterAxis(qsizetype semesters)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(chartText("Semester"));
    axis->setRange(0.5, std::max<qreal>(1, semesters) + 0.5);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(1);
    axis->setTickInterval(std::max(1, int(semesters / 12) + 1));
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

QCategoryAxis *boundsAxis(const Bands &bands, const QPalette &palette)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (auto it = bands.classes.crbegin(); it != bands.classes.crend(); ++it)
        axis->append(it->name, qreal(it->lowerBound.numerator) / it->lowerBound.denominator);
    axis->setGridLinePen(QPen(palette.color(QPalette::Mid), 1, Qt::DashLine));
    return axis;
}

QLineSeries *line(const QString &name, const QColor &colour, Qt::PenStyle style)
{
    auto *series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(colour, 2, style));
    return series;
}

// The line's points drawn in a shape of their own, so the lines differ in more than colour.
QScatterSeries *markers(const QLineSeries *of, QScatterSeries::MarkerShape shape)
{
    auto *series = new QScatterSeries;
    series->setMarkerShape(shape);
    series->setMarkerSize(9);
    series->setColor(of->pen().color());
    series->setBorderColor(of->pen().color());
    series->append(of->points());
    return series;
}

} // namespace

QChart *gpaChart(const DegreeFigures &figures, const Bands &bands, const QPalette &palette)
{
    auto *chart = new QChart;
    chart->setTitle(chartText("GPA and CGPA per semester"));
    QLineSeries *gpa = line(chartText("GPA"), palette.color(QPalette::Highlight), Qt::SolidLine);
    QLineSeries *cgpa = line(chartText("CGPA"), palette.color(QPalette::Text), Qt::DashLine);
    qreal high = topGrade;
    for (int i = 0; i < figures.semesters.size(); ++i) {
        const SemesterFigures &semester = figures.semesters.at(i);
        gpa->append(i + 1, semester.own.gpa);
        cgpa->append(i + 1, semester.cumulative.gpa);
        high = std::max({ high, semester.own.gpa, semester.cumulative.gpa });
    }
    QValueAxis *x = semesterAxis(figures.semesters.size());
    auto *y = new QValueAxis;
    y->setTitleText(chartText("GPA"));
    y->setRange(0, std::ceil(high));
    y->setTickCount(int(std::ceil(high)) + 1);
    y->setLabelFormat(QStringLiteral("%d"));
    QCategoryAxis *bounds = boundsAxis(bands, palette);
    bounds->setRange(y->min(), y->max());
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(bounds, Qt::AlignRight);
    const QList<QPair<QLineSeries *, QScatterSeries::MarkerShape>> lines {
        { gpa, QScatterSeries::MarkerShapeCircle },
        { cgpa, QScatterSeries::MarkerShapeRectangle },
    };
    for (const auto &[series, shape] : lines) {
        QScatterSeries *points = markers(series, shape);
        for (QAbstractSeries *each :
            { static_cast<QAbstractSeries *>(series), static_cast<QAbstractSeries *>(points) }) {
            chart->addSeries(each);
            each->attachAxis(x);
            each->attachAxis(y);
        }
        chart->legend()->markers(points).first()->setVisible(false);
    }
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    followPalette(chart, palette);
    return chart;
}

QChart *unitsChart(const QList<qint64> &unitsPerGrade, const QPalette &palette)
{
    auto *units = new QBarSet(chartText("Units"));
    units->setColor(palette.color(QPalette::Highlight));
    units->setBorderColor(palette.color(QPalette::Text));
    units->setLabelColor(palette.color(QPalette::Text));
    QStringList grades;
    qreal high = 1;
    for (int grade = 0; grade < unitsPerGrade.size(); ++grade) {
        *units << qreal(unitsPerGrade.at(grade));
        grades << QString::number(grade);
        high = std::max<qreal>(high, unitsPerGrade.at(grade));
    }
    auto *series = new QBarSeries;
    series->append(units);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto *chart = new QChart;
    chart->setTitle(chartText("Units per grade point"));
    chart->addSeries(series);
    chart->legend()->hide();
    auto *x = new QBarCategoryAxis;
    x->setTitleText(chartText("Grade point"));
    x->append(grades);
    auto *y = new QValueAxis;
    y->setTitleText(chartText("Units"));
    // Room above the tallest bar for its label.
    y->setRange(0, std::ceil(high * 1.15));
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    followPalette(chart, palette);
    return chart;
}

} // namespace Tallyra
