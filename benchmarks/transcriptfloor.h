// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TRANSCRIPTFLOOR_H
#define TALLYRA_TRANSCRIPTFLOOR_H

#include "coursebook.h"

#include <QByteArray>
#include <QList>

// The floor of the transcript: each semester's title, column titles and
// totals in bold around its rows (name, unit, grade, letter, points), every
// other one shaded, on A4 pages of the transcript's resolution, then the GPA
// and CGPA per semester as lines with markers against the class bounds and
// the units per grade as labelled bars, each with its titles, drawn with
// QPdfWriter, QPainter and Qt Charts alone. Needs a QApplication.
QByteArray transcriptFloor(const QList<strPairMap_t> &semesters);

#endif // TALLYRA_TRANSCRIPTFLOOR_H
