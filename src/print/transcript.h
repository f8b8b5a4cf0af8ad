// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TRANSCRIPT_H
#define TALLYRA_TRANSCRIPT_H

#include "degree.h"
#include "degreerules.h"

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

// A transcript of the degree as a PDF on A4 pages: the heading, the date and
// the rules; each semester's courses with its own and cumulative totals, a
// course a later attempt replaces marked as such; the degree's totals and
// class; a chart of GPA and CGPA per semester against the class bounds and
// one of units per grade. Rows that a page end would cut start the next
// page, a table's column titles again above them. Pages numbered "Page N of
// M". The degree's totals must stay in range. Needs a QApplication: the
// charts draw through a graphics scene.
QByteArray transcriptPdf(
    const QList<Semester> &semesters, const DegreeRules &rules, const TranscriptHeading &heading);

} // namespace Tallyra

#endif // TALLYRA_TRANSCRIPT_H
