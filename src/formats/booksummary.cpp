#include "booksummary.h"

#include "csv.h"
#include "json.h"
#include "unicodetext.h"

#include <algorithm>

namespace Tallyra {

namespace {

enum Column { File, Courses, Tnu, Tcp, Gpa, Class, Columns };

const QStringList tableHeading { QStringLiteral("FILE"), QStringLiteral("COURSES"),
    QStringLiteral("TNU"), QStringLiteral("TCP"), QStringLiteral("GPA"), QStringLiteral("CLASS") };

// The table is read on a terminal, so a file name cannot move its cursor.
QStringList tableCells(const BookSummary &summary)
{
    return { escapedForTerminal(summary.file), QString::number(summary.courses),
        QString::number(summary.totals.tnu), QString::number(summary.totals.tcp),
        totalsText(summary.totals).gpa,
        summary.degreeClass.isEmpty() ? QStringLiteral("-")
                                      : escapedForTerminal(summary.degreeClass) };
}

QList<qsizetype> columnWidths(const QList<QStringList> &rows)
{
    QList<qsizetype> widths(Columns, 0);
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths.at(column), row.at(column).size());
    }
    return widths;
}

QString tableLine(const QStringList &cells, const QList<qsizetype> &widths)
{
    QStringList padded;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const QString &cell = cells.at(column);
        const int width = int(widths.at(column));
        if (column == File || column == Class)
            padded.append(column == Class ? cell : cell.leftJustified(width));
        else
            padded.append(cell.rightJustified(width));
    }
    return padded.join(QStringLiteral("  ")) + QLatin1Char('\n');
}

QString jsonObject(const BookSummary &summary)
{
    const QString file = QStringLiteral("{\"file\":") + jsonString(summary.file);
    if (!summary.error.isEmpty())
        return file + QStringLiteral(",\"error\":") + jsonString(summary.error) + QLatin1Char('}');
    const BookTotals &totals = summary.totals;
    return file + QStringLiteral(",\"courses\":") + QString::number(summary.courses)
        + QStringLiteral(",\"tnu\":") + QString::number(totals.tnu) + QStringLiteral(",\"tcp\":")
        + QString::number(totals.tcp) + QStringLiteral(",\"gpa\":") + jsonNumber(totals.gpa)
        + QStringLiteral(",\"gpaText\":") + jsonString(totalsText(totals).gpa)
        + QStringLiteral(",\"class\":")
        + (summary.degreeClass.isEmpty() ? QStringLiteral("null") : jsonString(summary.degreeClass))
        + QLatin1Char('}');
}

} // namespace

QByteArray summaryTable(const QList<BookSummary> &summaries)
{
    QList<QStringList> rows { tableHeading };
    for (const BookSummary &summary : summaries)
        rows.append(summary.error.isEmpty() ? tableCells(summary)
                                            : QStringList { escapedForTerminal(summary.file) });
    const QList<qsizetype> widths = columnWidths(rows);
    QString table = tableLine(tableHeading, widths);
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        const BookSummary &summary = summaries.at(i);
        if (summary.error.isEmpty())
            table += tableLine(rows.at(i + 1), widths);
        else
            table += rows.at(i + 1).first().leftJustified(int(widths.at(File)))
                + QStringLiteral("  error: ") + escapedForTerminal(summary.error)
                + QLatin1Char('\n');
    }
    return table.toLocal8Bit();
}

QByteArray summaryCsv(const QList<BookSummary> &summaries, ByteOrderMark mark)
{
    QString csv = csvStart(mark)
        + csvRecord({ QStringLiteral("file"), QStringLiteral("courses"), QStringLiteral("tnu"),
            QStringLiteral("tcp"), QStringLiteral("gpa"), QStringLiteral("class"),
            QStringLiteral("error") });
    for (const BookSummary &summary : summaries) {
        if (summary.error.isEmpty()) {
            csv += csvRecord({ summary.file, QString::number(summary.courses),
                QString::number(summary.totals.tnu), QString::number(summary.totals.tcp),
                totalsText(summary.totals).gpa, summary.degreeClass, QString() });
        } else {
            csv += csvRecord({ summary.file, QString(), QString(), QString(), QString(), QString(),
                summary.error });
        }
    }
    return csv.toUtf8();
}

QByteArray summaryJson(const QList<BookSummary> &summaries)
{
    QStringList objects;
    for (const BookSummary &summary : summaries)
        objects.append(jsonObject(summary));
    return (QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n"))
        .toUtf8();
}

} // namespace Tallyra
