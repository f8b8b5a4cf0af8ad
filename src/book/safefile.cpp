#include "safefile.h"

#include <QSaveFile>

namespace Tallyra {

namespace {

// QFileDevice::write() reports a short write (a full disk, a file size limit)
// as success; writing the rest then fails with the system's reason.
bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 count = device.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

} // namespace

bool replaceFile(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && writeAll(file, bytes) && file.commit())
        return true;
    error = file.errorString();
    return false;
}

} // namespace Tallyra
