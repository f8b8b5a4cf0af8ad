// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "commands.h"
#include "messages.h"

#include "bookfolder.h"
#include "booktotals.h"
#include "courserules.h"
#include "degree.h"
#include "plan.h"
#include "planreport.h"
#include "remainingunits.h"
#include "translation.h"
#include "unicodetext.h"

#include <limits>

namespace Cli {

namespace {

// Works out where a degree stands and what could still change it, and writes the answer as text or
// JSON. plan turns the command line into a checked PlanRequest and returns a Job, which calls
// planFor when it is run. planFor fills a DegreeTally from the books, with the changes of --set
// applied in memory, and planFigures derives every answer from that one tally. A bad option ends
// in a usage error before the job exists, except for changes that leave the countable range, which
// show only once the books are read.
const QString command = QStringLiteral("plan");
using Format::json;
using Format::text;
using Tallyra::ChangeMade;
using Tallyra::PlanFigures;
using Tallyra::TargetAnswer;

// The options are members so that readRequest can ask the parser with the same objects that were
// added to it. Their initialisers run before the constructor's body, which is why it can add them
// although they are declared below it.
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
    // The default makes the parser return a value even when the option is not given, so the grade
    // can be parsed unconditionally.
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
    // Unset means that no target was asked for, and grade is then not used.
    std::optional<Tallyra::Rational> target;
    int grade = Tallyra::topGrade;
    bool retakes = false;
    // Optional, because 0 is a valid number of units to ask about and must differ from not asking.
    std::optional<int> remainingUnits;
    Tallyra::DegreeRules rules;
    QString format;
    QString output;
};

// Stops at the first option that is wrong. The usage error is already printed when its status
// comes back, so the caller only passes it on.
Result<PlanRequest> readRequest(const PlanCommandLine &commandLine)
{
    const QCommandLineParser &parser = commandLine.parser();
    PlanRequest request;
    QString error;
    // The changes keep the order of the command line, which is also the order they are applied in.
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
        // isSet ignores defaults, so this refuses only a --grade that was really typed.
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
        // toInt also clears ok for a number too large for an int, so 2147483648 is refused. It
        // would accept a leading plus, which is turned away here: "5" and "0" pass, "+5" and "-5"
        // do not.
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

// As the window refuses such a course, so the totals never wrap.
ExitCode changeBook(strPairMap_t &book, const QList<Tallyra::CourseChange> &changes,
    const Tallyra::DegreeTally &tally, QList<ChangeMade> &made)
{
    // Without changes the book is as it was read, so the range is not tested here.
    if (changes.isEmpty())
        return Done;
    // Each change works on the book as the changes before it left it, and made records what
    // applyChange returned for each one.
    for (const Tallyra::CourseChange &change : changes)
        made.append({ change, Tallyra::applyChange(book, change) });
    // The range is tested once, on the finished book, so totals that are too large only between
    // two changes do not matter.
    return tally.staysInRange(book) ? Done : usageError(changesLeaveTheRange(), command);
}

// Changes go to the last semester; with none, to one of their own.
ExitCode readChangedDegree(const QStringList &books, const QList<Tallyra::CourseChange> &changes,
    Tallyra::DegreeTally &tally, QList<ChangeMade> &made)
{
    // readDegree is handed this to run on a book and say whether it is the last. With books for
    // three semesters, only the third is changed. It refers to the same tally that readDegree is
    // filling, so the range test can take the semesters counted so far into account.
    const auto changeLast = [&](const QString &, strPairMap_t &book, bool last) {
        return last ? changeBook(book, changes, tally, made) : Done;
    };
    if (const ExitCode status = readDegree(books, tally, {}, changeLast))
        return status;
    // No semesters means that the arguments gave no book, as an empty folder may. If there is one,
    // the changes were made in it already, and going on would count them twice.
    if (!tally.figures().semesters.isEmpty() || changes.isEmpty())
        return Done;
    strPairMap_t own;
    if (const ExitCode status = changeBook(own, changes, tally, made))
        return status;
    // This semester comes from no file, so its name is empty.
    tally.add(QString(), own);
    return Done;
}

PlanFigures planFigures(
    const Tallyra::DegreeTally &tally, const PlanRequest &request, QList<ChangeMade> changes)
{
    const Tallyra::DegreeRules &rules = request.rules;
    PlanFigures figures;
    figures.changes = changes;
    figures.courses = tally.coursesCounted();
    // These totals already include the changes, so the class, the target and the needs below all
    // answer for the changed degree.
    figures.totals = tally.figures().totals;
    const Tallyra::BookTotals &totals = figures.totals;
    figures.degreeClass = Tallyra::degreeClass(rules, totals.tcp, totals.tnu);
    figures.next = Tallyra::nextClassReach(rules, totals.tcp, totals.tnu);
    if (request.target) {
        // For instance, 10 units with 40 grade points, a target of 4.5 and grade 5 take 10 more
        // units, as (40 + 50) / 20 is 4.5.
        const std::optional<qint64> units =
            Tallyra::unitsToReach(totals.tcp, totals.tnu, *request.target, request.grade);
        // units stays empty when there is no answer. The GPA is then a mere 0, so units has to be
        // looked at first.
        figures.target = TargetAnswer { *request.target, request.grade, units,
            units ? Tallyra::gpaAfter(totals.tcp, totals.tnu, *units, request.grade) : 0 };
    }
    // latestAttempts relies on the tally having been built with Keep::LatestAttempts, which
    // planFor chooses by this same flag. The two conditions have to change together.
    if (request.retakes)
        figures.retakes = Tallyra::retakes(tally.latestAttempts(), totals, rules.retakes);
    // This tests whether a number was given, not whether it is above 0, so --remaining-units 0 is
    // answered too.
    if (request.remainingUnits) {
        figures.remainingUnits = request.remainingUnits;
        figures.needs = Tallyra::classNeeds(rules, totals.tcp, totals.tnu, *request.remainingUnits);
    }
    return figures;
}

// Text cannot hold a lone surrogate, which JSON keeps: a retake's name that
// has one is refused, naming the book its latest attempt is in.
ExitCode refuseNamesTextCannotHold(const Tallyra::DegreeTally &tally, const PlanFigures &figures)
{
    // Without --retakes there is no list of retakes whose names could fail.
    if (!figures.retakes)
        return Done;
    for (const Tallyra::Retake &retake : *figures.retakes) {
        if (const QString reason = Tallyra::nameUtf8CannotHold(retake.name); !reason.isEmpty())
            return fileError(inputName(tally.latestFile(retake.name)), reason);
    }
    return Done;
}

ExitCode planFor(const QStringList &books, const PlanRequest &request)
{
    // The latest attempts are kept only when retakes were asked for; the other answers need just
    // the totals and the count of courses.
    const auto keep = request.retakes ? Tallyra::DegreeTally::Keep::LatestAttempts
                                      : Tallyra::DegreeTally::Keep::Totals;
    Tallyra::DegreeTally tally(request.rules.retakes, keep);
    QList<ChangeMade> changes;
    if (const ExitCode status = readChangedDegree(books, request.changes, tally, changes))
        return status;
    const PlanFigures figures = planFigures(tally, request, changes);
    // JSON leaves before the check of the names, which applies to text alone.
    if (request.format == json)
        return writeOutput(request.output, Tallyra::planJson(figures, request.rules));
    // Checked before anything is written, so a refusal leaves an existing output file as it was.
    if (const ExitCode refused = refuseNamesTextCannotHold(tally, figures))
        return refused;
    return writeOutput(request.output, Tallyra::planText(figures, request.rules));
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
    // Copied out of the Result, so that the job can hold the request by value: it runs after this
    // function has returned and its locals are gone.
    const PlanRequest checked = *request;
    // The work gets the arguments as they were given, while the Job's own list of inputs has them
    // expanded by Tallyra::bookFiles. The Printing pointer goes unused, in keeping with
    // Needs::QtCore.
    return Job { Needs::QtCore,
        [books = *files, checked](const Printing *) { return planFor(books, checked); },
        Tallyra::bookFiles(*files), checked.output, QString() };
}

} // namespace Cli
