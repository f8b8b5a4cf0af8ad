// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paintedreport.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>

#include <array>

namespace {

using Row = std::array<QString, 3>;

// Draws a course report by hand into an in-memory PDF. paintedReport sets up the writer, turns the
// book and its totals into three-column rows of text, and hands them to Painter, which cuts them
// into pages of equal rows. The writer's resolution and page layout must be set before Painter is
// built, since it fixes its margin, row height and column widths from them once.
QList<Row> reportRows(const strPairMap_t &book, const Tallyra::TotalsText &totals)
{
    QList<Row> rows { { "COURSE NAME", "UNIT", "GRADE" } };
    rows.reserve(book.size() + 3);
    for (auto it = book.cbegin(); it != book.cend(); ++it)
        rows.append(
            { it.key(), QString::number(it.value().first), QString::number(it.value().second) });
    rows.append({ "TOTAL UNITS", "TOTAL POINTS", "GP" });
    rows.append({ totals.tnu, totals.tcp, totals.gpa });
    return rows;
}

class Painter
{
public:
    explicit Painter(QPdfWriter &writer);
    int paint(const QList<Row> &rows);

private:
    void paintRow(const Row &row, qreal top, bool shaded);
    void paintPageNumber(int page);

    QPdfWriter &m_writer;
    QPainter m_painter;
    const QFont m_font = QTextDocument().defaultFont();
    // Declared before the row height and the columns, whose initialisers read the margin: members
    // are initialised in this order. At 96 dots per inch the margin is int(75.59) = 75.
    const qreal m_margin;
    const qreal m_padding;
    const qreal m_rowHeight;
    const std::array<qreal, 3> m_columns;
};

Painter::Painter(QPdfWriter &writer)
    : m_writer(writer)
    , m_painter(&writer)
    , m_margin(int(2 / 2.54 * writer.logicalDpiY()))
    , m_padding(10)
    , m_rowHeight(QFontMetricsF(m_font, &writer).height() + 2 * m_padding + 4)
    , m_columns { 0.6 * (writer.width() - 2 * m_margin), 0.2 * (writer.width() - 2 * m_margin),
        0.2 * (writer.width() - 2 * m_margin) }
{
    m_painter.setFont(m_font);
}

void Painter::paintRow(const Row &row, qreal top, bool shaded)
{
    qreal left = m_margin;
    for (size_t column = 0; column < row.size(); ++column) {
        const QRectF cell(left, top, m_columns[column], m_rowHeight);
        if (shaded)
            m_painter.fillRect(cell, Qt::lightGray);
        m_painter.setPen(Qt::gray);
        m_painter.drawRect(cell);
        m_painter.setPen(Qt::black);
        m_painter.drawText(cell.adjusted(m_padding, m_padding, -m_padding, -m_padding),
            column == 0 ? Qt::AlignLeft : Qt::AlignHCenter, row[column]);
        left += m_columns[column];
    }
}

void Painter::paintPageNumber(int page)
{
    m_painter.setPen(Qt::black);
    m_painter.drawText(
        QRectF(0, m_writer.height() - m_margin, m_writer.width() - m_margin, m_margin),
        Qt::AlignRight | Qt::AlignTop, QString::number(page));
}

int Painter::paint(const QList<Row> &rows)
{
    const int rowsPerPage = int((m_writer.height() - 2 * m_margin) / m_rowHeight);
    int page = 0;
    for (int first = 0; first < rows.size(); first += rowsPerPage) {
        // The writer starts on its first page, so only later pages are asked for.
        if (page > 0)
            m_writer.newPage();
        ++page;
        // The shading goes by the row's index in the whole report, not on the page, so it
        // alternates on across a page break; the heading, row 0, stays plain.
        for (int row = first; row < qMin(first + rowsPerPage, int(rows.size())); ++row)
            paintRow(rows.at(row), m_margin + (row - first) * m_rowHeight, row % 2 == 1);
        paintPageNumber(page);
    }
    return page;
}

} // namespace

PaintedReport paintedReport(const strPairMap_t &book, const Tallyra::TotalsText &totals)
{
    PaintedReport report;
    QBuffer buffer(&report.pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Tallyra report"));
    writer.setCreator(QStringLiteral("Tallyra"));
    writer.setResolution(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    // No page margins here, so the writer's width and height are the whole sheet's and Painter's
    // margin is the only one.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // The Painter is a temporary, so its QPainter ends with this statement, which completes the
    // PDF in the buffer before the report is returned.
    report.pages = Painter(writer).paint(reportRows(book, totals));
    return report;
}
