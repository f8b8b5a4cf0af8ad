// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_COURSERULES_H
#define TALLYRA_COURSERULES_H

#include <QChar>
#include <QPair>
#include <QString>
#include <QStringView>

#include <optional>

namespace Tallyra {

// What a course may have. The window's entry fields take their limits from
// here: the spin boxes' range and the name field's length, in UTF-16 code
// units as the field counts (a character beyond U+FFFF takes two).
constexpr int lowestValue = 0;
constexpr int topGrade = 5;
constexpr int longestName = 50;

// A unit or grade as the spin boxes hold it: digits only, from 0 to 5.
std::optional<int> courseValue(QStringView text);

// The same; on failure error says why, calling the value what ("unit", "grade").
bool parseCourseValue(QStringView text, const QString &what, int &value, QString &error);

// Why a course's unit or grade is not one the window gives, naming the
// course and the value; nothing when both are from 0 to 5.
QString valuesProblem(const QString &name, const QPair<int, int> &course);

// A character no name may hold: a line break or a tab in a name would break
// the text report's columns.
bool isNameControl(QChar c);

// Why the window could not hold the name, or nothing when it could; a name's
// length is told in characters, as a user counts them.
QString nameProblem(const QString &name);

} // namespace Tallyra

#endif // TALLYRA_COURSERULES_H
