#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookfile.h"
#include "booktotals.h"
#include "courserules.h"
#include "json.h"
#include "plan.h"
#include "translation.h"

namespace Cli {

namespace {

const QString command = QStringLiteral("plan");
const QString text = QStringLiteral("text");
const QString json = QStringLiteral("json");

class PlanCommandLine : public CommandLine
{
public:
    PlanCommandLine()
        : CommandLine(command,
            QStringLiteral("Shows a course book's totals, GPA and degree class and how far the\n"
                           "next class is; what reaching a target takes, what changed courses\n"
                           "would give, and which retakes raise the GPA most. The book is\n"
                           "left as it is."),
            QStringLiteral("FILE"), QStringLiteral("The course book (.tly), - for standard input."))
    {
        addFormatOption({ text, json });
        addOutputOption(QStringLiteral(" Default: standard output."));
        addOption(target);
        addOption(grade);
        addOption(set);
        addOption(retakes);
        addOption(bandsOption());
    }

    const QCommandLineOption target { QStringLiteral("target"),
        QStringLiteral("The fewest further units at grade G that bring the GPA to at least "
                       "GPA, computed exactly."),
        QStringLiteral("GPA") };
    const QCommandLineOption grade { QStringLiteral("grade"),
        QStringLiteral("The grade of the further units for --target, 0 to 5 (default 5)."),
        QStringLiteral("G"), QString::number(Tallyra::topGrade) };
    const QCommandLineOption set { QStringLiteral("set"),
        QStringLiteral("Plan as if the course NAME had this unit and grade; a new name adds a "
                       "course. May be given more than once."),
        QStringLiteral("NAME=UNIT,GRADE") };
    const QCommandLineOption retakes { QStringLiteral("retakes"),
        QStringLiteral("List every course below grade 5, the one whose retake at grade 5 "
                       "raises the GPA most first.") };
};

// What the plan is asked for, checked.
struct PlanRequest
{
    QList<Tallyra::CourseChange> changes;
    std::optional<Tallyra::Rational> target;
    int grade = Tallyra::topGrade;
    bool retakes = false;
    Tallyra::Bands bands;
};

Result<PlanRequest> readRequest(const PlanCommandLine &commandLine)
{
    const QCommandLineParser &parser = commandLine.parser();
    PlanRequest request;
    QString error;
    for (const QString &text : parser.values(commandLine.set)) {
        Tallyra::CourseChange change;
        if (!Tallyra::parseCourseChange(text, change, error))
            return commandLine.usageError(QStringLiteral("--set: ") + error);
        request.changes.append(change);
    }
    if (parser.isSet(commandLine.target)) {
        Tallyra::Rational target;
        if (!Tallyra::parseDecimal(parser.value(commandLine.target), target, error))
            return commandLine.usageError(QStringLiteral("--target: ") + error);
        request.target = target;
    } else if (parser.isSet(commandLine.grade)) {
        return commandLine.usageError(QStringLiteral("--grade needs --target"));
    }
    if (!Tallyra::parseCourseValue(
            parser.value(commandLine.grade), Tallyra::translated("grade"), request.grade, error))
        return commandLine.usageError(QStringLiteral("--grade: ") + error);
    request.retakes = parser.isSet(commandLine.retakes);
    const Result<Tallyra::Bands> bands = commandLine.bands();
    if (!bands)
        return bands.status();
    request.bands = *bands;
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

// What the plan found, which the text and the JSON both tell.
struct Change
{
    Tallyra::CourseChange change;
    std::optional<QPair<int, int>> before;
};

struct NextClass
{
    Tallyra::DegreeClass degreeClass;
    double gap = 0;
    std::optional<qint64> units;
};

struct Target
{
    Tallyra::Rational gpa;
    int grade = Tallyra::topGrade;
    std::optional<qint64> units;
    double gpaThen = 0;
};

struct PlanAnswer
{
    QList<Change> changes;
    int courses = 0;
    Tallyra::BookTotals totals;
    QString degreeClass;
    std::optional<NextClass> next;
    std::optional<Target> target;
    std::optional<QList<Tallyra::Retake>> retakes;
};

Target targetOf(const Tallyra::BookTotals &totals, const Tallyra::Rational &gpa, int grade)
{
    Target target { gpa, grade, Tallyra::unitsToReach(totals.tcp, totals.tnu, gpa, grade), 0 };
    if (target.units)
        target.gpaThen = Tallyra::gpaAfter(totals.tcp, totals.tnu, *target.units, grade);
    return target;
}

PlanAnswer answer(const strPairMap_t &book, QList<Change> changes, const PlanRequest &request)
{
    PlanAnswer plan;
    plan.changes = std::move(changes);
    plan.courses = int(book.size());
    plan.totals = Tallyra::bookTotals(book);
    const Tallyra::BookTotals &totals = plan.totals;
    plan.degreeClass = Tallyra::degreeClass(request.bands, totals.tcp, totals.tnu);
    if (const auto next = Tallyra::nextClass(request.bands, totals.tcp, totals.tnu)) {
        plan.next = NextClass { *next, Tallyra::gapTo(totals.tcp, totals.tnu, next->lowerBound),
            Tallyra::unitsToReach(totals.tcp, totals.tnu, next->lowerBound, Tallyra::topGrade) };
    }
    if (request.target)
        plan.target = targetOf(totals, *request.target, request.grade);
    if (request.retakes)
        plan.retakes = Tallyra::retakes(book);
    return plan;
}

QString changeLine(const Change &change)
{
    const QString was = change.before
        ? QStringLiteral("was ") + courseValues(change.before->first, change.before->second)
        : QStringLiteral("new course");
    return QStringLiteral("Set ") + change.change.name + QStringLiteral(": ")
        + courseValues(change.change.unit, change.change.grade) + QStringLiteral(" (") + was
        + QStringLiteral(")\n");
}

QString nextClassLine(const std::optional<NextClass> &next)
{
    if (!next)
        return QStringLiteral("Next class: none\n");
    const QString reach =
        next->units ? moreUnits(*next->units) : QStringLiteral("cannot be reached");
    return QStringLiteral("Next class: ") + next->degreeClass.name + QStringLiteral(" from ")
        + Tallyra::decimalText(next->degreeClass.lowerBound) + QStringLiteral(", ")
        + Tallyra::gpaText(next->gap) + QStringLiteral(" to go, ") + reach
        + QStringLiteral(" at grade %1\n").arg(Tallyra::topGrade);
}

QString standingLines(const PlanAnswer &plan)
{
    const Tallyra::TotalsText text = Tallyra::totalsText(plan.totals);
    return QStringLiteral("Courses: %1\nTNU: %2\nTCP: %3\nGPA: %4\nClass: ")
               .arg(QString::number(plan.courses), text.tnu, text.tcp, text.gpa)
        + (plan.degreeClass.isEmpty() ? QStringLiteral("-") : plan.degreeClass) + QLatin1Char('\n')
        + nextClassLine(plan.next);
}

QString targetLine(const Target &target)
{
    const QString asked = QStringLiteral("Target %1 at grade %2: ")
                              .arg(Tallyra::decimalText(target.gpa), QString::number(target.grade));
    if (!target.units)
        return asked + QStringLiteral("cannot be reached\n");
    if (*target.units == 0)
        return asked + QStringLiteral("reached already\n");
    return asked + moreUnits(*target.units) + QStringLiteral(", GPA then ")
        + Tallyra::gpaText(target.gpaThen) + QLatin1Char('\n');
}

QString retakeLines(const QList<Tallyra::Retake> &retakes)
{
    const QString heading = QStringLiteral("Retakes at grade %1").arg(Tallyra::topGrade);
    if (retakes.isEmpty())
        return heading + QStringLiteral(": no course is below grade %1\n").arg(Tallyra::topGrade);
    QString lines = heading + QStringLiteral(", largest rise first:\n");
    for (const Tallyra::Retake &retake : retakes) {
        lines += QStringLiteral("  ") + retake.name + QStringLiteral(" (")
            + courseValues(retake.unit, retake.grade) + QStringLiteral("): GPA ")
            + Tallyra::gpaText(retake.gpa) + QStringLiteral(", up ") + Tallyra::gpaText(retake.rise)
            + QLatin1Char('\n');
    }
    return lines;
}

QString planText(const PlanAnswer &plan)
{
    QString lines;
    for (const Change &change : plan.changes)
        lines += changeLine(change);
    lines += standingLines(plan);
    if (plan.target)
        lines += targetLine(*plan.target);
    if (plan.retakes)
        lines += retakeLines(*plan.retakes);
    return lines;
}

// A GPA as a number and as the text the window shows.
QString jsonGpa(const QString &key, double gpa)
{
    return QStringLiteral("\"%1\":%2,\"%1Text\":%3")
        .arg(key, Tallyra::jsonNumber(gpa), Tallyra::jsonString(Tallyra::gpaText(gpa)));
}

QString jsonUnits(const std::optional<qint64> &units)
{
    return units ? QString::number(*units) : QStringLiteral("null");
}

QString jsonCourse(const QString &name, int unit, int grade)
{
    return QStringLiteral("\"name\":%1,\"unit\":%2,\"grade\":%3")
        .arg(Tallyra::jsonString(name))
        .arg(unit)
        .arg(grade);
}

QString jsonChange(const Change &change)
{
    const QString was = change.before ? QStringLiteral("{\"unit\":%1,\"grade\":%2}")
                                            .arg(change.before->first)
                                            .arg(change.before->second)
                                      : QStringLiteral("null");
    return QLatin1Char('{')
        + jsonCourse(change.change.name, change.change.unit, change.change.grade)
        + QStringLiteral(",\"was\":") + was + QLatin1Char('}');
}

QString jsonNextClass(const std::optional<NextClass> &next)
{
    if (!next)
        return QStringLiteral("null");
    // The bound is the decimal as given, which is a JSON number as it is.
    return QStringLiteral("{\"name\":%1,\"from\":%2,")
               .arg(Tallyra::jsonString(next->degreeClass.name),
                   Tallyra::decimalText(next->degreeClass.lowerBound))
        + jsonGpa(QStringLiteral("gap"), next->gap)
        + QStringLiteral(",\"units\":%1,\"grade\":%2}")
              .arg(jsonUnits(next->units))
              .arg(Tallyra::topGrade);
}

QString jsonTarget(const Target &target)
{
    QString object = QStringLiteral("{\"gpa\":%1,\"grade\":%2,\"units\":%3")
                         .arg(Tallyra::decimalText(target.gpa))
                         .arg(target.grade)
                         .arg(jsonUnits(target.units));
    if (target.units)
        object += QLatin1Char(',') + jsonGpa(QStringLiteral("gpaThen"), target.gpaThen);
    return object + QLatin1Char('}');
}

QString jsonRetake(const Tallyra::Retake &retake)
{
    return QLatin1Char('{') + jsonCourse(retake.name, retake.unit, retake.grade) + QLatin1Char(',')
        + jsonGpa(QStringLiteral("gpa"), retake.gpa) + QLatin1Char(',')
        + jsonGpa(QStringLiteral("rise"), retake.rise) + QLatin1Char('}');
}

template<typename T, typename Write> QString jsonArray(const QList<T> &items, Write write)
{
    QStringList written;
    for (const T &item : items)
        written.append(write(item));
    return QLatin1Char('[') + written.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString planJson(const PlanAnswer &plan)
{
    QString object = QStringLiteral("{\"changes\":") + jsonArray(plan.changes, jsonChange)
        + QStringLiteral(",\"courses\":%1,\"tnu\":%2,\"tcp\":%3,")
              .arg(plan.courses)
              .arg(plan.totals.tnu)
              .arg(plan.totals.tcp)
        + jsonGpa(QStringLiteral("gpa"), plan.totals.gpa) + QStringLiteral(",\"class\":")
        + (plan.degreeClass.isEmpty() ? QStringLiteral("null")
                                      : Tallyra::jsonString(plan.degreeClass))
        + QStringLiteral(",\"nextClass\":") + jsonNextClass(plan.next);
    if (plan.target)
        object += QStringLiteral(",\"target\":") + jsonTarget(*plan.target);
    if (plan.retakes)
        object += QStringLiteral(",\"retakes\":") + jsonArray(*plan.retakes, jsonRetake);
    return object + QStringLiteral("}\n");
}

ExitCode planFor(
    const QString &file, const PlanRequest &request, const QString &format, const QString &output)
{
    Result<strPairMap_t> read = readBook(file);
    if (!read)
        return read.status();
    strPairMap_t &book = *read;
    QList<Change> changes;
    for (const Tallyra::CourseChange &change : request.changes)
        changes.append({ change, Tallyra::applyChange(book, change) });
    // As the window refuses such a course, so the totals never wrap.
    if (!Tallyra::totalsStayInRange(book))
        return usageError(
            QStringLiteral("--set: the totals would grow beyond what can be counted"), command);
    const PlanAnswer plan = answer(book, std::move(changes), request);
    // Text in the locale's encoding, as the other reports; JSON in UTF-8.
    const QByteArray bytes =
        format == json ? planJson(plan).toUtf8() : planText(plan).toLocal8Bit();
    return writeOutput(output, bytes) ? Done : Failed;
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
    const QString file = files->first();
    const PlanRequest checked = *request;
    const QString format = commandLine.format();
    const QString output = commandLine.output();
    return Job { Needs::QtCore,
        [=](const Printing *) { return planFor(file, checked, format, output); }, { file },
        output };
}

} // namespace Cli
