// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREEREPORT_H
#define TALLYRA_DEGREEREPORT_H

#include "csv.h"
#include "degree.h"
#include "degreerules.h"

#include <QByteArray>

namespace Tallyra {

// A class as the tables show it: "–" for none, what a terminal would act on
// escaped.
QString classCell(const QString &degreeClass);

// A class in JSON: null for none.
QString classJson(const QString &degreeClass);

// A table with a line per semester under the heading FILE, COURSES, TNU, TCP,
// GPA, CUM TNU, CUM TCP, CGPA, then "Total: TNU n, TCP n, CGPA x, class C".
// GPAs as tables show them under the class rule; the class "–" when there is
// none; control characters in file names and classes escaped. In the system
// locale's encoding.
QByteArray degreeTable(const DegreeFigures &figures, const DegreeRules &rules);

// The header file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa and
// a record per semester, GPAs as the table shows them. UTF-8, with the
// byte-order mark first when asked.
QByteArray degreeCsv(const DegreeFigures &figures, const DegreeRules &rules,
    ByteOrderMark mark = ByteOrderMark::Without);

// {"semesters":[{"file","courses","tnu","tcp","gpa","gpaFraction",
// "cumulativeTnu","cumulativeTcp","cgpa","cgpaFraction"}...],"tnu","tcp",
// "cgpa","cgpaFraction","class"}, a semester per line: each GPA the shortest
// number that reads back as the same double, its fraction the exact
// "tcp/tnu" (0 and "0/0" without units), the class null when there is none.
// UTF-8.
QByteArray degreeJson(const DegreeFigures &figures, const DegreeRules &rules);

} // namespace Tallyra

#endif // TALLYRA_DEGREEREPORT_H
