#include "safefile.h"

#include "translation.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace Tallyra {

namespace {

// QSaveFile writes beside the target under the target's name and a suffix of
// this many bytes (".XXXXXX").
constexpr qsizetype temporarySuffixLength = 7;

// A write past a file size limit would kill the process with SIGXFSZ and the
// unsaved book with it; ignored, the write fails with EFBIG instead.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &m_previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    struct sigaction m_previous = {};
};

// Why the path cannot be replaced safely, or nothing.
QString refusalOf(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return QString();
    if (const QString refusal = specialFileRefusal(path); !refusal.isEmpty())
        return refusal;
    // A new file is linked in from an unnamed one; replacing an old one needs a
    // named temporary file beside it.
    const QString name = QFileInfo(target.canonicalFilePath()).fileName();
    const long nameMax =
        pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype longest = (nameMax > 0 ? nameMax : 255) - temporarySuffixLength;
    if (QFile::encodeName(name).size() > longest)
        return translated("The file name is too long: a file can be saved safely under a name "
                          "of at most %1 bytes.")
            .arg(longest);
    return QString();
}

// Unbuffered, so a short write is seen here and not in a flush that the
// commit would not check.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

bool syncToDisk(QSaveFile &file, QString &error)
{
    if (::fsync(file.handle()) == 0)
        return true;
    error = systemReason(errno);
    return false;
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

QString specialFileRefusal(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir()
        ? translated("The file is not a regular file.")
        : QString();
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString &error)
{
    error = refusalOf(path);
    if (!error.isEmpty())
        return false;
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, bytes)) {
        error = file.errorString();
        return false;
    }
    // The temporary file goes with the QSaveFile unless it is committed.
    if (!syncToDisk(file, error))
        return false;
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Tallyra
