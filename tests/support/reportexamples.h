// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_REPORTEXAMPLES_H
#define TALLYRA_REPORTEXAMPLES_H

#include <QString>
#include <QStringList>

// The reports of the two-course book (Algebra 2/5, Chemistry 3/4; totals 5,
// 22 and 4.4), spelled out line by line and piece by piece.
namespace ReportExamples {

// The count is the gap after a piece of text, so a column keeps its width only if text and gap add
// up: "COURSE NAMES" is 12 characters and takes 18 spaces, "Algebra" is 7 and takes 23, both 30.
inline QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

inline QString textHeading()
{
    return "COURSE NAMES" + spaces(18) + "UNIT" + spaces(6) + "GRADE" + spaces(5);
}

// Columns of 20, 15 and 15 characters, against 30, 10 and 10 in the course table; both lines come
// to 50.
inline QString totalsHeading()
{
    return "TOTAL UNITS" + spaces(9) + "TOTAL POINTS" + spaces(3) + " GPA " + spaces(10);
}

// join() puts a newline between lines but none after the last, and the empty string gives the
// blank line before the totals. The totals follow from the courses: 2 + 3 = 5 units, 2 * 5 + 3 * 4
// = 22 points, 22 / 5 = 4.4.
inline QString twoCourseText()
{
    return QStringList { textHeading(), spaces(9),
        "Algebra" + spaces(23) + "2" + spaces(9) + "5" + spaces(9), spaces(9),
        "Chemistry" + spaces(21) + "3" + spaces(9) + "4" + spaces(9), spaces(9), "",
        totalsHeading(), spaces(14), "5" + spaces(19) + "22" + spaces(13) + "4.4" + spaces(12),
        spaces(14) }
        .join('\n');
}

// The adjacent literals form one string with no newline before the closing table tag.
inline QString twoCourseHtml()
{
    return QStringLiteral(
        " <table border=\"1\" cellpadding=\"10\"  > <tr align=\"center\">     <th>COURSE NAME</th>"
        "      <th>UNIT</th>      <th>GRADE</th>     </tr>"
        "<tr bgcolor=\"lightgray\" > <td align=\"left\" >Algebra</td><td align=\"center\">2</td>"
        "<td align=\"center\">5</td> </tr>"
        "<tr> <td align=\"left\" >Chemistry</td><td align=\"center\">3</td>"
        "<td align=\"center\">4</td> </tr>"
        "<tr > <td align=\"center\" >TOTAL UNITS</td><td align=\"center\">TOTAL POINTS</td>"
        "<td align=\"center\">GP</td> </tr>"
        "<tr > <td align=\"center\" >5</td><td align=\"center\">22</td>"
        "<td align=\"center\">4.4</td> </tr>"
        " </table>\n<br>\n ");
}

} // namespace ReportExamples

#endif // TALLYRA_REPORTEXAMPLES_H
