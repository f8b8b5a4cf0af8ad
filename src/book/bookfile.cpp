// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"

#include "booktotals.h"
#include "fileread.h"
#include "filereplace.h"
#include "translation.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <ctime>
#include <unistd.h>

namespace Tallyra {

namespace {

// Converts a course book to and from its big-endian bytes, and loads such bytes from disk behind
// size and range checks. Loading runs from readBookFile, which opens and sizes the file, to
// readBookBytes, which has decodeBook fill the map through a FieldReader and then bounds the
// totals. A load that is refused leaves the caller's map empty, since both failWith and decodeBook
// clear it. Saving mirrors this: encodeBook walks the map backwards and feeds a BookWriter, whose
// field order must match the one decodeBook reads.
constexpr quint32 nullNameLength = 0xFFFFFFFF;

// Reads big-endian fields off a byte array; the first failure sticks.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray &bytes)
        : m_bytes(bytes)
    { }

    bool ok() const { return m_ok; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

    quint32 readUInt32()
    {
        // After a failure this returns 0 without moving, so a caller can read several fields in a
        // row and test ok() once at the end.
        if (!m_ok || remaining() < 4) {
            m_ok = false;
            return 0;
        }
        const quint32 value = qFromBigEndian<quint32>(m_bytes.constData() + m_position);
        m_position += 4;
        return value;
    }

    QString readName()
    {
        const quint32 length = readUInt32();
        if (!m_ok || length == nullNameLength)
            return QString();
        // Checked before allocating, so a huge length costs nothing.
        if (length % 2 != 0 || length > quint64(remaining())) {
            m_ok = false;
            return QString();
        }
        QString name(qsizetype(length / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_bytes.constData() + m_position, length / 2, name.data());
        m_position += length;
        // Length 0 gives an empty name that is not null, keeping it apart from the null name that
        // nullNameLength stands for.
        return length == 0 ? QStringLiteral("") : name;
    }

private:
    // Held by reference, so the byte array must outlive the reader.
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
    bool m_ok = true;
};

// The writer lists names from the greatest down, so an entry usually belongs
// at the front, where the hint makes its insert take constant time. Before
// its equals, as a plain insert would put it.
void insertEntry(strPairMap_t &book, const QString &name, const QPair<int, int> &course)
{
    // Emptiness is tested first because firstKey() needs an entry. With "B" in the book, "A" or a
    // second "B" goes to the front, while "C" takes the ordinary insert.
    if (book.isEmpty() || !(book.firstKey() < name))
        book.insert(book.cbegin(), name, course);
    else
        book.insert(name, course);
}

} // namespace

QByteArray encodeBook(const strPairMap_t &book)
{
    BookWriter writer(quint32(book.size()));
    // Equal names are written last first as well. Since insertEntry puts each before its equals,
    // decoding restores their original order.
    for (auto it = book.cend(); it != book.cbegin();) {
        --it;
        writer.add(it.key(), it.value());
    }
    return writer.bytes();
}

qint64 BookWriter::courseSize(QStringView name)
{
    // Four bytes each for the name length, unit and grade, then two per UTF-16 code unit: "Maths"
    // takes 12 + 10 = 22.
    return 12 + 2 * name.size();
}

BookWriter::BookWriter(quint32 courses, qint64 size)
{
    m_bytes.reserve(size);
    appendUInt32(courses);
}

void BookWriter::add(QStringView name, const QPair<int, int> &course)
{
    if (name.isNull()) {
        appendUInt32(nullNameLength);
    } else {
        appendUInt32(quint32(2 * name.size()));
        const qsizetype start = m_bytes.size();
        m_bytes.resize(start + 2 * name.size());
        qToBigEndian<char16_t>(name.utf16(), name.size(), m_bytes.data() + start);
    }
    // The cast keeps a negative value's bit pattern, so -1 is written as FF FF FF FF and
    // decodeBook's cast to qint32 turns it back into -1.
    appendUInt32(quint32(course.first));
    appendUInt32(quint32(course.second));
}

void BookWriter::appendUInt32(quint32 value)
{
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + 4);
    qToBigEndian(value, m_bytes.data() + start);
}

bool decodeBook(const QByteArray &bytes, strPairMap_t &book)
{
    book.clear();
    FieldReader reader(bytes);
    const quint32 count = reader.readUInt32();
    // The count is not used to reserve memory, and the loop stops at the first failed read, so a
    // huge count over few bytes ends early.
    for (quint32 i = 0; i < count && reader.ok(); ++i) {
        const QString name = reader.readName();
        const auto unit = qint32(reader.readUInt32());
        const auto grade = qint32(reader.readUInt32());
        if (reader.ok())
            insertEntry(book, name, qMakePair(unit, grade));
    }
    if (!reader.ok())
        book.clear();
    return reader.ok();
}

namespace {

// Returns false in every case, so callers can return its result directly; failure may be null.
bool failWith(strPairMap_t &book, QString &error, ReadFailure *failure, ReadFailure kind,
    const QString &reason)
{
    book.clear();
    error = reason;
    if (failure)
        *failure = kind;
    return false;
}

QString tooLargeReason()
{
    return translated("The file is larger than the %1 MiB a course book file can have.")
        .arg(maxBookFileSize / (1024 * 1024));
}

} // namespace

namespace {

// How often a file that changes while it is read is read again, and how
// long after its last change it is taken as settled.
constexpr int readAttempts = 5;
constexpr qint64 settleNanoseconds = 10 * 1000 * 1000;

// The file's times are those of the kernel's clock tick, coarser than a
// write: a file changed within the last one may still be being written.
bool changedJustNow(const FileStamp &stamp)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 age = (qint64(now.tv_sec) - stamp.modifiedSeconds) * 1000 * 1000 * 1000
        + (qint64(now.tv_nsec) - stamp.modifiedNanoseconds);
    return age >= 0 && age < settleNanoseconds;
}

// The file's bytes as they were at one moment: false, once no attempt found
// the file settled, the same before and after, and the same bytes twice in a
// row, as another program writes it. The change time is not compared, as a
// rename alone changes it.
bool readSteadily(QFile &file, QByteArray &bytes, FileStamp &stamp)
{
    const int fd = int(file.handle());
    const auto readWhole = [&file](qint64 size) {
        return file.seek(0) ? file.read(qMin(size, maxBookFileSize + 1)) : QByteArray();
    };
    for (int attempt = 0; attempt < readAttempts; ++attempt) {
        const FileStamp before = fileStampOf(fd);
        bytes = readWhole(before.size);
        stamp = fileStampOf(fd);
        if (file.error() != QFileDevice::NoError)
            return true;
        if (before == stamp && !changedJustNow(stamp) && readWhole(stamp.size) == bytes
            && fileStampOf(fd) == stamp)
            return true;
        const timespec settle = { 0, long(settleNanoseconds) };
        ::nanosleep(&settle, nullptr);
    }
    return false;
}

} // namespace

bool readBookFile(
    const QString &path, strPairMap_t &book, QString &error, ReadFailure *failure, FileStamp *stamp)
{
    book.clear();
    // Looked at first, so a device is not even opened; a FIFO put there
    // since is found by the open.
    if (const QString refusal = specialFileRefusal(path); !refusal.isEmpty())
        return failWith(book, error, failure, ReadFailure::NotARegularFile, refusal);
    bool notRegular = false;
    QString reason;
    const int fd = openRegularFileForReading(path, reason, &notRegular);
    if (fd < 0)
        return failWith(book, error, failure,
            notRegular ? ReadFailure::NotARegularFile : ReadFailure::CannotOpen, reason);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failWith(book, error, failure, ReadFailure::CannotOpen, file.errorString());
    }
    if (file.size() > maxBookFileSize)
        return failWith(book, error, failure, ReadFailure::TooLarge, tooLargeReason());
    // Our own in-place write holds it while the file is not whole, which no
    // look at the file can tell where that write stopped part-way for a while.
    if (!takeFileLock(fd, FileLock::Shared))
        return failWith(book, error, failure, ReadFailure::Damaged,
            translated("The file is still being written by another program."));
    QByteArray bytes;
    FileStamp read;
    // Else a book rewritten while it is read reads as a mix of both.
    const bool steady = readSteadily(file, bytes, read);
    releaseFileLock(fd);
    if (!steady)
        return failWith(book, error, failure, ReadFailure::Damaged,
            translated("The file kept changing while it was read."));
    if (file.error() != QFileDevice::NoError)
        return failWith(book, error, failure, ReadFailure::CannotOpen, file.errorString());
    if (!readBookBytes(bytes, book, error, failure))
        return false;
    if (stamp) {
        *stamp = read;
        stamp->digest = digestOf(bytes);
    }
    return true;
}

bool readBookBytes(
    const QByteArray &bytes, strPairMap_t &book, QString &error, ReadFailure *failure)
{
    // Repeated here for callers that bring their own bytes and so skip readBookFile's check of the
    // file size.
    if (bytes.size() > maxBookFileSize)
        return failWith(book, error, failure, ReadFailure::TooLarge, tooLargeReason());
    // Decoding must come first, as the range check works on the filled map. A book that decodes
    // but fails the range check is emptied again by failWith.
    if (!decodeBook(bytes, book) || !totalsStayInRange(book))
        return failWith(book, error, failure, ReadFailure::Damaged,
            translated("The file is damaged or is not a course book."));
    return true;
}

} // namespace Tallyra
