// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREECHARTS_H
#define TALLYRA_DEGREECHARTS_H

#include "degree.h"
#include "degreeclass.h"

#include <QList>

class QChart;
class QPalette;

namespace Tallyra {

// GPA and CGPA per semester as lines, the GPA solid with round markers and
// the CGPA dashed with square ones, over the class bounds as dashed grid
// lines named on the right. In the palette's colours.
QChart *gpaChart(const DegreeFigures &figures, const Bands &bands, const QPalette &palette);

// The units per grade point, from grade 0 up, as bars.
QChart *unitsChart(const QList<qint64> &unitsPerGrade, const QPalette &palette);

} // namespace Tallyra

#endif // TALLYRA_DEGREECHARTS_H
