// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileread.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests how a file is opened for reading and how a refusal is worded, against real files of
// several kinds. Before each row a new temporary folder is made, and the tests that need files
// fill it with the same set by makeFiles, then pick one by name. The open is checked by its
// reason, its flag and the descriptor it gives; the refusal check and the error texts are compared
// as strings alone.
const QString notRegular = QStringLiteral("The file is not a regular file.");

} // namespace

class TestFileRead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openRegularFileForReading_data();
    void openRegularFileForReading();
    void specialFileRefusal_data();
    void specialFileRefusal();
    void systemReason_data();
    void systemReason();

private:
    QString homeFile(const QString &name) const { return QDir(home->path()).filePath(name); }
    void makeFiles() const;

    std::unique_ptr<QTemporaryDir> home;
};

void TestFileRead::init()
{
    // QTest calls this before each data row as well, so makeFiles can use the same names again
    // without mkdir or mkfifo meeting an old entry.
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

// A book, a folder, a FIFO, links to a book and to a device, a dangling link.
void TestFileRead::makeFiles() const
{
    writeFile(homeFile("book.tly"), "the book");
    QVERIFY(QDir(home->path()).mkdir("folder.tly"));
    QCOMPARE(mkfifo(QFile::encodeName(homeFile("pipe.tly")).constData(), 0600), 0);
    QVERIFY(QFile::link(homeFile("book.tly"), homeFile("link.tly")));
    QVERIFY(QFile::link("/dev/zero", homeFile("zero.tly")));
    QVERIFY(QFile::link(homeFile("missing.tly"), homeFile("dangling.tly")));
}

void TestFileRead::openRegularFileForReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error"); // empty: opened
    // Tells a refusal for the file's kind from a failed open: a folder and a missing file give a
    // reason too, but leave this false.
    QTest::addColumn<bool>("notRegular");
    QTest::newRow("a regular file is opened") << "book.tly" << QString() << false;
    QTest::newRow("a link to one is followed") << "link.tly" << QString() << false;
    // Opened without waiting: the open of a FIFO would block until a writer came.
    QTest::newRow("a FIFO is refused without blocking") << "pipe.tly" << notRegular << true;
    QTest::newRow("a link to a device is refused") << "zero.tly" << notRegular << true;
    QTest::newRow("a folder is refused in QFile's words") << "folder.tly"
                                                          << "file to open is a directory" << false;
    QTest::newRow("a missing file gives the system's reason")
        << "missing.tly"
        << "No such file or directory" << false;
    QTest::newRow("a dangling link gives the system's reason")
        << "dangling.tly"
        << "No such file or directory" << false;
}

void TestFileRead::openRegularFileForReading()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(bool, notRegular);
    makeFiles();
    QString reason;
    // Starts as true, so the rows that expect false also prove that the call clears it.
    bool refused = true;

    const int fd = Tallyra::openRegularFileForReading(homeFile(name), reason, &refused);

    QCOMPARE(reason, error);
    QCOMPARE(refused, notRegular);
    // A descriptor and a reason exclude each other: one of the two comes back, whichever way the
    // open goes.
    QCOMPARE(fd >= 0, error.isEmpty());
    if (fd < 0)
        return;
    // Reads block again, as a regular file's never need to wait.
    QCOMPARE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    // The descriptor must not pass to a program started while the file is open.
    QCOMPARE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    char bytes[16] = {};
    // The buffer is larger than the file, so the read stops at the 8 bytes of "the book"; the
    // zeros left after them end the string for the comparison below.
    QCOMPARE(::read(fd, bytes, sizeof bytes), ssize_t(8));
    QCOMPARE(QByteArray(bytes), QByteArray("the book"));
    ::close(fd);
}

void TestFileRead::specialFileRefusal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a regular file is not refused") << "book.tly" << QString();
    // An empty refusal does not mean that the file can be read: for a folder or a missing file the
    // open that follows has the better reason to give.
    QTest::newRow("a folder is left to the open") << "folder.tly" << QString();
    QTest::newRow("a missing file is left to the open") << "missing.tly" << QString();
    QTest::newRow("a FIFO is refused") << "pipe.tly" << notRegular;
    QTest::newRow("a link to a device is refused") << "zero.tly" << notRegular;
}

void TestFileRead::specialFileRefusal()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    makeFiles();
    QCOMPARE(Tallyra::specialFileRefusal(homeFile(name)), refusal);
}

void TestFileRead::systemReason_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << ENOENT << "No such file or directory";
    QTest::newRow("permission") << EACCES << "Permission denied";
    QTest::newRow("full disk") << ENOSPC << "No space left on device";
    QTest::newRow("size limit") << EFBIG << "File too large";
    QTest::newRow("closed stream") << EBADF << "Bad file descriptor";
}

void TestFileRead::systemReason()
{
    QFETCH(int, error);
    // QTEST takes the expected value from the row's "reason" column itself, so that column needs
    // no QFETCH.
    QTEST(Tallyra::systemReason(error), "reason");
}

QTEST_GUILESS_MAIN(TestFileRead)
#include "tst_fileread.moc"
