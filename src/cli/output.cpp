// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "output.h"

#include "bookfile.h"
#include "safefile.h"
#include "semesterfiles.h"
#include "unicodetext.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Cli {

// Moves bytes between the commands and their files or standard streams, where "-" is standard
// input for reading and standard output for writing. holdStandardStreams has to run first, because
// it records which streams were closed at the start and the later reads and writes go by those
// flags. Books are read in layers: arguments become files, files become books, and books become
// semesters. The functions ending in Into hand the reason back to their caller, while readBook and
// readSemesters print it and return Failed. refuseOutputOntoInput belongs before writeOutput, as
// afterwards the input would already be overwritten.
const QString programName = QStringLiteral("tallyra-book");
const QString standardStream = QStringLiteral("-");

namespace {

// Which of stdin and stdout the program was started with closed.
bool stdinClosed = false;
bool stdoutClosed = false;

const QString standardInputName = QStringLiteral("standard input");
const QString standardOutputName = QStringLiteral("standard output");

// Straight to the descriptor, so the failure is the system's and is seen
// here, however small the output.
bool writeToStdout(const QByteArray &bytes, QString &error)
{
    // By now the descriptor may lead to /dev/null, which accepts everything, so the flag is what
    // still makes the output fail.
    if (stdoutClosed) {
        error = Tallyra::systemReason(EBADF);
        return false;
    }
    // write may take less than it is offered: if it takes 4 of 10 bytes, the next round offers the
    // 6 from offset 4. An interrupted call leaves written as it is and is tried again. Empty
    // output succeeds without a call.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count =
            ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno != EINTR) {
            error = Tallyra::systemReason(errno);
            return false;
        }
        if (count > 0)
            written += count;
    }
    return true;
}

// Both numbers are needed, since an inode number is unique only within its device.
struct FileIdentity
{
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// A regular file's device and inode, through any link, or nothing: a
// terminal or /dev/null may well be both input and output.
std::optional<FileIdentity> regularFile(const QString &path, int standardDescriptor)
{
    struct stat status = {};
    // For "-" the descriptor itself is asked, so a file that the shell redirected to or from is
    // recognised too.
    const int result = path == standardStream
        ? ::fstat(standardDescriptor, &status)
        : ::stat(QFile::encodeName(path).constData(), &status);
    // An output that does not exist yet also ends here, and so counts as no file in common with
    // the inputs.
    if (result != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

// F_GETFD only reads the descriptor's flags, so asking changes nothing.
bool isClosed(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void holdStandardStreams()
{
    // Both flags are taken before the loop below, which fills the closed descriptors and would
    // make them look open.
    stdinClosed = isClosed(STDIN_FILENO);
    stdoutClosed = isClosed(STDOUT_FILENO);
    // open returns the lowest free number, so going upwards the placeholder normally lands on the
    // closed descriptor itself.
    for (const int descriptor : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        if (!isClosed(descriptor))
            continue;
        const int placeholder = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        // A placeholder that is already in the right place must stay open; only one that landed
        // elsewhere is copied over and closed.
        if (placeholder >= 0 && placeholder != descriptor) {
            ::dup2(placeholder, descriptor);
            ::close(placeholder);
        }
    }
}

QString notAFileReason(const QString &path)
{
    if (path.isEmpty())
        return Tallyra::systemReason(ENOENT);
    // An empty result does not say that the file exists: a missing one is left for the open to
    // report. "-" is not looked up, even where a folder has that name.
    return path != standardStream && QFileInfo(path).isDir() ? Tallyra::systemReason(EISDIR)
                                                             : QString();
}

namespace {

// Up to size bytes of standard input, 0 at its end, or -1 with the system's
// reason.
qint64 readSomeStandardInput(char *data, qint64 size, QString &error)
{
    // As for stdout, a read from the /dev/null placeholder would look like empty input instead of
    // a failure.
    if (stdinClosed) {
        error = Tallyra::systemReason(EBADF);
        return -1;
    }
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, data, size_t(size));
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            error = Tallyra::systemReason(errno);
            return -1;
        }
    }
}

// Standard input read as it comes, so a reader holds no more than it needs.
class StandardInput : public QIODevice
{
public:
    // A pipe or terminal has no size and cannot be sought in, so QIODevice has to treat the data
    // as a stream.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        QString error;
        const qint64 count = readSomeStandardInput(data, size, error);
        // The reason goes into the device's errorString, the only way for it to reach a reader
        // that knows just a QIODevice.
        if (count < 0)
            setErrorString(error);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

bool readStandardInput(qsizetype limit, QByteArray &bytes, QString &error)
{
    bytes.clear();
    char buffer[65536];
    // The limit is tested between blocks, so bytes can end up to one block beyond it. With a limit
    // of 100000 and full blocks, 65536 bytes lead to another read and 131072 end the loop. At
    // exactly the limit it reads once more, to tell the end of the input from too much of it.
    while (bytes.size() <= limit) {
        const qint64 count = readSomeStandardInput(buffer, sizeof buffer, error);
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(buffer, count);
    }
    // Too much input is no error here: the caller has to compare the size of bytes with the limit.
    return true;
}

std::unique_ptr<QIODevice> openInput(const QString &path, QString &error)
{
    // The assignment also clears a reason left in error by an earlier call.
    if (error = notAFileReason(path); !error.isEmpty())
        return nullptr;
    if (path == standardStream) {
        auto input = std::make_unique<StandardInput>();
        // Unbuffered, so QIODevice does not read ahead of what the reader asks for.
        input->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return input;
    }
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::ReadOnly))
        return file;
    error = file->errorString();
    return nullptr;
}

QString inputName(const QString &path)
{
    return path == standardStream ? standardInputName : path;
}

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

QString unknownOption(const QString &option)
{
    return QStringLiteral("unknown option '%1'").arg(option);
}

QString unknownCommand(const QString &command)
{
    return QStringLiteral("unknown command '%1'").arg(command);
}

QString missingArgument(const QString &argument)
{
    return QStringLiteral("missing %1").arg(argument);
}

bool readBookInto(const QString &path, strPairMap_t &book, QString &error)
{
    if (error = notAFileReason(path); !error.isEmpty())
        return false;
    if (path != standardStream)
        return Tallyra::readBookFile(path, book, error);
    // Standard input is collected in memory before it is parsed.
    QByteArray bytes;
    return readStandardInput(Tallyra::maxBookFileSize, bytes, error)
        && Tallyra::readBookBytes(bytes, book, error);
}

Result<strPairMap_t> readBook(const QString &path)
{
    strPairMap_t book;
    QString error;
    if (!readBookInto(path, book, error))
        return fileError(inputName(path), error);
    return book;
}

bool bookFiles(const QStringList &arguments, QStringList &files, QString &failed, QString &error)
{
    // What files held before is dropped. After a failure it holds the files of the arguments
    // before the failed one.
    files.clear();
    for (const QString &argument : arguments) {
        // "-" is standard input, also where a folder has that name.
        QStringList expanded { argument };
        if (argument != standardStream
            && !Tallyra::semesterFiles({ argument }, expanded, failed, error))
            return false;
        files += expanded;
    }
    return true;
}

QStringList inputFiles(const QStringList &arguments)
{
    QStringList files;
    for (const QString &argument : arguments) {
        QStringList expanded;
        QString failed, error;
        // Each argument is expanded by itself, so one unreadable folder does not cost the others
        // their files. The reason is dropped here.
        files +=
            bookFiles({ argument }, expanded, failed, error) ? expanded : QStringList { argument };
    }
    return files;
}

bool readSemestersInto(const QStringList &arguments, QList<Tallyra::Semester> &semesters,
    QString &failed, QString &error)
{
    QStringList files;
    // All arguments are expanded before the first book is read. failed is therefore a folder when
    // the expansion fails and otherwise comes from the reading.
    return bookFiles(arguments, files, failed, error)
        && Tallyra::readSemesters(files, readBookInto, semesters, failed, error);
}

Result<QList<Tallyra::Semester>> readSemesters(const QStringList &arguments)
{
    QList<Tallyra::Semester> semesters;
    QString failed, error;
    if (!readSemestersInto(arguments, semesters, failed, error))
        return fileError(inputName(failed), error);
    return semesters;
}

ExitCode refuseOutputOntoInput(const QStringList &inputs, const QString &output)
{
    const std::optional<FileIdentity> written = regularFile(output, STDOUT_FILENO);
    if (!written)
        return Done;
    for (const QString &input : inputs) {
        // written holds a value here, so an input that is no regular file, and gives nothing,
        // cannot match it.
        if (regularFile(input, STDIN_FILENO) == written) {
            const QString which = input == standardStream
                ? standardInputName
                : QStringLiteral("the input '%1'").arg(input);
            return fileError(output == standardStream ? standardOutputName : output,
                QStringLiteral("the output is the same file as %1").arg(which));
        }
    }
    return Done;
}

ExitCode writeOutput(const QString &path, const QByteArray &bytes)
{
    const bool toStdout = path == standardStream;
    QString error = notAFileReason(path);
    // A folder or an empty name is refused before either way of writing is tried; otherwise the
    // writer that fails supplies the reason.
    if (error.isEmpty()
        && (toStdout ? writeToStdout(bytes, error) : Tallyra::replaceFile(path, bytes, error)))
        return Done;
    return fileError(toStdout ? standardOutputName : path, error);
}

} // namespace Cli
