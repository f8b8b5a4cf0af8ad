// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreereport.h"

#include "csv.h"
#include "json.h"
#include "texttable.h"
#include "unicodetext.h"

namespace Tallyra {

namespace {

// Renders the figures of a degree as a terminal table, as CSV or as JSON. The table and the CSV
// take their rows from semesterCells, so its cell order, both heading lists and this alignment
// list must agree column by column. The JSON is built from its own helpers and prints the stored
// GPA and the raw fraction instead of the rounded text. File names leave semesterCells as they
// are, and each format then escapes or quotes them in its own way.
const QList<Align> tableAlignment { Align::Left, Align::Right, Align::Right, Align::Right,
    Align::Right, Align::Right, Align::Right, Align::Right };

QString gpaCell(const BookTotals &totals, const DegreeRules &rules)
{
    // The text is worked out afresh from the two sums under the class rule; totals.gpa is what the
    // JSON prints.
    return tableGpaText(rules.classes, totals.tcp, totals.tnu);
}

QStringList semesterCells(const SemesterFigures &semester, const DegreeRules &rules)
{
    return { semester.file, QString::number(semester.courses), QString::number(semester.own.tnu),
        QString::number(semester.own.tcp), gpaCell(semester.own, rules),
        QString::number(semester.cumulative.tnu), QString::number(semester.cumulative.tcp),
        gpaCell(semester.cumulative, rules) };
}

QString classText(const DegreeFigures &figures, const DegreeRules &rules)
{
    // The class is judged on the sums over all semesters, not on the GPA text printed beside it.
    return classCell(Tallyra::degreeClass(rules, figures.totals.tcp, figures.totals.tnu));
}

// The GPA as a number and as its exact fraction, under the names given.
QString jsonGpa(const QString &name, const BookTotals &totals)
{
    // One arg call with four strings fills every marker in a single pass, %1 in both places. The
    // fraction is not reduced: 45 points over 10 units under the name cgpa give
    // "cgpaFraction":"45/10".
    return QStringLiteral("\"%1\":%2,\"%1Fraction\":\"%3/%4\"")
        .arg(
            name, jsonNumber(totals.gpa), QString::number(totals.tcp), QString::number(totals.tnu));
}

QString jsonTotals(const QString &tnuKey, const QString &tcpKey, const BookTotals &totals)
{
    return QStringLiteral("\"%1\":%2,\"%3\":%4")
        .arg(tnuKey, QString::number(totals.tnu), tcpKey, QString::number(totals.tcp));
}

QString jsonSemester(const SemesterFigures &semester)
{
    // The file name is joined on rather than passed through arg, so a percent sign in it stays as
    // it is. No line end is added here, since degreeJson puts the separators between the objects.
    return QStringLiteral("{\"file\":") + jsonString(semester.file)
        + QStringLiteral(",\"courses\":") + QString::number(semester.courses) + QLatin1Char(',')
        + jsonTotals(QStringLiteral("tnu"), QStringLiteral("tcp"), semester.own) + QLatin1Char(',')
        + jsonGpa(QStringLiteral("gpa"), semester.own) + QLatin1Char(',')
        + jsonTotals(
            QStringLiteral("cumulativeTnu"), QStringLiteral("cumulativeTcp"), semester.cumulative)
        + QLatin1Char(',') + jsonGpa(QStringLiteral("cgpa"), semester.cumulative)
        + QLatin1Char('}');
}

} // namespace

QString classCell(const QString &degreeClass)
{
    // An empty name stands for no class, here and in classJson.
    return degreeClass.isEmpty() ? QStringLiteral("\u2013") : escapedForTerminal(degreeClass);
}

QString classJson(const QString &degreeClass)
{
    return degreeClass.isEmpty() ? QStringLiteral("null") : jsonString(degreeClass);
}

QByteArray degreeTable(const DegreeFigures &figures, const DegreeRules &rules)
{
    // The heading is the first row of the list, so it is measured and aligned along with the
    // semesters.
    QList<QStringList> rows { { QStringLiteral("FILE"), QStringLiteral("COURSES"),
        QStringLiteral("TNU"), QStringLiteral("TCP"), QStringLiteral("GPA"),
        QStringLiteral("CUM TNU"), QStringLiteral("CUM TCP"), QStringLiteral("CGPA") } };
    // The table is read on a terminal, so a file name cannot move its cursor.
    for (const SemesterFigures &semester : figures.semesters) {
        QStringList cells = semesterCells(semester, rules);
        // Escaping can lengthen a name, so it has to happen before the widths are measured.
        cells.first() = escapedForTerminal(cells.first());
        rows.append(cells);
    }
    const QList<qsizetype> widths = columnWidths(rows);
    QString table;
    for (const QStringList &row : rows)
        table += tableLine(row, widths, tableAlignment);
    // The total line is joined on after the table lines and takes no part in the column widths.
    // The four values go in by one arg call, so a percent sign in a class name is not taken for a
    // marker.
    table += QStringLiteral("Total: TNU %1, TCP %2, CGPA %3, class %4\n")
                 .arg(QString::number(figures.totals.tnu), QString::number(figures.totals.tcp),
                     gpaCell(figures.totals, rules), classText(figures, rules));
    return table.toLocal8Bit();
}

QByteArray degreeCsv(const DegreeFigures &figures, const DegreeRules &rules, ByteOrderMark mark)
{
    // The mark, if asked for, must precede the header. There is no record for the totals.
    QString csv = csvStart(mark)
        + csvRecord({ QStringLiteral("file"), QStringLiteral("courses"), QStringLiteral("tnu"),
            QStringLiteral("tcp"), QStringLiteral("gpa"), QStringLiteral("cumulativeTnu"),
            QStringLiteral("cumulativeTcp"), QStringLiteral("cgpa") });
    for (const SemesterFigures &semester : figures.semesters)
        csv += csvRecord(semesterCells(semester, rules));
    return csv.toUtf8();
}

QByteArray degreeJson(const DegreeFigures &figures, const DegreeRules &rules)
{
    QStringList semesters;
    for (const SemesterFigures &semester : figures.semesters)
        semesters.append(jsonSemester(semester));
    // The qualifier is needed: the variable being declared already hides the function of the same
    // name.
    const QString degreeClass = Tallyra::degreeClass(rules, figures.totals.tcp, figures.totals.tnu);
    // Without semesters the array is a plain []. Otherwise each object gets its own line, with the
    // comma at the end of the line before.
    const QString list = semesters.isEmpty()
        ? QString()
        : QLatin1Char('\n') + semesters.join(QStringLiteral(",\n")) + QLatin1Char('\n');
    return (QStringLiteral("{\"semesters\":[") + list + QStringLiteral("],")
        + jsonTotals(QStringLiteral("tnu"), QStringLiteral("tcp"), figures.totals)
        + QLatin1Char(',') + jsonGpa(QStringLiteral("cgpa"), figures.totals)
        + QStringLiteral(",\"class\":") + classJson(degreeClass) + QStringLiteral("}\n"))
        .toUtf8();
}

} // namespace Tallyra
