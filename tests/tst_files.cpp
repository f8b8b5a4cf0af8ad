// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookbytes.h"
#include "bookfile.h"
#include "bookof.h"
#include "modalanswerer.h"
#include "smalldisk.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QLCDNumber>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList bookFilters { "Tallyra(*.tly)", "All Files(*)" };
const QString titlePrefix = QStringLiteral("Tallyra               ");
const QString damagedText =
    QStringLiteral("damaged.tly: The file is damaged or is not a course book.");
const QString tooLargeText =
    QStringLiteral("The file is larger than the 16 MiB a course book file can have.");
const QString notRegularText = QStringLiteral("The file is not a regular file.");
const QString longName = QString(50, 'A');
const QString longerName = longName + 'B';

strPairMap_t numberedCourses(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(QStringLiteral("Course number %1").arg(i), qMakePair(3, 4));
    return book;
}

} // namespace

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
    void saveAsksBeforeReplacingAFileChangedOnDisk_data();
    void saveAsksBeforeReplacingAFileChangedOnDisk();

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
    void courseThatWouldTakeTotalsOutOfRangeIsRefused_data();
    void courseThatWouldTakeTotalsOutOfRangeIsRefused();

    void nameHeldTwiceLosesOneEntryPerRemove();
    void nameHeldTwiceLosesOneEntryPerEdit();
    void browsingVisitsEveryEntryOncePerRound_data();
    void browsingVisitsEveryEntryOncePerRound();
    void removeActsOnTheEntryOnShow_data();
    void removeActsOnTheEntryOnShow();
    void editActsOnTheEntryOnShow_data();
    void editActsOnTheEntryOnShow();
    void addOfTheCourseOnShowIsRefusedAsUsed();
    void saveEditUnchangedPutsTheCourseBack_data();
    void saveEditUnchangedPutsTheCourseBack();
    void commandsFindTheRowOfTheCourseOnShow();

private:
    QString homeFile(const QString &name) const { return QDir(home.path()).filePath(name); }
    static QStringList saveInAChild(const QString &book, const QString &target, int sizeLimit);
    void load(const QString &path);
    void loadBook(const strPairMap_t &book, const QString &name = QStringLiteral("book.tly"));
    void next(int steps);
    void loadBookNamingMthTwice();
    void saveAs(const QString &path);
    QStringList totals() const;

    QTemporaryDir home;
    std::unique_ptr<WindowDriver> driver;
};

void TestFiles::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    QCOMPARE(QDir::homePath(), QDir(home.path()).absolutePath());
}

void TestFiles::init()
{
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
}

void TestFiles::cleanup()
{
    driver.reset();
    QDir dir(home.path());
    QVERIFY(dir.removeRecursively());
    QVERIFY(dir.mkpath("."));
}

void TestFiles::load(const QString &path)
{
    FileDialogAnswerer dialog(path);
    driver->click("pbLoad");
    QVERIFY(dialog.answered());
}

void TestFiles::loadBook(const strPairMap_t &book, const QString &name)
{
    const QString path = homeFile(name);
    writeFile(path, Tallyra::encodeBook(book));
    MessageBoxAnswerer noBox;
    load(path);
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

void TestFiles::next(int steps)
{
    for (int step = 0; step < steps; ++step)
        driver->click("pbNext");
}

// MTH 1/4, then MTH 2/4, then BIO 2/5: the later MTH comes first in the book.
void TestFiles::loadBookNamingMthTwice()
{
    const QString path = homeFile("twice.tly");
    writeFile(path,
        QByteArray::fromHex("00000003 00000006 004D00540048 00000001 00000004"
                            "          00000006 004D00540048 00000002 00000004"
            + bio));
    load(path);
}

void TestFiles::saveAs(const QString &path)
{
    FileDialogAnswerer dialog(path);
    MessageBoxAnswerer noBox;
    driver->click("pbSaveAs");
    QVERIFY(dialog.answered());
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
}

QStringList TestFiles::totals() const
{
    return { driver->tnuField->text(), driver->tcpField->text(), driver->gpaField->text(),
        QString::number(driver->counter->intValue()) };
}

// The child's box, title and current file, a line each, or why it failed. It
// runs under the file size limit.
QStringList TestFiles::saveInAChild(const QString &book, const QString &target, int sizeLimit)
{
    QProcess child;
    child.setProgram(QStringLiteral(TALLYRA_FAILING_SAVE_HELPER));
    child.setArguments({ book, target });
    child.setChildProcessModifier([sizeLimit] {
        const rlimit limit { rlim_t(sizeLimit), rlim_t(sizeLimit) };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
    });
    child.start();
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return { QStringLiteral("the child failed (%1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError())) };
    return QString::fromUtf8(child.readAllStandardOutput()).split('\n');
}

void TestFiles::saveWithoutCurrentFileAsksForOne()
{
    driver->addCourse({ "MTH", 3, 4 });
    const QStringList before = driver->windowState();

    for (int attempt = 0; attempt < 2; ++attempt) {
        FileDialogAnswerer cancel;
        driver->click("saveBtn");
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.caption, QStringLiteral("Save GP"));
        QCOMPARE(cancel.nameFilters, bookFilters);
        QCOMPARE(cancel.directory, QDir::homePath());
    }
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), QString());
    QVERIFY(QDir(home.path()).isEmpty());
}

void TestFiles::saveAsWritesTheNameAsTyped()
{
    driver->addCourse({ "MTH", 3, 4 });
    driver->addCourse({ "BIO", 2, 5 });
    const QString path = homeFile("courses");

    saveAs(path);

    QCOMPARE(contents(path).toHex(' '), twoCourses.toHex(' '));
    QVERIFY(!QFile::exists(path + ".tly"));
    QCOMPARE(driver->window()->windowTitle(), path);
    QCOMPARE(driver->currFile(), path);

    driver->addCourse({ "CHE", 1, 1 });
    FileDialogAnswerer noDialog;
    driver->click("saveBtn");
    QVERIFY(!noDialog.answered());
    const QByteArray che = " 00000006 004300480045 00000001 00000001";
    QCOMPARE(
        contents(path).toHex(' '), QByteArray::fromHex("00000003" + mth + che + bio).toHex(' '));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList { "courses" });
}

void TestFiles::saveAsOverAnExistingFileAsksFirst()
{
    const QString path = homeFile("old.tly");
    writeFile(path, "old bytes");
    driver->addCourse({ "MTH", 3, 4 });
    driver->addCourse({ "BIO", 2, 5 });

    FileDialogAnswerer dialog(path);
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
    QTest::newRow("a name too long for the temporary file beside it")
        << QString(246, 'n') + ".tly"
        << "The file name is too long: a file can be saved safely under a name of at most 248 "
           "bytes.";
}

void TestFiles::saveFailureKeepsFileAndTitle()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(home.path()).mkdir("folder"));
    QCOMPARE(mkfifo(QFile::encodeName(homeFile("pipe.tly")).constData(), 0600), 0);
    writeFile(homeFile(QString(246, 'n') + ".tly"), twoCourses);
    driver->addCourse({ "MTH", 3, 4 });
    const QString path = homeFile(target);
    driver->setCurrFile(path);
    const QStringList before = driver->windowState();
    const QStringList files = folderContents(home.path());

    MessageBoxAnswerer box;
    driver->click("saveBtn");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in Saving"));
    QVERIFY(!box.text.isEmpty());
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
    SmallDisk disk(homeFile("disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QString target = disk.filePath("old.tly");
    writeFile(target, twoCourses);
    QVERIFY(disk.fill("filler"));
    // A small book stays in any write buffer, so only the last flush can fail.
    loadBook(numberedCourses(3));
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
    QCOMPARE(boxes.texts.last(), QStringLiteral("No space left on device"));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), currFile);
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
    QCOMPARE(said.size(), 5);
    QCOMPARE(said.at(0), QStringLiteral("Error in Saving"));
    QCOMPARE(said.at(1), QStringLiteral("File too large"));
    QCOMPARE(said.at(2), titlePrefix + "big.tly");
    QCOMPARE(said.at(3), target);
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
    environment.remove("XDG_CONFIG_HOME");
    child.setProcessEnvironment(environment);
    child.setProgram(QStringLiteral(TALLYRA_FILE_DIALOGS_HELPER));
    child.setArguments({ book, homeFile("copy.tly"), homeFile("report.txt") });
    child.setChildProcessModifier([] {
        const rlimit limit { 0, 0 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split('\n'),
        QStringList({ "-", "Error in Saving: File too large", "Error in Exporting: File too large",
            titlePrefix + "book.tly", "" }));
    // A lock left behind would make the next dialog wait half a minute.
    QVERIFY(QDir(config).exists());
    QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList());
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

    driver->click("pbNext");
    driver->click("pbRemove");
    driver->click("saveBtn");

    QCOMPARE(QFileInfo(link).symLinkTarget(), book);
    QCOMPARE(contents(book).toHex(' '), QByteArray::fromHex("00000001" + bio).toHex(' '));
}

void TestFiles::saveAsksBeforeReplacingAFileChangedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("bytes added, by another program") << "size";
    QTest::newRow("bytes changed, size kept, later time") << "time";
    QTest::newRow("replaced by another file of the same size and time") << "inode";
}

void TestFiles::saveAsksBeforeReplacingAFileChangedOnDisk()
{
    QFETCH(QString, change);
    const QString path = homeFile("book.tly");
    writeFile(path, twoCourses);
    load(path);
    driver->addCourse({ "CHE", 1, 1 });
    const QByteArray ours = Tallyra::encodeBook(driver->book());
    struct stat loaded = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &loaded), 0);
    const QByteArray theirs =
        QByteArray::fromHex("00000002" + mth + " 00000006 00420049004F 00000003 00000005");
    QCOMPARE(theirs.size(), twoCourses.size());
    if (change == "size") {
        writeFile(path, theirs + theirs);
    } else {
        const QString written = change == "inode" ? homeFile("other.tly") : path;
        writeFile(written, theirs);
        timespec times[2] = { loaded.st_atim, loaded.st_mtim };
        if (change == "time")
            ++times[1].tv_sec;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
        if (written != path)
            QCOMPARE(::rename(QFile::encodeName(written).constData(),
                         QFile::encodeName(path).constData()),
                0);
    }
    const QByteArray changed = contents(path);
    const QStringList before = driver->windowState();

    MessageBoxAnswerer keep(QMessageBox::No);
    driver->click("saveBtn");

    QVERIFY(keep.answered());
    QCOMPARE(keep.title, QStringLiteral("File Changed"));
    QCOMPARE(keep.text,
        QStringLiteral("book.tly has changed on disk since this window loaded or saved it.\n"
                       "Do you want to replace it with the book shown here?"));
    QCOMPARE(keep.icon, QMessageBox::Question);
    QCOMPARE(keep.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(keep.defaultButton, QMessageBox::No);
    QCOMPARE(contents(path).toHex(' '), changed.toHex(' '));
    QCOMPARE(driver->windowState(), before);

    MessageBoxAnswerer replace(QMessageBox::Yes);
    driver->click("saveBtn");
    QVERIFY(replace.answered());
    QCOMPARE(contents(path).toHex(' '), ours.toHex(' '));
    QCOMPARE(driver->window()->windowTitle(), path);

    // Written by this window, the file is as it last saw it.
    driver->addCourse({ "PHY", 2, 2 });
    MessageBoxAnswerer noBox;
    driver->click("saveBtn");
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QCOMPARE(contents(path).toHex(' '), Tallyra::encodeBook(driver->book()).toHex(' '));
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
    QVERIFY(!driver->nameColour(0).isValid() && !driver->nameColour(1).isValid());
    QCOMPARE(totals(), QStringList({ "5", "22", "4.4", "2" }));
    QCOMPARE(driver->entry(), QStringList({ "BIO", "2", "5" }));
    QCOMPARE(driver->cnPrevious(), QStringLiteral("BIO"));
    QCOMPARE(driver->cn(), QString());
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "spring.tly");
    QCOMPARE(driver->currFile(), path);
    QCOMPARE(driver->mode(), addMode);
    QCOMPARE(driver->enabledCommands(), WindowDriver::commandButtons());
    driver->verifyBookInvariants();

    FileDialogAnswerer noDialog;
    driver->click("saveBtn");
    QVERIFY(!noDialog.answered());
    QCOMPARE(contents(path).toHex(' '), twoCourses.toHex(' '));
    QCOMPARE(driver->window()->windowTitle(), path);
}

void TestFiles::loadListsCoursesInNameOrder()
{
    driver->addCourse({ "Old course", 1, 1 });
    const QString path = homeFile("three.tly");
    writeFile(
        path, QByteArray::fromHex("00000003" + bio + " 00000004 00410042 00000001 00000003" + mth));

    load(path);

    QCOMPARE(driver->tableRows(), QStringList({ "AB|1|3", "BIO|2|5", "MTH|3|4" }));
    QCOMPARE(driver->entry(), QStringList({ "AB", "1", "3" }));
    QCOMPARE(totals(), QStringList({ "6", "25", "4.17", "3" }));
    driver->verifyBookInvariants();
}

void TestFiles::loadKeepsValuesTheSpinBoxesCannotShow()
{
    const QString path = homeFile("odd.tly");
    writeFile(path, QByteArray::fromHex("00000001 00000002 0041 00000009 FFFFFFFD"));

    load(path);

    QCOMPARE(driver->tableRows(), QStringList { "A|9|-3" });
    QCOMPARE(totals(), QStringList({ "9", "-27", "-3", "1" }));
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
    QCOMPARE(totals(), QStringList({ "", "", "", "0" }));
    QCOMPARE(driver->entry(), QStringList({ "", "0", "0" }));
    QCOMPARE(driver->window()->windowTitle(), titlePrefix + "empty.tly");
    QCOMPARE(driver->currFile(), path);
    QCOMPARE(driver->button("saveBtn")->isEnabled(), fromNavMode);
    driver->verifyBookInvariants();

    if (fromNavMode) {
        driver->click("saveBtn");
        QCOMPARE(contents(path).toHex(' '), QByteArray("00 00 00 00"));
    }
}

void TestFiles::loadOfADamagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short by one byte") << twoCourses.chopped(1);
    QTest::newRow("zero-length file") << QByteArray();
    QTest::newRow("odd name length")
        << QByteArray::fromHex("00000001 00000003 004100 00000001 00000002");
    QTest::newRow("count larger than the entries") << QByteArray::fromHex("00000003" + mth + bio);
    QTest::newRow("unit times grade beyond 32 bits")
        << QByteArray::fromHex("00000001 00000002 0041 00011170 00011170");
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
    QVERIFY(QFile::resize(homeFile("huge.tly"), qint64(64) << 30));
    writeFile(homeFile("over.tly"), twoCourses);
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
    QCOMPARE(box.text, name + ": " + reason);
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->currFile(), QString());
}

void TestFiles::courseThatWouldTakeTotalsOutOfRangeIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit"); // empty: add a course
    QTest::addColumn<Course>("course");
    QTest::newRow("Add past the greatest number of units")
        << QByteArray::fromHex("00000001 00000002 0041 7FFFFFFE 00000000") << QString()
        << Course { "B", 5, 0 };
    QTest::newRow("Add past the greatest number of points")
        << QByteArray::fromHex("00000001 00000002 0041 00000001 7FFFFFFE") << QString()
        << Course { "B", 1, 5 };
    QTest::newRow("Save Edit past the greatest number of units") << QByteArray::fromHex(
        "00000002 00000002 0042 00000001 00000000"
        "          00000002 0041 7FFFFFFB 00000000") << "B" << Course { "B", 5, 0 };
}

void TestFiles::courseThatWouldTakeTotalsOutOfRangeIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(Course, course);
    const QString path = homeFile("near-the-limit.tly");
    writeFile(path, bytes);
    load(path);
    if (!edit.isEmpty()) {
        driver->typeName(edit);
        driver->click("pbEdit");
    }
    driver->typeCourse(course);
    const QStringList before = driver->windowState();
    const strPairMap_t book = driver->book();
    const Mode mode = driver->mode();

    MessageBoxAnswerer box;
    driver->click(edit.isEmpty() ? "pbAdd" : "pbSaveEdit");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error !"));
    QCOMPARE(box.text,
        QStringLiteral(
            "The totals would grow beyond what can be counted; the course was not added."));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->book(), book);
    QCOMPARE(driver->mode(), mode);
    driver->verifyBookInvariants();
}

void TestFiles::nameHeldTwiceLosesOneEntryPerRemove()
{
    loadBookNamingMthTwice();
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|2|4", "MTH|1|4" }));
    QCOMPARE(totals(), QStringList({ "5", "22", "4.4", "3" }));

    driver->typeName("MTH");
    driver->click("pbRemove");
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|1|4" }));
    QCOMPARE(driver->book().values("MTH"), QList({ qMakePair(1, 4) }));
    QCOMPARE(totals(), QStringList({ "3", "14", "4.67", "2" }));
    driver->verifyBookInvariants();

    driver->typeName("MTH");
    driver->click("pbRemove");
    QCOMPARE(driver->tableRows(), QStringList { "BIO|2|5" });
    QCOMPARE(totals(), QStringList({ "2", "10", "5", "1" }));
    driver->verifyBookInvariants();
}

void TestFiles::nameHeldTwiceLosesOneEntryPerEdit()
{
    loadBookNamingMthTwice();

    driver->click("pbNext");
    QCOMPARE(driver->entry(), QStringList({ "MTH", "2", "4" }));
    driver->click("pbEdit");
    QCOMPARE(driver->rowEdited(), 1);
    QCOMPARE(driver->book().values("MTH"), QList({ qMakePair(1, 4) }));
    QCOMPARE(totals(), QStringList({ "3", "14", "4.67", "2" }));
    driver->verifyBookInvariants();

    driver->typeName("MTH 2");
    driver->click("pbSaveEdit");
    QCOMPARE(driver->tableRows(), QStringList({ "BIO|2|5", "MTH|1|4", "MTH 2|2|4" }));
    QCOMPARE(totals(), QStringList({ "5", "22", "4.4", "3" }));
    driver->verifyBookInvariants();
}

void TestFiles::browsingVisitsEveryEntryOncePerRound_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");

    // Inserted last first, as a file lists them: MTH 2/4 is the first MTH.
    const strPairMap_t twice = bookOf({ { "MTH", 1, 4 }, { "MTH", 2, 4 }, { "BIO", 2, 5 } });
    QTest::newRow("Next over a name held twice")
        << twice << "pbNext" << QStringList { "MTH 2 4", "MTH 1 4", "BIO 2 5" };
    QTest::newRow("Previous over a name held twice")
        << twice << "pbPrev" << QStringList { "MTH 1 4", "MTH 2 4", "BIO 2 5" };
    const strPairMap_t cut = bookOf({ { longName, 1, 1 }, { longerName, 2, 2 }, { "C", 3, 3 } });
    QTest::newRow("Next over a name the field cuts to another course's name")
        << cut << "pbNext" << QStringList { longName + " 2 2", "C 3 3", longName + " 1 1" };
    QTest::newRow("Previous over a name the field cuts to another course's name")
        << cut << "pbPrev" << QStringList { "C 3 3", longName + " 2 2", longName + " 1 1" };
}

void TestFiles::browsingVisitsEveryEntryOncePerRound()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    loadBook(book);

    QStringList seen;
    QList<int> blueRows;
    for (qsizetype step = 0; step < shown.size(); ++step) {
        driver->click(button);
        seen << driver->entry().join(' ');
        for (int row = 0; row < driver->table->rowCount(); ++row) {
            if (driver->nameColour(row) == Qt::blue)
                blueRows << row;
        }
    }

    QCOMPARE(seen, shown);
    // Each step marks the row of its own entry, so every row is marked once.
    std::sort(blueRows.begin(), blueRows.end());
    QCOMPARE(blueRows, QList<int>({ 0, 1, 2 }));
}

void TestFiles::removeActsOnTheEntryOnShow_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("typed"); // empty: the field is left as shown
    QTest::addColumn<QStringList>("rows");

    const strPairMap_t twice = bookOf({ { "MTH", 1, 4 }, { "MTH", 2, 4 }, { "BIO", 2, 5 } });
    const QStringList secondMthGone { "BIO|2|5", "MTH|2|4" };
    QTest::newRow("second entry of a name held twice")
        << NameInput::Keys << twice << 2 << QString() << secondMthGone;
    // The field reads as the program put it there, so it still shows that entry.
    newRowForEveryNameInput(
        "second entry of a name held twice, its name put back", twice, 2, "MTH", secondMthGone);
    const strPairMap_t cut = bookOf({ { longName, 1, 1 }, { longerName, 2, 2 }, { "C", 3, 3 } });
    const QStringList longerNameGone { longName + "|1|1", "C|3|3" };
    QTest::newRow("a name the field cuts to another course's name")
        << NameInput::Keys << cut << 1 << QString() << longerNameGone;
    newRowForEveryNameInput(
        "a name the field cuts, its cut put back", cut, 1, longName, longerNameGone);
    newRowForEveryNameInput("a typed name is looked up by its text", cut, 2, longName,
        QStringList { longerName + "|2|2", "C|3|3" });
}

void TestFiles::removeActsOnTheEntryOnShow()
{
    QFETCH(NameInput, input);
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(QString, typed);
    loadBook(book);
    next(steps);
    if (!typed.isEmpty())
        driver->putName(typed, input);

    MessageBoxAnswerer noBox;
    driver->click("pbRemove");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

void TestFiles::editActsOnTheEntryOnShow_data()
{
    QTest::addColumn<NameInput>("input");
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("newName"); // empty: the field is left as shown
    QTest::addColumn<int>("rowEdited");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("rows");

    const strPairMap_t twice = bookOf({ { "MTH", 1, 4 }, { "MTH", 2, 4 }, { "BIO", 2, 5 } });
    const QStringList secondMth { "MTH", "1", "4" };
    newRowForEveryNameInput("second entry of a name held twice", twice, 2, "MTH 1", 2, secondMth,
        QStringList { "BIO|2|5", "MTH|2|4", "MTH 1|1|4" });
    const strPairMap_t cut = bookOf({ { longName, 1, 1 }, { longerName, 2, 2 }, { "C", 3, 3 } });
    const QStringList longerNameShown { longName, "2", "2" };
    const QStringList longerNameBack { longName + "|1|1", "C|3|3", longerName + "|2|2" };
    QTest::newRow("a name the field cuts keeps its whole name")
        << NameInput::Keys << cut << 1 << QString() << 1 << longerNameShown << longerNameBack;
    newRowForEveryNameInput("a name the field cuts keeps its whole name when its cut is put back",
        cut, 1, longName, 1, longerNameShown, longerNameBack);
    // The field leaves out the character its length limit would halve, so it
    // shows less than the name's first 50 units.
    const QString halved = QString(49, 'A') + QString::fromUtf8("\U0001F600") + 'B';
    const strPairMap_t cutInACharacter = bookOf({ { halved, 1, 1 }, { "C", 3, 3 } });
    const QStringList halvedShown { QString(49, 'A'), "1", "1" };
    const QStringList halvedBack { "C|3|3", halved + "|1|1" };
    QTest::newRow("a name the field cuts inside a character keeps its whole name")
        << NameInput::Keys << cutInACharacter << 0 << QString() << 0 << halvedShown << halvedBack;
    newRowForEveryNameInput(
        "a name the field cuts inside a character keeps its whole name when its cut is put back",
        cutInACharacter, 0, QString(49, 'A'), 0, halvedShown, halvedBack);
}

void TestFiles::editActsOnTheEntryOnShow()
{
    QFETCH(NameInput, input);
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(QString, newName);
    loadBook(book);
    next(steps);

    MessageBoxAnswerer noBox;
    driver->click("pbEdit");
    QTEST(driver->rowEdited(), "rowEdited");
    QTEST(driver->entry(), "entry");
    driver->verifyBookInvariants();
    if (!newName.isEmpty())
        driver->putName(newName, input);
    driver->click("pbSaveEdit");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QTEST(driver->tableRows(), "rows");
    driver->verifyBookInvariants();
}

void TestFiles::addOfTheCourseOnShowIsRefusedAsUsed()
{
    // The field shows the long name cut, but Add takes the course's whole name.
    loadBook(bookOf({ { longerName, 2, 2 }, { "C", 3, 3 } }));
    const QStringList rows = driver->tableRows();

    MessageBoxAnswerer box;
    driver->pressEnter();

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral(" Error "));
    QCOMPARE(driver->tableRows(), rows);
    driver->verifyBookInvariants();
}

void TestFiles::saveEditUnchangedPutsTheCourseBack_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("newGrade"); // -1: the grade box is left as shown
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("unit and grade above the range")
        << bookOf({ { "A", 7, 9 }, { "B", 1, 1 } }) << 0 << -1 << QStringList { "B|1|1", "A|7|9" };
    QTest::newRow("unit below the range") << bookOf({ { "A", -5, 3 }, { "B", 1, 1 } }) << 0 << -1
                                          << QStringList { "B|1|1", "A|-5|3" };
    QTest::newRow("a box the user set gives its value, the other the course's")
        << bookOf({ { "A", 7, 9 }, { "B", 1, 1 } }) << 0 << 2 << QStringList { "B|1|1", "A|7|2" };
    const strPairMap_t twice = bookOf({ { "MTH", 1, 4 }, { "MTH", 2, 4 }, { "BIO", 2, 5 } });
    QTest::newRow("first of two equal names")
        << twice << 1 << -1 << QStringList { "BIO|2|5", "MTH|1|4", "MTH|2|4" };
    QTest::newRow("second of two equal names")
        << twice << 2 << -1 << QStringList { "BIO|2|5", "MTH|2|4", "MTH|1|4" };
}

void TestFiles::saveEditUnchangedPutsTheCourseBack()
{
    QFETCH(strPairMap_t, book);
    QFETCH(int, steps);
    QFETCH(int, newGrade);
    QFETCH(QStringList, rows);
    loadBook(book);
    next(steps);
    driver->click("pbEdit");
    const QStringList shown = driver->entry();
    if (newGrade >= 0)
        driver->setSpinBox(driver->gradeBox, newGrade);

    MessageBoxAnswerer noBox;
    driver->click("pbSaveEdit");

    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    QCOMPARE(driver->tableRows(), rows);
    driver->verifyBookInvariants();
    // The course on show is the one put back, on its own row.
    driver->click("pbEdit");
    QCOMPARE(driver->rowEdited(), rows.size() - 1);
    QCOMPARE(driver->nameField->text(), shown.first());
    const QStringList saved = rows.last().split('|');
    QCOMPARE(driver->book()
                 .values(saved.first())
                 .count(qMakePair(saved.at(1).toInt(), saved.at(2).toInt())),
        0);
}

// Every row is unique by its three cells, while names repeat three times; the
// book is large enough for the window's index of rows to renumber them.
void TestFiles::commandsFindTheRowOfTheCourseOnShow()
{
    QList<std::tuple<QString, int, int>> entries;
    for (int i = 0; i < 36; ++i)
        entries.append({ QStringLiteral("C%1").arg(i % 12), i % 6, i / 12 });
    const strPairMap_t book = bookOf(entries);
    for (int round = 0; round < 2; ++round) {
        loadBook(book);
        driver->verifyBookInvariants();
        QStringList rows = driver->tableRows();
        MessageBoxAnswerer noBox;
        for (int i = 0; i < 24; ++i) {
            next(i % 4);
            const QString shown = driver->entry().join('|');
            driver->click("pbRemove");
            QVERIFY(rows.removeOne(shown));
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        for (int i = 0; i < 6; ++i) {
            next(1);
            QStringList course = driver->entry();
            driver->click("pbEdit");
            QVERIFY(rows.removeOne(course.join('|')));
            driver->verifyBookInvariants();
            if (i % 2 == 1) {
                course[0] = QStringLiteral("Edited %1").arg(i);
                driver->typeName(course.first());
            }
            driver->click("pbSaveEdit");
            rows.append(course.join('|'));
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        QStringList added;
        for (int i = 0; i < 40; ++i) {
            const Course course { QStringLiteral("New %1").arg(i), i % 6, i % 5 };
            driver->addCourse(course);
            added << QStringLiteral("%1|%2|%3").arg(course.name).arg(course.unit).arg(course.grade);
            rows << added.last();
            // A typed name: the course added before this one.
            if (i % 3 == 2) {
                driver->typeName(added.at(i - 1).section('|', 0, 0));
                driver->click("pbRemove");
                QVERIFY(rows.removeOne(added.at(i - 1)));
            }
            QCOMPARE(driver->tableRows(), rows);
            driver->verifyBookInvariants();
        }
        QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
        if (round == 0) {
            driver->click("pbClear");
            driver->verifyBookInvariants();
            driver->addCourse({ "C0", 1, 1 });
            driver->verifyBookInvariants();
        }
    }
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
