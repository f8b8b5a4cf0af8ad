// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfolder.h"
#include "otheruser.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

// Checks the order in which book names are sorted and how folders given as arguments turn into the
// books they hold. naturallyBefore is tested alone and as the comparison for std::sort, then
// folderBooks on one folder, then bookFiles on whole argument lists, where a folder that yields no
// book stays in the list and is reported in a FolderFailure. The tests on folders build them in
// temporary directories, and bookFiles also moves the process into one, since its arguments are
// relative paths.
class TestBookFolder : public QObject
{
    Q_OBJECT

private slots:
    void naturallyBefore_data();
    void naturallyBefore();
    void sortsSemestersNaturally();
    void folderStandsForItsBooks();
    void emptyFolderHoldsNoBooks();
    void bookFiles_data();
    void bookFiles();
    void unreadableFolderGivesTheReason();
};

void TestBookFolder::naturallyBefore_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("before");

    // Plain text order would put y1s10 first, as 1 sorts before 2; here the digits count as the
    // numbers 2 and 10.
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
    // Both numbers are 10, so the text decides: 0 sorts before 1. Without such a tie-break the two
    // names would count as equal and sort in no fixed order.
    QTest::newRow("equal values: leading zeros in text order") << "a010"
                                                               << "a10" << true;
    // std::sort needs a strict order, in which nothing comes before itself.
    QTest::newRow("the same name is not before itself") << "a10"
                                                        << "a10" << false;
    QTest::newRow("a prefix first") << "y1"
                                    << "y1s1" << true;
    QTest::newRow("letters in text order: capitals first") << "Y1"
                                                           << "y1" << true;
    QTest::newRow("digits before letters") << "1a"
                                           << "a" << true;
    // Twenty nines already exceed the largest 64-bit number, so the digits cannot simply be
    // converted to an integer and compared.
    QTest::newRow("numbers longer than 64 bits") << "x99999999999999999999"
                                                 << "x100000000000000000000" << true;
}

void TestBookFolder::naturallyBefore()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(Tallyra::naturallyBefore(a, b), "before");
}

void TestBookFolder::sortsSemestersNaturally()
{
    QStringList names { "y2s1", "y1s10", "y1s2", "y10s1", "y1s1", "y1s01" };
    std::sort(names.begin(), names.end(), Tallyra::naturallyBefore);
    QCOMPARE(names, QStringList({ "y1s01", "y1s1", "y1s2", "y1s10", "y2s1", "y10s1" }));
}

void TestBookFolder::folderStandsForItsBooks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Of these, notes.txt, the hidden file, the bare tly and the name ending in a tilde must be
    // left out. NOTES.TLY stays in, as the suffix matches in either case.
    for (const char *name : { "y1s1.tly", "y1s10.tly", "y1s2.tly", "NOTES.TLY", "notes.txt",
             ".hidden.tly", "tly", "y1s3.tly~" })
        writeFile(dir.filePath(name), "");
    // A directory is no book, even with the right suffix.
    QVERIFY(QDir(dir.path()).mkdir("folder.tly"));
    QVERIFY(QFile::link(dir.filePath("y1s1.tly"), dir.filePath("link.tly")));
    QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("broken.tly")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("fifo.tly")).constData(), 0600), 0);

    // The old content must be replaced, not added to.
    QStringList books { "left over" };
    QString error;
    QVERIFY(Tallyra::folderBooks(dir.path(), books, error));
    const QString folder = dir.path() + '/';
    // Links and special files too, so that reading them refuses them by name.
    QCOMPARE(books,
        QStringList({ folder + "NOTES.TLY", folder + "broken.tly", folder + "fifo.tly",
            folder + "link.tly", folder + "y1s1.tly", folder + "y1s2.tly", folder + "y1s10.tly" }));
    // This time the folder ends in a slash, and the paths must not get a second one.
    QVERIFY(Tallyra::folderBooks(folder, books, error));
    QCOMPARE(books.first(), folder + "NOTES.TLY");
}

void TestBookFolder::emptyFolderHoldsNoBooks()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("readme.txt"), "");
    QStringList books { "left over" };
    QString error;
    // An empty result is a success here; it is bookFiles that reports a folder without books as a
    // failure.
    QVERIFY(Tallyra::folderBooks(dir.path(), books, error));
    QCOMPARE(books, QStringList());
}

void TestBookFolder::bookFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    // The first folder that stands for no book, and why.
    QTest::addColumn<QString>("failedFolder");
    QTest::addColumn<QString>("reason");
    // year2 is replaced in place by its books, with s9 before s10. A name that does not exist is
    // passed on unchanged.
    QTest::newRow("arguments keep their order")
        << QStringList { "y1s1.tly", "year2", "-", "missing.tly" }
        << QStringList { "y1s1.tly", "year2/s9.tly", "year2/s10.tly", "-", "missing.tly" }
        << QString() << QString();
    QTest::newRow("- is standard input, also where a folder has that name")
        << QStringList { "-" } << QStringList { "-" } << QString() << QString();
    QTest::newRow("the folder named - by another path stands for its books")
        << QStringList { "./-" } << QStringList { "./-/s1.tly" } << QString() << QString();
    // Two of these folders hold no book themselves, and the first one, empty, is the one reported.
    // Both stay in the list.
    QTest::newRow("a folder without books fails, kept for the output's check")
        << QStringList { "empty", "y1s1.tly", "students" }
        << QStringList { "empty", "y1s1.tly", "students" } << "empty"
        << "the folder holds no course book (.tly)";
    // The only book lies one level down, in students/ada, so the reason names the pattern that
    // would reach it. The argument keeps its trailing slash.
    QTest::newRow("a folder of students' folders: FOLDER/*/")
        << QStringList { "students/" } << QStringList { "students/" } << "students/"
        << "the folder holds no course book (.tly), but folders that do: give them as "
           "students/*/";
    // Repeats are not removed, and both spellings give the same paths.
    QTest::newRow("a folder given twice stands for its books twice")
        << QStringList { "year2", "year2/" }
        << QStringList { "year2/s9.tly", "year2/s10.tly", "year2/s9.tly", "year2/s10.tly" }
        << QString() << QString();
}

void TestBookFolder::bookFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(folder.mkdir("year2") && folder.mkdir("-") && folder.mkdir("empty")
        && folder.mkpath("students/ada"));
    for (const char *name : { "year2/s10.tly", "year2/s9.tly", "-/s1.tly", "students/ada/y1.tly" })
        writeFile(dir.filePath(name), "");
    // The arguments are relative, so the test works from inside the temporary folder. It goes back
    // before the first comparison, because a failed one returns at once and would leave later
    // tests in a deleted directory.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    Tallyra::FolderFailure failure;
    const QStringList expanded = Tallyra::bookFiles(arguments, &failure);
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(expanded, files);
    QTEST(failure.folder, "failedFolder");
    QTEST(failure.reason, "reason");
    // Every folder that fails here was read and holds no book.
    QCOMPARE(failure.readable, !failure.folder.isEmpty());
}

// Root reads every folder: a child that has given up root tries instead, in
// a folder it can reach.
void TestBookFolder::unreadableFolderGivesTheReason()
{
    // Only root needs the other user. Anyone else is refused by the closed folder directly, so the
    // test is skipped only when root cannot switch.
    if (const QString reason = whyNoOtherUsers(); geteuid() == 0 && !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder dir;
    QVERIFY(dir.isValid());
    const ClosedFolder folder(dir);
    QVERIFY(folder.isClosed());
    const QString closed = folder.path();
    // The result comes back from the child as one string, so the files are joined with | and the
    // four fields with line breaks.
    const QString said = inChild(
        [&] {
            Tallyra::FolderFailure failure;
            // The closed folder stands between two names to show that it keeps its place and that
            // the arguments after it are still handled.
            const QStringList files = Tallyra::bookFiles({ "a.tly", closed, "b.tly" }, &failure);
            // The last field separates a folder that could not be read from one that was read and
            // held no book.
            return QStringList { files.join('|'), failure.folder, failure.reason,
                failure.readable ? "read" : "not read" }
                .join('\n');
        },
        0, geteuid() == 0 ? saver : 0);
    // The folder that cannot be read stays an argument, for the refusal of an output onto it.
    QCOMPARE(said,
        QStringList({ "a.tly|" + closed + "|b.tly", closed, "Permission denied", "not read" })
            .join('\n'));
}

QTEST_GUILESS_MAIN(TestBookFolder)
#include "tst_bookfolder.moc"
