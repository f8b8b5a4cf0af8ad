// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookbytes.h"
#include "bookfile.h"
#include "bookof.h"
#include "bookrewriter.h"
#include "heldopen.h"
#include "modalanswerer.h"
#include "otheruser.h"
#include "sessionmanager.h"
#include "smalldisk.h"
#include "statehome.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the program's main window through its Save, Save As, Load, Clear All, Quit and close
// commands, and compares the bytes on disk, the message boxes and the window's own state with what
// is expected. Real files in a temporary home folder stand behind the tests, and faults come from
// the system itself: FIFOs, full or read-only disks, file size limits, sticky folders and other
// writers. An answerer has to exist before the click that opens its dialog or box, since the click
// does not return until that has been answered. Where a limit, another user or a session end is
// needed, a helper program runs the window in a child process and the test reads its output.
const QStringList bookFilters { "Tallyra(*.tly)", "All Files(*)" };
// Load and Save leave different titles: a load shows this prefix and the file's name, a save shows
// the bare full path. The tests use that to tell which of the two last succeeded.
const QString titlePrefix = QStringLiteral("Tallyra               ");
// The name in front is that of the file chosen in the test for damaged files, so that test has to
// write its bytes to damaged.tly.
const QString damagedText =
    QStringLiteral("damaged.tly: The file is damaged or is not a course book.");
const QString tooLargeText =
    QStringLiteral("The file is larger than the 16 MiB a course book file can have.");
const QString notRegularText = QStringLiteral("The file is not a regular file.");
const QString fileChangedText =
    QStringLiteral("book.tly has changed on disk since this window loaded or saved it.\n"
                   "Do you want to replace it with the book shown here?");

// Makes a book whose encoded size can be worked out. A course takes 4 bytes of name length, 2 for
// each character, and 4 each for units and grade, and the book starts with a 4-byte count. "Course
// number 0" has 15 characters, so a course below number 10 takes 42 bytes: 2 courses give 88
// bytes, 5 give 214, while 20000 give close to a megabyte.
strPairMap_t numberedCourses(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course number %1").arg(i), qMakePair(3, 4));
    return book;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a test from the slot of the same name ending
// in _data, once for each row. The slots init() and cleanup() run around each row too, so rows
// share no window and no files. The plain private methods below are helpers and are not run as
// tests.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveWithoutCurrentFileAsksForOne();
    void saveAsWritesTheNameAsTyped();
    void saveAsOverAnExistingFileAsksFirst();
    void saveFailureKeepsFileAndTitle_data();
    void saveFailureKeepsFileAndTitle();
    void saveOnAFullDiskKeepsOldFile_data();
    void saveOnAFullDiskKeepsOldFile();
    void saveUnderAFileSizeLimitKeepsOldFile_data();
    void saveUnderAFileSizeLimitKeepsOldFile();
    void fileDialogsUnderAFileSizeLimitKeepTheWindow();
    void loadAndSaveFollowALinkToABook();
    void loadAndSaveABookWhoseNameIsNotUtf8_data();
    void loadAndSaveABookWhoseNameIsNotUtf8();
    void saveAsOverANameThatIsNotUtf8AsksFirst();
    void saveAsksBeforeReplacingAFileChangedOnDisk_data();
    void saveAsksBeforeReplacingAFileChangedOnDisk();
    void saveDoesNotAskWhenOnlyTheTimeChanged_data();
    void saveDoesNotAskWhenOnlyTheTimeChanged();
    void saveAsksAgainWhenTheFileChangesWhileItSaves_data();
    void saveAsksAgainWhenTheFileChangesWhileItSaves();
    void saveInAStickyFolderWritesInPlace_data();
    void saveInAStickyFolderWritesInPlace();

    void loadTwoCourseExample();
    void loadListsCoursesInNameOrder();
    void loadKeepsValuesTheSpinBoxesCannotShow();
    void loadOfABookWithoutCourses_data();
    void loadOfABookWithoutCourses();
    void loadOfADamagedFileChangesNothing_data();
    void loadOfADamagedFileChangesNothing();
    void loadOfAPathThatCannotBeOpened_data();
    void loadOfAPathThatCannotBeOpened();
    void cancelledLoadChangesNothing();
    void loadRefusesWhatIsNoBookFile_data();
    void loadRefusesWhatIsNoBookFile();
    void loadOfABookBeingRewrittenIsNoMix_data();
    void loadOfABookBeingRewrittenIsNoMix();

    void discardKeepsTheUnsavedBook_data();
    void discardKeepsTheUnsavedBook();
    void keptBookIsPrivate();
    void failureToKeepLeavesQuitAndLoad_data();
    void failureToKeepLeavesQuitAndLoad();
    void sessionEndKeepsTheUnsavedBook_data();
    void sessionEndKeepsTheUnsavedBook();

private:
    // Gives a path inside the temporary home. It does not create the file.
    QString homeFile(const QString &name) const { return QDir(home.path()).filePath(name); }
    static QStringList saveInAChild(const QString &book, const QString &target, int sizeLimit);
    void load(const QString &path);
    void loadBook(const strPairMap_t &book, const QString &name = QStringLiteral("book.tly"));
    void saveAs(const QString &path);
    void saveAgainAsksNothing(const QString &path);
    void discard(const QString &command);

    // One folder serves the whole run. It is emptied between rows but keeps its path, so HOME
    // stays right after being set once.
    QTemporaryDir home;
    // Holds the window under test from init() to cleanup(). Tests that need a window under other
    // conditions start a helper program instead.
    std::unique_ptr<WindowDriver> driver;
};

// Runs once, before the first window exists. HOME is pointed at the temporary folder so that the
// dialogs' starting folder, and files placed by way of the home folder, stay out of the real home
// of whoever runs the tests. The comparison makes sure that Qt really reads the changed variable.
void TestFiles::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    QCOMPARE(QDir::homePath(), QDir(home.path()).absolutePath());
}

void TestFiles::init()
{
    driver = std::make_unique<WindowDriver>();
    // The buttons are clicked as a user would, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestFiles::cleanup()
{
    // The window goes before its files do, so nothing of it is still running while the folder is
    // emptied.
    driver.reset();
    QDir dir(home.path());
    // This removes the home folder itself as well as its contents, so the next line has to make it
    // again under the same path. A file that cannot be removed fails the row here, which is why
    // tests with names Qt cannot express unlink those files themselves.
    QVERIFY(dir.removeRecursively());
    QVERIFY(dir.mkpath("."));
}

void TestFiles::load(const QString &path)
{
    driver->load(path);
}

// Writes the book under the given name in the home folder and loads it, so that name becomes the
// current file.
void TestFiles::loadBook(const strPairMap_t &book, const QString &name)
{
    driver->loadBook(book, homeFile(name));
}

// Saves under a path where nothing exists yet: a box asking whether to replace a file would count
// as a failure here. As in the other helpers, a failed check leaves only this method by default,
// and the calling test runs on although it is already marked as failed.
void TestFiles::saveAs(const QString &path)
{
    FileDialogAnswerer dialog(path);
    MessageBoxAnswerer noBox;
    driver->click("pbSaveAs");
    QVERIFY(dialog.answered());
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

// Written by this window, the file is as it last saw it: a course added and
// saved again, no box asks.
void TestFiles::saveAgainAsksNothing(const QString &path)
{
    // The extra course makes the new bytes differ from those on disk, so a Save that silently did
    // nothing would fail the comparison below. The path has to be the window's current file.
    driver->addCourse({ "PHY", 2, 2 });
    MessageBoxAnswerer noBox;
    driver->click("saveBtn");
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    // Bytes are compared as spaced hex so that a failure prints something readable.
    QCOMPARE(contents(path).toHex(' '), Tallyra::encodeBook(driver->book()).toHex(' '));
}

// The child's box, title and current file, a line each, or why it failed. It
// runs under the file size limit.
QStringList TestFiles::saveInAChild(const QString &book, const QString &target, int sizeLimit)
{
    QProcess child;
    child.setProgram(QStringLiteral(TALLYRA_FAILING_SAVE_HELPER));
    child.setArguments({ book, target });
    // The modifier runs in the child after the fork and before the helper program starts, so the
    // limit is in force from the helper's first instruction. It keeps to plain system calls, as
    // little else may be used at that point.
    child.setChildProcessModifier([sizeLimit] {
        // The soft and the hard limit are the same, so an unprivileged child cannot raise its
        // limit again.
        const rlimit limit { rlim_t(sizeLimit), rlim_t(sizeLimit) };
        // If the limit cannot be set, the helper must not run without it. _exit() skips the exit
        // handlers copied from the test program, and the code 125 then shows up in the message
        // built below.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
    });
    child.start();
    // A timeout, a crash and a non-zero exit code all end as a list with a single item that holds
    // the reason, so callers notice it by the list's length.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return { QStringLiteral("the child failed (%1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError())) };
    // The output ends with a newline, so split() adds an empty last item: four printed lines come
    // back as five items.
    return QString::fromUtf8(child.readAllStandardOutput()).split('\n');
}

void TestFiles::saveWithoutCurrentFileAsksForOne()
{
    driver->addCourse({ "MTH", 3, 4 });
    const QStringList before = driver->windowState();

    // The second round shows that cancelling the dialog leaves no current file behind. Otherwise
    // the second Save would write without asking.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Built without a path, the answerer cancels the dialog.
        FileDialogAnswerer cancel;
        driver->click("saveBtn");
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.caption, QStringLiteral("Save GP"));
        QCOMPARE(cancel.nameFilters, bookFilters);
        QCOMPARE(cancel.directory, QDir::homePath());
    }
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), QString());
    // A cancelled Save must not have created an empty file either.
    QVERIFY(QDir(home.path()).isEmpty());
}

void TestFiles::saveAsWritesTheNameAsTyped()
{
    driver->addCourse({ "MTH", 3, 4 });
    driver->addCourse({ "BIO", 2, 5 });
    // The name has no suffix on purpose: the window must not add .tly to it.
    const QString path = homeFile("courses");

    saveAs(path);

    QCOMPARE(contents(path).toHex(' '), twoCourses.toHex(' '));
    QVERIFY(!QFile::exists(path + ".tly"));
    // After a save the title is the whole path, without the prefix that a load puts before the
    // name.
    QCOMPARE(driver->window()->windowTitle(), path);
    QCOMPARE(driver->currFile(), path);

    driver->addCourse({ "CHE", 1, 1 });
    // Used as a watcher here. If Save did open a dialog, it would be cancelled and counted instead
    // of blocking the test.
    FileDialogAnswerer noDialog;
    driver->click("saveBtn");
    QVERIFY(!noDialog.answered());
    // CHE is written as 6 bytes of name, three UTF-16 units with the high byte first, then units 1
    // and grade 1 as 32-bit numbers. In the file the courses stand in reverse name order, MTH,
    // CHE, BIO, while the table lists them forwards.
    const QByteArray che = " 00000006 004300480045 00000001 00000001";
    QCOMPARE(
        contents(path).toHex(' '), QByteArray::fromHex("00000003" + mth + che + bio).toHex(' '));
    // The folder holds the book alone, so neither a temporary file nor a second copy with a suffix
    // was left behind.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList { "courses" });
}

void TestFiles::saveAsOverAnExistingFileAsksFirst()
{
    const QString path = homeFile("old.tly");
    // These bytes are no book at all: Save As asks because the name is taken, whatever the file
    // contains.
    writeFile(path, "old bytes");
    driver->addCourse({ "MTH", 3, 4 });
    driver->addCourse({ "BIO", 2, 5 });

    FileDialogAnswerer dialog(path);
    // The box opens after the dialog has been accepted but within the same click, so both
    // answerers have to be in place beforehand.
    MessageBoxAnswerer replace(QMessageBox::Yes);
    driver->click("pbSaveAs");

    QVERIFY(dialog.answered());
    QVERIFY(replace.answered());
    QVERIFY(replace.text.contains("old.tly"));
    QCOMPARE(contents(path).toHex(' '), twoCourses.toHex(' '));
}

void TestFiles::saveFailureKeepsFileAndTitle_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason"); // empty: any
    QTest::newRow("a folder where the file should be") << "folder" << QString();
    QTest::newRow("a FIFO where the file should be, which must not block")
        << "pipe.tly" << notRegularText;
    // 246 letters and ".tly" make 250 bytes. That is within the 255 bytes a Linux file system
    // usually allows, so the old file can exist, but above the 248 the save accepts.
    QTest::newRow("a name too long for the temporary file beside it")
        << QString(246, 'n') + ".tly"
        << "The file name is too long: a file can be saved safely under a name of at most 248 "
           "bytes.";
}

void TestFiles::saveFailureKeepsFileAndTitle()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // The obstacles for the three rows are created in each row, so the listing taken below is the
    // same whichever of them is the target.
    QVERIFY(QDir(home.path()).mkdir("folder"));
    // Opening a FIFO for writing waits until someone reads from it, and nobody does here. A save
    // that opened it blindly would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(homeFile("pipe.tly")).constData(), 0600), 0);
    writeFile(homeFile(QString(246, 'n') + ".tly"), twoCourses);
    driver->addCourse({ "MTH", 3, 4 });
    const QString path = homeFile(target);
    // Makes the path the current file without loading it, as two of the three targets could not be
    // loaded.
    driver->setCurrFile(path);
    const QStringList before = driver->windowState();
    // Taken just before the save, so the comparison at the end finds a changed old file as well as
    // a leftover temporary one.
    const QStringList files = folderContents(home.path());

    MessageBoxAnswerer box;
    driver->click("saveBtn");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in Saving"));
    QVERIFY(!box.text.isEmpty());
    // The row with the folder leaves the reason open and asks only that the box says something.
    if (!reason.isEmpty())
        QCOMPARE(box.text, reason);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), path);
    QCOMPARE(folderContents(home.path()), files);
}

void TestFiles::saveOnAFullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As") << true;
}

void TestFiles::saveOnAFullDiskKeepsOldFile()
{
    QFETCH(bool, saveAs);
    // Mounts a small file system of its own inside the home folder, so it can be filled without
    // touching the real disk. Where that is not possible the test is skipped.
    SmallDisk disk(homeFile("disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QString target = disk.filePath("old.tly");
    // The old book has to be written before the disk is filled, as there is no room for it
    // afterwards.
    writeFile(target, twoCourses);
    QVERIFY(disk.fill("filler"));
    // A small book stays in any write buffer, so only the last flush can fail.
    loadBook(numberedCourses(3));
    // For Save the target is made the current file. For Save As the current file stays book.tly,
    // and a failed save must not change it to the target.
    if (!saveAs)
        driver->setCurrFile(target);
    const QStringList before = driver->windowState();
    const QString currFile = driver->currFile();
    const QStringList files = folderContents(homeFile("disk"));

    FileDialogAnswerer dialog(target);
    // Save As asks first whether to replace the file.
    MessageBoxAnswerer boxes(
        saveAs ? QList { QMessageBox::Yes, QMessageBox::Ok } : QList { QMessageBox::Ok });
    driver->click(saveAs ? "pbSaveAs" : "saveBtn");

    QCOMPARE(dialog.answered(), saveAs);
    QCOMPARE(boxes.answeredCount(), saveAs ? 2 : 1);
    QCOMPARE(boxes.titles.last(), QStringLiteral("Error in Saving"));
    // The system's own text for a full disk, which shows that the reason reached the user and was
    // not replaced by a general message.
    QCOMPARE(boxes.texts.last(), QStringLiteral("No space left on device"));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), currFile);
    // The old file is intact and the filler is still the only other file: the attempt left no
    // partial file on the disk.
    QCOMPARE(folderContents(homeFile("disk")), files);
}

void TestFiles::saveUnderAFileSizeLimitKeepsOldFile_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("an old file") << true;
    QTest::newRow("a new file, nothing left") << false;
}

void TestFiles::saveUnderAFileSizeLimitKeepsOldFile()
{
    QFETCH(bool, oldFile);
    // The limit lies between the two books. The old one of 40 bytes can be written under it, the
    // new one of 214 bytes cannot. The limit binds the child alone, so the test itself can write
    // both files.
    const int sizeLimit = 64;
    const QByteArray bookBytes = Tallyra::encodeBook(numberedCourses(5));
    QVERIFY(bookBytes.size() > 2 * sizeLimit);
    const QString bookPath = homeFile("big.tly");
    const QString target = homeFile("old.tly");
    writeFile(bookPath, bookBytes);
    if (oldFile)
        writeFile(target, twoCourses);

    // A file size limit binds root too. Past it, SIGXFSZ would end the child
    // unless the program, started as the child starts, keeps it from doing so.
    const QStringList said = saveInAChild(bookPath, target, sizeLimit);
    // Checked first because a failed child gives a list of one item, and the at() calls below
    // would then reach past its end.
    QCOMPARE(said.size(), 5);
    QCOMPARE(said.at(0), QStringLiteral("Error in Saving"));
    QCOMPARE(said.at(1), QStringLiteral("File too large"));
    // The title is still the one given by loading big.tly, so the failed save did not change it.
    QCOMPARE(said.at(2), titlePrefix + "big.tly");
    QCOMPARE(said.at(3), target);
    // A file that does not exist reads as the value "unreadable", so one comparison covers both an
    // old book that was kept and a new one that was not created.
    QCOMPARE(contents(target).toHex(' '), oldFile ? twoCourses.toHex(' ') : unreadable.toHex(' '));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files),
        oldFile ? QStringList({ "big.tly", "old.tly" }) : QStringList({ "big.tly" }));
}

void TestFiles::fileDialogsUnderAFileSizeLimitKeepTheWindow()
{
    const QString book = homeFile("book.tly");
    writeFile(book, twoCourses);
    const QString config = homeFile(".config");

    // The dialogs write the toolkit's own settings, which no save guards.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this variable the toolkit's settings go to .config under HOME, which is the
    // temporary home, where the test can look at them afterwards.
    environment.remove("XDG_CONFIG_HOME");
    child.setProcessEnvironment(environment);
    child.setProgram(QStringLiteral(TALLYRA_FILE_DIALOGS_HELPER));
    child.setArguments({ book, homeFile("copy.tly"), homeFile("report.txt") });
    child.setChildProcessModifier([] {
        // With a limit of 0 not one byte can be written to a regular file. The limit does not
        // apply to pipes, so the child can still report through its standard output.
        const rlimit limit { 0, 0 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start();
    QVERIFY(child.waitForFinished(60000));
    // Ending normally is part of the result: passing the size limit raises SIGXFSZ, which by
    // default ends the process.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split('\n'),
        QStringList({ "-", "Error in Saving: File too large", "Error in Exporting: File too large",
            titlePrefix + "book.tly", "" }));
    // A lock left behind would make the next dialog wait half a minute.
    QVERIFY(QDir(config).exists());
    QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Neither copy.tly nor report.txt may be left, not even as an empty file.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList { "book.tly" });
}

void TestFiles::loadAndSaveFollowALinkToABook()
{
    const QString book = homeFile("book.tly");
    const QString link = homeFile("link.tly");
    writeFile(book, twoCourses);
    QVERIFY(QFile::link(book, link));

    load(link);
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|3|4" }));
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "link.tly");

    // After the load the entry fields show BIO, so Next goes on to MTH and Remove takes MTH out.
    // What is left to save is BIO alone.
    driver->click("pbNext");
    driver->click("pbRemove");
    driver->click("saveBtn");

    // The link must still be a link. A save that put its new file in place under the link's name
    // would have replaced the link and left the book as it was.
    QCOMPARE(QFileInfo(link).symLinkTarget(), book);
    QCOMPARE(contents(book).toHex(' '), QByteArray::fromHex("00000001" + bio).toHex(' '));
}

void TestFiles::loadAndSaveABookWhoseNameIsNotUtf8_data()
{
    QTest::addColumn<int>("courses");
    QTest::newRow("a small book") << 2;
    QTest::newRow("a large book") << 2000;
}

// "café.tly" in Latin-1: the dialog shows it, as Qt names it, with U+FFFD.
void TestFiles::loadAndSaveABookWhoseNameIsNotUtf8()
{
    QFETCH(int, courses);
    // The hex escape ends at the dot, which is no hex digit, so the name holds the single byte E9.
    // On its own that byte is not valid UTF-8.
    const QByteArray latin = QFile::encodeName(home.path()) + "/caf\xe9.tly";
    const strPairMap_t book = numberedCourses(courses);
    const QByteArray bytes = Tallyra::encodeBook(book);
    // The file is made through the system call because QFile would encode the name from a QString,
    // which cannot hold this byte. O_EXCL makes sure the file is a new one.
    const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    // cleanup() works with Qt's names and would not reach this file, so it is unlinked by its
    // bytes. The guard also runs when a check ends the test early.
    const auto removeByBytes = qScopeGuard([&] { ::unlink(latin.constData()); });

    // The dialog hands over a name that fits no file as it stands, so the window has to find the
    // real file behind it.
    load(QFile::decodeName(latin));

    QCOMPARE(driver->book(), book);
    // The title shows the byte as the escape \xE9, so the name stays readable and distinct.
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "caf\\xE9.tly");
    driver->addCourse({ "CHE", 1, 1 });
    MessageBoxAnswerer noBox;
    driver->click("saveBtn");
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QFile saved;
    // Read back by the original bytes, which proves that the save went to the very file that was
    // loaded.
    const int read = ::open(latin.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(read >= 0 && saved.open(read, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(saved.readAll().toHex(' '), Tallyra::encodeBook(driver->book()).toHex(' '));
    // Not under the name Qt gives it, which is another file's.
    QVERIFY(!QFile::exists(QFile::decodeName(latin)));
}

void TestFiles::saveAsOverANameThatIsNotUtf8AsksFirst()
{
    const QByteArray latin = QFile::encodeName(home.path()) + "/caf\xe9.tly";
    const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, twoCourses.constData(), size_t(twoCourses.size())), twoCourses.size());
    ::close(fd);
    const auto removeByBytes = qScopeGuard([&] { ::unlink(latin.constData()); });
    // Reads the file under its real bytes. A file that cannot be opened gives "unreadable", which
    // matches neither expected content.
    const auto held = [&] {
        QFile file;
        const int read = ::open(latin.constData(), O_RDONLY | O_CLOEXEC);
        return read >= 0 && file.open(read, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
            ? file.readAll()
            : unreadable;
    };
    driver->addCourse({ "CHE", 1, 1 });

    // No has to come first: after Yes the old bytes are gone, and a refused replacement could no
    // longer be told from a finished one.
    for (const auto answer : { QMessageBox::No, QMessageBox::Yes }) {
        FileDialogAnswerer dialog(QFile::decodeName(latin));
        MessageBoxAnswerer replace(answer);
        driver->click("pbSaveAs");
        QVERIFY(dialog.answered());
        QVERIFY(replace.answered());
        QCOMPARE(replace.title, QStringLiteral("Replace File"));
        QCOMPARE(replace.text,
            QStringLiteral("caf\\xE9.tly already exists.\nDo you want to replace it?"));
        // After No the two courses are still there. After Yes the file holds the window's book,
        // the single course CHE.
        QCOMPARE(held().toHex(' '),
            (answer == QMessageBox::No ? twoCourses : Tallyra::encodeBook(driver->book()))
                .toHex(' '));
    }
}

void TestFiles::saveAsksBeforeReplacingAFileChangedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    // In this row the file doubles from 40 to 80 bytes. The other three rows keep the size, so the
    // change has to be noticed by something else.
    QTest::newRow("bytes added, by another program") << "size";
    QTest::newRow("bytes changed, size kept, later time") << "time";
    QTest::newRow("replaced by another file of the same size and time") << "inode";
    // As touch -r leaves it: only the inode's change time tells.
    QTest::newRow("bytes changed, size kept, time put back") << "time put back";
}

void TestFiles::saveAsksBeforeReplacingAFileChangedOnDisk()
{
    QFETCH(QString, change);
    const QString path = homeFile("book.tly");
    writeFile(path, twoCourses);
    load(path);
    driver->addCourse({ "CHE", 1, 1 });
    // What the window would write is encoded before the file is touched, for the comparison after
    // Yes.
    const QByteArray ours = Tallyra::encodeBook(driver->book());
    struct stat loaded = {};
    // Remembers the file's times as they were when it was loaded, to be put back or moved below.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &loaded), 0);
    // The same two courses, but BIO has 3 units instead of 2. All fields have a fixed width, so
    // the size stays at 40 bytes while the content differs.
    const QByteArray theirs =
        QByteArray::fromHex("00000002" + mth + " 00000006 00420049004F 00000003 00000005");
    QCOMPARE(theirs.size(), twoCourses.size());
    if (change == "size") {
        writeFile(path, theirs + theirs);
    } else {
        // For the inode row the new bytes go to a second file, which is then renamed over the
        // book. In the other rows the book itself is written over.
        const QString written = change == "inode" ? homeFile("other.tly") : path;
        writeFile(written, theirs);
        // The first entry is the time of access, the second the time of change to the bytes. Left
        // as they are, they hide the write from anyone who looks at that second time alone.
        timespec times[2] = { loaded.st_atim, loaded.st_mtim };
        if (change == "time")
            ++times[1].tv_sec;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
        if (written != path)
            QCOMPARE(::rename(QFile::encodeName(written).constData(),
                         QFile::encodeName(path).constData()),
                0);
    }
    // Taken after the change, so it holds the other program's bytes. Answering No must leave
    // exactly these.
    const QByteArray changed = contents(path);
    const QStringList before = driver->windowState();

    MessageBoxAnswerer keep(QMessageBox::No);
    driver->click("saveBtn");

    QVERIFY(keep.answered());
    QCOMPARE(keep.title, QStringLiteral("File Changed"));
    QCOMPARE(keep.text, fileChangedText);
    QCOMPARE(keep.icon, QMessageBox::Question);
    QCOMPARE(keep.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter without reading does not overwrite someone else's work.
    QCOMPARE(keep.defaultButton, QMessageBox::No);
    QCOMPARE(contents(path).toHex(' '), changed.toHex(' '));
    QCOMPARE(driver->windowState(), before);

    // The second Save asks again because the No before it changed nothing: the file still differs
    // from what the window loaded.
    MessageBoxAnswerer replace(QMessageBox::Yes);
    driver->click("saveBtn");
    QVERIFY(replace.answered());
    QCOMPARE(contents(path).toHex(' '), ours.toHex(' '));
    QCOMPARE(driver->window()->windowTitle(), path);

    // After replacing the file the window has to remember the state it wrote itself, or it would
    // ask about its own save.
    saveAgainAsksNothing(path);
}

void TestFiles::saveDoesNotAskWhenOnlyTheTimeChanged_data()
{
    QTest::addColumn<int>("courses");
    QTest::addColumn<bool>("saved"); // else loaded
    QTest::newRow("a small book loaded") << 2 << false;
    QTest::newRow("a large book loaded") << 2000 << false;
    // In the saved rows the bytes that the window has to recognise are those it wrote itself and
    // not those it read.
    QTest::newRow("a small book saved") << 2 << true;
    QTest::newRow("a large book saved") << 2000 << true;
}

void TestFiles::saveDoesNotAskWhenOnlyTheTimeChanged()
{
    QFETCH(int, courses);
    QFETCH(bool, saved);
    const QString path = homeFile("book.tly");
    driver->loadBook(numberedCourses(courses), path);
    if (saved) {
        driver->addCourse({ "CHE", 1, 1 });
        driver->click("saveBtn");
    }
    // A later time, as a copy or a sync tool leaves it; the bytes are the same.
    const QByteArray bytes = contents(path);
    // Writing the same bytes again already makes the file look touched. The time set below makes
    // sure of it even if the clock has not moved on since.
    writeFile(path, bytes);
    // A fixed time in seconds since 1970, which falls in 2033. Access and change time get the same
    // value.
    const timespec later[2] = { { 2000000000, 0 }, { 2000000000, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
    driver->addCourse({ "PHY", 2, 2 });

    MessageBoxAnswerer noBox;
    driver->click("saveBtn");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    // The comparison includes PHY, so it also proves that the save took place and was not quietly
    // dropped.
    QCOMPARE(contents(path).toHex(' '), Tallyra::encodeBook(driver->book()).toHex(' '));
}

void TestFiles::saveAsksAgainWhenTheFileChangesWhileItSaves_data()
{
    QTest::addColumn<bool>("changedBefore"); // since the load, so Save asks at once
    QTest::addColumn<bool>("changedWhileWriting"); // after Save's look, before the replacement
    QTest::addColumn<int>("changedWhileAsked"); // while each of the first boxes is up
    QTest::addColumn<QStringList>("answers"); // a "File Changed" box each
    // Each situation is tried with both final answers. Earlier boxes in a row are answered with
    // Yes, as a No would end the save before the next change matters.
    for (const QString last : { "No", "Yes" }) {
        const char *result =
            last == "No" ? "No keeps the other program's book" : "Yes writes the window's";
        QTest::addRow("changed while Save writes, asked; %s", result)
            << false << true << 0 << QStringList { last };
        QTest::addRow("changed while it asks, asked again; %s", result)
            << true << false << 1 << QStringList { "Yes", last };
        QTest::addRow("changed again while it asks again, asked a third time; %s", result)
            << true << false << 2 << QStringList { "Yes", "Yes", last };
        // Traced: the first change comes while the new file is being opened and brings up box 1.
        // While that box is shown the file changes again, so the Yes given there no longer covers
        // what is on disk, and box 2 asks about the second change.
        QTest::addRow("changed while Save writes and while it asks, asked again; %s", result)
            << false << true << 1 << QStringList { "Yes", last };
    }
}

// Another program writes the book while Save runs: after the window's look at
// the file (the kernel holds the save's open of its new file while the other
// program writes) or while a "File Changed" box is up. Each change is asked
// about before it is replaced.
void TestFiles::saveAsksAgainWhenTheFileChangesWhileItSaves()
{
    QFETCH(bool, changedBefore);
    QFETCH(bool, changedWhileWriting);
    QFETCH(int, changedWhileAsked);
    QFETCH(QStringList, answers);
    const QString path = homeFile("book.tly");
    writeFile(path, twoCourses);
    load(path);
    driver->addCourse({ "CHE", 1, 1 });
    const QByteArray ours = Tallyra::encodeBook(driver->book());
    // Each change another size, so that two within one tick of the clock differ too.
    int changes = 0;
    // Holds the latest book of the other program. After a final No this is what the file must
    // contain.
    QByteArray theirs;
    // Writes a book with one course more than the time before: 46 bytes, then 88, then 130. The
    // window's own book has 58 and the loaded one 40, so no two sizes agree.
    const auto change = [&] {
        theirs = Tallyra::encodeBook(numberedCourses(++changes));
        writeFile(path, theirs);
    };
    if (changedBefore)
        change();
    std::unique_ptr<HeldOpen> held;
    if (changedWhileWriting) {
        theirs = Tallyra::encodeBook(numberedCourses(++changes));
        const QByteArray book = QFile::encodeName(path);
        // Waits for a file whose name starts with "book.tly." to be opened in the home folder,
        // which is how the save names its new file. The values are captured by copy, so a later
        // change() does not alter what is written here.
        held = std::make_unique<HeldOpen>(home.path(), "book.tly.", [book, theirs] {
            // Opened without O_CREAT and truncated, so the existing file is written over in place
            // and keeps its inode.
            const int fd = ::open(book.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            (void)!::write(fd, theirs.constData(), size_t(theirs.size()));
            ::close(fd);
        });
        // The hold depends on what the system permits, so a machine that does not allow it skips
        // the row.
        if (!held->isWatching())
            QSKIP(qPrintable(held->error()));
    }
    const QStringList before = driver->windowState();
    QList<QMessageBox::StandardButton> presses;
    for (const QString &answer : answers)
        presses << (answer == "Yes" ? QMessageBox::Yes : QMessageBox::No);
    // One more, so a box too many is counted instead of waiting for ever.
    presses << QMessageBox::No;
    MessageBoxAnswerer boxes(presses);
    // Called while a box is up, with the box's number counted from 0. With changedWhileAsked at 2
    // the file changes under the first and the second box and stays alone under the third.
    boxes.whileShown = [&](int box) {
        if (box < changedWhileAsked)
            change();
    };

    driver->click("saveBtn");

    // If the save's open had not been held, the change would not have come at the moment the row
    // is about, and passing would prove nothing.
    if (held)
        QVERIFY(held->wasHeld());
    // This compares the number of boxes as well as their titles. If the spare answer was used, the
    // list is one longer than expected.
    QCOMPARE(boxes.titles, QStringList(answers.size(), QStringLiteral("File Changed")));
    for (const QString &text : std::as_const(boxes.texts))
        QCOMPARE(text, fileChangedText);
    // Hidden files are listed too, so a temporary file left by an abandoned attempt would show up,
    // whichever answer ended the save.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "book.tly" });
    if (answers.last() == "No") {
        QCOMPARE(contents(path).toHex(' '), theirs.toHex(' '));
        QCOMPARE(driver->windowState(), before);
        return;
    }
    QCOMPARE(contents(path).toHex(' '), ours.toHex(' '));
    QCOMPARE(driver->window()->windowTitle(), path);
    saveAgainAsksNothing(path);
}

void TestFiles::saveInAStickyFolderWritesInPlace_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<bool>("ownState"); // else a state home the saver may not write
    QTest::addColumn<QString>("reason"); // empty: saved; %1: the unsaved-books folder
    const QString notKept = QStringLiteral(
        "The file cannot be written in place, as its old contents could not be kept first in "
        "%1: Permission denied");
    // There only a file's owner may take its name, but others may write it.
    for (const int mode : { 01777, 01770 }) {
        const QByteArray folder = QByteArray::number(mode, 8);
        // Encoded, 2 courses take 88 bytes and 20000 take close to a megabyte. The limits of 64
        // bytes and 16 KiB used below are under the size of the matching book.
        for (const int courses : { 2, 20000 }) {
            const char *size = courses < 100 ? "small" : "large";
            QTest::addRow(
                "%s folder, another user's %s book is written in place", folder.constData(), size)
                << mode << courses << 0666 << 0 << true << QString();
            // Past any write buffer too, so a failure cannot wait for the last flush.
            QTest::addRow("%s folder, a %s book past the file size limit", folder.constData(), size)
                << mode << courses << 0666 << (courses < 100 ? 64 : 16 * 1024) << true
                << "File too large";
            QTest::addRow(
                "%s folder, a %s book whose old bytes cannot be kept", folder.constData(), size)
                << mode << courses << 0666 << 0 << false << notKept;
        }
        // With 0644 only the owner may write. The folder lets the saver in, but the file itself
        // refuses.
        QTest::addRow("%s folder, a file the saver may not write", folder.constData())
            << mode << 2 << 0644 << 0 << true << "Permission denied";
    }
}

// The window's Save of another user's book in a sticky folder, run as the
// saver by a child that drives the window as a user does: the book is
// written over in place, its old bytes kept first, or the box gives the
// system's reason and the file stays as it was.
void TestFiles::saveInAStickyFolderWritesInPlace()
{
    QFETCH(int, folderMode);
    QFETCH(int, courses);
    QFETCH(int, fileMode);
    QFETCH(int, sizeLimit);
    QFETCH(bool, ownState);
    QFETCH(QString, reason);
    // Giving files to other users and running a child as one of them needs rights that an ordinary
    // test run does not have, so the test is skipped without them.
    if (const QString why = whyNoOtherUsers(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const SharedFolder shared;
    QVERIFY(shared.isValid());
    const QDir sharedDir(shared.path());
    QVERIFY(sharedDir.mkdir("sticky") && sharedDir.mkdir("state"));
    const QByteArray folder = QFile::encodeName(shared.filePath("sticky"));
    // Root owns the folder and the saver's group is its group. In a sticky folder a file can be
    // renamed or removed by its own owner, the folder's owner or root. The saver is none of these
    // and so cannot put a new file in the book's place.
    QCOMPARE(::chown(folder.constData(), 0, saver), 0);
    QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
    const QString state = shared.filePath("state");
    // Left with the user who runs the test, the state folder cannot be written by the saver, and
    // the old bytes cannot be kept there.
    if (ownState)
        QCOMPARE(::chown(QFile::encodeName(state).constData(), saver, saver), 0);
    const QString target = shared.filePath("sticky/book.tly");
    const strPairMap_t old = numberedCourses(courses);
    const QByteArray oldBytes = Tallyra::encodeBook(old);
    // Written before ownership and mode are changed, so the file is complete when it is handed to
    // the other user.
    writeFile(target, oldBytes);
    const QByteArray encodedTarget = QFile::encodeName(target);
    QCOMPARE(::chown(encodedTarget.constData(), otherUser, otherUser), 0);
    QCOMPARE(::chmod(encodedTarget.constData(), mode_t(fileMode)), 0);
    struct stat before = {};
    QCOMPARE(::stat(encodedTarget.constData(), &before), 0);
    // The build tree may lie where that user cannot go.
    const QString helper = shared.filePath("helper_windowsave");
    QVERIFY(QFile::copy(QStringLiteral(TALLYRA_WINDOW_SAVE_HELPER), helper));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child runs as another user, who needs a home that it can enter.
    environment.insert("HOME", shared.path());
    // The runtime folder belongs to the user who runs the tests, and a program run as somebody
    // else must not use it.
    environment.remove("XDG_RUNTIME_DIR");
    child.setProcessEnvironment(environment);
    // Runs in the child before the helper starts, so the limit and the change of user hold from
    // its beginning.
    child.setChildProcessModifier([sizeLimit] { becomeChild(sizeLimit, saver); });

    child.start(helper, { target, state });

    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    const QString unsavedFolder = state + "/tallyra/unsaved";
    QStringList said = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QStringList expected;
    if (!reason.isEmpty())
        expected << "Error in Saving: " + reason.arg(unsavedFolder);
    // A finished save shows in the title as the full path, a refused one leaves the title of the
    // load. The current file is the target in both cases, and the empty last item comes from the
    // final newline.
    expected << "title=" + (reason.isEmpty() ? target : titlePrefix + "book.tly")
             << "file=" + target << "";
    QCOMPARE(said, expected);
    // The same file, its owner's still, with new bytes or its own.
    strPairMap_t saved = old;
    saved.insert("CHE", qMakePair(1, 1));
    QCOMPARE(contents(target), reason.isEmpty() ? Tallyra::encodeBook(saved) : oldBytes);
    struct stat after = {};
    QCOMPARE(::stat(encodedTarget.constData(), &after), 0);
    // The same inode number proves that the bytes were written into the existing file. A new file
    // renamed into its place would have another.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, uid_t(otherUser));
    QCOMPARE(after.st_mode, before.st_mode);
    // Lists hidden and special entries as well, so a temporary file of any name would be found.
    QCOMPARE(QDir(shared.filePath("sticky"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { "book.tly" });
    // The old bytes were kept before they were written over, and only then.
    const QStringList kept = QDir(unsavedFolder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(kept.size(), reason.isEmpty() ? 1 : 0);
    if (reason.isEmpty()) {
        QVERIFY2(QRegularExpression(R"(^book-\d{4}-\d\d-\d\d-\d{6}-\d{3}\.tly$)")
                     .match(kept.first())
                     .hasMatch(),
            qPrintable(kept.first()));
        // The kept copy must hold the bytes from before the save, which shows that it was made
        // ahead of the write.
        QCOMPARE(contents(QDir(unsavedFolder).filePath(kept.first())), oldBytes);
    }
    // Load shows the book the saver's window showed.
    MessageBoxAnswerer noBox;
    load(target);
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QCOMPARE(driver->book(), reason.isEmpty() ? saved : old);
}

void TestFiles::loadTwoCourseExample()
{
    const QString path = homeFile("spring.tly");
    writeFile(path, twoCourses);

    FileDialogAnswerer dialog(path);
    MessageBoxAnswerer noBox;
    driver->click("pbLoad");

    QVERIFY(dialog.answered());
    QVERIFY(!noBox.answered());
    QCOMPARE(dialog.caption, QStringLiteral("Load tly file"));
    QCOMPARE(dialog.nameFilters, bookFilters);
    QCOMPARE(dialog.directory, QDir::homePath());
    QCOMPARE(dialog.suggestedName, QStringLiteral("lang.tly"));

    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|3|4" }));
    // An invalid colour means that no colour was set, so freshly loaded courses are not
    // highlighted.
    QVERIFY(!driver->nameColour(0).isValid() && !driver->nameColour(1).isValid());
    // Total units, total points, average and number of courses. BIO gives 2 × 5 = 10 and MTH 3 × 4
    // = 12, so 22 points over 5 units make 4.4.
    QCOMPARE(driver->totals(), QStringList({ "5", "22", "4.4", "2" }));
    QCOMPARE(driver->entry(), QStringList({ "BIO", "2", "5" }));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("BIO"));
    QCOMPARE(driver->cn(), QString());
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "spring.tly");
    QCOMPARE(driver->currFile(), path);
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->enabledCommands(), WindowDriver::commandButtons());
    driver->verifyBookInvariants();

    FileDialogAnswerer noDialog;
    // Saving straight after the load writes to the loaded path without a dialog and gives back the
    // very same bytes, so a round trip changes nothing but the title.
    driver->click("saveBtn");
    QVERIFY(!noDialog.answered());
    QCOMPARE(contents(path).toHex(' '), twoCourses.toHex(' '));
    QCOMPARE(driver->window()->windowTitle(), path);
}

void TestFiles::loadListsCoursesInNameOrder()
{
    // This course must be gone after the load: a load replaces the book and does not merge into
    // it.
    driver->addCourse({ "Old course", 1, 1 });
    const QString path = homeFile("three.tly");
    writeFile(
        path, QByteArray::fromHex("00000003" + bio + " 00000004 00410042 00000001 00000003" + mth));

    load(path);

    QCOMPARE(driver->tableRows(), QStringList({ "AB|1|3", "BIO|2|5", "MTH|3|4" }));
    QCOMPARE(driver->entry(), QStringList({ "AB", "1", "3" }));
    // The points are 3 + 10 + 12 = 25 over 6 units, and 4.1666... is shown rounded to 4.17.
    QCOMPARE(driver->totals(), QStringList({ "6", "25", "4.17", "3" }));
    driver->verifyBookInvariants();
}

void TestFiles::loadKeepsValuesTheSpinBoxesCannotShow()
{
    const QString path = homeFile("odd.tly");
    // One course named A with 9 units and grade FFFFFFFD, which is -3 as a signed 32-bit number.
    writeFile(path, QByteArray::fromHex("00000001 00000002 0041 00000009 FFFFFFFD"));

    load(path);

    QCOMPARE(driver->tableRows(), QStringList { "A|9|-3" });
    // Worked out from the real values and not from the displayed ones: 9 × -3 = -27, and -27 / 9 =
    // -3.
    QCOMPARE(driver->totals(), QStringList({ "9", "-27", "-3", "1" }));
    // The entry fields show the nearest values in their range, 5 for 9 and 0 for -3. The book
    // itself must still hold 9 and -3, as checked at the end, or looking at a course would change
    // it.
    QCOMPARE(driver->entry(), QStringList({ "A", "5", "0" }));
    QCOMPARE(driver->cu(), 5);
    QCOMPARE(driver->cg(), 0);
    QCOMPARE(driver->book().value("A"), qMakePair(9, -3));
}

void TestFiles::loadOfABookWithoutCourses_data()
{
    QTest::addColumn<bool>("fromNavMode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("count 0 after an add") << true << QByteArray::fromHex("00000000");
    // With a count of 0 the reader stops at once, so the course bytes that follow are ignored and
    // the file counts as empty rather than damaged.
    QTest::newRow("count 0 and trailing bytes, at start")
        << false << QByteArray::fromHex("00000000" + mth);
}

void TestFiles::loadOfABookWithoutCourses()
{
    QFETCH(bool, fromNavMode);
    QFETCH(QByteArray, bytes);
    if (fromNavMode)
        driver->addCourse({ "MTH", 3, 4 });
    const QString path = homeFile("empty.tly");
    writeFile(path, bytes);

    FileDialogAnswerer dialog(path);
    MessageBoxAnswerer box;
    driver->click("pbLoad");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Nothing in file"));
    QCOMPARE(box.text, QStringLiteral("The file you are attempting to open contains nothing."));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->tableRows(), QStringList());
    // Without courses there are no units to divide by, so the sums and the average stay blank and
    // only the count shows 0.
    QCOMPARE(driver->totals(), QStringList({ "", "", "", "0" }));
    QCOMPARE(driver->entry(), QStringList({ "", "0", "0" }));
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "empty.tly");
    // Despite the box this is a load that succeeded: the empty file becomes the current one.
    QCOMPARE(driver->currFile(), path);
    // Whether Save can be used depends on what the window did before. It is enabled when a course
    // had been added before the load, and stays disabled in a window that has had no course yet.
    QCOMPARE(driver->button("saveBtn")->isEnabled(), fromNavMode);
    driver->verifyBookInvariants();

    if (fromNavMode) {
        driver->click("saveBtn");
        // An empty book is written as its 4-byte count and nothing more.
        QCOMPARE(contents(path).toHex(' '), QByteArray("00 00 00 00"));
    }
}

void TestFiles::loadOfADamagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short by one byte") << twoCourses.chopped(1);
    QTest::newRow("zero-length file") << QByteArray();
    // Names are stored as UTF-16, two bytes for each unit, so a length of 3 bytes cannot be a
    // name.
    QTest::newRow("odd name length")
        << QByteArray::fromHex("00000001 00000003 004100 00000001 00000002");
    QTest::newRow("count larger than the entries") << QByteArray::fromHex("00000003" + mth + bio);
    // 00011170 is 70000, and 70000 × 70000 = 4,900,000,000 does not fit in 32 bits although both
    // factors do.
    QTest::newRow("unit times grade beyond 32 bits")
        << QByteArray::fromHex("00000001 00000002 0041 00011170 00011170");
    // Here the sum of all units still fits: 2147483647 + 1 - 1 = 2147483647. Once the course with
    // -1 is removed it would be 2147483648, one more than a signed 32-bit number holds, so the
    // book is refused at load and not at that later click.
    QTest::newRow("units beyond 32 bits once one course is removed")
        << QByteArray::fromHex("00000003 00000002 0041 7FFFFFFF 00000000"
                               "          00000002 0042 00000001 00000000"
                               "          00000002 0043 FFFFFFFF 00000000");
}

void TestFiles::loadOfADamagedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    driver->addCourse({ "Algebra", 2, 5 });
    const QString current = homeFile("current.tly");
    // Gives the window a current file, so it can be seen that the failed load does not switch to
    // the damaged one.
    saveAs(current);
    const QString damaged = homeFile("damaged.tly");
    writeFile(damaged, bytes);
    const QStringList before = driver->windowState();
    const strPairMap_t book = driver->book();

    FileDialogAnswerer dialog(damaged);
    MessageBoxAnswerer box;
    driver->click("pbLoad");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in loading"));
    QCOMPARE(box.text, damagedText);
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->currFile(), current);

    // Save has to go on writing to current.tly. If the failed load had changed the target, the
    // damaged file would be overwritten here.
    driver->click("saveBtn");
    QCOMPARE(contents(damaged), bytes);
}

void TestFiles::loadOfAPathThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // The box gives what QFile says of the path, whatever reads it.
    QFile folder(QDir::tempPath());
    QVERIFY(!folder.open(QIODevice::ReadOnly));
    QTest::newRow("a folder") << "folder" << folder.errorString();
    QTest::newRow("a missing file") << "missing.tly"
                                    << "No such file or directory";
}

void TestFiles::loadOfAPathThatCannotBeOpened()
{
    QFETCH(QString, path);
    QVERIFY(QDir(home.path()).mkdir("folder"));
    driver->addCourse({ "Algebra", 2, 5 });
    const QStringList before = driver->windowState();

    MessageBoxAnswerer box;
    driver->loadFile(homeFile(path));

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in loading"));
    // QTEST compares with the value of the "reason" column in the current row, so it needs no
    // QFETCH.
    QTEST(box.text, "reason");
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), QString());
}

void TestFiles::cancelledLoadChangesNothing()
{
    driver->addCourse({ "Algebra", 2, 5 });
    const QString current = homeFile("current.tly");
    saveAs(current);
    const QStringList before = driver->windowState();

    FileDialogAnswerer cancel;
    // A cancelled dialog is no error, so the window must not comment on it with a box.
    MessageBoxAnswerer noBox;
    driver->click("pbLoad");

    QVERIFY(cancel.answered());
    QVERIFY(!noBox.answered());
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), current);
}

void TestFiles::loadRefusesWhatIsNoBookFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO, which must not block") << "pipe.tly" << notRegularText;
    // The device behind this link gives zero bytes without end, so a read up to the end of the
    // file would not finish.
    QTest::newRow("a link to a device") << "zero.tly" << notRegularText;
    QTest::newRow("a sparse file of 64 GiB") << "huge.tly" << tooLargeText;
    QTest::newRow("a file one byte over the limit") << "over.tly" << tooLargeText;
}

void TestFiles::loadRefusesWhatIsNoBookFile()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QCOMPARE(mkfifo(QFile::encodeName(homeFile("pipe.tly")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", homeFile("zero.tly")));
    // Sparse: no disk is used, and a read of them would exhaust memory.
    writeFile(homeFile("huge.tly"), twoCourses);
    // Resizing only moves the end of the file. It still starts with a valid book, so the refusal
    // has to come from the size and not from the content.
    QVERIFY(QFile::resize(homeFile("huge.tly"), qint64(64) << 30));
    writeFile(homeFile("over.tly"), twoCourses);
    // One byte over is the smallest size to be refused, which pins the limit exactly.
    QVERIFY(QFile::resize(homeFile("over.tly"), Tallyra::maxBookFileSize + 1));
    driver->addCourse({ "Algebra", 2, 5 });
    const QStringList before = driver->windowState();
    const strPairMap_t book = driver->book();

    FileDialogAnswerer dialog(homeFile(name));
    MessageBoxAnswerer box;
    driver->click("pbLoad");

    QVERIFY(dialog.answered());
    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in loading"));
    // The box names the file as the user chose it: for the link that is zero.tly, not the device
    // it leads to.
    QCOMPARE(box.text, name + ": " + reason);
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->currFile(), QString());
}

// Supplies main() with an application object and runs the tests of the class. The include after it
// brings in the code moc generates for a class declared in a .cpp file. The methods defined
// further down were declared in the class, so they run like the others.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"

// Quit, close, Load and Clear All as the user gives them.
void TestFiles::discard(const QString &command)
{
    if (command == "Quit") {
        driver->click("pbQuit");
    } else if (command == "close") {
        // close() tells whether the window accepted. A window that held on to its unsaved book by
        // refusing to close would fail here.
        QVERIFY(driver->window()->close());
    } else if (command == "Load") {
        const QString other = homeFile("other.tly");
        // A separate file, so loading it does not disturb the book.tly that a test may have loaded
        // before.
        writeFile(other, twoCourses);
        load(other);
        QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|3|4" }));
    } else {
        driver->click("pbClear");
    }
}

void TestFiles::loadOfABookBeingRewrittenIsNoMix_data()
{
    QTest::addColumn<int>("courses");
    QTest::newRow("a small book") << 2;
    QTest::newRow("a large book") << 20000;
}

// Another program writes the book in place, over and over, one of grade 1
// and one of grade 5 in turn: Load shows one of them whole, or refuses.
void TestFiles::loadOfABookBeingRewrittenIsNoMix()
{
    QFETCH(int, courses);
    const QString path = homeFile("book.tly");
    const BookRewriter writer(path, courses);
    QVERIFY(writer.isRunning());

    // The moment of a read relative to the writer is left to chance, so it is tried ten times.
    // Either outcome passes in any round; what fails is a book that equals neither of the two
    // versions.
    for (int i = 0; i < 10; ++i) {
        MessageBoxAnswerer box;
        load(path);
        if (box.answered()) {
            QCOMPARE(box.title, QStringLiteral("Error in loading"));
            QCOMPARE(
                box.text, QStringLiteral("book.tly: The file kept changing while it was read."));
        } else {
            // The two books differ in the grade of their courses, so a read that caught part of
            // one write and part of the next matches neither.
            QVERIFY2(driver->book() == writer.low || driver->book() == writer.high,
                qPrintable(driver->totals().join(' ')));
        }
    }
}

void TestFiles::discardKeepsTheUnsavedBook_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before"); // what the user did first
    QTest::addColumn<QString>("keptName"); // the kept book's name before its time, "": none
    for (const QString command : { "Quit", "close", "Load", "Clear All" }) {
        QTest::addRow("%s keeps a new book's courses", qPrintable(command)) << command << "add"
                                                                            << "untitled";
        QTest::addRow("%s keeps courses added to a loaded book", qPrintable(command))
            << command << "load, add"
            << "book";
        QTest::addRow("%s keeps nothing after a save", qPrintable(command))
            << command << "load, add, save"
            << "";
        QTest::addRow("%s keeps nothing of a book loaded unchanged", qPrintable(command))
            << command << "load"
            << "";
    }
    QTest::newRow("Quit keeps the course out for editing") << "Quit"
                                                           << "add, edit"
                                                           << "untitled";
    // Clear All has already kept the book. Quitting the now empty window afterwards must not add a
    // second copy.
    QTest::newRow("Quit keeps nothing twice") << "Quit"
                                              << "add, clear"
                                              << "untitled";
}

void TestFiles::discardKeepsTheUnsavedBook()
{
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QString, keptName);
    const QString path = homeFile("book.tly");
    writeFile(path, twoCourses);
    // The words in the row are found by search, and the order of the steps is the order of the
    // code here, whatever the order in the text.
    if (before.contains("load"))
        load(path);
    if (before.contains("add"))
        driver->addCourse({ "CHE", 1, 1 });
    // Taken before Edit lifts the course out and before Clear All empties the book, as this is the
    // book that has to be found among the kept ones.
    const strPairMap_t shown = driver->book();
    if (before.contains("edit")) {
        driver->click("pbNext");
        driver->click("pbEdit");
        QCOMPARE(driver->mode(), editMode);
    }
    if (before.contains("save")) {
        MessageBoxAnswerer noBox;
        driver->click("saveBtn");
        QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    }
    if (before.contains("clear"))
        driver->click("pbClear");
    // A new watcher covers the discarding itself: it must go through without asking or reporting
    // anything.
    MessageBoxAnswerer noBox;

    discard(command);

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    const StateHome &state = driver->state();
    if (keptName.isEmpty()) {
        QCOMPARE(state.unsavedBooks(), QStringList());
        return;
    }
    QCOMPARE(state.unsavedBooks().size(), 1);
    // The rest of the name is the time, as groups of 4, 2, 2, 6 and 3 digits. A book that came
    // from a file carries that file's name in front, one that was not yet saved is called
    // untitled.
    QVERIFY2(QRegularExpression("^" + keptName + R"(-\d{4}-\d\d-\d\d-\d{6}-\d{3}\.tly$)")
                 .match(state.unsavedBooks().first())
                 .hasMatch(),
        qPrintable(state.unsavedBooks().first()));
    strPairMap_t kept;
    QString error;
    QVERIFY2(Tallyra::readBookFile(state.unsavedBook(0), kept, error), qPrintable(error));
    QCOMPARE(kept, shown);
    // Load opens it as any book.
    if (command != "Quit" && command != "close") {
        // Only possible while the window is still in use, which it is not after Quit or close.
        load(state.unsavedBook(0));
        QCOMPARE(driver->book(), shown);
    }
}

void TestFiles::keptBookIsPrivate()
{
    driver->addCourse({ "CHE", 1, 1 });

    driver->click("pbClear");

    const StateHome &state = driver->state();
    // The owner has full rights and nobody else has any. Qt reports the rights of the file's owner
    // and those of the current user as separate flags, so both sets appear for one and the same
    // person.
    QCOMPARE(QFileInfo(state.unsavedFolder()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(state.unsavedBooks().size(), 1);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(state.unsavedBook(0)).constData(), &status), 0);
    // The mask drops the file type and keeps the permission bits with the setuid, setgid and
    // sticky bits, so the mode has to be exactly 0600.
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
}

void TestFiles::failureToKeepLeavesQuitAndLoad_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("command");
    for (const QString command : { "Quit", "Load" }) {
        QTest::addRow("%s, the state folder a file", qPrintable(command)) << "file" << command;
        QTest::addRow("%s, the state folder on a full disk", qPrintable(command))
            << "full disk" << command;
        QTest::addRow("%s, the state folder read-only", qPrintable(command))
            << "read-only" << command;
    }
}

// Keeping a book is a help and not a condition: when it fails, Quit still closes the window and
// Load still loads, without a box. Here the folder for the state is made unusable in three ways.
void TestFiles::failureToKeepLeavesQuitAndLoad()
{
    QFETCH(QString, fault);
    QFETCH(QString, command);
    const QString state = homeFile("state");
    std::unique_ptr<SmallDisk> disk;
    if (fault == "file") {
        // A plain file stands where the folder should be, so nothing can be created below it.
        writeFile(state, "not a folder");
    } else {
        disk = std::make_unique<SmallDisk>(state);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->error()));
        QVERIFY(fault == "full disk" ? disk->fill("filler") : disk->makeReadOnly());
    }
    // XDG_STATE_HOME names the folder for a user's state files. Only this path has the fault: the
    // home folder, where the Load variant writes its other book, works normally.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    // Larger than any write buffer, so the disk's fault is met by the write.
    driver->loadBook(numberedCourses(2000));
    driver->addCourse({ "CHE", 1, 1 });
    MessageBoxAnswerer noBox;

    discard(command);

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    // The window may need a turn of the event loop to disappear, so the check is repeated for a
    // while. The Load variant is checked inside discard().
    if (command == "Quit")
        QTRY_VERIFY(!driver->window()->isVisible());
}

void TestFiles::sessionEndKeepsTheUnsavedBook_data()
{
    QTest::addColumn<int>("save"); // a SessionManager::Save
    QTest::addColumn<bool>("shutdown"); // a logout, else a checkpoint
    QTest::addColumn<bool>("commitsData"); // Qt's commitDataRequest, else saveStateRequest alone
    using Save = SessionManager::Save;
    QTest::newRow("a logout that has programs save their data")
        << int(Save::Global) << true << true;
    QTest::newRow("a logout that has programs save their data and state")
        << int(Save::Both) << true << true;
    QTest::newRow("a checkpoint of data and state") << int(Save::Both) << false << true;
    QTest::newRow("a logout that saves the state alone") << int(Save::Local) << true << false;
}

// The session's end as the X11 platform meets it: a session manager asks the
// program, on a display of its own, to save itself, as a logout does, and
// then ends it. The window keeps its unsaved book when asked to save its
// data, before the session manager may end it, and once only.
void TestFiles::sessionEndKeepsTheUnsavedBook()
{
    QFETCH(int, save);
    QFETCH(bool, shutdown);
    QFETCH(bool, commitsData);
    QProcess display;
    // The server picks a free display number itself and writes it to descriptor 1, its standard
    // output. So the test needs no fixed number that another server might be using.
    display.start("Xvfb", { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24" });
    if (!display.waitForStarted())
        QSKIP(qPrintable("No X server: " + display.errorString()));
    // The guards run in reverse order of their creation. The program is therefore killed before
    // its display goes away, also when a check fails halfway.
    const auto stopDisplay = qScopeGuard([&] {
        display.terminate();
        display.waitForFinished();
    });
    // The number is written once the server is ready for clients, so waiting for it also waits for
    // the server to start.
    QVERIFY(display.waitForReadyRead(30000));
    const QByteArray number = display.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), display.readAllStandardError().constData());
    SessionManager manager;
    QVERIFY2(manager.isListening(), qPrintable(manager.error()));
    const StateHome state;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + number);
    // The tests may run on another platform plugin, but the session protocol belongs to X11, so
    // the child is told to use xcb.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // An X11 program finds its session manager through this variable, so it connects to the one in
    // this test and not to that of the desktop.
    environment.insert("SESSION_MANAGER", manager.address());
    // No session bus: with a display alone, D-Bus would try to start one for it.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto stopProgram = qScopeGuard([&] {
        program.kill();
        program.waitForFinished();
    });

    program.start(QStringLiteral(TALLYRA_SESSION_END_HELPER), { state.path() });

    // Saving may only be asked for once the window exists and is connected. The helper's line
    // "ready" marks that moment.
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 30000);
    QCOMPARE(program.readLine(), QByteArray("ready\n"));
    QCOMPARE(manager.clients(), 1);
    // Nothing is kept before the session manager asks, so a file found later comes from its
    // request.
    QCOMPARE(state.unsavedBooks(), QStringList());
    const QByteArray shown = Tallyra::encodeBook(bookOf({ { "CHE", 1, 1 } }));

    manager.saveYourself(SessionManager::Save(save), shutdown);

    QTRY_COMPARE_WITH_TIMEOUT(manager.savesDone(), 1, 30000);
    QVERIFY(manager.lastSaveSucceeded());
    // Where data is committed, the book has to be on disk as soon as the program reports that it
    // is done, since the session may end it at any time after that. For a request about state
    // alone this is not checked until the program has ended.
    if (commitsData) {
        QCOMPARE(state.unsavedBooks().size(), 1);
        QVERIFY2(QRegularExpression(R"(^untitled-\d{4}-\d\d-\d\d-\d{6}-\d{3}\.tly$)")
                     .match(state.unsavedBooks().first())
                     .hasMatch(),
            qPrintable(state.unsavedBooks().first()));
        QCOMPARE(contents(state.unsavedBook(0)).toHex(' '), shown.toHex(' '));
    }

    manager.die();

    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 30000);
    // The program has to leave by itself when told to die. The kill in the guard is there for the
    // case that it does not.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // One book in all rows: where it was kept on request, the end of the program did not keep it
    // again, and where it was not, the end did.
    QCOMPARE(state.unsavedBooks().size(), 1);
    QCOMPARE(contents(state.unsavedBook(0)).toHex(' '), shown.toHex(' '));
}
