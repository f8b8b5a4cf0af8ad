#ifndef TALLYRA_BOOKFILE_H
#define TALLYRA_BOOKFILE_H

#include "coursebook.h"

#include <QByteArray>
#include <QString>

namespace Tallyra {

// The course book file: a big-endian entry count, then each entry (name as
// UTF-16BE with its byte length, 0xFFFFFFFF for a null name; unit; grade)
// from the greatest name to the smallest. No header, no checksum.
QByteArray encodeBook(const strPairMap_t &book);

// All or nothing: false, and an empty book, unless the count and every entry
// it announces can be read whole. Bytes after the last entry are ignored.
bool decodeBook(const QByteArray &bytes, strPairMap_t &book);

// Whether every total the window can form from the book, whatever courses it
// later removes or takes out for editing, stays inside the 32-bit range.
bool totalsStayInRange(const strPairMap_t &book);

// Reads the course book file at path, all or nothing, as Load does: false,
// an empty book and the reason in error when it cannot be read, is damaged
// or holds totals out of range.
bool readBookFile(const QString &path, strPairMap_t &book, QString &error);

} // namespace Tallyra

#endif // TALLYRA_BOOKFILE_H
