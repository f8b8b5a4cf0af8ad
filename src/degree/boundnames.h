// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOUNDNAMES_H
#define TALLYRA_BOUNDNAMES_H

#include "degreeclass.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QObject>

class QAbstractSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace Tallyra {

// The class names beside a chart's bound lines, each level with its line
// just right of the plot area, in a margin the chart keeps as wide as the
// widest name: an axis's labels are cut to fit a fifth of the chart's width,
// which on a small screen leaves "Second Class U…". Names of bounds closer
// than a line of text are moved apart, keeping their order. They are
// QGraphicsSimpleTextItem children of the chart.
class BoundNames : public QObject
{
public:
    // Placed by the series' axes, of which values is the vertical one.
    BoundNames(QChart *chart, QAbstractSeries *series, QValueAxis *values, const QFont &font);

    void show(const Bands &bands);
    void setColor(const QColor &colour);

private:
    void place();

    QChart *m_chart;
    QAbstractSeries *m_series;
    QFont m_font;
    QColor m_colour;
    QMarginsF m_margins; // the chart's own, without the names' room
    QList<QPair<QGraphicsSimpleTextItem *, qreal>> m_names; // each with its bound
};

} // namespace Tallyra

#endif // TALLYRA_BOUNDNAMES_H
