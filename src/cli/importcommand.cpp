#include "commandline.h"
#include "commands.h"
#include "output.h"

#include "bookfile.h"
#include "csvbook.h"

#include <QFile>

#include <limits>

namespace Cli {

namespace {

class ImportCommandLine : public CommandLine
{
public:
    ImportCommandLine()
        : CommandLine(QStringLiteral("import"),
            QStringLiteral("Makes a course book from a spreadsheet's CSV (UTF-8, the columns\n"
                           "name,unit,grade, the header optional), all or nothing: a bad line\n"
                           "is reported with its number and nothing is written."),
            QStringLiteral("CSV"), QStringLiteral("The CSV file, - for standard input."))
    {
        addOutputOption(QStringLiteral(" Required."), QStringLiteral("FILE.tly"));
    }
};

bool readInput(const QString &path, QByteArray &bytes, QString &error)
{
    if (error = notAFileReason(path); !error.isEmpty())
        return false;
    if (path == standardStream)
        return readStandardInput(std::numeric_limits<qsizetype>::max(), bytes, error);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    error = file.errorString();
    return false;
}

ExitCode importTo(const QString &input, const QString &output)
{
    QByteArray bytes;
    QString error;
    if (!readInput(input, bytes, error))
        return fileError(inputName(input), error);
    strPairMap_t book;
    Tallyra::CsvError csvError;
    if (!Tallyra::importCsv(bytes, book, csvError))
        return fileError(
            inputName(input) + QLatin1Char(':') + QString::number(csvError.line), csvError.reason);
    return writeOutput(output, Tallyra::encodeBook(book)) ? Done : Failed;
}

} // namespace

Result<Job> importBook(const QStringList &arguments)
{
    ImportCommandLine commandLine;
    const Result<QStringList> files = commandLine.parse(arguments);
    if (!files)
        return files.status();
    if (!commandLine.hasOutput())
        return commandLine.usageError(QStringLiteral("import needs -o FILE.tly"));
    const QString output = commandLine.output();
    const QString input = files->first();
    return Job { Needs::QtCore, [=](const Printing *) { return importTo(input, output); },
        { input }, output };
}

} // namespace Cli
