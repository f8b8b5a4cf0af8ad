#include "output.h"

#include "bookfile.h"
#include "safefile.h"
#include "unicodetext.h"

#include <QFile>

#include <cstdio>

namespace Cli {

const QString programName = QStringLiteral("tallyra-book");

namespace {

const QString standardOutput = QStringLiteral("-");

bool writeToStdout(const QByteArray &bytes, QString &error)
{
    QFile out;
    if (out.open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        && out.write(bytes) == bytes.size() && out.flush())
        return true;
    error = out.errorString();
    return false;
}

} // namespace

void printError(const QString &message)
{
    const QString line = programName + QStringLiteral(": ") + Tallyra::escapedForTerminal(message);
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

ExitCode fileError(const QString &where, const QString &reason)
{
    printError(where + QStringLiteral(": ") + reason);
    return Failed;
}

ExitCode usageError(const QString &message, const QString &command)
{
    printError(message);
    const QString help = command.isEmpty() ? programName : programName + QLatin1Char(' ') + command;
    std::fputs(
        qPrintable(QStringLiteral("Try '%1 --help' for more information.\n").arg(help)), stderr);
    return WrongUsage;
}

Result<strPairMap_t> readBook(const QString &file)
{
    strPairMap_t book;
    QString error;
    if (!Tallyra::readBookFile(file, book, error))
        return fileError(file, error);
    return book;
}

bool writeOutput(const QString &path, const QByteArray &bytes)
{
    QString error;
    const bool toStdout = path.isEmpty() || path == standardOutput;
    if (toStdout ? writeToStdout(bytes, error) : Tallyra::replaceFile(path, bytes, error))
        return true;
    fileError(toStdout ? QStringLiteral("standard output") : path, error);
    return false;
}

} // namespace Cli
