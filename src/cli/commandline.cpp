// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "commandfiles.h"
#include "messages.h"

namespace Cli {

namespace {

// Wraps Qt's parser for the commands that share options, checks and error style. A command first
// adds its options, then calls parse once, and after that reads the typed values through the
// getters. Parse deals with --help and the checks on arguments, format and byte-order mark; bands,
// rules and letter grades are checked later, when their getters are called, and can still end in a
// usage error. Option names are constants because adding an option and reading it must use the
// same one.
const QString formatName = QStringLiteral("format");
const QString bandsName = QStringLiteral("bands");
const QString retakeRuleName = QStringLiteral("retake-rule");
const QString classRuleName = QStringLiteral("class-rule");

// The rule the option names, or the usage error that lists the choices.
template<typename Rule>
Result<Rule> ruleOption(const CommandLine &commandLine, const QString &option,
    const QStringList &names, std::optional<Rule> (*named)(const QString &))
{
    // Without the option this is the parser's default, the first of the names, so a default goes
    // through the same lookup as a typed value.
    const QString value = commandLine.parser().value(option);
    if (const std::optional<Rule> rule = named(value))
        return *rule;
    return commandLine.usageError(unknownRule(option, value, names));
}

const QString excelName = QStringLiteral("excel");
const QString outputOptionName = QStringLiteral("output");
const QString gradesOptionName = QStringLiteral("grades");

// As typed: Qt gives the name without its dashes.
QString optionAsTyped(const QString &name)
{
    // One letter takes one dash and longer names two: o becomes -o, output becomes --output.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QString parseError(const QCommandLineParser &parser)
{
    // Unknown options are reported first and one at a time; Qt's own text is used for the other
    // errors.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return unknownOption(optionAsTyped(unknown.first()));
    // Qt's other texts ("Missing value after '-o'.") in the style of the rest.
    QString text = parser.errorText();
    // "Missing value after '-o'." becomes "missing value after '-o'": the full stop goes here and
    // the capital below.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // An empty text has no first character to change.
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

CommandLine::CommandLine(const QString &command, const QString &description,
    const QString &argument, const QString &argumentHelp, Arguments count)
    : m_command(command)
    , m_argument(argument)
    , m_count(count)
    , m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addPositionalArgument(argument, argumentHelp);
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
}

void CommandLine::addFormatOption(const QStringList &choices)
{
    // Kept for parse, which compares the given value with this list. The list must not be empty,
    // as its first entry becomes the default. A command that never calls this has no format check.
    m_formats = choices;
    m_parser.addOption(QCommandLineOption({ QStringLiteral("f"), formatName },
        QStringLiteral("Output format: %1 (default %2).")
            .arg(choices.join(QStringLiteral(", ")), choices.first()),
        QStringLiteral("FORMAT"), choices.first()));
}

void CommandLine::addOutputOption(const QString &note, const QString &valueName)
{
    const QString description =
        QStringLiteral("Write to %1, replacing it all or nothing (- for standard output).")
            .arg(valueName)
        + note;
    // The default value makes output() give standard output when -o is missing. It does not count
    // as set, so hasOutput() still tells the two cases apart.
    m_parser.addOption(QCommandLineOption(
        { QStringLiteral("o"), outputOptionName }, description, valueName, standardStream));
}

Result<QStringList> CommandLine::parse(const QStringList &arguments)
{
    // Qt skips the first entry as the program's name. Without the name put in front, the command's
    // first argument would be lost.
    if (!m_parser.parse(QStringList { programName } + arguments))
        return usageError(parseError(m_parser));
    // Comes before the argument checks, so --help works without a file. An unknown option beside
    // it is still refused, as the parser has failed by then.
    if (m_parser.isSet(m_help))
        return writeOutput(standardStream, helpText().toLocal8Bit());
    const QStringList given = m_parser.positionalArguments();
    if (given.isEmpty())
        return usageError(missingArgument(m_argument));
    // The second argument is the first one too many, so it is the one named in the message.
    if (m_count == One && given.size() > 1)
        return usageError(unexpectedArgument(given.at(1)));
    // Standard input can be read only once.
    if (given.count(standardStream) > 1)
        return usageError(standardInputGivenTwice());
    // The empty list is tested first, since Qt warns when a value is asked of an option that was
    // never added.
    if (!m_formats.isEmpty() && !m_formats.contains(format()))
        return usageError(unknownFormat(format(), m_formats));
    // The mark is With only when --excel was added and given, so commands without that option
    // never get as far as asking for the format here. "--excel --format json" ends here.
    if (byteOrderMark() == Tallyra::ByteOrderMark::With && format() != Format::csv)
        return usageError(excelNeedsCsv());
    // From here on the list holds at least one argument, exactly one for a command that takes One,
    // and "-" at most once.
    return given;
}

ExitCode CommandLine::usageError(const QString &message) const
{
    return Cli::usageError(message, m_command);
}

QString CommandLine::format() const
{
    return m_parser.value(formatName);
}

bool CommandLine::hasOutput() const
{
    return m_parser.isSet(outputOptionName);
}

QString CommandLine::output() const
{
    return Tallyra::outputStreamName(m_parser.value(outputOptionName));
}

Result<Tallyra::Bands> CommandLine::bands() const
{
    // Unlike the rule options, --bands has no default value in the parser, so its absence is
    // tested here and the default bands are returned unparsed.
    if (!m_parser.isSet(bandsName))
        return Tallyra::defaultBands();
    Tallyra::Bands bands;
    QString error;
    if (Tallyra::parseBands(m_parser.value(bandsName), bands, error))
        return bands;
    // The parser's reason is reported under the option's name, with the status for wrong usage.
    return usageError(optionRefused(bandsName, error));
}

void CommandLine::addExcelOption()
{
    m_excel = true;
    m_parser.addOption(QCommandLineOption(excelName,
        QStringLiteral("With --format csv: begin with a UTF-8 byte-order mark, by which Excel "
                       "knows the text is UTF-8.")));
}

Tallyra::ByteOrderMark CommandLine::byteOrderMark() const
{
    // m_excel is tested first so that the parser is not asked about an option the command never
    // added.
    return m_excel && m_parser.isSet(excelName) ? Tallyra::ByteOrderMark::With
                                                : Tallyra::ByteOrderMark::Without;
}

QCommandLineOption CommandLine::bandsOption()
{
    // The default is written out from defaultBands(), so the help follows a change of the bands
    // that bands() falls back on.
    return QCommandLineOption(bandsName,
        QStringLiteral("Degree classes as NAME=BOUND,...[,NAME]: each class from its lower "
                       "bound up to the next, the NAME without a bound below them all. "
                       "Default: ")
            + Tallyra::bandsText(Tallyra::defaultBands()) + QLatin1Char('.'),
        QStringLiteral("BANDS"));
}

QString CommandLine::helpText() const
{
    // Qt's usage line names the executable's path and not the command.
    const QString usage = QStringLiteral("Usage: %1 %2 [options] %3%4\n")
                              .arg(programName, m_command, m_argument,
                                  m_count == OneOrMore ? QStringLiteral("...") : QString());
    // Section 1 onward drops the first line of Qt's help, its usage line, and the line built above
    // takes its place.
    QString help = usage + m_parser.helpText().section(QLatin1Char('\n'), 1);
    // The text ends with a newline in either case, so the shell's prompt starts on a line of its
    // own.
    return help.endsWith(QLatin1Char('\n')) ? help : help + QLatin1Char('\n');
}

void CommandLine::addRuleOptions()
{
    // The default is the first name in the list, while the help text says "all (default)" in
    // words; reordering the names would call for changing both.
    m_parser.addOption(QCommandLineOption(retakeRuleName,
        QStringLiteral("Which attempts at a course count: all (default), every attempt; "
                       "latest, a course name that comes again in a later book replaces its "
                       "earlier attempts."),
        QStringLiteral("RULE"), Tallyra::retakeRuleNames().first()));
    m_parser.addOption(QCommandLineOption(classRuleName,
        QStringLiteral("What the class comes from: exact (default), the exact CGPA, GPAs "
                       "shown cut to 2 decimals; round or cut, the CGPA first rounded half up "
                       "or cut to 2 decimals."),
        QStringLiteral("RULE"), Tallyra::classRuleNames().first()));
    m_parser.addOption(bandsOption());
}

Result<Tallyra::DegreeRules> CommandLine::rules() const
{
    // Filled in only once the three options have passed. They are checked in the order retake
    // rule, class rule, bands, and the first bad one is the one reported.
    Tallyra::DegreeRules rules;
    const Result<Tallyra::RetakeRule> retakes = ruleOption<Tallyra::RetakeRule>(
        *this, retakeRuleName, Tallyra::retakeRuleNames(), Tallyra::retakeRuleNamed);
    if (!retakes)
        return retakes.status();
    const Result<Tallyra::ClassRule> classes = ruleOption<Tallyra::ClassRule>(
        *this, classRuleName, Tallyra::classRuleNames(), Tallyra::classRuleNamed);
    if (!classes)
        return classes.status();
    const Result<Tallyra::Bands> bands = this->bands();
    if (!bands)
        return bands.status();
    rules.retakes = *retakes;
    rules.classes = *classes;
    rules.bands = *bands;
    return rules;
}

void CommandLine::addGradesOption(const QString &use)
{
    // The use text opens the sentence and the default table closes it, so each command can say
    // what its letters are for.
    m_parser.addOption(QCommandLineOption(gradesOptionName,
        use + QStringLiteral(" as LETTER=GRADE,..., in place of ")
            + Tallyra::letterGradesText(Tallyra::defaultLetterGrades()) + QLatin1Char('.'),
        QStringLiteral("GRADES")));
}

Result<Tallyra::LetterGrades> CommandLine::letterGrades() const
{
    // Without --grades the default table is returned as it is; a given table replaces it and is
    // not merged with it.
    if (!hasGrades())
        return Tallyra::defaultLetterGrades();
    Tallyra::LetterGrades grades;
    QString error;
    if (Tallyra::parseLetterGrades(m_parser.value(gradesOptionName), grades, error))
        return grades;
    return usageError(optionRefused(gradesOptionName, error));
}

bool CommandLine::hasGrades() const
{
    return m_parser.isSet(gradesOptionName);
}

} // namespace Cli
