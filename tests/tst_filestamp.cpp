// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filestamp.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks that a file's stamp changes when the file does and stays equal when it does not. Each
// test works in a temporary directory of its own, which is removed when the test ends. One test
// takes a stamp, makes the change its data row names and takes a second stamp; the others compare
// the path and descriptor overloads and ask for stamps where there is no file.
class TestFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void fileStampOf_data();
    void fileStampOf();
    void stampOfADescriptorIsThatOfItsPath();
    void noFileHasNoStamp();
};

void TestFileStamp::fileStampOf_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("nothing done keeps the stamp") << "none" << true;
    QTest::newRow("bytes added") << "size" << false;
    QTest::newRow("bytes changed, size kept, later time") << "time" << false;
    QTest::newRow("replaced by a file of the same size and time") << "inode" << false;
    QTest::newRow("read through a link, the target's stamp") << "link" << true;
}

void TestFileStamp::fileStampOf()
{
    QFETCH(QString, change);
    QFETCH(bool, same);
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath("book.tly");
    writeFile(path, "ab");
    const Tallyra::FileStamp before = Tallyra::fileStampOf(path);
    QVERIFY(before.known);
    struct stat old = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &old), 0);
    QString stamped = path;
    if (change == "size") {
        writeFile(path, "abc");
    } else if (change == "link") {
        stamped = QDir(home.path()).filePath("link.tly");
        QVERIFY(QFile::link(path, stamped));
    } else if (change != "none") {
        const QString written = change == "inode" ? QDir(home.path()).filePath("other") : path;
        writeFile(written, "cd");
        // The old times are put back to the nanosecond, so in the "inode" row the size and
        // modification time both match and only the file's identity is left to tell the two apart.
        timespec times[2] = { old.st_atim, old.st_mtim };
        // A whole second is added because two quick writes can fall into the same clock tick and
        // get equal times.
        if (change == "time")
            ++times[1].tv_sec;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
        // The new file is made beside the old one and renamed over it, so both exist at once and
        // cannot share an inode number.
        QVERIFY(written == path
            || ::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData())
                == 0);
    }
    QCOMPARE(Tallyra::fileStampOf(stamped) == before, same);
    QCOMPARE(Tallyra::fileStampOf(stamped) != before, !same);
}

void TestFileStamp::stampOfADescriptorIsThatOfItsPath()
{
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath("book.tly");
    writeFile(path, "ab");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const Tallyra::FileStamp opened = Tallyra::fileStampOf(fd);
    ::close(fd);
    QVERIFY(opened.known);
    QCOMPARE(opened.size, qint64(2));
    QVERIFY(opened == Tallyra::fileStampOf(path));
}

void TestFileStamp::noFileHasNoStamp()
{
    QTemporaryDir home;
    QVERIFY(!Tallyra::fileStampOf(QDir(home.path()).filePath("missing.tly")).known);
    QVERIFY(!Tallyra::fileStampOf(-1).known);
    QVERIFY(Tallyra::fileStampOf(QString()) == Tallyra::FileStamp());
}

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
