#include "commandline.h"

#include "output.h"

namespace Cli {

namespace {

const QString bandsName = QStringLiteral("bands");

} // namespace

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

bool CommandLine::parseQuietly(const QStringList &arguments)
{
    return m_parser.parse(QStringList { programName } + arguments);
}

bool CommandLine::parse(const QStringList &arguments, int &exitCode)
{
    if (!parseQuietly(arguments)) {
        exitCode = usageError(m_parser.errorText());
        return false;
    }
    if (m_parser.isSet(m_help)) {
        exitCode = writeOutput(QString(), helpText().toLocal8Bit()) ? Done : Failed;
        return false;
    }
    const qsizetype given = m_parser.positionalArguments().size();
    if (given == 0) {
        exitCode = usageError(QStringLiteral("missing %1").arg(m_argument));
        return false;
    }
    if (m_count == One && given > 1) {
        exitCode = usageError(
            QStringLiteral("unexpected argument '%1'").arg(m_parser.positionalArguments().at(1)));
        return false;
    }
    return true;
}

int CommandLine::usageError(const QString &message) const
{
    return Cli::usageError(message, m_command);
}

bool CommandLine::choice(const QCommandLineOption &option, const QStringList &choices,
    QString &value, int &exitCode) const
{
    value = m_parser.value(option);
    if (choices.contains(value))
        return true;
    exitCode = usageError(
        QStringLiteral("unknown %1 '%2' (choose %3)")
            .arg(option.valueName().toLower(), value, choices.join(QStringLiteral(", "))));
    return false;
}

bool CommandLine::bands(Tallyra::Bands &bands, int &exitCode) const
{
    if (!m_parser.isSet(bandsName)) {
        bands = Tallyra::defaultBands();
        return true;
    }
    QString error;
    if (Tallyra::parseBands(m_parser.value(bandsName), bands, error))
        return true;
    exitCode = usageError(QStringLiteral("--bands: ") + error);
    return false;
}

QCommandLineOption CommandLine::formatOption(const QStringList &choices)
{
    return QCommandLineOption({ QStringLiteral("f"), QStringLiteral("format") },
        QStringLiteral("Output format: %1 (default %2).")
            .arg(choices.join(QStringLiteral(", ")), choices.first()),
        QStringLiteral("FORMAT"), choices.first());
}

QCommandLineOption CommandLine::bandsOption()
{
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
    QString help = usage + m_parser.helpText().section(QLatin1Char('\n'), 1);
    return help.endsWith(QLatin1Char('\n')) ? help : help + QLatin1Char('\n');
}

} // namespace Cli
