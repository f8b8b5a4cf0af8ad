#ifndef TALLYRA_SAFEFILE_H
#define TALLYRA_SAFEFILE_H

#include <QByteArray>
#include <QString>

namespace Tallyra {

// A write past a file size limit would kill the process with SIGXFSZ, and an
// unsaved book with it; ignored, the write fails with EFBIG ("File too large")
// instead, whoever writes (the toolkit writes its own settings too). Each
// program calls this first.
void ignoreFileSizeSignal();

// Replaces the file at path with the bytes, all or nothing: they are written
// beside it and renamed over it only once every byte is on the disk. On
// failure the old file is as it was, no temporary is left, and error says why.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &error);

// Why the path must not be opened at all, or nothing: a FIFO or a device
// would block the open or never end. A folder is left to the open, which
// names the fault in the system's words.
QString specialFileRefusal(const QString &path);

} // namespace Tallyra

#endif // TALLYRA_SAFEFILE_H
