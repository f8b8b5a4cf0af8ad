#include "bookfile.h"
#include "modalanswerer.h"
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

#include <csignal>
#include <sys/resource.h>

namespace {

const QByteArray mth = " 00000006 004D00540048 00000003 00000004";
const QByteArray bio = " 00000006 00420049004F 00000002 00000005";
const QByteArray twoCourses = QByteArray::fromHex("00000002" + mth + bio);
const QStringList bookFilters { "Tallyra(*.tly)", "All Files(*)" };
const QString titlePrefix = QStringLiteral("Tallyra               ");
const QString damagedText = QStringLiteral("The file is damaged or is not a course book.");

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
    void saveThatFailsPartWayKeepsOldFile();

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

    void nameHeldTwiceLosesOneEntryPerRemove();
    void nameHeldTwiceLosesOneEntryPerEdit();

private:
    QString homeFile(const QString &name) const { return QDir(home.path()).filePath(name); }
    void load(const QString &path);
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
    QTest::newRow("a folder where the file should be") << "folder";
    QTest::newRow("a folder that does not exist") << "missing/book.tly";
}

void TestFiles::saveFailureKeepsFileAndTitle()
{
    QFETCH(QString, target);
    QVERIFY(QDir(home.path()).mkdir("folder"));
    driver->addCourse({ "MTH", 3, 4 });
    const QString path = homeFile(target);
    driver->setCurrFile(path);
    const QStringList before = driver->windowState();

    MessageBoxAnswerer box;
    driver->click("saveBtn");

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in Saving"));
    QVERIFY(!box.text.isEmpty());
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(driver->windowState(), before);
    QCOMPARE(driver->currFile(), path);
    QVERIFY(QFileInfo(homeFile("folder")).isDir());
    QVERIFY(!QFile::exists(homeFile("missing")));
    QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList { "folder" });
}

void TestFiles::saveThatFailsPartWayKeepsOldFile()
{
    // A file size limit binds root too: every write past it fails with EFBIG.
    constexpr rlim_t sizeLimit = 16 * 1024;
    strPairMap_t book;
    for (int i = 0; i < 2000; ++i)
        book.insert(QStringLiteral("Course number %1").arg(i), qMakePair(3, 4));
    const QByteArray bookBytes = Tallyra::encodeBook(book);
    QVERIFY(bookBytes.size() > qsizetype(4 * sizeLimit));
    const QString bookPath = homeFile("big.tly");
    const QString target = homeFile("old.tly");
    writeFile(bookPath, bookBytes);
    writeFile(target, twoCourses);

    QProcess child;
    child.setProgram(QStringLiteral(TALLYRA_FAILING_SAVE_HELPER));
    child.setArguments({ bookPath, target });
    child.setChildProcessModifier([] {
        const rlimit limit { sizeLimit, sizeLimit };
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    child.start();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QStringList said = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QCOMPARE(said.size(), 5);
    QCOMPARE(said.at(0), QStringLiteral("Error in Saving"));
    QCOMPARE(said.at(1), QStringLiteral("File too large"));
    QCOMPARE(said.at(2), titlePrefix + "big.tly");
    QCOMPARE(said.at(3), target);
    QCOMPARE(contents(target).toHex(' '), twoCourses.toHex(' '));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList({ "big.tly", "old.tly" }));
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
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a missing file") << "missing.tly";
}

void TestFiles::loadOfAPathThatCannotBeOpened()
{
    QFETCH(QString, path);
    QVERIFY(QDir(home.path()).mkdir("folder"));
    driver->addCourse({ "Algebra", 2, 5 });
    const QStringList before = driver->windowState();
    QFile expected(homeFile(path));
    QVERIFY(!expected.open(QIODevice::ReadOnly));

    MessageBoxAnswerer box;
    driver->loadFile(homeFile(path));

    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in loading"));
    QCOMPARE(box.text, expected.errorString());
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

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
