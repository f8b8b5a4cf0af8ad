// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreeprogram.h"
#include "filereplace.h"
#include "versiontext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

// --help and --version answer without a display, so they are read before the toolkit wants one.
bool onlyPrints(int argc, char **argv)
{
    // The search starts at 1, past the program's name, and compares whole arguments, so "--help"
    // is found at any place while joined short options such as "-hv" are not.
    for (int i = 1; i < argc; ++i) {
        for (const char *option : { "-h", "--help", "-v", "--version", "--help-all" }) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

QStringList pathsFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main",
        "Shows a student's degree from a folder of semester course books: each semester, the "
        "CGPA, the class of degree, charts and what the rest of the degree needs."));
    parser.addHelpOption();
    // The version option is declared by hand and not with addVersionOption(), as process() would
    // then answer it itself and the text of versionText() would not be printed.
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QCoreApplication::translate("QCommandLineParser", "Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("paths"),
        QCoreApplication::translate("main",
            "The folder of semester books, or the books (.tly) in the order they were taken."),
        QStringLiteral("[FOLDER | BOOK...]"));
    // process() prints the help or a parse error and ends the process itself, so what follows runs
    // only for arguments that parsed and did not ask for help.
    parser.process(arguments);
    if (parser.isSet(version)) {
        std::fputs(qPrintable(Tallyra::versionText(QStringLiteral("tallyra-degree"))), stdout);
        std::exit(EXIT_SUCCESS);
    }
    return parser.positionalArguments();
}

void describeApplication(QCoreApplication &application)
{
    application.setOrganizationName(QStringLiteral("Tallyra"));
    application.setApplicationName(QStringLiteral("Tallyra Degree"));
    application.setApplicationVersion(QStringLiteral(TALLYRA_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    Tallyra::ignoreFileSizeSignal();
    if (onlyPrints(argc, argv)) {
        // A core application needs no display and lives only within this branch, as a process may
        // hold just one application object at a time.
        QCoreApplication application(argc, argv);
        describeApplication(application);
        pathsFromCommandLine(application.arguments());
        return EXIT_SUCCESS;
    }
    QApplication application(argc, argv);
    describeApplication(application);
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLYRA_DEGREE_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TALLYRA_DEGREE_ID)));
    // The paths come from the application's arguments and not from argv, because QApplication
    // takes out the options meant for the toolkit, such as -style. They are parsed before the
    // window is run, so a bad option ends the program first.
    return Tallyra::runDegreeWindow(pathsFromCommandLine(application.arguments()));
}
