#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookfile.h"
#include "booktotals.h"
#include "courserules.h"
#include "plan.h"
#include "translation.h"

namespace Cli {

namespace {

const QString command = QStringLiteral("plan");

class PlanCommandLine : public CommandLine
{
public:
    PlanCommandLine()
        : CommandLine(command,
            QStringLiteral("Shows a course book's totals, GPA and degree class and how far the\n"
                           "next class is; what reaching a target takes, what changed courses\n"
                           "would give, and which retakes raise the GPA most. Writes nothing."),
            QStringLiteral("FILE"), QStringLiteral("The course book (.tly)."))
    {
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

QString applyChanges(strPairMap_t &book, const QList<Tallyra::CourseChange> &changes)
{
    QString lines;
    for (const Tallyra::CourseChange &change : changes) {
        const std::optional<QPair<int, int>> before = Tallyra::applyChange(book, change);
        const QString was = before
            ? QStringLiteral("was ") + courseValues(before->first, before->second)
            : QStringLiteral("new course");
        lines += QStringLiteral("Set ") + change.name + QStringLiteral(": ")
            + courseValues(change.unit, change.grade) + QStringLiteral(" (") + was
            + QStringLiteral(")\n");
    }
    return lines;
}

QString nextClassLine(const Tallyra::BookTotals &totals, const Tallyra::Bands &bands)
{
    const std::optional<Tallyra::DegreeClass> next =
        Tallyra::nextClass(bands, totals.tcp, totals.tnu);
    if (!next)
        return QStringLiteral("Next class: none\n");
    const std::optional<qint64> units =
        Tallyra::unitsToReach(totals.tcp, totals.tnu, next->lowerBound, Tallyra::topGrade);
    const QString reach = units ? moreUnits(*units) : QStringLiteral("cannot be reached");
    return QStringLiteral("Next class: ") + next->name + QStringLiteral(" from ")
        + Tallyra::decimalText(next->lowerBound) + QStringLiteral(", ")
        + Tallyra::gpaText(Tallyra::gapTo(totals.tcp, totals.tnu, next->lowerBound))
        + QStringLiteral(" to go, ") + reach
        + QStringLiteral(" at grade %1\n").arg(Tallyra::topGrade);
}

QString standingLines(const strPairMap_t &book, const Tallyra::Bands &bands)
{
    const Tallyra::BookTotals totals = Tallyra::bookTotals(book);
    const Tallyra::TotalsText text = Tallyra::totalsText(totals);
    const QString degreeClass = Tallyra::degreeClass(bands, totals.tcp, totals.tnu);
    return QStringLiteral("Courses: %1\nTNU: %2\nTCP: %3\nGPA: %4\nClass: ")
               .arg(QString::number(book.size()), text.tnu, text.tcp, text.gpa)
        + (degreeClass.isEmpty() ? QStringLiteral("-") : degreeClass) + QLatin1Char('\n')
        + nextClassLine(totals, bands);
}

QString targetLine(const Tallyra::BookTotals &totals, const Tallyra::Rational &target, int grade)
{
    const QString asked = QStringLiteral("Target %1 at grade %2: ")
                              .arg(Tallyra::decimalText(target), QString::number(grade));
    const std::optional<qint64> units =
        Tallyra::unitsToReach(totals.tcp, totals.tnu, target, grade);
    if (!units)
        return asked + QStringLiteral("cannot be reached\n");
    if (*units == 0)
        return asked + QStringLiteral("reached already\n");
    return asked + moreUnits(*units) + QStringLiteral(", GPA then ")
        + Tallyra::gpaText(Tallyra::gpaAfter(totals.tcp, totals.tnu, *units, grade))
        + QLatin1Char('\n');
}

QString retakeLines(const strPairMap_t &book)
{
    const QList<Tallyra::Retake> retakes = Tallyra::retakes(book);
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

QString planText(const strPairMap_t &book, const PlanRequest &request)
{
    QString text = standingLines(book, request.bands);
    if (request.target)
        text += targetLine(Tallyra::bookTotals(book), *request.target, request.grade);
    if (request.retakes)
        text += retakeLines(book);
    return text;
}

ExitCode planFor(const QString &file, const PlanRequest &request)
{
    Result<strPairMap_t> read = readBook(file);
    if (!read)
        return read.status();
    strPairMap_t &book = *read;
    const QString changes = applyChanges(book, request.changes);
    // As the window refuses such a course, so the totals never wrap.
    if (!Tallyra::totalsStayInRange(book))
        return usageError(
            QStringLiteral("--set: the totals would grow beyond what can be counted"), command);
    return writeOutput(QString(), (changes + planText(book, request)).toLocal8Bit()) ? Done
                                                                                     : Failed;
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
    return Job { Needs::QtCore, [=](const Printing *) { return planFor(file, checked); } };
}

} // namespace Cli
