// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports.h"

#include <QStringEncoder>

namespace Tallyra {

namespace {

// Text left-aligned in a field of the width; longer texts are written whole.
class TextReport
{
public:
    // Appends the text, then pads it with spaces up to the width, counted in UTF-16 code units
    // before encoding. "UNIT" in a field of 10 gets 6 spaces; a text as long as the width or
    // longer gets none, so it touches the next field.
    TextReport &field(QStringView text, int width)
    {
        m_text += text;
        if (text.size() < width)
            m_text.resize(m_text.size() + width - text.size(), QLatin1Char(' '));
        return *this;
    }
    TextReport &field(int number, int width) { return field(QString::number(number), width); }
    // A line feed written as a one-character field of the width in force.
    TextReport &lineEnd(int width) { return field(u"\n", width); }

    // Encoding comes last, over the whole text, so a letter that takes several bytes in the locale
    // still counts once in the padding.
    QByteArray bytes() const { return QStringEncoder(QStringConverter::System).encode(m_text); }

private:
    QString m_text;
};

} // namespace

QString reportFileName(const QString &chosen, const QString &extension)
{
    // The comparison minds case: "marks.TXT" with ".txt" becomes "marks.TXT.txt".
    return chosen.endsWith(extension) ? chosen : chosen + extension;
}

QByteArray textReportBytes(const strPairMap_t &book, const TotalsText &totals)
{
    TextReport report;
    report.field(u"COURSE NAMES", 30).field(u"UNIT", 10).field(u"GRADE", 10).lineEnd(10);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        // The line before ended in a line feed and 9 spaces. This bare line feed closes those
        // spaces off as a line of their own, so the name starts in the first column.
        report.lineEnd(0)
            .field(it.key(), 30)
            .field(it.value().first, 10)
            .field(it.value().second, 10)
            .lineEnd(10);
    }
    report.lineEnd(0).lineEnd(0);
    report.field(u"TOTAL UNITS", 20).field(u"TOTAL POINTS", 15).field(u" GPA ", 15).lineEnd(15);
    // Units come before points, to match the headings above; TotalsText declares them the other
    // way round.
    report.lineEnd(0).field(totals.tnu, 20).field(totals.tcp, 15).field(totals.gpa, 15).lineEnd(15);
    return report.bytes();
}

QString htmlReport(const strPairMap_t &book, const TotalsText &totals)
{
    return htmlReportStart() + htmlReportRows(book, totals).join(QString()) + htmlReportClosing();
}

QString htmlReportStart()
{
    return QStringLiteral(" <table border=\"1\" cellpadding=\"10\"  >");
}

QStringList htmlReportRows(const strPairMap_t &book, const TotalsText &totals)
{
    QStringList rows;
    // The 3 are the column titles, the totals heading and the totals, so 4 courses make 7 rows and
    // an empty book still makes 3.
    rows.reserve(book.size() + 3);
    rows << QStringLiteral(" <tr align=\"center\">     <th>COURSE NAME</th>      <th>UNIT</th>"
                           "      <th>GRADE</th>     </tr>");
    int index = 0;
    // The name is escaped here because htmlCourseRow inserts it as it stands; any other caller
    // must escape it too.
    for (auto it = book.cbegin(); it != book.cend(); ++it, ++index)
        rows << htmlCourseRow(index, it.key().toHtmlEscaped(), it.value().first, it.value().second);
    rows << QStringLiteral("<tr > <td align=\"center\" >TOTAL UNITS</td>"
                           "<td align=\"center\">TOTAL POINTS</td>"
                           "<td align=\"center\">GP</td> </tr>");
    rows << QStringLiteral("<tr > <td align=\"center\" >") + totals.tnu
            + QStringLiteral("</td><td align=\"center\">") + totals.tcp
            + QStringLiteral("</td><td align=\"center\">") + totals.gpa
            + QStringLiteral("</td> </tr>");
    return rows;
}

QString htmlCourseRow(int index, const QString &nameHtml, int unit, int grade)
{
    return (index % 2 == 0 ? QStringLiteral("<tr bgcolor=\"lightgray\" > <td align=\"left\" >")
                           : QStringLiteral("<tr> <td align=\"left\" >"))
        + nameHtml + QStringLiteral("</td><td align=\"center\">") + QString::number(unit)
        + QStringLiteral("</td><td align=\"center\">") + QString::number(grade)
        + QStringLiteral("</td> </tr>");
}

// Closes the table that htmlReportStart opens, so a caller joining the pieces itself must put
// every row between the two.
QString htmlReportClosing()
{
    return QStringLiteral(" </table>\n<br>\n ");
}

} // namespace Tallyra
