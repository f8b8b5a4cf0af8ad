#ifndef TALLYRA_SAFEFILE_H
#define TALLYRA_SAFEFILE_H

#include <QByteArray>
#include <QString>

namespace Tallyra {

// Replaces the file at path with the bytes, all or nothing: they are written
// beside it and renamed over it only once every byte is on the disk. On
// failure the old file is as it was, no temporary is left, and error says why.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &error);

// Why the path must not be opened at all, or nothing: a FIFO or a device
// would block the open or never end. A folder is left to the open, which
// names the fault in the system's words.
QString specialFileRefusal(const QString &path);

// The system's words for an errno value, as Qt gives them for a failed open.
QString systemReason(int error);

} // namespace Tallyra

#endif // TALLYRA_SAFEFILE_H
