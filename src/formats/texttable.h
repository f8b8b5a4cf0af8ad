// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TEXTTABLE_H
#define TALLYRA_TEXTTABLE_H

#include <QList>
#include <QString>
#include <QStringList>

namespace Tallyra {

enum class Align { Left, Right };

// Each column's width: its widest cell among the rows.
QList<qsizetype> columnWidths(const QList<QStringList> &rows);

// The cells two spaces apart, each padded to its column's width on the side
// its alignment leaves free, and ended with a line feed. A left-aligned last
// cell is not padded, so no line ends in blanks.
QString tableLine(
    const QStringList &cells, const QList<qsizetype> &widths, const QList<Align> &alignment);

} // namespace Tallyra

#endif // TALLYRA_TEXTTABLE_H
