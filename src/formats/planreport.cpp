// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "planreport.h"

#include "courserules.h"
#include "degreereport.h"
#include "json.h"
#include "unicodetext.h"

namespace Tallyra {

namespace {

// Renders the figures of a plan as lines for a terminal or as one JSON object. planText and
// planJson follow the same course: the changes and the present standing come first, then the
// target, the retakes and the remaining units, each only when its optional is set. The text
// helpers work out the GPAs they show from points and units under the class rule and escape names
// for the terminal. The JSON helpers print the stored doubles and quote names with jsonString.
QString courseValues(int unit, int grade)
{
    return QStringLiteral("unit %1, grade %2").arg(unit).arg(grade);
}

// "1 unit", "2 units": the count, then the words, the last in the plural
// unless the count is 1.
QString counted(qint64 count, const QString &words)
{
    // Zero takes the plural as well, and only the end of the phrase changes: 1 gives "1 more
    // unit", 0 gives "0 more units".
    return QString::number(count) + QLatin1Char(' ') + words
        + (count == 1 ? QString() : QStringLiteral("s"));
}

QString moreUnits(qint64 units)
{
    return counted(units, QStringLiteral("more unit"));
}

QString changeLines(const QList<ChangeMade> &changes)
{
    QString lines;
    for (const ChangeMade &made : changes) {
        // The pair in before holds the unit first and the grade second; an empty before marks a
        // course that the change adds. Without changes the result is empty and the report opens
        // with the standing.
        const QString was = made.before
            ? QStringLiteral("was ") + courseValues(made.before->first, made.before->second)
            : QStringLiteral("new course");
        lines += QStringLiteral("Set ") + escapedForTerminal(made.change.name)
            + QStringLiteral(": ") + courseValues(made.change.unit, made.change.grade)
            + QStringLiteral(" (") + was + QStringLiteral(")\n");
    }
    return lines;
}

// The gap to where the class rule puts the bound.
QString nextClassLine(
    const std::optional<NextClass> &next, const BookTotals &totals, const DegreeRules &rules)
{
    // Two cases are kept apart: no next class at all, and a next class whose units are empty
    // because no number of units reaches it.
    if (!next)
        return QStringLiteral("Next class: none\n");
    const QString reach =
        next->units ? moreUnits(*next->units) : QStringLiteral("cannot be reached");
    // The gap is worded by gapText from the sums and the rules, while the JSON prints next->gap.
    return QStringLiteral("Next class: ") + escapedForTerminal(next->degreeClass.name)
        + QStringLiteral(" from ") + decimalText(next->degreeClass.lowerBound)
        + QStringLiteral(", ") + gapText(rules, *next, totals.tcp, totals.tnu)
        + QStringLiteral(" to go, ") + reach + QStringLiteral(" at grade %1\n").arg(topGrade);
}

QString standingLines(const PlanFigures &figures, const DegreeRules &rules)
{
    const BookTotals &totals = figures.totals;
    // The class is joined on after arg has run, so a percent sign in its name is not taken for a
    // marker.
    return QStringLiteral("Courses: %1\nTNU: %2\nTCP: %3\nGPA: %4\nClass: ")
               .arg(QString::number(figures.courses), QString::number(totals.tnu),
                   QString::number(totals.tcp), tableGpaText(rules.classes, totals.tcp, totals.tnu))
        + classCell(figures.degreeClass) + QLatin1Char('\n')
        + nextClassLine(figures.next, totals, rules);
}

QString targetLine(const TargetAnswer &answer, const BookTotals &totals, ClassRule rule)
{
    const QString asked = QStringLiteral("Target %1 at grade %2: ")
                              .arg(decimalText(answer.target), QString::number(answer.grade));
    // Empty units mean that the target is out of reach, and zero that it is met already; only a
    // positive count has a GPA to look ahead to.
    if (!answer.units)
        return asked + QStringLiteral("cannot be reached\n");
    if (*answer.units == 0)
        return asked + QStringLiteral("reached already\n");
    // The count is turned into a WideInteger first, so that the product and both sums below are
    // worked out in that type. With 40 points over 10 units, 10 more units at grade 5 give 90
    // points over 20 units, a GPA of 4.5.
    const WideInteger units = *answer.units;
    return asked + moreUnits(*answer.units) + QStringLiteral(", GPA then ")
        + tableGpaText(rule, totals.tcp + answer.grade * units, totals.tnu + units)
        + QLatin1Char('\n');
}

// The rise is the difference of the two GPAs shown, so that the lines add up.
QString retakeLines(const QList<Retake> &retakes, const BookTotals &totals, ClassRule rule)
{
    // With 433 hundredths now and 441 after the retake, the rise shown is 8 hundredths, even where
    // the stored retake.rise, which the JSON prints, differs by a fraction of that.
    const qint64 now = tableGpaHundredths(rule, totals.tcp, totals.tnu);
    const QString heading = QStringLiteral("Retakes at grade %1").arg(topGrade);
    // An empty list is still an answer: retakes were asked for and none would help, so a line says
    // so.
    if (retakes.isEmpty())
        return heading + QStringLiteral(": no course is below grade %1\n").arg(topGrade);
    // Nothing is sorted here. The list must arrive with the largest rise first for this heading to
    // hold.
    QString lines = heading + QStringLiteral(", largest rise first:\n");
    for (const Retake &retake : retakes) {
        lines += QStringLiteral("  ") + escapedForTerminal(retake.name) + QStringLiteral(" (")
            + courseValues(retake.unit, retake.grade) + QStringLiteral("): GPA ")
            + tableGpaText(rule, retake.tcpThen, retake.tnuThen) + QStringLiteral(", up ")
            + hundredthsText(tableGpaHundredths(rule, retake.tcpThen, retake.tnuThen) - now)
            + QLatin1Char('\n');
    }
    return lines;
}

QString needLines(int units, const QList<ClassNeed> &needs)
{
    QString lines = QStringLiteral("Remaining ") + counted(units, QStringLiteral("unit"))
        + QStringLiteral(":\n");
    for (const ClassNeed &need : needs) {
        lines += QStringLiteral("  ") + escapedForTerminal(need.degreeClass.name)
            + QStringLiteral(" from ") + decimalText(need.degreeClass.lowerBound)
            + QStringLiteral(": ");
        // The points are read only in the last branch, where the class is neither secured nor out
        // of reach.
        if (need.state == ClassNeed::Secured)
            lines += QStringLiteral("secured\n");
        else if (need.state == ClassNeed::OutOfReach)
            lines += QStringLiteral("out of reach\n");
        else
            lines += counted(need.points, QStringLiteral("point"))
                + QStringLiteral(", an average of ") + averageText(need.points, units)
                + QStringLiteral(" a unit\n");
    }
    return lines;
}

QString jsonOptional(const std::optional<qint64> &value)
{
    // For the next class and the target alike, null says that no number of units gets there, while
    // 0 is a real count.
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString jsonClass(const DegreeClass &degreeClass)
{
    // The members come without braces so that callers can add their own to the same object. The
    // bound is written as a string, in the same decimal text as the plan's lines show.
    return QStringLiteral("\"class\":") + jsonString(degreeClass.name)
        + QStringLiteral(",\"bound\":") + jsonString(decimalText(degreeClass.lowerBound));
}

QString jsonCourse(int unit, int grade)
{
    // Also without braces: jsonChanges puts these members straight into the change for the new
    // values and wraps them in an object for the old ones.
    return QStringLiteral("\"unit\":%1,\"grade\":%2").arg(unit).arg(grade);
}

QString jsonChanges(const QList<ChangeMade> &changes)
{
    QStringList objects;
    for (const ChangeMade &made : changes) {
        const QString before = made.before ? QLatin1Char('{')
                + jsonCourse(made.before->first, made.before->second) + QLatin1Char('}')
                                           : QStringLiteral("null");
        objects.append(QStringLiteral("{\"name\":") + jsonString(made.change.name)
            + QLatin1Char(',') + jsonCourse(made.change.unit, made.change.grade)
            + QStringLiteral(",\"was\":") + before + QLatin1Char('}'));
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonNext(const std::optional<NextClass> &next)
{
    if (!next)
        return QStringLiteral("null");
    // The key spells out the grade, whereas nextClassLine takes it from topGrade, so the two have
    // to be kept in step.
    return QLatin1Char('{') + jsonClass(next->degreeClass) + QStringLiteral(",\"gap\":")
        + jsonNumber(next->gap) + QStringLiteral(",\"unitsAtGrade5\":") + jsonOptional(next->units)
        + QLatin1Char('}');
}

QString jsonTarget(const TargetAnswer &answer)
{
    return QStringLiteral("{\"gpa\":") + jsonString(decimalText(answer.target))
        + QStringLiteral(",\"grade\":") + QString::number(answer.grade)
        + QStringLiteral(",\"units\":") + jsonOptional(answer.units)
        + QStringLiteral(",\"gpaThen\":")
        + (answer.units ? jsonNumber(answer.gpaThen) : QStringLiteral("null")) + QLatin1Char('}');
}

QString jsonRetakes(const QList<Retake> &retakes)
{
    QStringList objects;
    for (const Retake &retake : retakes) {
        objects.append(QStringLiteral("{\"name\":") + jsonString(retake.name) + QLatin1Char(',')
            + jsonCourse(retake.unit, retake.grade) + QStringLiteral(",\"gpa\":")
            + jsonNumber(retake.gpa) + QStringLiteral(",\"rise\":") + jsonNumber(retake.rise)
            + QLatin1Char('}'));
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonNeeds(int units, const QList<ClassNeed> &needs)
{
    QStringList objects;
    for (const ClassNeed &need : needs) {
        QString object =
            QLatin1Char('{') + jsonClass(need.degreeClass) + QStringLiteral(",\"state\":");
        // Only a class that still needs points carries points and average; the other two states
        // stand alone, so readers must look at the state first.
        if (need.state == ClassNeed::Needs)
            object += QStringLiteral("\"needs\",\"points\":%1,\"average\":%2")
                          .arg(QString::number(need.points), jsonNumber(need.average));
        else
            object += need.state == ClassNeed::Secured ? QStringLiteral("\"secured\"")
                                                       : QStringLiteral("\"out of reach\"");
        objects.append(object + QLatin1Char('}'));
    }
    // arg works on the opening literal alone, before the objects are joined on, so class names are
    // never searched for markers.
    return QStringLiteral("{\"units\":%1,\"classes\":[").arg(units) + objects.join(QLatin1Char(','))
        + QStringLiteral("]}");
}

} // namespace

QString averageText(qint64 points, int units)
{
    // Rounding up keeps the average shown sufficient. For 7 points over 3 units it is 2.34, which
    // makes 7.02, whereas 2.33 would make only 6.99.
    return hundredthsText(hundredthsOf(points, units, Rounding::Up));
}

QByteArray planText(const PlanFigures &figures, const DegreeRules &rules)
{
    QString text = changeLines(figures.changes) + standingLines(figures, rules);
    if (figures.target)
        text += targetLine(*figures.target, figures.totals, rules.classes);
    if (figures.retakes)
        text += retakeLines(*figures.retakes, figures.totals, rules.classes);
    // The needs are looked at only when remaining units were given, since the averages are taken
    // over that count.
    if (figures.remainingUnits)
        text += needLines(*figures.remainingUnits, figures.needs);
    return text.toLocal8Bit();
}

QByteArray planJson(const PlanFigures &figures, const DegreeRules &rules)
{
    const BookTotals &totals = figures.totals;
    // Each chain of arg calls belongs to the literal before it, not to the whole sum, so a course
    // name holding %1 is left alone.
    QString object = QStringLiteral("{\"changes\":") + jsonChanges(figures.changes)
        + QStringLiteral(",\"courses\":%1,\"tnu\":%2,\"tcp\":%3,\"cgpa\":")
              .arg(figures.courses)
              .arg(totals.tnu)
              .arg(totals.tcp)
        + jsonNumber(totals.gpa)
        + QStringLiteral(",\"cgpaFraction\":\"%1/%2\",\"cgpaText\":")
              .arg(totals.tcp)
              .arg(totals.tnu)
        + jsonString(tableGpaText(rules.classes, totals.tcp, totals.tnu))
        + QStringLiteral(",\"class\":") + classJson(figures.degreeClass)
        + QStringLiteral(",\"nextClass\":") + jsonNext(figures.next);
    // These keys are left out when their part was not asked for, unlike class and nextClass, which
    // are always there and may be null.
    if (figures.target)
        object += QStringLiteral(",\"target\":") + jsonTarget(*figures.target);
    if (figures.retakes)
        object += QStringLiteral(",\"retakes\":") + jsonRetakes(*figures.retakes);
    if (figures.remainingUnits)
        object += QStringLiteral(",\"remainingUnits\":")
            + jsonNeeds(*figures.remainingUnits, figures.needs);
    return (object + QStringLiteral("}\n")).toUtf8();
}

} // namespace Tallyra
