// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookbytes.h"
#include "bookfile.h"
#include "bookof.h"
#include "filereplace.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Tallyra::decodeBook;
using Tallyra::encodeBook;

namespace {

// "name:unit:grade" in book order; a null name shows as <null>.
QStringList describe(const strPairMap_t &book)
{
    // A null and an empty QString compare equal, so the <null> marker is what lets a test tell the
    // two apart.
    QStringList entries;
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        const QString name = it.key().isNull() ? QStringLiteral("<null>") : it.key();
        entries
            << QStringLiteral("%1:%2:%3").arg(name).arg(it.value().first).arg(it.value().second);
    }
    return entries;
}

} // namespace

// Checks that a course book survives the trip to bytes and back, and that reading one from disk
// copes with a file that changes meanwhile. Qt Test runs the private slots as tests; one with a
// partner ending in _data runs once per row of that table, fetching columns by name, so the names
// must match. The tests up to roundTrip work on byte arrays in memory. The last two call
// readBookFile while a second thread changes the file, and both join that thread before they
// return.
class TestBookFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void everyCutOfTheTwoCourseFileIsUnreadable_data();
    void everyCutOfTheTwoCourseFileIsUnreadable();
    void write_data();
    void write();
    void roundTrip();
    void readingNeverBlocksOnAFifoSwappedIn();
    void readWaitsForAnInPlaceWriteOfOurs_data();
    void readWaitsForAnInPlaceWriteOfOurs();
};

void TestBookFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("book");
    // True where encoding the decoded book must give the input back. It is false for refused rows,
    // and for readable ones that have their entries in another order or bytes left after the last
    // counted entry.
    QTest::addColumn<bool>("rewritesSameBytes");

    // fromHex skips characters that are not hex digits, so spaces can part the fields.
    const auto hex = [](const QByteArray &digits) { return QByteArray::fromHex(digits); };
    QTest::newRow("empty book") << hex("00000000") << true << QStringList() << true;
    QTest::newRow("two courses, greatest name first")
        << twoCourses << true << QStringList { "BIO:2:5", "MTH:3:4" } << true;
    // Decodes to the same book as the row above, but the encoder writes MTH first, so the bytes
    // differ.
    QTest::newRow("two courses, smallest name first")
        << hex("00000002" + bio + mth) << true << QStringList { "BIO:2:5", "MTH:3:4" } << false;
    QTest::newRow("count 1 reads the first entry and ignores the rest")
        << hex("00000001" + mth + bio) << true << QStringList { "MTH:3:4" } << false;
    QTest::newRow("count 0 ignores the entries")
        << hex("00000000" + mth + bio) << true << QStringList() << false;
    QTest::newRow("count 3 is more than the entries")
        << hex("00000003" + mth + bio) << false << QStringList() << false;
    QTest::newRow("count 0xFFFFFFFF is more than the entries")
        << hex("FFFFFFFF" + mth + bio) << false << QStringList() << false;
    // A length of FFFFFFFF marks a null name and no name bytes follow: the next two numbers are
    // unit 1 and grade 2. Length 0 in the next row is an empty name instead.
    QTest::newRow("null name") << hex("00000001 FFFFFFFF 00000001 00000002") << true
                               << QStringList { "<null>:1:2" } << true;
    QTest::newRow("empty name") << hex("00000001 00000000 00000001 00000002") << true
                                << QStringList { ":1:2" } << true;
    QTest::newRow("unit 0xFFFFFFFF reads as -1") << hex("00000001 00000002 0041 FFFFFFFF 00000004")
                                                 << true << QStringList { "A:-1:4" } << true;
    QTest::newRow("signed grade") << hex("00000001 00000002 0041 00000001 80000000") << true
                                  << QStringList { "A:1:-2147483648" } << true;
    // The length counts bytes, not characters: one character outside the 16-bit range takes two
    // UTF-16 units, so 4 bytes.
    QTest::newRow("surrogate pair in a name")
        << hex("00000001 00000004 D834DD1E 00000001 00000002") << true
        << QStringList { QString::fromUtf8("\U0001D11E:1:2") } << true;
    // The file holds unit 1, then unit 2, and the book lists 2 before 1. Writing must walk the
    // book backwards to get the same bytes again.
    QTest::newRow("name twice: the later entry comes first")
        << hex("00000002 00000006 004D00540048 00000001 00000004"
               "          00000006 004D00540048 00000002 00000004")
        << true << QStringList { "MTH:2:4", "MTH:1:4" } << true;
    QTest::newRow("odd name length")
        << hex("00000001 00000003 004100 00000001 00000002") << false << QStringList() << false;
    QTest::newRow("name length past the end")
        << hex("00000001 00000008 0041 00000001 00000002") << false << QStringList() << false;
    // After the length only 12 of the 20 bytes are left, so the length has to be checked against
    // what remains.
    QTest::newRow("name length 0x7FFFFFF0 in a 20-byte file")
        << hex("00000001 7FFFFFF0 00000001 00000002 00000003") << false << QStringList() << false;
    // Even, and one below the null marker, so neither the odd-length rule nor the null case
    // catches it.
    QTest::newRow("name length 0xFFFFFFFE")
        << hex("00000001 FFFFFFFE 00000001 00000002") << false << QStringList() << false;
}

void TestBookFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rewritesSameBytes);
    // The stale entry must be gone afterwards in every row: decoding replaces the book, and a
    // refused file leaves it empty.
    strPairMap_t book = bookOf({ { "stale", 1, 1 } });
    QTEST(decodeBook(bytes, book), "readable");
    QTEST(describe(book), "book");
    if (rewritesSameBytes)
        QCOMPARE(encodeBook(book).toHex(' '), bytes.toHex(' '));
}

void TestBookFile::everyCutOfTheTwoCourseFileIsUnreadable_data()
{
    QTest::addColumn<int>("length");
    // The full length is left out, as it decodes. A cut to 22 bytes ends exactly after the first
    // entry (4 for the count, 18 for MTH) and is still refused, because the count says 2.
    for (int length = 0; length < twoCourses.size(); ++length)
        QTest::addRow("cut to %d bytes", length) << length;
}

void TestBookFile::everyCutOfTheTwoCourseFileIsUnreadable()
{
    QFETCH(int, length);
    strPairMap_t book;
    QVERIFY(!decodeBook(twoCourses.left(length), book));
    // Entries that were complete before the cut must not be handed out either.
    QVERIFY(book.isEmpty());
}

void TestBookFile::write_data()
{
    QTest::addColumn<strPairMap_t>("book");
    // Hex digits here, which write() turns into bytes; the table for read() holds the bytes
    // themselves.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty book is four zero bytes") << strPairMap_t() << QByteArray("00000000");
    QTest::newRow("two courses, 40 bytes, greatest name first")
        << bookOf({ { "MTH", 3, 4 }, { "BIO", 2, 5 } }) << "00000002" + mth + bio;
    // Small b (0x62) is greater than capital M (0x4D), so bio is the greatest name and is written
    // first.
    QTest::newRow("small letters sort after capitals")
        << bookOf({ { "MTH", 3, 4 }, { "bio", 2, 5 } })
        << "00000002 00000006 00620069006F 00000002 00000005" + mth;
    // A null and an empty name sort as equal, so they keep the duplicates' order.
    QTest::newRow("null and empty names")
        << bookOf({ { QString(), 1, 2 }, { QStringLiteral(""), 3, 4 } })
        << QByteArray("00000002 FFFFFFFF 00000001 00000002 00000000 00000003 00000004");
}

void TestBookFile::write()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeBook(book).toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

void TestBookFile::roundTrip()
{
    strPairMap_t book;
    // Names repeat from i = 400 on, so Kurs 0 to Kurs 99 come twice with different values: Kurs 0
    // gets -1:0 at i = 0 and 3:4 at i = 400. The comparison thus covers the order of duplicates
    // too.
    for (int i = 0; i < 500; ++i) {
        const QString name = QString::fromUtf8("Kurs %1 – Ökonomie ∑").arg(i % 400);
        book.insert(name, qMakePair(i % 6 - 1, (i * 7) % 6));
    }
    strPairMap_t readBack;
    QVERIFY(decodeBook(encodeBook(book), readBack));
    QCOMPARE(readBack, book);
    QCOMPARE(encodeBook(readBack), encodeBook(book));
}

namespace {

// Two names that trade places as fast as they can, until stopped.
class NameSwapper
{
public:
    NameSwapper(const QString &one, const QString &other)
        : m_one(QFile::encodeName(one))
        , m_other(QFile::encodeName(other))
        , m_thread([this] {
            // RENAME_EXCHANGE swaps both names in one atomic step, so a reader never finds either
            // of them missing.
            while (!m_stop)
                renameat2(
                    AT_FDCWD, m_one.constData(), AT_FDCWD, m_other.constData(), RENAME_EXCHANGE);
        })
    { }
    ~NameSwapper()
    {
        // The thread must have ended before its members go: destroying a std::thread that can
        // still be joined ends the program.
        m_stop = true;
        m_thread.join();
    }
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

private:
    const QByteArray m_one;
    const QByteArray m_other;
    std::atomic<bool> m_stop = false;
    // Declared last because members are initialised in this order: the thread uses the names and
    // m_stop as soon as it starts.
    std::thread m_thread;
};

} // namespace

void TestBookFile::readingNeverBlocksOnAFifoSwappedIn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString book = dir.filePath("book.tly");
    const QString fifo = dir.filePath("fifo");
    writeFile(book, twoCourses);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    constexpr int reads = 20000;
    std::atomic<int> done = 0;
    std::atomic<int> loaded = 0;
    std::atomic<int> refused = 0;
    std::atomic<bool> stop = false;
    // Not atomic: only the reader touches it until the join, and the checks come after that.
    QStringList otherwise;
    {
        // Declared before the reader's guard, so it is destroyed after it: the names go on
        // swapping until the reader has been joined.
        const NameSwapper swapper(book, fifo);
        std::thread reader([&] {
            for (; done < reads && !stop; ++done) {
                strPairMap_t read;
                QString error;
                Tallyra::ReadFailure failure {};
                if (Tallyra::readBookFile(book, read, error, &failure))
                    ++loaded;
                else if (failure == Tallyra::ReadFailure::NotARegularFile)
                    ++refused;
                else if (otherwise.size() < 5)
                    otherwise << error;
            }
        });
        // A timeout below returns from the function at once, so the join has to sit in a guard.
        const auto waitForReader = qScopeGuard([&] {
            // A reader blocked on the FIFO goes on once a writer comes.
            stop = true;
            for (const QString &name : { book, fifo }) {
                // Either name may be the FIFO at this moment, so both are opened. O_NONBLOCK makes
                // the open fail instead of waiting when no reader has the FIFO open.
                const int writer =
                    ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
            reader.join();
        });
        QTRY_VERIFY2_WITH_TIMEOUT(done == reads,
            qPrintable(QStringLiteral("read %1 times, then blocked").arg(int(done))), 60000);
    }

    QCOMPARE(otherwise, QStringList());
    QCOMPARE(loaded + refused, reads);
    // Unless both outcomes occurred, the swaps never met the reads and the test would prove
    // nothing.
    QVERIFY(loaded > 0);
    QVERIFY(refused > 0);
}

void TestBookFile::readWaitsForAnInPlaceWriteOfOurs_data()
{
    QTest::addColumn<int>("percent"); // of the new bytes written before the pause
    QTest::addColumn<bool>("resumes"); // else paused until the read has ended
    QTest::newRow("emptied and paused, then written: read whole") << 0 << true;
    QTest::newRow("half written and paused, then the rest: read whole") << 50 << true;
    QTest::newRow("half written and paused for ever: refused as still being written")
        << 50 << false;
}

// A write in place as ours writes it, holding the lock, stops part-way for
// far longer than a read takes to settle: no look at the file can tell it
// from a settled one. Another open of the file writes it, here in a thread,
// as the lock belongs to an open, not to a process.
void TestBookFile::readWaitsForAnInPlaceWriteOfOurs()
{
    QFETCH(int, percent);
    QFETCH(bool, resumes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("book.tly");
    writeFile(path, twoCourses);
    strPairMap_t written;
    for (int i = 0; i < 200; ++i)
        written.insert(QStringLiteral("Course %1").arg(i), qMakePair(3, 5));
    const QByteArray bytes = encodeBook(written);
    // The 200 courses encode to 6184 bytes, so 50 percent pauses after 3092 and 0 percent leaves
    // the file empty.
    const qsizetype before = bytes.size() * percent / 100;
    std::promise<void> paused;
    std::promise<void> readEnded;
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        // Taken before the file is emptied, so that the half-written state exists only under the
        // lock.
        Tallyra::takeFileLock(fd, Tallyra::FileLock::Exclusive);
        const bool first =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, bytes.constData(), size_t(before), 0) == before;
        // Set even if the first write failed, or the main thread would wait for ever.
        paused.set_value();
        if (resumes)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        else
            readEnded.get_future().wait();
        if (first)
            (void)!::pwrite(fd, bytes.constData() + before, size_t(bytes.size() - before), before);
        ::close(fd);
    });
    // Runs on a failed check too. If the writer waits for the end of the read, it must be told
    // first, or the join would never return.
    const auto endWriter = qScopeGuard([&] {
        if (!resumes)
            readEnded.set_value();
        writer.join();
    });
    // The read may start only once the file is cut short; earlier it could load the old two
    // courses.
    paused.get_future().wait();

    strPairMap_t read;
    QString error;
    Tallyra::ReadFailure failure {};
    const bool done = Tallyra::readBookFile(path, read, error, &failure);

    if (resumes) {
        QVERIFY2(done, qPrintable(error));
        QCOMPARE(read, written);
    } else {
        QVERIFY(!done);
        QCOMPARE(error, QStringLiteral("The file is still being written by another program."));
        QCOMPARE(failure, Tallyra::ReadFailure::Damaged);
    }
}

QTEST_GUILESS_MAIN(TestBookFile)
#include "tst_bookfile.moc"
