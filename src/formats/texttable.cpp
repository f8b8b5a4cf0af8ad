// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texttable.h"

#include <algorithm>

namespace Tallyra {

// Lays out rows of text in aligned columns in two passes: columnWidths has to see all the rows
// first, then tableLine pads one row at a time to those widths. Both count UTF-16 units.
QList<qsizetype> columnWidths(const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        // Rows may differ in length: a longer one adds columns of width 0, a shorter one leaves
        // the rest alone.
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths.at(column), row.at(column).size());
    }
    return widths;
}

QString tableLine(
    const QStringList &cells, const QList<qsizetype> &widths, const QList<Align> &alignment)
{
    QStringList padded;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const QString &cell = cells.at(column);
        const int width = int(widths.at(column));
        if (alignment.at(column) == Align::Right)
            padded.append(cell.rightJustified(width));
        else
            padded.append(column + 1 == cells.size() ? cell : cell.leftJustified(width));
    }
    return padded.join(QStringLiteral("  ")) + QLatin1Char('\n');
}

} // namespace Tallyra
