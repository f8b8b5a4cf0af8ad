// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports.h"

#include <QStringEncoder>

#include <algorithm>
#include <charconv>

namespace Tallyra {

namespace {

constexpr int lineWidth = 60;

// Writes fields left-aligned in their widths (longer texts whole) into one
// buffer reserved for the report. Text is encoded piece by piece; the padding,
// digits and line feeds are ASCII, which the system's encoding (UTF-8 on the
// platforms built for) keeps as they are.
class TextReportWriter
{
public:
    TextReportWriter(const strPairMap_t &book, const TotalsText &totals);

    void field(QStringView text, int width)
    {
        m_out = m_encoder.appendToBuffer(m_out, text);
        pad(text.size(), width);
    }
    void field(QLatin1StringView text, int width)
    {
        m_out = std::copy(text.begin(), text.end(), m_out);
        pad(text.size(), width);
    }
    void field(int number, int width)
    {
        char *start = m_out;
        m_out = std::to_chars(m_out, m_out + maxDigits, number).ptr;
        pad(m_out - start, width);
    }
    // A line feed written as a one-character field of the width in force.
    void lineEnd(int width) { field(QLatin1StringView("\n"), width); }

    QByteArray bytes() &&
    {
        m_bytes.truncate(m_out - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    static constexpr int maxDigits = 11;

    void pad(qsizetype written, int width)
    {
        if (written < width)
            m_out = std::fill_n(m_out, width - written, ' ');
    }

    // A lone surrogate at a name's end becomes a replacement, as it does
    // before the padding when the report is encoded in one piece.
    QStringEncoder m_encoder { QStringConverter::System, QStringConverter::Flag::Stateless };
    QByteArray m_bytes;
    char *m_out;
};

// Room for every line at its widest and every text at its longest encoding.
TextReportWriter::TextReportWriter(const strPairMap_t &book, const TotalsText &totals)
{
    qsizetype texts = totals.tnu.size() + totals.tcp.size() + totals.gpa.size();
    for (auto it = book.cbegin(); it != book.cend(); ++it)
        texts += it.key().size();
    const qsizetype lines = 2 * book.size() + 7;
    m_bytes = QByteArray(
        lines * (lineWidth + 2 * maxDigits) + m_encoder.requiredSpace(texts), Qt::Uninitialized);
    m_out = m_bytes.data();
}

} // namespace

QString reportFileName(const QString &chosen, const QString &extension)
{
    return chosen.endsWith(extension) ? chosen : chosen + extension;
}

QByteArray textReportBytes(const strPairMap_t &book, const TotalsText &totals)
{
    TextReportWriter out(book, totals);
    out.field(QLatin1StringView("COURSE NAMES"), 30);
    out.field(QLatin1StringView("UNIT"), 10);
    out.field(QLatin1StringView("GRADE"), 10);
    out.lineEnd(10);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        out.lineEnd(0);
        out.field(it.key(), 30);
        out.field(it.value().first, 10);
        out.field(it.value().second, 10);
        out.lineEnd(10);
    }
    out.lineEnd(0);
    out.lineEnd(0);
    out.field(QLatin1StringView("TOTAL UNITS"), 20);
    out.field(QLatin1StringView("TOTAL POINTS"), 15);
    out.field(QLatin1StringView(" GPA "), 15);
    out.lineEnd(15);
    out.lineEnd(0);
    out.field(totals.tnu, 20);
    out.field(totals.tcp, 15);
    out.field(totals.gpa, 15);
    out.lineEnd(15);
    return std::move(out).bytes();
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
