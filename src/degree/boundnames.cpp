// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boundnames.h"

#include <QAbstractSeries>
#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>

#include <algorithm>

namespace Tallyra {

namespace {

// Between the plot area and the names: room for the bound axis's ticks.
qreal gapOf(const QFontMetricsF &metrics)
{
    return metrics.height() / 2;
}

} // namespace

BoundNames::BoundNames(
    QChart *chart, QAbstractSeries *series, QValueAxis *values, const QFont &font)
    : QObject(chart)
    , m_chart(chart)
    , m_series(series)
    , m_font(font)
    , m_margins(chart->margins())
{
    connect(chart, &QChart::plotAreaChanged, this, &BoundNames::place);
    connect(values, &QValueAxis::rangeChanged, this, &BoundNames::place);
}

void BoundNames::show(const Bands &bands)
{
    for (const auto &[name, bound] : std::as_const(m_names))
        delete name;
    m_names.clear();
    const QFontMetricsF metrics(m_font);
    qreal widest = 0;
    for (const DegreeClass &degreeClass : bands.classes) {
        auto *name = new QGraphicsSimpleTextItem(degreeClass.name, m_chart);
        name->setFont(m_font);
        name->setBrush(m_colour);
        widest = std::max(widest, name->boundingRect().width());
        m_names.append(
            { name, qreal(degreeClass.lowerBound.numerator) / degreeClass.lowerBound.denominator });
    }
    QMarginsF margins = m_margins;
    if (!m_names.isEmpty())
        margins.setRight(margins.right() + gapOf(metrics) + widest);
    // The chart lays itself out again, and the plot area's change places the names.
    m_chart->setMargins(margins.toMargins());
    place();
}

void BoundNames::setColor(const QColor &colour)
{
    m_colour = colour;
    for (const auto &[name, bound] : std::as_const(m_names))
        name->setBrush(colour);
}

void BoundNames::place()
{
    const QRectF plot = m_chart->plotArea();
    const qreal left = plot.right() + gapOf(QFontMetricsF(m_font));
    // From the highest bound down, each name's middle level with its line
    // and at least a line of text below the one above it.
    QList<QPair<QGraphicsSimpleTextItem *, qreal>> names = m_names;
    std::sort(names.begin(), names.end(),
        [](const auto &a, const auto &b) { return a.second > b.second; });
    qreal lowestTop = -1e9;
    for (const auto &[name, bound] : std::as_const(names)) {
        const qreal height = name->boundingRect().height();
        const qreal level = m_chart->mapToPosition({ 0, bound }, m_series).y();
        const qreal top = std::max(level - height / 2, lowestTop);
        name->setPos(left, top);
        lowestTop = top + height;
    }
}

} // namespace Tallyra
