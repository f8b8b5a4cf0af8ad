// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "semesterfiles.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

// Checks how file names are ordered, which entries of a folder count as books and how a list of
// arguments turns into a list of files. The comparison is tried on single pairs first and then as
// the predicate of a sort, on which the expected folder lists rest. The tests that need files
// build their own temporary folder, so no state passes from one test to another. Output lists are
// filled beforehand in several tests, to show whether a call replaces them or leaves them alone.
// The permission test judges its result in a forked child and hands the verdict back as an exit
// code.
class TestSemesterFiles : public QObject
{
    Q_OBJECT

private slots:
    void naturallyBefore_data();
    void naturallyBefore();
    void sortsSemestersNaturally();
    void folderStandsForItsBooks();
    void emptyFolderHoldsNoBooks();
    void argumentsKeepTheirOrder();
    void unreadableFolderGivesTheReason();
};

void TestSemesterFiles::naturallyBefore_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("before");

    QTest::newRow("y1s2 before y1s10") << "y1s2.tly"
                                       << "y1s10.tly" << true;
    QTest::newRow("y1s10 not before y1s2") << "y1s10.tly"
                                           << "y1s2.tly" << false;
    QTest::newRow("the year counts first") << "y1s10.tly"
                                           << "y2s1.tly" << true;
    QTest::newRow("9 before 10") << "sem9"
                                 << "sem10" << true;
    QTest::newRow("leading zeros compare by value") << "sem02"
                                                    << "sem10" << true;
    // Both numbers are worth 10, so the text decides: '0' sorts before '1'. Without such a
    // tie-break the two names would count as equal and a sort could leave them in either order.
    QTest::newRow("equal values: leading zeros in text order") << "a010"
                                                               << "a10" << true;
    // std::sort needs a strict order, in which no name comes before itself.
    QTest::newRow("the same name is not before itself") << "a10"
                                                        << "a10" << false;
    QTest::newRow("a prefix first") << "y1"
                                    << "y1s1" << true;
    QTest::newRow("letters in text order: capitals first") << "Y1"
                                                           << "y1" << true;
    QTest::newRow("digits before letters") << "1a"
                                           << "a" << true;
    // Both numbers are above the largest 64-bit value, about 1.8e19, so they can't be compared by
    // converting them. Plain text order would get them backwards, as '1' sorts before '9'.
    QTest::newRow("numbers longer than 64 bits") << "x99999999999999999999"
                                                 << "x100000000000000000000" << true;
}

void TestSemesterFiles::naturallyBefore()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    // QTEST compares with the "before" cell of the current row, so that column needs no QFETCH.
    QTEST(Tallyra::naturallyBefore(a, b), "before");
}

void TestSemesterFiles::sortsSemestersNaturally()
{
    // Plain text order would put y10s1 first and y1s10 before y1s2.
    QStringList names { "y2s1", "y1s10", "y1s2", "y10s1", "y1s1", "y1s01" };
    std::sort(names.begin(), names.end(), Tallyra::naturallyBefore);
    QCOMPARE(names, QStringList({ "y1s01", "y1s1", "y1s2", "y1s10", "y2s1", "y10s1" }));
}

void TestSemesterFiles::folderStandsForItsBooks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first four names are books, the capital ending included. The rest must be left out:
    // another ending, a hidden file, a name without a dot and a backup copy.
    for (const char *name : { "y1s1.tly", "y1s10.tly", "y1s2.tly", "NOTES.TLY", "notes.txt",
             ".hidden.tly", "tly", "y1s3.tly~" })
        writeFile(dir.filePath(name), "");
    // A folder is no book, whatever its name ends in.
    QVERIFY(QDir(dir.path()).mkdir("folder.tly"));
    QVERIFY(QFile::link(dir.filePath("y1s1.tly"), dir.filePath("link.tly")));
    QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("broken.tly")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("fifo.tly")).constData(), 0600), 0);

    // The old entry must be gone afterwards: the call replaces the list and doesn't append to it.
    QStringList books { "left over" };
    QString error;
    QVERIFY(Tallyra::folderBooks(dir.path(), books, error));
    const QString folder = dir.path() + '/';
    // Links and special files too, so that reading them refuses them by name.
    QCOMPARE(books,
        QStringList({ folder + "NOTES.TLY", folder + "broken.tly", folder + "fifo.tly",
            folder + "link.tly", folder + "y1s1.tly", folder + "y1s2.tly", folder + "y1s10.tly" }));
    // The same folder with its slash already there must not give paths with two slashes.
    QVERIFY(Tallyra::folderBooks(folder, books, error));
    QCOMPARE(books.first(), folder + "NOTES.TLY");
}

// A folder without books is a success with an empty list, not an error, and the old entry goes
// here too.
void TestSemesterFiles::emptyFolderHoldsNoBooks()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("readme.txt"), "");
    QStringList books { "left over" };
    QString error;
    QVERIFY(Tallyra::folderBooks(dir.path(), books, error));
    QCOMPARE(books, QStringList());
}

void TestSemesterFiles::argumentsKeepTheirOrder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("year2"));
    writeFile(dir.filePath("year2/s10.tly"), "");
    writeFile(dir.filePath("year2/s9.tly"), "");
    QStringList files;
    QString failed, error;
    // Only the folder is replaced, at its own place, by its sorted books. The other arguments pass
    // through as written, whether or not a file of that name exists.
    QVERIFY(Tallyra::semesterFiles(
        { "y1s1.tly", dir.filePath("year2"), "-", "missing.tly" }, files, failed, error));
    QCOMPARE(files,
        QStringList({ "y1s1.tly", dir.filePath("year2/s9.tly"), dir.filePath("year2/s10.tly"), "-",
            "missing.tly" }));
    QCOMPARE(failed, QString());
}

// Root reads every folder: a child that has given up root tries instead.
void TestSemesterFiles::unreadableFolderGivesTheReason()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("closed"));
    const QString closed = dir.filePath("closed");
    writeFile(closed + "/s1.tly", "");
    QCOMPARE(chmod(QFile::encodeName(closed).constData(), 0), 0);
    // QTemporaryDir opens its folder to the owner alone. The child's other user must get through
    // it, or the refusal would not come from the closed folder itself.
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // All three user ids change, so the child can't fall back on root's rights. Exit code 3
        // tells a failed change apart from a failed check, which gives 1.
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0)
            _exit(3);
        // The argument before the closed folder is a good one, yet the list must stay as it was: a
        // failure hands over no partial result.
        QStringList files { "kept" };
        QString failed, error;
        const bool read = Tallyra::semesterFiles({ "a.tly", closed }, files, failed, error);
        // The child leaves by _exit, so that it neither goes on with the test run as a second copy
        // nor runs the parent's exit handlers.
        _exit(!read && failed == closed && error == "Permission denied"
                    && files == QStringList { "kept" }
                ? 0
                : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Gives the owner access again, which QTemporaryDir needs to delete the folder's contents.
    chmod(QFile::encodeName(closed).constData(), 0700);
}

QTEST_GUILESS_MAIN(TestSemesterFiles)
#include "tst_semesterfiles.moc"
