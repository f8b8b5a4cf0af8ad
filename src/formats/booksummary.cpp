// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "booksummary.h"

#include "csv.h"
#include "degreereport.h"
#include "json.h"
#include "texttable.h"
#include "unicodetext.h"

namespace Tallyra {

namespace {

// Renders one list of summaries as a table, CSV or JSON. Each format looks at a summary's error
// first: when it is empty the figures are written, otherwise just the file and the reason. The GPA
// text comes from one helper in all three, so they agree. The table's heading, cells and
// alignments must keep the order of this enum, since they are matched by position.
enum Column { File, Courses, Tnu, Tcp, Gpa, Class };

const QStringList tableHeading { QStringLiteral("FILE"), QStringLiteral("COURSES"),
    QStringLiteral("TNU"), QStringLiteral("TCP"), QStringLiteral("GPA"), QStringLiteral("CLASS") };

// Works from TCP and TNU under the class rule, not from the stored GPA, which jsonObject writes
// separately as a number.
QString gpaShown(const BookSummary &summary, ClassRule rule)
{
    return tableGpaText(rule, summary.totals.tcp, summary.totals.tnu);
}

// The table is read on a terminal, so a file name cannot move its cursor.
QStringList tableCells(const BookSummary &summary, ClassRule rule)
{
    return { escapedForTerminal(summary.file), QString::number(summary.courses),
        QString::number(summary.totals.tnu), QString::number(summary.totals.tcp),
        gpaShown(summary, rule), classCell(summary.degreeClass) };
}

const QList<Align> tableAlignment { Align::Left, Align::Right, Align::Right, Align::Right,
    Align::Right, Align::Left };

QString jsonObject(const BookSummary &summary, ClassRule rule)
{
    const QString file = QStringLiteral("{\"file\":") + jsonString(summary.file);
    if (!summary.error.isEmpty())
        return file + QStringLiteral(",\"error\":") + jsonString(summary.error) + QLatin1Char('}');
    const BookTotals &totals = summary.totals;
    // The fraction is written as it stands, not reduced: a TCP of 45 and a TNU of 12 give "45/12".
    return file + QStringLiteral(",\"courses\":") + QString::number(summary.courses)
        + QStringLiteral(",\"tnu\":") + QString::number(totals.tnu) + QStringLiteral(",\"tcp\":")
        + QString::number(totals.tcp) + QStringLiteral(",\"gpa\":") + jsonNumber(totals.gpa)
        + QStringLiteral(",\"gpaText\":") + jsonString(gpaShown(summary, rule))
        + QStringLiteral(",\"gpaFraction\":\"%1/%2\"").arg(totals.tcp).arg(totals.tnu)
        + QStringLiteral(",\"class\":") + classJson(summary.degreeClass) + QLatin1Char('}');
}

} // namespace

QByteArray summaryTable(const QList<BookSummary> &summaries, ClassRule rule)
{
    QList<QStringList> rows { tableHeading };
    // An unread file adds a row of one cell, so its name takes part in the column widths but its
    // reason, which may be long, does not.
    for (const BookSummary &summary : summaries)
        rows.append(summary.error.isEmpty() ? tableCells(summary, rule)
                                            : QStringList { escapedForTerminal(summary.file) });
    const QList<qsizetype> widths = columnWidths(rows);
    QString table = tableLine(tableHeading, widths, tableAlignment);
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        const BookSummary &summary = summaries.at(i);
        // The heading is row 0, so the summary at i has its cells in row i + 1.
        if (summary.error.isEmpty())
            table += tableLine(rows.at(i + 1), widths, tableAlignment);
        else
            table += rows.at(i + 1).first().leftJustified(int(widths.at(File)))
                + QStringLiteral("  error: ") + escapedForTerminal(summary.error)
                + QLatin1Char('\n');
    }
    return table.toLocal8Bit();
}

QByteArray summaryCsv(const QList<BookSummary> &summaries, ClassRule rule, ByteOrderMark mark)
{
    QString csv = csvStart(mark)
        + csvRecord({ QStringLiteral("file"), QStringLiteral("courses"), QStringLiteral("tnu"),
            QStringLiteral("tcp"), QStringLiteral("gpa"), QStringLiteral("class"),
            QStringLiteral("error") });
    for (const BookSummary &summary : summaries) {
        if (summary.error.isEmpty()) {
            csv += csvRecord({ summary.file, QString::number(summary.courses),
                QString::number(summary.totals.tnu), QString::number(summary.totals.tcp),
                gpaShown(summary, rule), summary.degreeClass, QString() });
        } else {
            // Five empty fields stand for courses to class, which keeps the reason in the seventh
            // column, under "error".
            csv += csvRecord({ summary.file, QString(), QString(), QString(), QString(), QString(),
                summary.error });
        }
    }
    return csv.toUtf8();
}

QByteArray summaryJson(const QList<BookSummary> &summaries, ClassRule rule)
{
    QStringList objects;
    for (const BookSummary &summary : summaries)
        objects.append(jsonObject(summary, rule));
    // Joining puts commas only between objects, and an empty list still gives a valid, empty
    // array.
    return (QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n"))
        .toUtf8();
}

} // namespace Tallyra
