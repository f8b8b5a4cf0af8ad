#ifndef TALLYRA_CLI_COMMANDLINE_H
#define TALLYRA_CLI_COMMANDLINE_H

#include "degreeclass.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace Cli {

// The options and arguments of one command, its --help, and its usage errors.
class CommandLine
{
public:
    enum Arguments { One, OneOrMore };

    // The command's name, what it does, and its positional argument.
    CommandLine(const QString &command, const QString &description, const QString &argument,
        const QString &argumentHelp, Arguments count = One);

    void addOption(const QCommandLineOption &option);
    const QCommandLineParser &parser() const { return m_parser; }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    // Parses without a word on stderr or stdout, for a look ahead.
    bool parseQuietly(const QStringList &arguments);

    // Parses what follows the command's name. False when the command is not
    // to run, with the exit code: Done after --help, WrongUsage otherwise.
    bool parse(const QStringList &arguments, int &exitCode);

    // The message and where help is, on stderr; returns WrongUsage.
    int usageError(const QString &message) const;

    // The option's value, one of choices, or its default when not given.
    bool choice(const QCommandLineOption &option, const QStringList &choices, QString &value,
        int &exitCode) const;

    // The bands of the --bands option, or the usual ones without it.
    bool bands(Tallyra::Bands &bands, int &exitCode) const;

    static QCommandLineOption formatOption(const QStringList &choices);
    static QCommandLineOption bandsOption();

private:
    QString helpText() const;

    QString m_command;
    QString m_argument;
    Arguments m_count;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
};

} // namespace Cli

#endif // TALLYRA_CLI_COMMANDLINE_H
