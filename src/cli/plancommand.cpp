// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "bookfolder.h"
#include "booktotals.h"
#include "courserules.h"
#include "degree.h"
#include "degreereport.h"
#include "json.h"
#include "plan.h"
#include "remainingunits.h"
#include "translation.h"
#include "unicodetext.h"

#include <limits>

namespace Cli {

namespace {

const QString command = QStringLiteral("plan");
using Format::json;
using Format::text;

class PlanCommandLine : public CommandLine
{
public:
    PlanCommandLine()
        : CommandLine(command,
            QStringLiteral("Shows the degree so far, from one course book or a book per\n"
                           "semester: totals, CGPA and class of degree, and how far the next\n"
                           "class is; what reaching a target takes, what each class asks of the\n"
                           "units still to take, what changed courses would give, and which\n"
                           "retakes raise the CGPA most. The books are never changed."),
            QStringLiteral("FILE"),
            QStringLiteral("The course books (.tly), a semester each, - for one on standard "
                           "input; a folder stands for its books in natural name order."),
            OneOrMore)
    {
        addFormatOption({ text, json });
        addOutputOption(QStringLiteral(" Default: standard output."));
        addOption(target);
        addOption(grade);
        addOption(set);
        addOption(retakes);
        addOption(remainingUnits);
        addRuleOptions();
    }

    const QCommandLineOption target { QStringLiteral("target"),
        QStringLiteral("The fewest further units at grade G that bring the GPA to at least "
                       "GPA, computed exactly."),
        QStringLiteral("GPA") };
    const QCommandLineOption grade { QStringLiteral("grade"),
        QStringLiteral("The grade of the further units for --target, 0 to 5 (default 5)."),
        QStringLiteral("G"), QString::number(Tallyra::topGrade) };
    const QCommandLineOption set { QStringLiteral("set"),
        QStringLiteral("Plan as if the course NAME had this unit and grade in the last book; a "
                       "new name adds a course there. May be given more than once."),
        QStringLiteral("NAME=UNIT,GRADE") };
    const QCommandLineOption retakes { QStringLiteral("retakes"),
        QStringLiteral("List every course below grade 5, its latest attempt, the one whose "
                       "retake at grade 5 raises the CGPA most first: under --retake-rule all "
                       "the retake adds an attempt, under latest it replaces the course.") };
    const QCommandLineOption remainingUnits { QStringLiteral("remaining-units"),
        QStringLiteral("For each class, the fewest grade points the N units still to take "
                       "need, and their average; or secured (grade 0 on each keeps it) or out "
                       "of reach (grade 5 on each cannot reach it)."),
        QStringLiteral("N") };
};

// What the plan is asked for, checked.
struct PlanRequest
{
    QList<Tallyra::CourseChange> changes;
    std::optional<Tallyra::Rational> target;
    int grade = Tallyra::topGrade;
    bool retakes = false;
    std::optional<int> remainingUnits;
    Tallyra::DegreeRules rules;
    QString format;
    QString output;
};

Result<PlanRequest> readRequest(const PlanCommandLine &commandLine)
{
    const QCommandLineParser &parser = commandLine.parser();
    PlanRequest request;
    QString error;
    for (const QString &text : parser.values(commandLine.set)) {
        Tallyra::CourseChange change;
        if (!Tallyra::parseCourseChange(text, change, error))
            return commandLine.usageError(optionRefused(QStringLiteral("set"), error));
        request.changes.append(change);
    }
    if (parser.isSet(commandLine.target)) {
        Tallyra::Rational target;
        if (!Tallyra::parseDecimal(parser.value(commandLine.target), target, error))
            return commandLine.usageError(optionRefused(QStringLiteral("target"), error));
        request.target = target;
    } else if (parser.isSet(commandLine.grade)) {
        return commandLine.usageError(gradeNeedsTarget());
    }
    if (!Tallyra::parseCourseValue(
            parser.value(commandLine.grade), Tallyra::translated("grade"), request.grade, error))
        return commandLine.usageError(optionRefused(QStringLiteral("grade"), error));
    request.retakes = parser.isSet(commandLine.retakes);
    if (parser.isSet(commandLine.remainingUnits)) {
        const QString units = parser.value(commandLine.remainingUnits);
        bool ok = false;
        const int count = units.toInt(&ok);
        if (!ok || count < 0 || units.startsWith(QLatin1Char('+')))
            return commandLine.usageError(notAWholeNumber(
                QStringLiteral("remaining-units"), units, std::numeric_limits<int>::max()));
        request.remainingUnits = count;
    }
    const Result<Tallyra::DegreeRules> rules = commandLine.rules();
    if (!rules)
        return rules.status();
    request.rules = *rules;
    request.format = commandLine.format();
    request.output = commandLine.output();
    return request;
}

QString courseValues(int unit, int grade)
{
    return QStringLiteral("unit %1, grade %2").arg(unit).arg(grade);
}

QString moreUnits(qint64 units)
{
    return QStringLiteral("%1 more unit%2").arg(units).arg(units == 1 ? "" : "s");
}

struct ChangeMade
{
    Tallyra::CourseChange change;
    std::optional<QPair<int, int>> before;
};

struct NextClass
{
    Tallyra::DegreeClass degreeClass;
    double gap = 0;
    std::optional<qint64> units; // at the top grade
};

struct TargetAnswer
{
    Tallyra::Rational target;
    int grade = 0;
    std::optional<qint64> units;
    double gpaThen = 0;
};

// Every figure the plan shows, worked out once for either format.
struct PlanFigures
{
    QList<ChangeMade> changes;
    int courses = 0;
    Tallyra::BookTotals totals;
    QString degreeClass;
    std::optional<NextClass> next;
    std::optional<TargetAnswer> target;
    std::optional<QList<Tallyra::Retake>> retakes;
    std::optional<int> remainingUnits;
    QList<Tallyra::ClassNeed> needs;
};

// Changes go to the last semester; with none, to one of their own.
QList<ChangeMade> applyChanges(
    QList<Tallyra::Semester> &semesters, const QList<Tallyra::CourseChange> &changes)
{
    QList<ChangeMade> made;
    if (changes.isEmpty())
        return made;
    if (semesters.isEmpty())
        semesters.append(Tallyra::Semester());
    for (const Tallyra::CourseChange &change : changes)
        made.append({ change, Tallyra::applyChange(semesters.last().book, change) });
    return made;
}

std::optional<NextClass> nextClass(
    const Tallyra::BookTotals &totals, const Tallyra::DegreeRules &rules)
{
    const std::optional<Tallyra::DegreeClass> next =
        Tallyra::nextClass(rules, totals.tcp, totals.tnu);
    if (!next)
        return std::nullopt;
    // Measured to where the class rule puts the bound.
    const Tallyra::Rational bound = Tallyra::boundUnder(rules.classes, next->lowerBound);
    return NextClass { *next, Tallyra::gapTo(totals.tcp, totals.tnu, bound),
        Tallyra::unitsToReach(totals.tcp, totals.tnu, bound, Tallyra::topGrade) };
}

PlanFigures planFigures(
    QList<Tallyra::Semester> semesters, const PlanRequest &request, QList<ChangeMade> changes)
{
    const Tallyra::DegreeRules &rules = request.rules;
    PlanFigures figures;
    figures.changes = changes;
    figures.courses = Tallyra::coursesCounted(semesters, rules.retakes);
    figures.totals = Tallyra::degreeFigures(semesters, rules.retakes).totals;
    const Tallyra::BookTotals &totals = figures.totals;
    figures.degreeClass = Tallyra::degreeClass(rules, totals.tcp, totals.tnu);
    figures.next = nextClass(totals, rules);
    if (request.target) {
        const std::optional<qint64> units =
            Tallyra::unitsToReach(totals.tcp, totals.tnu, *request.target, request.grade);
        figures.target = TargetAnswer { *request.target, request.grade, units,
            units ? Tallyra::gpaAfter(totals.tcp, totals.tnu, *units, request.grade) : 0 };
    }
    if (request.retakes)
        figures.retakes =
            Tallyra::retakes(Tallyra::latestAttempts(semesters), totals, rules.retakes);
    if (request.remainingUnits) {
        figures.remainingUnits = request.remainingUnits;
        figures.needs = Tallyra::classNeeds(rules, totals.tcp, totals.tnu, *request.remainingUnits);
    }
    return figures;
}

QString changeLines(const QList<ChangeMade> &changes)
{
    QString lines;
    for (const ChangeMade &made : changes) {
        const QString was = made.before
            ? QStringLiteral("was ") + courseValues(made.before->first, made.before->second)
            : QStringLiteral("new course");
        lines += QStringLiteral("Set ") + Tallyra::escapedForTerminal(made.change.name)
            + QStringLiteral(": ") + courseValues(made.change.unit, made.change.grade)
            + QStringLiteral(" (") + was + QStringLiteral(")\n");
    }
    return lines;
}

QString nextClassLine(const std::optional<NextClass> &next)
{
    if (!next)
        return QStringLiteral("Next class: none\n");
    const QString reach =
        next->units ? moreUnits(*next->units) : QStringLiteral("cannot be reached");
    return QStringLiteral("Next class: ") + Tallyra::escapedForTerminal(next->degreeClass.name)
        + QStringLiteral(" from ") + Tallyra::decimalText(next->degreeClass.lowerBound)
        + QStringLiteral(", ") + Tallyra::gpaText(next->gap) + QStringLiteral(" to go, ") + reach
        + QStringLiteral(" at grade %1\n").arg(Tallyra::topGrade);
}

QString standingLines(const PlanFigures &figures, const Tallyra::DegreeRules &rules)
{
    const Tallyra::BookTotals &totals = figures.totals;
    return QStringLiteral("Courses: %1\nTNU: %2\nTCP: %3\nGPA: %4\nClass: ")
               .arg(QString::number(figures.courses), QString::number(totals.tnu),
                   QString::number(totals.tcp),
                   Tallyra::tableGpaText(rules.classes, totals.tcp, totals.tnu))
        + Tallyra::classCell(figures.degreeClass) + QLatin1Char('\n') + nextClassLine(figures.next);
}

QString targetLine(const TargetAnswer &answer)
{
    const QString asked =
        QStringLiteral("Target %1 at grade %2: ")
            .arg(Tallyra::decimalText(answer.target), QString::number(answer.grade));
    if (!answer.units)
        return asked + QStringLiteral("cannot be reached\n");
    if (*answer.units == 0)
        return asked + QStringLiteral("reached already\n");
    return asked + moreUnits(*answer.units) + QStringLiteral(", GPA then ")
        + Tallyra::gpaText(answer.gpaThen) + QLatin1Char('\n');
}

QString retakeLines(const QList<Tallyra::Retake> &retakes)
{
    const QString heading = QStringLiteral("Retakes at grade %1").arg(Tallyra::topGrade);
    if (retakes.isEmpty())
        return heading + QStringLiteral(": no course is below grade %1\n").arg(Tallyra::topGrade);
    QString lines = heading + QStringLiteral(", largest rise first:\n");
    for (const Tallyra::Retake &retake : retakes) {
        lines += QStringLiteral("  ") + Tallyra::escapedForTerminal(retake.name)
            + QStringLiteral(" (") + courseValues(retake.unit, retake.grade)
            + QStringLiteral("): GPA ") + Tallyra::gpaText(retake.gpa) + QStringLiteral(", up ")
            + Tallyra::gpaText(retake.rise) + QLatin1Char('\n');
    }
    return lines;
}

// The average the points make over the units, rounded up to 2 decimals, so
// that it never reads as less than they need.
QString averageText(qint64 points, int units)
{
    const qint64 hundredths = Tallyra::ceilDivide(100 * points, units);
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString needLines(int units, const QList<Tallyra::ClassNeed> &needs)
{
    QString lines = QStringLiteral("Remaining %1 unit%2:\n").arg(units).arg(units == 1 ? "" : "s");
    for (const Tallyra::ClassNeed &need : needs) {
        lines += QStringLiteral("  ") + Tallyra::escapedForTerminal(need.degreeClass.name)
            + QStringLiteral(" from ") + Tallyra::decimalText(need.degreeClass.lowerBound)
            + QStringLiteral(": ");
        if (need.state == Tallyra::ClassNeed::Secured)
            lines += QStringLiteral("secured\n");
        else if (need.state == Tallyra::ClassNeed::OutOfReach)
            lines += QStringLiteral("out of reach\n");
        else
            lines += QStringLiteral("%1 points, an average of %2 a unit\n")
                         .arg(QString::number(need.points), averageText(need.points, units));
    }
    return lines;
}

// Names from the books and the bands are escaped as the tables escape them, so
// that every item keeps its one line and nothing read reaches the terminal.
QString planText(const PlanFigures &figures, const Tallyra::DegreeRules &rules)
{
    QString text = changeLines(figures.changes) + standingLines(figures, rules);
    if (figures.target)
        text += targetLine(*figures.target);
    if (figures.retakes)
        text += retakeLines(*figures.retakes);
    if (figures.remainingUnits)
        text += needLines(*figures.remainingUnits, figures.needs);
    return text;
}

QString jsonOptional(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString jsonClass(const Tallyra::DegreeClass &degreeClass)
{
    return QStringLiteral("\"class\":") + Tallyra::jsonString(degreeClass.name)
        + QStringLiteral(",\"bound\":")
        + Tallyra::jsonString(Tallyra::decimalText(degreeClass.lowerBound));
}

QString jsonCourse(int unit, int grade)
{
    return QStringLiteral("\"unit\":%1,\"grade\":%2").arg(unit).arg(grade);
}

QString jsonChanges(const QList<ChangeMade> &changes)
{
    QStringList objects;
    for (const ChangeMade &made : changes) {
        const QString before = made.before ? QLatin1Char('{')
                + jsonCourse(made.before->first, made.before->second) + QLatin1Char('}')
                                           : QStringLiteral("null");
        objects.append(QStringLiteral("{\"name\":") + Tallyra::jsonString(made.change.name)
            + QLatin1Char(',') + jsonCourse(made.change.unit, made.change.grade)
            + QStringLiteral(",\"was\":") + before + QLatin1Char('}'));
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonNext(const std::optional<NextClass> &next)
{
    if (!next)
        return QStringLiteral("null");
    return QLatin1Char('{') + jsonClass(next->degreeClass) + QStringLiteral(",\"gap\":")
        + Tallyra::jsonNumber(next->gap) + QStringLiteral(",\"unitsAtGrade5\":")
        + jsonOptional(next->units) + QLatin1Char('}');
}

QString jsonTarget(const TargetAnswer &answer)
{
    return QStringLiteral("{\"gpa\":") + Tallyra::jsonString(Tallyra::decimalText(answer.target))
        + QStringLiteral(",\"grade\":") + QString::number(answer.grade)
        + QStringLiteral(",\"units\":") + jsonOptional(answer.units)
        + QStringLiteral(",\"gpaThen\":")
        + (answer.units ? Tallyra::jsonNumber(answer.gpaThen) : QStringLiteral("null"))
        + QLatin1Char('}');
}

QString jsonRetakes(const QList<Tallyra::Retake> &retakes)
{
    QStringList objects;
    for (const Tallyra::Retake &retake : retakes) {
        objects.append(QStringLiteral("{\"name\":") + Tallyra::jsonString(retake.name)
            + QLatin1Char(',') + jsonCourse(retake.unit, retake.grade) + QStringLiteral(",\"gpa\":")
            + Tallyra::jsonNumber(retake.gpa) + QStringLiteral(",\"rise\":")
            + Tallyra::jsonNumber(retake.rise) + QLatin1Char('}'));
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonNeeds(int units, const QList<Tallyra::ClassNeed> &needs)
{
    QStringList objects;
    for (const Tallyra::ClassNeed &need : needs) {
        QString object =
            QLatin1Char('{') + jsonClass(need.degreeClass) + QStringLiteral(",\"state\":");
        if (need.state == Tallyra::ClassNeed::Needs)
            object += QStringLiteral("\"needs\",\"points\":%1,\"average\":%2")
                          .arg(QString::number(need.points), Tallyra::jsonNumber(need.average));
        else
            object += need.state == Tallyra::ClassNeed::Secured
                ? QStringLiteral("\"secured\"")
                : QStringLiteral("\"out of reach\"");
        objects.append(object + QLatin1Char('}'));
    }
    return QStringLiteral("{\"units\":%1,\"classes\":[").arg(units) + objects.join(QLatin1Char(','))
        + QStringLiteral("]}");
}

QString planJson(const PlanFigures &figures, const Tallyra::DegreeRules &rules)
{
    const Tallyra::BookTotals &totals = figures.totals;
    QString object = QStringLiteral("{\"changes\":") + jsonChanges(figures.changes)
        + QStringLiteral(",\"courses\":%1,\"tnu\":%2,\"tcp\":%3,\"cgpa\":")
              .arg(figures.courses)
              .arg(totals.tnu)
              .arg(totals.tcp)
        + Tallyra::jsonNumber(totals.gpa)
        + QStringLiteral(",\"cgpaFraction\":\"%1/%2\",\"cgpaText\":")
              .arg(totals.tcp)
              .arg(totals.tnu)
        + Tallyra::jsonString(Tallyra::tableGpaText(rules.classes, totals.tcp, totals.tnu))
        + QStringLiteral(",\"class\":") + Tallyra::classJson(figures.degreeClass)
        + QStringLiteral(",\"nextClass\":") + jsonNext(figures.next);
    if (figures.target)
        object += QStringLiteral(",\"target\":") + jsonTarget(*figures.target);
    if (figures.retakes)
        object += QStringLiteral(",\"retakes\":") + jsonRetakes(*figures.retakes);
    if (figures.remainingUnits)
        object += QStringLiteral(",\"remainingUnits\":")
            + jsonNeeds(*figures.remainingUnits, figures.needs);
    return object + QStringLiteral("}\n");
}

// Text cannot hold a lone surrogate, which JSON keeps: a retake's name that
// has one is refused, naming the book its latest attempt is in.
ExitCode refuseNamesTextCannotHold(
    const QList<Tallyra::Semester> &semesters, const PlanFigures &figures)
{
    if (!figures.retakes)
        return Done;
    for (const Tallyra::Retake &retake : *figures.retakes) {
        const QString reason = Tallyra::nameUtf8CannotHold(retake.name);
        if (reason.isEmpty())
            continue;
        for (auto semester = semesters.crbegin(); semester != semesters.crend(); ++semester) {
            if (semester->book.contains(retake.name))
                return fileError(inputName(semester->file), reason);
        }
    }
    return Done;
}

ExitCode planFor(const QStringList &books, const PlanRequest &request)
{
    Result<QList<Tallyra::Semester>> read = readSemesters(books);
    if (!read)
        return read.status();
    QList<Tallyra::Semester> &semesters = *read;
    const QList<ChangeMade> changes = applyChanges(semesters, request.changes);
    // As the window refuses such a course, so the totals never wrap.
    if (!Tallyra::degreeTotalsStayInRange(semesters))
        return usageError(changesLeaveTheRange(), command);
    const PlanFigures figures = planFigures(semesters, request, changes);
    if (request.format == json)
        return writeOutput(request.output, planJson(figures, request.rules).toUtf8());
    if (const ExitCode refused = refuseNamesTextCannotHold(semesters, figures))
        return refused;
    return writeOutput(request.output, planText(figures, request.rules).toLocal8Bit());
}

} // namespace

Result<Job> plan(const QStringList &arguments)
{
    PlanCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    const Result<PlanRequest> request = readRequest(commandLine);
    if (!request)
        return request.status();
    const PlanRequest checked = *request;
    return Job { Needs::QtCore,
        [books = *files, checked](const Printing *) { return planFor(books, checked); },
        Tallyra::bookFiles(*files), checked.output, QString() };
}

} // namespace Cli
