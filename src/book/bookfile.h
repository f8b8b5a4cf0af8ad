// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKFILE_H
#define TALLYRA_BOOKFILE_H

#include "coursebook.h"
#include "filestamp.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Tallyra {

// The course book file: a big-endian entry count, then each entry (name as
// UTF-16BE with its byte length, 0xFFFFFFFF for a null name; unit; grade)
// from the greatest name to the smallest. No header, no checksum.
QByteArray encodeBook(const strPairMap_t &book);

// Writes encodeBook's bytes a course at a time, the greatest name first, for
// a book that is not held as a map.
class BookWriter
{
public:
    // The file's size for a book of no courses, and what each course adds.
    static constexpr qint64 emptySize = 4;
    static qint64 courseSize(QStringView name);

    // size, when known, is the whole file's.
    explicit BookWriter(quint32 courses, qint64 size = 0);
    void add(QStringView name, const QPair<int, int> &course);
    const QByteArray &bytes() const { return m_bytes; }

private:
    void appendUInt32(quint32 value);

    QByteArray m_bytes;
};

// All or nothing: false, and an empty book, unless the count and every entry
// it announces can be read whole. Bytes after the last entry are ignored.
bool decodeBook(const QByteArray &bytes, strPairMap_t &book);

// Far beyond any real book (a course takes about 50 bytes), and small enough
// that the window's table of it (28 to 52 times the file, the more the
// shorter its names) fits in memory.
constexpr qint64 maxBookFileSize = 16 * 1024 * 1024;

enum class ReadFailure { CannotOpen, NotARegularFile, TooLarge, Damaged };

// Reads the course book file at path, all or nothing, as Load does: false,
// an empty book and the reason in error when it cannot be opened (the
// system's words), is not a regular file, is larger than maxBookFileSize, is
// damaged or holds totals out of range. Nothing is opened that could block.
// stamp gets the stamp of the file read.
bool readBookFile(const QString &path, strPairMap_t &book, QString &error,
    ReadFailure *failure = nullptr, FileStamp *stamp = nullptr);

// What readBookFile checks of the bytes once it has read them, for bytes read
// from elsewhere (standard input): no larger than maxBookFileSize, a whole
// course book, totals in range.
bool readBookBytes(
    const QByteArray &bytes, strPairMap_t &book, QString &error, ReadFailure *failure = nullptr);

} // namespace Tallyra

#endif // TALLYRA_BOOKFILE_H
