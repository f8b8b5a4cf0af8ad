// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TRANSCRIPT_H
#define TALLYRA_TRANSCRIPT_H

#include "degree.h"
#include "degreerules.h"
#include "lettergrades.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace Tallyra {

// What the transcript's heading says besides the rules: each shown when given.
struct TranscriptHeading
{
    QString student;
    QString programme;
    QDate date;
};

// A transcript of the degree as a PDF on A4 pages. Page one gives the
// heading, then the result: the CGPA with its exact fraction, the class, the
// totals and the rules and class bounds it was worked out by. Then each
// semester's courses with their letters by the grade table, a course a later
// attempt replaces marked as such, and the semester's own and cumulative
// totals; last a chart of GPA and CGPA per semester against the class bounds
// and one of units per grade, under the last table where they fit. Every
// page has a running header naming the student and programme, and "Page N of
// M". No row is cut by a page end; a semester that goes on over one repeats
// its title, "(continued)", and its column titles, and its totals keep its
// last rows. The degree's totals must stay in range. Needs a QApplication:
// the charts draw through a graphics scene.
QByteArray transcriptPdf(const QList<Semester> &semesters, const DegreeRules &rules,
    const LetterGrades &grades, const TranscriptHeading &heading);

} // namespace Tallyra

#endif // TALLYRA_TRANSCRIPT_H
