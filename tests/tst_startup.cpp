// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "gp.h"
#include "licencelines.h"
#include "modalanswerer.h"
#include "startup.h"
#include "statehome.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

// What stands at the path given on the command line.
enum class Made { nothing, file, folder, fifo };
// Lets Made be the type of a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Made)

namespace {

const QString desktopId = QStringLiteral("org.tallyra.Tallyra");
// Takes the place of an absent book in comparisons, so that a missing value differs visibly from
// an empty path.
const QString noBook = QStringLiteral("<no book>");

// The image format plugins this process has loaded.
QStringList imageFormatPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Ends the run, because an empty list would read as "no plugin loaded" and let the icon test
    // pass.
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The fields before the path (addresses, permissions, offset, device, inode) contain no
        // slash, so the first one starts the path.
        if (line.contains("/imageformats/"))
            plugins << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    }
    // A library is mapped in several segments, each on a line of its own.
    plugins.removeDuplicates();
    return plugins;
}

// The value of a "Key=value" line of a desktop entry.
QString desktopEntryValue(const QByteArray &entry, const QString &key)
{
    // MultilineOption makes ^ and $ match at each line rather than only at the ends of the entry.
    // For the key Icon, the line "Icon=org.tallyra.Tallyra" gives "org.tallyra.Tallyra"; a key
    // that is not there gives an empty string.
    const QRegularExpression line(
        QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry)).captured(1);
}

} // namespace

// Qt Test runs the slots in the order they are declared, which is what keeps the plugin check
// first. Some tests drive windows inside this process, the others start the built program and look
// at its output and exit code.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void iconLoadsNoImageFormatPlugin();
    void desktopKnowsTheProgramByOneName();
    void windowShowsTheIcon_data();
    void windowShowsTheIcon();

    void commandLineNamesTheBook_data();
    void commandLineNamesTheBook();
    void givenBookOpensAsLoadOpensIt();
    void refusedBookLeavesAFreshWindow_data();
    void refusedBookLeavesAFreshWindow();

    void programAnswersOnItsOutput_data();
    void programAnswersOnItsOutput();
    void fileSizeLimitOnItsOutputDoesNotKillIt_data();
    void fileSizeLimitOnItsOutputDoesNotKillIt();

private:
    QString workFile(const QString &name) const { return QDir(work.path()).filePath(name); }
    std::unique_ptr<QProcess> runProgram(const QStringList &arguments, bool display) const;
    std::unique_ptr<QProcess> programProcess(const QStringList &arguments, bool display) const;

    // The path stays the same for the whole run, while init() empties the folder between rows;
    // data functions can therefore build expected paths from it.
    QTemporaryDir work;
    // For the windows started as programs, which keep what they discard.
    StateHome state;
    // Given to started programs as XDG_RUNTIME_DIR, apart from work so that init() does not remove
    // it.
    QTemporaryDir runtime;
};

void TestStartup::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(runtime.isValid());
    // Programs started later inherit this through the system environment, so they see the test
    // folder as home.
    qputenv("HOME", QFile::encodeName(work.path()));
    QVERIFY(QDir::setCurrent(work.path()));
    // Expected paths are built from work.path(), while relative names are resolved from the
    // current folder. Both must spell the folder alike, or the comparisons would fail for reasons
    // unrelated to the code tested.
    QCOMPARE(QDir::currentPath(), work.path());
    Tallyra::describeApplication();
}

void TestStartup::init()
{
    QDir dir(work.path());
    // This removes the folder itself along with its contents, so it is made again and entered
    // again; otherwise the process would stay in a deleted directory and relative names would lead
    // nowhere.
    QVERIFY(dir.removeRecursively());
    QVERIFY(dir.mkpath("."));
    QVERIFY(QDir::setCurrent(work.path()));
}

// Guessing an image's format loads every image format plugin installed,
// which costs the window more at its start than the icon itself. The first
// check here, before anything else reads an image.
void TestStartup::iconLoadsNoImageFormatPlugin()
{
    // Checks the starting point: a plugin loaded earlier would make the later check fail without
    // the icon being the cause. The message lists what was found.
    QVERIFY2(imageFormatPlugins().isEmpty(), qPrintable(imageFormatPlugins().join(' ')));
    gp window;

    // Asking for a pixmap makes the icon deliver real image data, so the check that follows covers
    // decoding and not just the creation of the icon.
    QVERIFY(!window.windowIcon().pixmap(16).isNull());

    QCOMPARE(imageFormatPlugins(), QStringList());
}

void TestStartup::desktopKnowsTheProgramByOneName()
{
    QCOMPARE(QGuiApplication::desktopFileName(), desktopId);

    const QDir data(QStringLiteral(TALLYRA_DATA_DIR));
    const QByteArray entry = contents(data.filePath(desktopId + ".desktop"));
    QCOMPARE(desktopEntryValue(entry, "Icon"), desktopId);
    // Desktops match a running window to its entry by window class, so this must be the
    // application's name.
    QCOMPARE(desktopEntryValue(entry, "StartupWMClass"), QGuiApplication::applicationName());
    QVERIFY(QFile::exists(data.filePath("icons/" + desktopId + ".svg")));

    // The metainfo is a template whose id is filled in by the build, so the placeholders are
    // checked here and not the id itself.
    const QByteArray metainfo = contents(data.filePath(desktopId + ".metainfo.xml.in"));
    QVERIFY(metainfo.contains("<id>@TALLYRA_ID@</id>"));
    QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">@TALLYRA_ID@.desktop</launchable>"));
}

void TestStartup::windowShowsTheIcon_data()
{
    QTest::addColumn<int>("side");
    // False for 128 and 256, which the program's icon must have but a shown window's icon must
    // not.
    QTest::addColumn<bool>("forWindowManagers");
    QTest::newRow("16 px, for menus and title bars") << 16 << true;
    QTest::newRow("22 px, for panels") << 22 << true;
    QTest::newRow("24 px, for panels") << 24 << true;
    QTest::newRow("32 px, for task switchers") << 32 << true;
    QTest::newRow("48 px, for launchers") << 48 << true;
    QTest::newRow("64 px, for launchers") << 64 << true;
    QTest::newRow("128 px, for software centres") << 128 << false;
    QTest::newRow("256 px, for large displays") << 256 << false;
}

// The program's icon keeps every size; the shown window hands the window
// system, which converts each size it is given, only those window managers draw.
void TestStartup::windowShowsTheIcon()
{
    QFETCH(int, side);
    QFETCH(bool, forWindowManagers);
    // Never shown, so its icon still has the full set of sizes to compare with.
    gp window;
    const QIcon icon = window.windowIcon();

    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    // Above the tally marks lies the tile's blue, which a blank or stand-in icon lacks.
    const QColor tile = icon.pixmap(side).toImage().pixelColor(side / 2, side / 8);
    // Sampled in the middle column, an eighth of the way down: at 16 px that is pixel (8, 2). A
    // transparent pixel fails on alpha, and grey, white or black fail because their blue is not
    // more than twice their red.
    QVERIFY2(tile.alpha() == 255 && tile.blue() > 2 * tile.red(),
        qPrintable(tile.name(QColor::HexArgb)));

    gp shown;
    Tallyra::showWindow(shown, std::nullopt);
    const QIcon shownIcon = shown.windowIcon();
    // Compared as equal, so a large size that is still present fails just as a small one that is
    // missing does.
    QCOMPARE(shownIcon.availableSizes().contains(QSize(side, side)), forWindowManagers);
    // Narrowing the window's icon must leave the application's own icon whole.
    QVERIFY(QGuiApplication::windowIcon().availableSizes().contains(QSize(side, side)));
    if (forWindowManagers)
        QCOMPARE(shownIcon.pixmap(side).toImage(), icon.pixmap(side).toImage());
}

void TestStartup::commandLineNamesTheBook_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("book");

    QTest::newRow("no argument starts without a book") << QStringList {} << noBook;
    QTest::newRow("a name is taken in the working folder")
        << QStringList { "spring.tly" } << workFile("spring.tly");
    QTest::newRow("a relative path is taken from the working folder")
        << QStringList { "terms/spring.tly" } << workFile("terms/spring.tly");
    // init() leaves the working folder empty, so there is no terms folder and the dots have to be
    // resolved from the text of the path alone.
    QTest::newRow("dots are resolved as the file dialog would")
        << QStringList { "./terms/../spring.tly" } << workFile("spring.tly");
    QTest::newRow("an absolute path stays")
        << QStringList { "/srv/books/spring.tly" } << "/srv/books/spring.tly";
    QTest::newRow("after a double dash a leading dash is a name")
        << QStringList { "--", "-spring.tly" } << workFile("-spring.tly");
}

void TestStartup::commandLineNamesTheBook()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, book);

    // The list starts with the program's name, as a real command line does; the arguments come
    // after it.
    const std::optional<QString> named =
        Tallyra::bookFromCommandLine(QStringList { "tallyra" } + arguments);

    QCOMPARE(named.value_or(noBook), book);
}

// Opens one book by two routes, the command line and the Load button's file dialog, and expects
// both windows to end in the same state.
void TestStartup::givenBookOpensAsLoadOpensIt()
{
    const QString path = workFile("spring.tly");
    writeFile(path, Tallyra::encodeBook(bookOf({ { "MTH", 3, 4 }, { "BIO", 2, 5 } })));

    auto window = std::make_unique<gp>();
    // Has to exist before showWindow, since an error box would come up during that call. Here none
    // may appear, and if one does its title and text become the failure message.
    MessageBoxAnswerer noBox;
    Tallyra::showWindow(*window, Tallyra::bookFromCommandLine({ "tallyra", "spring.tly" }));
    QVERIFY2(!noBox.answered(), qPrintable(noBox.title + ": " + noBox.text));
    WindowDriver started(std::move(window));

    WindowDriver loaded;
    // Created before the click, because the dialog opens while the click is being handled.
    FileDialogAnswerer dialog(path);
    loaded.click("pbLoad");
    QVERIFY(dialog.answered());

    QVERIFY(started.window()->isVisible());
    QCOMPARE(started.window()->windowTitle(), QStringLiteral("Tallyra               spring.tly"));
    QCOMPARE(started.windowState(), loaded.windowState());
    QCOMPARE(started.currFile(), loaded.currFile());
    QCOMPARE(started.mode(), addMode);
    started.verifyBookInvariants();
}

void TestStartup::refusedBookLeavesAFreshWindow_data()
{
    QTest::addColumn<QString>("name");
    // Tells the test what to create at the path before the window is shown; bytes matter only for
    // Made::file.
    QTest::addColumn<Made>("made");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("missing file") << "missing.tly" << Made::nothing << QByteArray();
    QTest::newRow("file in a missing folder") << "gone/spring.tly" << Made::nothing << QByteArray();
    QTest::newRow("damaged file") << "damaged.tly" << Made::file
                                  << QByteArray::fromHex("00000002 00000006");
    QTest::newRow("empty file") << "empty.tly" << Made::file << QByteArray();
    QTest::newRow("folder") << "folder.tly" << Made::folder << QByteArray();
    QTest::newRow("FIFO, which would block a reader") << "pipe.tly" << Made::fifo << QByteArray();
}

void TestStartup::refusedBookLeavesAFreshWindow()
{
    QFETCH(QString, name);
    QFETCH(Made, made);
    QFETCH(QByteArray, bytes);
    const QString path = workFile(name);
    switch (made) {
    case Made::nothing:
        break;
    case Made::file:
        writeFile(path, bytes);
        break;
    case Made::folder:
        QVERIFY(QDir(work.path()).mkdir(name));
        break;
    case Made::fifo:
        // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would hang
        // the test here instead of failing it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }

    auto window = std::make_unique<gp>();
    MessageBoxAnswerer box;
    Tallyra::showWindow(*window, Tallyra::bookFromCommandLine({ "tallyra", name }));

    // Checked straight after the call, so the refusal has to be reported within showWindow and not
    // at some later time.
    QVERIFY(box.answered());
    QCOMPARE(box.title, QStringLiteral("Error in loading"));
    QCOMPARE(box.parent, window.get());
    // The box belongs to the window and must come up once that is visible, so that the user sees
    // what the message is about.
    QVERIFY(box.parentVisible);
    // The driver takes the window over and leaves the pointer null, which is why the parent was
    // compared before this.
    WindowDriver started(std::move(window));
    // Never given a book; its state is the measure for the window whose book was refused.
    WindowDriver fresh;
    QCOMPARE(started.windowState(), fresh.windowState());
    QCOMPARE(started.currFile(), QString());

    MessageBoxAnswerer loadBox;
    // The same path goes through the ordinary load, which must give the same titles and texts in
    // the same order. The two ways of opening a book thus cannot drift apart in what they report.
    fresh.loadFile(path);
    QCOMPARE(box.titles, loadBox.titles);
    QCOMPARE(box.texts, loadBox.texts);
}

// Runs the program on the offscreen platform, or with no display of any kind.
std::unique_ptr<QProcess> TestStartup::runProgram(const QStringList &arguments, bool display) const
{
    std::unique_ptr<QProcess> program = programProcess(arguments, display);
    // Returns without waiting; the caller waits for the end and reads the result.
    program->start();
    return program;
}

// The same, not yet started.
std::unique_ptr<QProcess> TestStartup::programProcess(
    const QStringList &arguments, bool display) const
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The platform name set above is taken out again together with any display inherited from the
    // session, so the result does not depend on where the tests run.
    if (!display) {
        for (const char *variable : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            environment.remove(variable);
    }
    // The process keeps its own copy, so this has to follow the last change to the environment.
    program->setProcessEnvironment(environment);
    program->setProgram(QStringLiteral(TALLYRA_PROGRAM));
    program->setArguments(arguments);
    return program;
}

void TestStartup::programAnswersOnItsOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString version =
        QStringLiteral("tallyra (Tallyra) " TALLYRA_VERSION "\n") + licenceLines;
    // The usage line repeats the program as it was started, hence the same TALLYRA_PROGRAM path
    // that programProcess runs.
    const QString help =
        QStringLiteral("Usage: " TALLYRA_PROGRAM " [options] [book]\n"
                       "Works out a student's grade point average.\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help     Displays help on commandline options.\n"
                       "  --help-all     Displays help including Qt specific options.\n"
                       "  -v, --version  Displays version information.\n"
                       "\n"
                       "Arguments:\n"
                       "  book           The course book (.tly file) to open.\n");
    QTest::newRow("--version: program, package and version, then the licence")
        << QStringList { "--version" } << true << 0 << version << "";
    QTest::newRow("-v is --version") << QStringList { "-v" } << true << 0 << version << "";
    QTest::newRow("the toolkit takes -style")
        << QStringList { "-style", "Fusion", "--version" } << true << 0 << version << "";
    QTest::newRow("the toolkit takes -platform")
        << QStringList { "-platform", "offscreen", "--version" } << true << 0 << version << "";
    QTest::newRow("--help prints the options and the book argument")
        << QStringList { "--help" } << true << 0 << help << "";
    // Refusals leave standard output empty, put one line on standard error and exit with 1.
    QTest::newRow("an unknown option is refused")
        << QStringList { "--frobnicate", "spring.tly" } << true << 1 << ""
        << "Tallyra: Unknown option 'frobnicate'.\n";
    QTest::newRow("two books are refused")
        << QStringList { "spring.tly", "autumn.tly" } << true << 1 << ""
        << "Tallyra: Give at most one course book.\n";
    // Repeats an earlier row without a display: answers in plain text must come before anything
    // that needs a window system.
    QTest::newRow("--version needs no display")
        << QStringList { "--version" } << false << 0 << version << "";
    QTest::newRow("--help needs no display")
        << QStringList { "--help" } << false << 0 << help << "";
    QTest::newRow("the window is refused without a display")
        << QStringList { "spring.tly" } << false << 1 << ""
        << "Tallyra: No display to show the window on.\n";
}

void TestStartup::programAnswersOnItsOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const std::unique_ptr<QProcess> program = runProgram(arguments, display);

    QVERIFY(program->waitForFinished(30000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(program->readAllStandardOutput()), out);
    // Compared whole, so a stray warning from the toolkit fails the row too.
    QCOMPARE(QString::fromLocal8Bit(program->readAllStandardError()), err);
}

void TestStartup::fileSizeLimitOnItsOutputDoesNotKillIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("--version into a file") << QStringList { "--version" } << true << 0;
    QTest::newRow("the refusal without a display into a file")
        << QStringList { "spring.tly" } << false << 1;
}

// As with "ulimit -f 0" in a shell: every write to a file fails, and SIGXFSZ
// would end the program wherever it writes.
void TestStartup::fileSizeLimitOnItsOutputDoesNotKillIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    // Not started yet, because the output files and the child modifier only take effect if set
    // before the start.
    const std::unique_ptr<QProcess> program = programProcess(arguments, display);
    // The size limit applies to files and not to pipes, so with QProcess's usual pipes the writes
    // would succeed and nothing would be tested.
    program->setStandardOutputFile(workFile("out"));
    program->setStandardErrorFile(workFile("err"));
    // Runs in the child between fork and exec: the limit carries over into the program but never
    // touches the test process.
    program->setChildProcessModifier([] {
        const rlimit limit { 0, 0 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });

    program->start();

    QVERIFY(program->waitForFinished(30000));
    // Death by SIGXFSZ would show up here as a crash exit.
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), exitCode);
    // With a limit of zero no byte can reach either file, yet the exit codes must be the usual 0
    // and 1.
    QCOMPARE(contents(workFile("out")) + contents(workFile("err")), QByteArray());
}

// Windows, icons and pixmaps need a GUI application, unlike the programs started without a
// display.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
