// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transcriptfloor.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// Draws a transcript as PDF bytes: a block of rows for each semester, flowing over A4 pages, then
// a page with a line chart and a bar chart. One painter runs through it all, and a lambda hands
// out row rectangles from top to bottom, starting pages as needed. The chart builders only
// assemble a chart from the semesters; drawChart lays it out, paints it and destroys it. Lengths
// are in dots at this resolution, so a millimetre is 300 / 25.4, about 11.8 of them.
constexpr int resolution = 300;
constexpr qreal millimetre = resolution / 25.4;
constexpr qreal margin = 20 * millimetre;
constexpr qreal rowHeight = 7 * millimetre;
constexpr qreal numberColumn = 18 * millimetre;

// The first cell gets the width the number columns leave: on a body 170 mm wide, five cells leave
// 170 - 4 * 18 = 98 mm, and a single cell has the whole row. There must be at least one cell.
void drawRow(QPainter &painter, const QRectF &row, const QStringList &cells)
{
    const qreal nameWidth = row.width() - (cells.size() - 1) * numberColumn;
    painter.drawText(QRectF(row.left(), row.top(), nameWidth, row.height()),
        Qt::AlignLeft | Qt::AlignVCenter, cells.first());
    for (int column = 1; column < cells.size(); ++column)
        painter.drawText(QRectF(row.left() + nameWidth + (column - 1) * numberColumn, row.top(),
                             numberColumn, row.height()),
            Qt::AlignRight | Qt::AlignVCenter, cells.at(column));
}

// The scene takes ownership of the chart and deletes it on return, so a chart can be drawn only
// once.
void drawChart(QPainter &painter, QChart *chart, const QRectF &target)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    // Laid out at 96 / 300 of the target's size and scaled up by render, so that fonts and pens,
    // sized for a screen, keep their proportions on paper. The aspect ratio stays the same, so the
    // chart fills the target.
    chart->setGeometry(QRectF(QPointF(0, 0), target.size() * (96.0 / resolution)));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

// Each semester gives a point of its own and one of the running totals. With 40 points over 10
// units, then 10 over 5, the first curve goes 4, 2 and the second 4, 3.33. A semester without
// units counts as 0 on the first curve and leaves the second level.
QChart *lineChart(const QList<strPairMap_t> &semesters)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("GPA and CGPA per semester"));
    auto *own = new QLineSeries;
    auto *running = new QLineSeries;
    auto *ownMarkers = new QScatterSeries;
    ownMarkers->setName(QStringLiteral("GPA"));
    auto *runningMarkers = new QScatterSeries;
    runningMarkers->setName(QStringLiteral("CGPA"));
    runningMarkers->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    running->setPen(QPen(Qt::darkYellow, 2, Qt::DashLine));
    qint64 units = 0, points = 0;
    for (int i = 0; i < semesters.size(); ++i) {
        qint64 semesterUnits = 0, semesterPoints = 0;
        for (const QPair<int, int> &course : semesters.at(i)) {
            semesterUnits += course.first;
            semesterPoints += qint64(course.first) * course.second;
        }
        units += semesterUnits;
        points += semesterPoints;
        const QPointF gpa(i + 1, semesterUnits ? qreal(semesterPoints) / semesterUnits : 0);
        const QPointF cgpa(i + 1, units ? qreal(points) / units : 0);
        *own << gpa;
        *ownMarkers << gpa;
        *running << cgpa;
        *runningMarkers << cgpa;
    }
    // This axis is attached to no series and only labels the right edge; its range must equal that
    // of gpaAxis for the names to sit at the right heights. Bounds must be appended in ascending
    // order, as QCategoryAxis ignores one that is not above the last.
    auto *bounds = new QCategoryAxis;
    bounds->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto &[name, bound] : { std::pair { "Pass", 1.0 }, { "Third Class", 1.5 },
             { "Second Class Lower", 2.4 }, { "Second Class Upper", 3.5 }, { "First Class", 4.5 } })
        bounds->append(QString::fromLatin1(name), bound);
    bounds->setRange(0, 5);
    auto *semesterAxis = new QValueAxis;
    semesterAxis->setTitleText(QStringLiteral("Semester"));
    // Half a step of room at both ends: four semesters, at 1 to 4, span 0.5 to 4.5.
    semesterAxis->setRange(0.5, semesters.size() + 0.5);
    auto *gpaAxis = new QValueAxis;
    gpaAxis->setTitleText(QStringLiteral("GPA"));
    gpaAxis->setRange(0, 5);
    chart->addAxis(semesterAxis, Qt::AlignBottom);
    chart->addAxis(gpaAxis, Qt::AlignLeft);
    chart->addAxis(bounds, Qt::AlignRight);
    // A series can be attached to an axis only once both are in the chart.
    for (QXYSeries *series : { (QXYSeries *)own, (QXYSeries *)ownMarkers, (QXYSeries *)running,
             (QXYSeries *)runningMarkers }) {
        chart->addSeries(series);
        series->attachAxis(semesterAxis);
        series->attachAxis(gpaAxis);
    }
    // Each curve is a line plus its markers, two series; only the named markers stay in the
    // legend, which lists a series once it has been added.
    chart->legend()->markers(own).constFirst()->setVisible(false);
    chart->legend()->markers(running).constFirst()->setVisible(false);
    return chart;
}

QChart *barChart(const QList<strPairMap_t> &semesters)
{
    // One sum per grade, indexed by the grade itself, so grades must lie in 0 to 5. A course of 3
    // units with grade 4 adds 3 to the bar labelled 4.
    QList<qreal> units(6);
    for (const strPairMap_t &book : semesters) {
        for (const QPair<int, int> &course : book)
            units[course.second] += course.first;
    }
    auto *set = new QBarSet(QStringLiteral("Units"));
    set->append(units);
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Units per grade"));
    chart->addSeries(series);
    chart->legend()->hide();
    auto *gradeAxis = new QBarCategoryAxis;
    gradeAxis->setTitleText(QStringLiteral("Grade"));
    gradeAxis->append({ "0", "1", "2", "3", "4", "5" });
    auto *unitAxis = new QValueAxis;
    unitAxis->setTitleText(QStringLiteral("Units"));
    // Headroom for the labels above the bars: a tallest bar of 40 units gives an axis up to 46.
    unitAxis->setRange(0, *std::max_element(units.cbegin(), units.cend()) * 1.15);
    chart->addAxis(gradeAxis, Qt::AlignBottom);
    chart->addAxis(unitAxis, Qt::AlignLeft);
    series->attachAxis(gradeAxis);
    series->attachAxis(unitAxis);
    set->setLabelColor(Qt::black);
    return chart;
}

} // namespace

// The charts are graphics items, so a QApplication must exist.
QByteArray transcriptFloor(const QList<strPairMap_t> &semesters)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    // No page margins here, as body keeps its own; otherwise they would add up.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const QRectF body(margin, margin, writer.width() - 2 * margin, writer.height() - 2 * margin);
    qreal y = body.top();
    // Hands out the next row and moves y past it, so each call uses up a row. One that would cross
    // the bottom starts a new page: 257 mm of body hold 36 rows of 7 mm.
    const auto nextRow = [&] {
        if (y + rowHeight > body.bottom()) {
            writer.newPage();
            y = body.top();
        }
        const QRectF row(body.left(), y, body.width(), rowHeight);
        y += rowHeight;
        return row;
    };
    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setBold(true);
    int number = 0;
    for (const strPairMap_t &book : semesters) {
        painter.setFont(bold);
        drawRow(painter, nextRow(), { QStringLiteral("Semester %1").arg(++number) });
        drawRow(painter, nextRow(),
            { QStringLiteral("Course"), QStringLiteral("Units"), QStringLiteral("Grade"),
                QStringLiteral("Letter"), QStringLiteral("Points") });
        painter.setFont(plain);
        bool shaded = false;
        qint64 units = 0, points = 0;
        for (auto it = book.cbegin(); it != book.cend(); ++it, shaded = !shaded) {
            // Taken once, since the shading and the text share it; the shading goes first to lie
            // under the text.
            const QRectF row = nextRow();
            if (shaded)
                painter.fillRect(row, QColor(0xee, 0xee, 0xee));
            const int unit = it.value().first, grade = it.value().second;
            units += unit;
            points += qint64(unit) * grade;
            // The letter counts down from F: grade 5 gives A, 4 gives B and 0 gives F.
            drawRow(painter, row,
                { it.key(), QString::number(unit), QString::number(grade),
                    QString(QChar('F' - grade)), QString::number(qint64(unit) * grade) });
        }
        painter.setFont(bold);
        drawRow(painter, nextRow(),
            { QStringLiteral("Semester: TNU %1, TCP %2").arg(units).arg(points) });
        painter.setFont(plain);
    }
    writer.newPage();
    // Two equal charts with 5 mm between them: (257 - 5) / 2 = 126 mm each.
    const qreal chartHeight = (body.height() - 5 * millimetre) / 2;
    drawChart(
        painter, lineChart(semesters), QRectF(body.left(), body.top(), body.width(), chartHeight));
    drawChart(painter, barChart(semesters),
        QRectF(body.left(), body.bottom() - chartHeight, body.width(), chartHeight));
    // Ending the painter completes the PDF in the buffer, so it must come before the bytes are
    // returned.
    painter.end();
    return pdf;
}
