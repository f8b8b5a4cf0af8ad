#include "reports.h"

#include <QStringEncoder>
#include <QTextStream>

namespace Tallyra {

namespace {

// Left-aligned in a field of the width; longer texts are written whole.
QString field(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

// A line feed written as a one-character field of the width in force.
QString lineEnd(int width)
{
    return field(QStringLiteral("\n"), width);
}

} // namespace

QString reportFileName(const QString &chosen, const QString &extension)
{
    return chosen.endsWith(extension) ? chosen : chosen + extension;
}

void writeTextReport(QTextStream &out, const strPairMap_t &book, const TotalsText &totals)
{
    out << field(QStringLiteral("COURSE NAMES"), 30) << field(QStringLiteral("UNIT"), 10)
        << field(QStringLiteral("GRADE"), 10) << lineEnd(10);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        out << lineEnd(0) << field(it.key(), 30) << field(QString::number(it.value().first), 10)
            << field(QString::number(it.value().second), 10) << lineEnd(10);
    }
    out << lineEnd(0) << lineEnd(0);
    out << field(QStringLiteral("TOTAL UNITS"), 20) << field(QStringLiteral("TOTAL POINTS"), 15)
        << field(QStringLiteral(" GPA "), 15) << lineEnd(15);
    out << lineEnd(0);
    out << field(totals.tnu, 20) << field(totals.tcp, 15) << field(totals.gpa, 15) << lineEnd(15);
}

QByteArray textReportBytes(const strPairMap_t &book, const TotalsText &totals)
{
    QString report;
    QTextStream out(&report);
    writeTextReport(out, book, totals);
    out.flush();
    return QStringEncoder(QStringConverter::System).encode(report);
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
    rows.reserve(book.size() + 3);
    rows << QStringLiteral(" <tr align=\"center\">     <th>COURSE NAME</th>      <th>UNIT</th>"
                           "      <th>GRADE</th>     </tr>");
    bool toggle = false;
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        toggle = !toggle;
        rows << (toggle ? QStringLiteral("<tr bgcolor=\"lightgray\" > <td align=\"left\" >")
                        : QStringLiteral("<tr> <td align=\"left\" >"))
                + it.key().toHtmlEscaped() + QStringLiteral("</td><td align=\"center\">")
                + QString::number(it.value().first) + QStringLiteral("</td><td align=\"center\">")
                + QString::number(it.value().second) + QStringLiteral("</td> </tr>");
    }
    rows << QStringLiteral("<tr > <td align=\"center\" >TOTAL UNITS</td>"
                           "<td align=\"center\">TOTAL POINTS</td>"
                           "<td align=\"center\">GP</td> </tr>");
    rows << QStringLiteral("<tr > <td align=\"center\" >") + totals.tnu
            + QStringLiteral("</td><td align=\"center\">") + totals.tcp
            + QStringLiteral("</td><td align=\"center\">") + totals.gpa
            + QStringLiteral("</td> </tr>");
    return rows;
}

QString htmlReportClosing()
{
    return QStringLiteral(" </table>\n<br>\n ");
}

} // namespace Tallyra
