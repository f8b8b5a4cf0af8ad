#include "cli.h"

#include "commands.h"
#include "output.h"
#include "versiontext.h"

#include <QCommandLineParser>
#include <QGuiApplication>

namespace Cli {

namespace {

using Command = int (*)(const QStringList &arguments);

const QString reportCommand = QStringLiteral("report");

const QList<QPair<QString, Command>> commands {
    { reportCommand, report },
    { QStringLiteral("summary"), summary },
    { QStringLiteral("plan"), plan },
    { QStringLiteral("import"), importBook },
};

QString helpText()
{
    return QStringLiteral(
        "Usage: %1 COMMAND [options] ARGUMENTS\n"
        "Reports, summaries, planning and import for Tallyra course books (.tly).\n"
        "\n"
        "Commands:\n"
        "  report FILE [--format text|csv|json|pdf] [-o OUT]\n"
        "      The text or PDF report as the window exports it, or the book as CSV or "
        "JSON.\n"
        "  summary FILE... [--format table|csv|json] [--bands BANDS]\n"
        "      One line per book: courses, TNU, TCP, GPA and degree class.\n"
        "  plan FILE [--target GPA] [--grade G] [--set NAME=UNIT,GRADE]... [--retakes] "
        "[--bands BANDS]\n"
        "      Degree class and the next one, target GPA, what-if and retakes.\n"
        "  import CSV -o FILE.tly\n"
        "      A course book from a spreadsheet's CSV.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help; '%1 COMMAND --help' shows a command's.\n"
        "  --version   Show the version.\n"
        "\n"
        "Exit status: 0 done, 1 a file could not be read or written or a CSV line is "
        "bad, 2 wrong usage.\n")
        .arg(programName);
}

Command commandNamed(const QString &name)
{
    for (const auto &[commandName, command] : commands) {
        if (commandName == name)
            return command;
    }
    return nullptr;
}

// Decoded as QCoreApplication decodes them, for a look before there is one.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool needsGui(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == reportCommand
        && reportPrintsPdf(arguments.mid(2));
}

QtMessageHandler defaultHandler = nullptr;

// Qt's notes while the GUI starts (such as a missing XDG_RUNTIME_DIR) say
// nothing about the command; only what would stop it gets through.
void keepSevere(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        defaultHandler(type, context, message);
}

} // namespace

std::unique_ptr<QCoreApplication> application(int &argc, char **argv)
{
    if (!needsGui(argumentsOf(argc, argv)))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(keepSevere);
    auto gui = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(defaultHandler);
    return gui;
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    parser.addOptions({ help, version });
    // The command's options are its own; they are not parsed here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return writeOutput(QString(), helpText().toLocal8Bit()) ? Done : Failed;
    if (parser.isSet(version)) {
        const QString text = Tallyra::versionText(programName);
        return writeOutput(QString(), text.toLocal8Bit()) ? Done : Failed;
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return usageError(QStringLiteral("missing command"));
    const Command command = commandNamed(rest.first());
    if (!command)
        return usageError(QStringLiteral("unknown command '%1'").arg(rest.first()));
    return command(rest.mid(1));
}

} // namespace Cli
