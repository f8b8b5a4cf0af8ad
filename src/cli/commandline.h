// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_COMMANDLINE_H
#define TALLYRA_CLI_COMMANDLINE_H

#include "result.h"

#include "csv.h"
#include "degreeclass.h"
#include "degreerules.h"
#include "lettergrades.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace Cli {

// The names --format takes.
namespace Format {
inline const QString text = QStringLiteral("text");
inline const QString table = QStringLiteral("table");
inline const QString csv = QStringLiteral("csv");
inline const QString json = QStringLiteral("json");
inline const QString pdf = QStringLiteral("pdf");
} // namespace Format

// Why the parser refused the command line, in the program's own words.
QString parseError(const QCommandLineParser &parser);

// The options and arguments of one command, its --help, and its usage errors.
class CommandLine
{
public:
    enum Arguments { One, OneOrMore };

    // The command's name, what it does, and its positional argument.
    CommandLine(const QString &command, const QString &description, const QString &argument,
        const QString &argumentHelp, Arguments count = One);

    void addOption(const QCommandLineOption &option);
    // Adds --format with its choices, the first its default; parse refuses
    // any other value.
    void addFormatOption(const QStringList &choices);
    // Adds -o, --output, "-" for standard output; the note ends its help.
    void addOutputOption(
        const QString &note = QString(), const QString &valueName = QStringLiteral("OUT"));
    const QCommandLineParser &parser() const { return m_parser; }

    // Parses what follows the command's name, once: the positional
    // arguments, or the end of the command, Done after --help and
    // WrongUsage otherwise.
    Result<QStringList> parse(const QStringList &arguments);

    // The message and where help is, on stderr; returns WrongUsage.
    ExitCode usageError(const QString &message) const;

    // The format parse found.
    QString format() const;

    // Whether -o was given, and the file it names, "-" without it.
    bool hasOutput() const;
    QString output() const;

    // The bands of the --bands option, or the usual ones without it.
    Result<Tallyra::Bands> bands() const;

    // Adds --excel, which --format csv alone takes: parse refuses it with any
    // other format.
    void addExcelOption();
    // Whether --excel asks for the byte-order mark.
    Tallyra::ByteOrderMark byteOrderMark() const;

    static QCommandLineOption bandsOption();

    // Adds --retake-rule, --class-rule and --bands, which degree, plan and
    // summary share.
    void addRuleOptions();

    // The rules those options give, the defaults where they are not given.
    Result<Tallyra::DegreeRules> rules() const;

    // Adds --grades, the letter-grade table; its help begins with what the
    // letters are for.
    void addGradesOption(const QString &use);
    // Whether --grades was given, and the letter grades it gives, the
    // default ones without it.
    bool hasGrades() const;
    Result<Tallyra::LetterGrades> letterGrades() const;

private:
    QString helpText() const;

    QString m_command;
    QString m_argument;
    Arguments m_count;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QStringList m_formats;
    bool m_excel = false;
};

} // namespace Cli

#endif // TALLYRA_CLI_COMMANDLINE_H
