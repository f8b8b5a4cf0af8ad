// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statehome.h"
#include "testfiles.h"
#include "unsavedbooks.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Matches a time such as -2024-06-30-141503-207. namesTheKeptFile puts it in place of %1 in the
// name patterns.
const QString timePattern = QStringLiteral(R"(-\d{4}-\d\d-\d\d-\d{6}-\d{3})");

void setAge(const QString &path, qint64 seconds)
{
    const qint64 time = QDateTime::currentSecsSinceEpoch() - seconds;
    // Access and modification time get the same value, so either one gives the age. A failing
    // QCOMPARE returns from this helper only, but the test is still marked as failed.
    const timespec times[2] = { { time, 0 }, { time, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // path that stat cannot find gives 0, which none of the expected modes equals.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QByteArray kept(const QByteArray &name, const QByteArray &bytes)
{
    QByteArray path;
    QString error;
    // A failure comes back as text in place of the path, so a test that expects a path shows the
    // reason when its comparison fails.
    if (!Tallyra::keepInUnsavedBooks(name, bytes, path, error))
        return "<failed: " + error.toUtf8() + ">";
    return path;
}

} // namespace

// The tests work in a state home that init makes anew. Through kept they put a file in its folder,
// then look at the file's name, bytes and mode and at what else is left there.
// folderFollowsTheStateHome differs: it asks for the folder's path alone.
class TestUnsavedBooks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesTheKeptFile_data();
    void namesTheKeptFile();
    void folderAndFileArePrivate_data();
    void folderAndFileArePrivate();
    void keepsTheNewestAndTheRecent();
    void folderFollowsTheStateHome_data();
    void folderFollowsTheStateHome();
    void refusesAFolderOfAnotherUser();

private:
    std::unique_ptr<StateHome> state;
};

void TestUnsavedBooks::init()
{
    state = std::make_unique<StateHome>();
    QVERIFY(state->isValid());
}

void TestUnsavedBooks::cleanup()
{
    state.reset();
}

void TestUnsavedBooks::namesTheKeptFile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("pattern"); // %1: the time
    QTest::newRow("a book stays a book") << QByteArray("y1s1.tly") << "y1s1%1.tly";
    QTest::newRow("a report keeps its own extension") << QByteArray("report.txt") << "report%1.txt";
    QTest::newRow("a name without an extension gets none") << QByteArray("notes") << "notes%1";
    // The byte E9 alone is not UTF-8, so decoding gives U+FFFD in its place, which the pattern
    // expects.
    QTest::newRow("a name that is not UTF-8 keeps its bytes")
        << QByteArray("caf\xe9.tly") << "caf\\x{FFFD}%1.tly";
}

void TestUnsavedBooks::namesTheKeptFile()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, pattern);
    const QByteArray bytes("the bytes");

    const QByteArray path = kept(name, bytes);

    QCOMPARE(QFileInfo(QFile::decodeName(path)).path(), state->unsavedFolder());
    const QString fileName = QFileInfo(QFile::decodeName(path)).fileName();
    QVERIFY2(QRegularExpression("^" + pattern.arg(timePattern) + "$").match(fileName).hasMatch(),
        qPrintable(fileName));
    // Compared as bytes: the first three stand before the byte that decoding would lose, "caf" in
    // the last row.
    QVERIFY(path.startsWith(QFile::encodeName(state->unsavedFolder()) + "/" + name.left(3)));
    QFile file(QFile::decodeName(path));
    // Opened by its bytes, as a decoded name with U+FFFD in it encodes to other bytes than the
    // file's. AutoCloseHandle gives the descriptor to the QFile, which closes it.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QVERIFY(file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.readAll(), bytes);
    // By its bytes: Qt cannot name it to remove it with the folder.
    QCOMPARE(::unlink(path.constData()), 0);
}

void TestUnsavedBooks::folderAndFileArePrivate_data()
{
    QTest::addColumn<int>("folderMode"); // 0: no folder yet
    QTest::newRow("a new folder") << 0;
    QTest::newRow("a folder others may read is made private") << 0755;
}

void TestUnsavedBooks::folderAndFileArePrivate()
{
    QFETCH(int, folderMode);
    if (folderMode != 0) {
        QVERIFY(QDir().mkpath(state->unsavedFolder()));
        QCOMPARE(
            ::chmod(QFile::encodeName(state->unsavedFolder()).constData(), mode_t(folderMode)), 0);
    }
    ::umask(0);

    // With a umask of 0 the system takes no bits away, so the modes compared below are those the
    // code itself set.
    const QByteArray path = kept("book.tly", "bytes");

    ::umask(022);
    // The umask is set back before the comparisons, since a failing QCOMPARE returns at once and
    // later tests would run with 0.
    QCOMPARE(modeOf(QFile::decodeName(path)), mode_t(0600));
    QCOMPARE(modeOf(state->unsavedFolder()), mode_t(0700));
    // In this row the code had to make the parent folder too; in the other one mkpath made it.
    if (folderMode == 0)
        QCOMPARE(modeOf(state->path() + "/tallyra"), mode_t(0700));
}

void TestUnsavedBooks::keepsTheNewestAndTheRecent()
{
    QVERIFY(QDir().mkpath(state->unsavedFolder()));
    QDir folder(state->unsavedFolder());
    // Newest first: an hour older each.
    for (int i = 0; i < Tallyra::mostKeptFiles + 5; ++i) {
        const QString path = folder.filePath(QStringLiteral("old%1.tly").arg(i, 2, 10, QChar('0')));
        writeFile(path, "old");
        setAge(path, 3600 * (i + 1));
    }
    QStringList expected;
    // With N for mostKeptFiles there are N + 5 old files. The new one takes a place, so the N - 1
    // newest stay, from old00 on, and 6 go.
    for (int i = 0; i < Tallyra::mostKeptFiles - 1; ++i)
        expected << QStringLiteral("old%1.tly").arg(i, 2, 10, QChar('0'));

    const QByteArray path = kept("new.tly", "new");

    QStringList left = state->unsavedBooks();
    QVERIFY(left.removeOne(QFileInfo(QFile::decodeName(path)).fileName()));
    QCOMPARE(left, expected);

    // One older than the days kept goes, however few there are.
    for (const QString &name : std::as_const(left))
        QVERIFY(folder.remove(name));
    writeFile(folder.filePath("recent.tly"), "recent");
    // A day to either side of the limit, so the time the test takes cannot tip the result.
    setAge(folder.filePath("recent.tly"), 3600 * 24 * (Tallyra::keptFileDays - 1));
    writeFile(folder.filePath("ancient.tly"), "ancient");
    setAge(folder.filePath("ancient.tly"), 3600 * 24 * (Tallyra::keptFileDays + 1));

    kept("newer.tly", "newer");

    QCOMPARE(state->unsavedBooks().filter("recent").size(), 1);
    QCOMPARE(state->unsavedBooks().filter("ancient").size(), 0);
    // new, recent and newer: the file kept first was taken out of the list, not out of the folder.
    QCOMPARE(state->unsavedBooks().size(), 3);
}

void TestUnsavedBooks::folderFollowsTheStateHome_data()
{
    QTest::addColumn<QByteArray>("stateHome"); // "": unset, "%1": a temporary folder
    QTest::addColumn<QByteArray>("folder"); // "%h": the home folder
    QTest::newRow("XDG_STATE_HOME")
        << QByteArray("/somewhere") << QByteArray("/somewhere/tallyra/unsaved");
    QTest::newRow("unset, under the home folder")
        << QByteArray() << QByteArray("%h/.local/state/tallyra/unsaved");
    QTest::newRow("a relative one is ignored")
        << QByteArray("relative") << QByteArray("%h/.local/state/tallyra/unsaved");
}

void TestUnsavedBooks::folderFollowsTheStateHome()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QByteArray, folder);
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/student");
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);

    const QByteArray found = Tallyra::unsavedBooksFolder();

    qputenv("HOME", home);
    QCOMPARE(found, folder.replace("%h", "/home/student"));
}

void TestUnsavedBooks::refusesAFolderOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("Only root can give a folder to another user.");
    QVERIFY(QDir().mkpath(state->unsavedFolder()));
    QCOMPARE(::chown(QFile::encodeName(state->unsavedFolder()).constData(), 4243, 4243), 0);

    // Root could write in the folder whatever its owner, so the refusal must be the code's own;
    // the text is that of EPERM.
    QCOMPARE(kept("book.tly", "bytes"), QByteArray("<failed: Operation not permitted>"));

    QCOMPARE(state->unsavedBooks(), QStringList());
}

QTEST_GUILESS_MAIN(TestUnsavedBooks)
#include "tst_unsavedbooks.moc"
