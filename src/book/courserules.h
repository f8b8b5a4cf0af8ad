// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_COURSERULES_H
#define TALLYRA_COURSERULES_H

#include <QPair>
#include <QString>
#include <QStringView>

namespace Tallyra {

// What a course may have. The window's entry fields take their limits from
// here: the spin boxes' range and the name field's length, in UTF-16 code
// units as the field counts.
constexpr int lowestValue = 0;
constexpr int topGrade = 5;
constexpr int longestName = 50;

// A unit or grade as the spin boxes hold it: digits only, from 0 to 5. On
// failure error says why, calling the value what ("unit", "grade").
bool parseCourseValue(QStringView text, const QString &what, int &value, QString &error);

// Why a course's unit or grade is not one the window gives, naming the
// course and the value; nothing when both are from 0 to 5.
QString valuesProblem(const QString &name, const QPair<int, int> &course);

// Why the window could not hold the name, or nothing when it could.
QString nameProblem(const QString &name);

} // namespace Tallyra

#endif // TALLYRA_COURSERULES_H
