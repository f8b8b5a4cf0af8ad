// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "standardstreams.h"

#include "filename.h"
#include "fileread.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tallyra {

// Reads and writes the standard streams straight through their descriptors, gives files and
// standard input one way to be opened, and finds an input that the output would overwrite. Two
// flags, set by holdStandardStreams, record which streams were closed at the start; reading and
// writing look at them first, so that call has to come before the others.
const QString standardStream = QStringLiteral("-");

namespace {

// Which of stdin and stdout the program was started with closed.
bool stdinClosed = false;
bool stdoutClosed = false;

struct FileIdentity
{
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &other) const
    {
        // Inode numbers are unique only within one device, so both must match.
        return device == other.device && inode == other.inode;
    }
};

// A regular file's device and inode, through any link, or nothing: a
// terminal or /dev/null may well be both input and output.
std::optional<FileIdentity> regularFile(const QString &path, int standardDescriptor)
{
    struct stat status = {};
    const int result = path == standardStream ? ::fstat(standardDescriptor, &status)
                                              : ::stat(encodedFileName(path).constData(), &status);
    if (result != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

bool isFolder(const QString &path)
{
    struct stat status = {};
    return ::stat(encodedFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isClosed(int descriptor)
{
    // F_GETFD changes nothing, and EBADF is the error that means the descriptor is not open.
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Up to size bytes of standard input, 0 at its end, or -1 with the system's
// reason.
qint64 readSomeStandardInput(char *data, qint64 size, QString &error)
{
    if (stdinClosed) {
        error = systemReason(EBADF);
        return -1;
    }
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, data, size_t(size));
        if (count >= 0)
            return count;
        // A signal that interrupts the read before any data came is no failure: the read is made
        // again.
        if (errno != EINTR) {
            error = systemReason(errno);
            return -1;
        }
    }
}

// Standard input read as it comes, so a reader holds no more than it needs.
class StandardInput : public QIODevice
{
public:
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        QString error;
        const qint64 count = readSomeStandardInput(data, size, error);
        if (count < 0)
            setErrorString(error);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

QString outputStreamName(const QString &output)
{
    return output == QLatin1String("/dev/stdout") ? standardStream : output;
}

void holdStandardStreams()
{
    // Noted before the loop fills the gaps: from then on the descriptors are open on /dev/null,
    // where a read would look like an empty input and a write would succeed with its bytes lost.
    stdinClosed = isClosed(STDIN_FILENO);
    stdoutClosed = isClosed(STDOUT_FILENO);
    for (const int descriptor : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        if (!isClosed(descriptor))
            continue;
        // The system gives the lowest free number, so going upwards from 0 the placeholder
        // normally lands on the closed descriptor itself; dup2 is for when it does not.
        const int placeholder = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (placeholder >= 0 && placeholder != descriptor) {
            ::dup2(placeholder, descriptor);
            ::close(placeholder);
        }
    }
}

QString notAFileReason(const QString &path)
{
    if (path.isEmpty())
        return systemReason(ENOENT);
    // A name with no file passes, as an output may not exist yet.
    return path != standardStream && isFolder(path) ? systemReason(EISDIR) : QString();
}

bool readStandardInput(qsizetype limit, QByteArray &bytes, QString &error)
{
    bytes.clear();
    char buffer[65536];
    // Stops only once past the limit, so a caller can tell too long an input by its size. With a
    // limit of 100000 and full reads, 65536 bytes lead to another read, and 131072 end the loop
    // with true.
    while (bytes.size() <= limit) {
        const qint64 count = readSomeStandardInput(buffer, sizeof buffer, error);
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(buffer, count);
    }
    return true;
}

std::unique_ptr<QIODevice> openInput(const QString &path, QString &error)
{
    // Asked first, because opening a folder read-only succeeds and would fail only at the first
    // read.
    if (error = notAFileReason(path); !error.isEmpty())
        return nullptr;
    if (path == standardStream) {
        auto input = std::make_unique<StandardInput>();
        // Unbuffered, so the device takes no more from the stream than its reader asks for.
        input->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return input;
    }
    const int fd = ::open(encodedFileName(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    auto file = std::make_unique<QFile>();
    // Once this open succeeds the QFile owns the descriptor and closes it.
    if (fd >= 0 && file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file;
    // Taken before the close, which may set errno itself.
    error = systemReason(errno);
    if (fd >= 0)
        ::close(fd);
    return nullptr;
}

bool writeStandardOutput(const QByteArray &bytes, QString &error)
{
    if (stdoutClosed) {
        error = systemReason(EBADF);
        return false;
    }
    // A write may take only part: if a pipe takes 4096 of 10000 bytes, the next write starts at
    // 4096 with 5904 left. An interrupted one leaves the count as it was and is tried again.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count =
            ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno != EINTR) {
            error = systemReason(errno);
            return false;
        }
        if (count > 0)
            written += count;
    }
    return true;
}

std::optional<QString> inputThatIsOutput(const QStringList &inputs, const QString &output)
{
    // An output that does not exist yet, or is a pipe or terminal, has no identity here, so no
    // input can clash with it.
    const std::optional<FileIdentity> written = regularFile(output, STDOUT_FILENO);
    if (!written)
        return std::nullopt;
    for (const QString &input : inputs) {
        // written holds a value by now, so an input without an identity never equals it.
        if (regularFile(input, STDIN_FILENO) == written)
            return input;
    }
    return std::nullopt;
}

} // namespace Tallyra
