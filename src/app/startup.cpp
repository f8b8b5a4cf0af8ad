#include "startup.h"

#include "gp.h"
#include "versiontext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace Tallyra {

namespace {

// In the form the toolkit's parser reports wrong use.
void printError(const QString &message)
{
    std::fprintf(
        stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
}

} // namespace

bool chooseOffscreenWithoutDisplay(int argc, char **argv)
{
    for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        if (!qEnvironmentVariableIsEmpty(variable))
            return false;
    for (int i = 1; i < argc; ++i)
        for (const char *option : { "-platform", "--platform", "-display", "--display" })
            if (qstrcmp(argv[i], option) == 0)
                return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

int refuseWindowWithoutDisplay()
{
    printError(QCoreApplication::translate("main", "No display to show the window on."));
    return EXIT_FAILURE;
}

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Tallyra"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLYRA_ID));
    // The resource holds the icon rendered at each size a window manager asks for.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Files);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    QApplication::setWindowIcon(icon);
}

std::optional<QString> bookFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Works out a student's grade point average."));
    parser.addHelpOption();
    // The toolkit's own version option prints one line, not the GNU form.
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QCoreApplication::translate("QCommandLineParser", "Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("book"),
        QCoreApplication::translate("main", "The course book (.tly file) to open."),
        QStringLiteral("[book]"));
    parser.process(arguments);
    if (parser.isSet(version)) {
        std::fputs(qPrintable(versionText(QStringLiteral("tallyra"))), stdout);
        std::exit(EXIT_SUCCESS);
    }
    const QStringList books = parser.positionalArguments();
    if (books.size() > 1) {
        printError(QCoreApplication::translate("main", "Give at most one course book."));
        std::exit(EXIT_FAILURE);
    }
    if (books.isEmpty())
        return std::nullopt;
    return QFileInfo(books.first()).absoluteFilePath();
}

void showWindow(gp &window, const std::optional<QString> &book)
{
    window.show();
    if (book)
        window.loadFile(*book);
}

} // namespace Tallyra
