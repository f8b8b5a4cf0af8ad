// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereplace.h"
#include "heldopen.h"
#include "otheruser.h"
#include "smalldisk.h"
#include "statehome.h"
#include "testfiles.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Saves through replaceFile onto real files and checks what is left on the disk: the target's
// bytes, its metadata and the other names in its folder. A test lays out files, notes how they
// stand, saves in this process or in a child with a size limit or another user, and compares. Two
// ways of saving are told apart by the inode: a new file that takes the old one's place changes
// it, and a write in place keeps it and leaves a copy of the old bytes in the state home. Tests
// whose users, disk or file system features are not to be had here are skipped.
const QByteArray oldBytes("the old file's bytes");
// 246 letters and ".tly" make 250 bytes: short enough for a new file on the usual file systems,
// but over the 248 bytes up to which an old file can be replaced.
const QString longName = QString(246, 'n') + ".tly";

// The exit code is -1 where the program did not start, did not end in time or crashed; the output
// then holds the reason or what was printed so far.
struct ToolRun
{
    int exitCode;
    QString output;
};

ToolRun runCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The tools print their errors to the error stream, and keepsTheFilesMetadata looks for
    // "Operation not supported" in the output, so both streams must arrive there.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False for a program that could not be started as well as for one still running after a
    // minute.
    if (!process.waitForFinished(60000))
        return { -1, QStringLiteral("%1 did not run: %2").arg(program, process.errorString()) };
    // The exit code means nothing after a crash, so a crash is given as -1 and cannot pass for
    // success.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAll()) };
}

// Everything of a file but its name and bytes that says who may do what.
QStringList metadataOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return { "<missing>" };
    // The mode is printed in octal with the file type in front: a regular file with the bits 0640
    // reads as 100640.
    QStringList lines { QStringLiteral("mode %1 owner %2 group %3")
                            .arg(status.st_mode, 0, 8)
                            .arg(status.st_uid)
                            .arg(status.st_gid) };
    // Numeric ids, as the users the tests name need not have an account here.
    lines += runCommand("getfacl", { "--omit-header", "--numeric", path }).output.split('\n');
    // Without --match=- only the attributes in the user namespace would be listed. The first line
    // names the file and is dropped; --absolute-names keeps getfattr from printing a notice about
    // the leading slash, which would shift the lines.
    lines += runCommand("getfattr", { "--absolute-names", "--dump", "--match=-", path })
                 .output.split('\n')
                 .mid(1);
    return lines;
}

QString linkTargetOf(const QString &path)
{
    char target[PATH_MAX] = {};
    // readlink ends its result with no zero byte, so the length has to bound the string. The text
    // comes back as it is stored in the link, unresolved, which lets a test compare it with the
    // relative target it wrote.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QStringLiteral("<not a link>")
                      : QFile::decodeName(QByteArray(target, length));
}

quint64 inodeOf(const QString &path)
{
    // lstat looks at the name itself, so a link gives its own inode and not its target's. A path
    // that cannot be looked up gives 0.
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// What the save gives: "saved", or the reason it failed.
QString saved(const QString &path, const QByteArray &bytes)
{
    QString error;
    return Tallyra::replaceFile(path, bytes, error) ? QStringLiteral("saved") : error;
}

// The same in a child under the size limit and as the user; past the limit,
// SIGXFSZ would end the child unless it is ignored, as both programs do.
QString savedInAChild(const QString &path, const QByteArray &bytes, int sizeLimit, uid_t user = 0)
{
    // The save runs in the child, so neither the size limit nor the change of user touches the
    // test process, which still has to read and compare the files afterwards.
    return inChild(
        [&] {
            Tallyra::ignoreFileSizeSignal();
            return saved(path, bytes);
        },
        sizeLimit, user);
}

// A state home under the shared folder that the saver may write.
QString ownStateHome(const SharedFolder &home)
{
    const QString state = home.filePath("state");
    // The folder is made by the test's own user, so it has to be handed over before a child
    // running as the saver can create anything in it. An empty result means that this failed.
    if (!QDir().mkpath(state) || ::chown(QFile::encodeName(state).constData(), saver, saver) != 0)
        return QString();
    // Set in the test process, from which the child inherits it; so this function has to be called
    // before the child is started.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    return state;
}

// The files kept in the state home, each as its name without its time and
// extension, and its bytes.
QStringList keptFiles(const QString &state)
{
    QStringList kept;
    const QDir folder(state + "/tallyra/unsaved");
    // Takes off the digits of the time, in groups of 4, 2, 2, 6 and 3, and an extension if there
    // is one: a copy of book.tly comes out as "book". A name of another form stays whole and so
    // fails the comparison.
    static const QRegularExpression time(R"(-\d{4}-\d\d-\d\d-\d{6}-\d{3}(\.[^.]*)?$)");
    // Hidden files are listed too, so a temporary file left behind would show up. A folder that
    // was never made gives an empty list, which is what the tests expect where nothing was kept.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        kept << QString(name).remove(time) + "=" + contents(folder.filePath(name)).toHex();
    return kept;
}

} // namespace

// The member home is a temporary folder for the tests that save as the current user. The tests
// that save as another user make a SharedFolder of their own, also called home, which hides the
// member inside them.
class TestFileReplace : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void replacesTheFileAndGivesItsStamp();
    void newNameOfManyBytesIsWritten();
    void refusalKeepsTheFolder_data();
    void refusalKeepsTheFolder();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void fileSizeLimitKeepsTheOldFile_data();
    void fileSizeLimitKeepsTheOldFile();
    void readOnlyFileSystemGivesTheReason();
    void keepsTheFilesMetadata_data();
    void keepsTheFilesMetadata();
    void followsLinksAsTheKernelRuleAllows_data();
    void followsLinksAsTheKernelRuleAllows();
    void readOnlyFolderIsWrittenInPlace_data();
    void readOnlyFolderIsWrittenInPlace();
    void killedInPlaceWriteLeavesNoMix_data();
    void killedInPlaceWriteLeavesNoMix();
    void replacesOnlyTheFileItExpects_data();
    void replacesOnlyTheFileItExpects();
    void inPlaceWriteHoldsTheLockUntilItIsDone();

private:
    QString homeFile(const QString &name) const { return QDir(home->path()).filePath(name); }

    std::unique_ptr<StateHome> state;
    std::unique_ptr<QTemporaryDir> home;
};

void TestFileReplace::init()
{
    // Assigning alone would build the new state home while the old one still exists and destroy
    // the old one last; the reset makes sure that the two do not overlap.
    state.reset();
    state = std::make_unique<StateHome>();
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

void TestFileReplace::replacesTheFileAndGivesItsStamp()
{
    const QString target = homeFile("old.tly");
    writeFile(target, oldBytes);
    const QByteArray bytes("the new bytes");
    Tallyra::FileStamp written;
    QString error;

    QVERIFY2(Tallyra::replaceFile(target, bytes, error, &written), qPrintable(error));

    QCOMPARE(contents(target), bytes);
    QVERIFY(written.known);
    // The stamp handed out by the save must equal one read from the path afterwards, since a
    // caller passes it to its next save as the file it expects to find.
    QVERIFY(written == Tallyra::fileStampOf(target));
    // The whole folder is compared, so a temporary file left beside the target fails the test as
    // well.
    QCOMPARE(folderContents(home->path()), QStringList { "old.tly=" + bytes.toHex() });
}

void TestFileReplace::newNameOfManyBytesIsWritten()
{
    // Only replacing an old file needs room for a temporary name beside it.
    const QString path = homeFile(longName);
    // The same name is refused in refusalKeepsTheFolder, where a file of that name exists already.
    QCOMPARE(saved(path, oldBytes), QStringLiteral("saved"));
    QCOMPARE(contents(path).toHex(' '), oldBytes.toHex(' '));
}

void TestFileReplace::refusalKeepsTheFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason"); // empty: any
    QTest::newRow("a folder where the file should be") << "folder" << QString();
    QTest::newRow("a folder that does not exist") << "missing/book.tly" << QString();
    QTest::newRow("a FIFO where the file should be, which must not block")
        << "pipe.tly"
        << "The file is not a regular file.";
    // The old file of this name is laid out by the test. Its 250 bytes are 2 over the limit in the
    // message.
    QTest::newRow("a name too long for the temporary file beside it")
        << longName
        << "The file name is too long: a file can be saved safely under a name of at most 248 "
           "bytes.";
    // Links are followed one by one, as many as the kernel would follow.
    QTest::newRow("a link that leads to itself") << "loop.tly"
                                                 << "Too many levels of symbolic links";
    // A slash at the end names a folder, as the kernel reads a path.
    QTest::newRow("a file's name with a slash at the end") << "file.tly/"
                                                           << "Not a directory";
    QTest::newRow("a new name with a slash at the end") << "new.tly/"
                                                        << "Is a directory";
    QTest::newRow("a link whose target ends in a slash") << "slashed.tly"
                                                         << "Not a directory";
    QTest::newRow("an empty name") << ""
                                   << "No such file or directory";
}

void TestFileReplace::refusalKeepsTheFolder()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(home->path()).mkdir("folder"));
    QCOMPARE(mkfifo(QFile::encodeName(homeFile("pipe.tly")).constData(), 0600), 0);
    writeFile(homeFile(longName), oldBytes);
    // The link's text is its own name, read relative to its folder, so each step of following it
    // arrives at the link again.
    QCOMPARE(symlink("loop.tly", QFile::encodeName(homeFile("loop.tly")).constData()), 0);
    writeFile(homeFile("file.tly"), oldBytes);
    // symlink stores the text as it is given, with the slash at its end, and that slash is what
    // the row is about.
    QCOMPARE(symlink("file.tly/", QFile::encodeName(homeFile("slashed.tly")).constData()), 0);
    // Noted after all the files are laid out, so anything the save adds, removes or changes makes
    // a difference to the list.
    const QStringList files = folderContents(home->path());
    // An empty name is passed on as it is, as homeFile would turn it into the path of the folder
    // itself.
    const QString path = target.isEmpty() ? target : homeFile(target);
    Tallyra::FileStamp written;
    QString error;

    QVERIFY(!Tallyra::replaceFile(path, "new bytes", error, &written));

    QVERIFY(!error.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(error, reason);
    // A stamp that is known after a failed save would tell the caller that its bytes are on the
    // disk.
    QVERIFY(!written.known);
    QCOMPARE(folderContents(home->path()), files);
}

void TestFileReplace::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fillDisk");
    QTest::addColumn<bool>("oldFile");
    // A small file stays in any write buffer, so only the last flush can fail.
    QTest::newRow("small file, full disk") << 200 << true << true;
    // Nothing fills the disk beforehand, so this row depends on the small disk having less than
    // 128 KiB free: the first part of the write fits and a later one fails.
    QTest::newRow("large file, disk full part-way") << 128 * 1024 << false << true;
    QTest::newRow("small new file, full disk, nothing left") << 200 << true << false;
}

void TestFileReplace::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, fillDisk);
    QFETCH(bool, oldFile);
    SmallDisk disk(homeFile("disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QString target = disk.filePath("old.tly");
    // Written before the disk is filled, as there would be no room for it afterwards.
    if (oldFile)
        writeFile(target, oldBytes);
    if (fillDisk)
        QVERIFY(disk.fill("filler"));
    // Taken after the filling, so the filler is in both lists and only what the save leaves can
    // differ.
    const QStringList files = folderContents(homeFile("disk"));

    QCOMPARE(saved(target, QByteArray(size, 'x')), QStringLiteral("No space left on device"));

    QCOMPARE(folderContents(homeFile("disk")), files);
}

void TestFileReplace::fileSizeLimitKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sizeLimit");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("small file") << 256 << 64 << true;
    QTest::newRow("large file") << 64 * 1024 << 16 * 1024 << true;
    // A new file is named only once it is whole.
    QTest::newRow("small file, new file, nothing left") << 256 << 64 << false;
    QTest::newRow("large file, new file, nothing left") << 64 * 1024 << 16 * 1024 << false;
}

// A file size limit binds root too.
void TestFileReplace::fileSizeLimitKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(int, sizeLimit);
    QFETCH(bool, oldFile);
    const QByteArray bytes(size, 'x');
    // Keeps the rows honest when their numbers are changed: the bytes must be more than twice the
    // limit, as 256 is more than 2 * 64, so that the write surely runs into it.
    QVERIFY(bytes.size() > 2 * sizeLimit);
    const QString target = homeFile("old.tly");
    if (oldFile)
        writeFile(target, oldBytes);

    // Run in a child, as the limit would otherwise bind this process and every file it writes
    // later.
    QCOMPARE(savedInAChild(target, bytes, sizeLimit), QStringLiteral("File too large"));

    // For a row without an old file, contents must give the value that stands for a file it could
    // not read: no part of the new file may have appeared under the name.
    QCOMPARE(contents(target).toHex(' '), oldFile ? oldBytes.toHex(' ') : unreadable.toHex(' '));
    QCOMPARE(folderContents(home->path()),
        oldFile ? QStringList { "old.tly=" + oldBytes.toHex() } : QStringList());
}

void TestFileReplace::readOnlyFileSystemGivesTheReason()
{
    SmallDisk disk(homeFile("disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QString target = disk.filePath("old.tly");
    writeFile(target, oldBytes);
    // The old file has to be written before this. A read-only mount stops root too, so the save
    // needs no child under another user.
    QVERIFY(disk.makeReadOnly());

    QCOMPARE(saved(target, "new bytes"), QStringLiteral("Read-only file system"));

    QCOMPARE(contents(target).toHex(' '), oldBytes.toHex(' '));
}

void TestFileReplace::keepsTheFilesMetadata_data()
{
    QTest::addColumn<QList<QStringList>>("commands"); // "%1": the old file, "%2": its folder
    const QStringList bits { "chmod", "0640", "%1" };
    // Plain numbers, which chown takes without an account of that id.
    const QStringList owner { "chown", "4242:4243", "%1" };
    // The mask gives write to the named user, not to the file's group.
    const QStringList accessList { "setfacl", "-m", "u:4243:rw,g::r,o::-", "%1" };
    const QStringList attribute { "setfattr", "-n", "user.course", "-v", "kept", "%1" };
    // A default list passes to files created in the folder from then on. The new file that will
    // take the old one's place is such a file, so it starts with an entry for user 4243 that the
    // old file does not have.
    const QStringList folderDefault { "setfacl", "-d", "-m", "u:4243:rw", "%2" };
    QTest::newRow("permission bits") << QList<QStringList> { bits };
    QTest::newRow("owner and group, which root may set") << QList<QStringList> { owner };
    // setfacl sets the mask to all that the named user and the group may do, here rw and r, which
    // gives rw. The mode shows the mask in the place of the group's bits, so a save that copied
    // the mode alone would let the file's group write, though its own entry says r.
    QTest::newRow("access list, without group write from its mask")
        << QList<QStringList> { accessList };
    QTest::newRow("extended attribute") << QList<QStringList> { attribute };
    QTest::newRow("no access list the old file lacked, from the folder's default")
        << QList<QStringList> { folderDefault };
    QTest::newRow("all at once") << QList<QStringList> { bits, owner, accessList, attribute,
        folderDefault };
}

void TestFileReplace::keepsTheFilesMetadata()
{
    QFETCH(QList<QStringList>, commands);
    const QString folder = homeFile("folder");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("old.tly");
    writeFile(target, oldBytes);
    // The old file exists before the commands run, so a default list set on the folder does not
    // reach it. Each command is a copy, as the loop changes it.
    for (QStringList command : commands) {
        command.replaceInStrings("%1", target).replaceInStrings("%2", folder);
        if (geteuid() != 0 && command.first() == "chown")
            QSKIP("Only root may give a file to another user.");
        // The list is bound by reference, so runCommand sees it without its first entry whichever
        // argument is evaluated first. Were the parameter taken by value, the order would matter.
        const ToolRun run = runCommand(command.takeFirst(), command);
        // Looked at before the exit code, as a file system that lacks the feature is a reason to
        // skip and not a failure.
        if (run.output.contains("Operation not supported"))
            QSKIP(qPrintable(
                "The file system here has no access lists or extended attributes: " + run.output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    }
    // Taken after the commands and before the save, so it holds what they set up and is what the
    // new file has to match.
    const QStringList before = metadataOf(target);
    const quint64 oldInode = inodeOf(target);
    const QByteArray bytes("the new bytes");

    QCOMPARE(saved(target, bytes), QStringLiteral("saved"));

    QCOMPARE(contents(target).toHex(' '), bytes.toHex(' '));
    // Another inode shows that a new file took the name. Had the old one been written in place,
    // its metadata would have stayed by itself and the next check would prove nothing.
    QVERIFY(inodeOf(target) != oldInode);
    QCOMPARE(metadataOf(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "old.tly" });
}

void TestFileReplace::followsLinksAsTheKernelRuleAllows_data()
{
    QTest::addColumn<QString>("link"); // made by linkOwner, leading to target
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<QString>("saved"); // the path saved to
    QTest::addColumn<bool>("followed");

    // The kernel's rule concerns folders that are sticky and that everyone may write: a link there
    // is followed if it belongs to the user who follows it or to the folder's owner. In this row
    // it belongs to neither.
    QTest::newRow("another user's link in a sticky shared folder is not followed")
        << "shared/planted.tly"
        << "../own/thesis.tly" << int(otherUser) << "shared/planted.tly" << false;
    // The target does not exist, so following the link would create own/new.tly; the list of own
    // at the end of the test would then have a second name.
    QTest::newRow("another user's dangling link there makes no file")
        << "shared/dangling.tly"
        << "../own/new.tly" << int(otherUser) << "shared/dangling.tly" << false;
    // Here the link is not the last part of the path but a folder in the middle, so looking at the
    // file's own name is not enough.
    QTest::newRow("another user's link to a folder on the way is not followed")
        << "shared/folder"
        << "../own" << int(otherUser) << "shared/folder/thesis.tly" << false;
    QTest::newRow("the saver's own link there is followed")
        << "shared/mine.tly"
        << "../own/thesis.tly" << int(saver) << "shared/mine.tly" << true;
    // The test makes shared itself and does not hand it to anyone, so a link that belongs to user
    // 0 is the folder owner's when the test runs as root.
    QTest::newRow("the folder owner's link there is followed")
        << "shared/owners.tly"
        << "../own/thesis.tly" << 0 << "shared/owners.tly" << true;
    // The folder open has the mode 0777, without the sticky bit, so the rule does not apply to it.
    QTest::newRow("another user's link in a folder that is not sticky is followed")
        << "open/planted.tly"
        << "../own/thesis.tly" << int(otherUser) << "open/planted.tly" << true;
}

// The kernel's own protection may be off (fs.protected_symlinks = 0), as the
// program cannot rely on it being on.
void TestFileReplace::followsLinksAsTheKernelRuleAllows()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, linkOwner);
    QFETCH(QString, saved);
    QFETCH(bool, followed);
    if (const QString reason = whyNoOtherUsers(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // Not the member home: a QTemporaryDir can be entered by its owner alone, and the child runs
    // as the saver.
    const SharedFolder home;
    QVERIFY(home.isValid());
    const QDir dir(home.path());
    QVERIFY(dir.mkdir("own") && dir.mkdir("shared") && dir.mkdir("open"));
    // The saver must own this folder, as a followed link makes the save create its new file here,
    // beside the thesis.
    QCOMPARE(::chown(QFile::encodeName(home.filePath("own")).constData(), saver, saver), 0);
    QCOMPARE(::chmod(QFile::encodeName(home.filePath("shared")).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(home.filePath("open")).constData(), 0777), 0);
    const QString thesis = home.filePath("own/thesis.tly");
    writeFile(thesis, oldBytes);
    QCOMPARE(::chown(QFile::encodeName(thesis).constData(), saver, saver), 0);
    const QByteArray linkPath = QFile::encodeName(home.filePath(link));
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), linkPath.constData()), 0);
    // lchown changes the link itself; chown would follow it and give the thesis away, or fail on
    // the dangling link.
    QCOMPARE(::lchown(linkPath.constData(), uid_t(linkOwner), gid_t(linkOwner)), 0);
    const QByteArray bytes("the thesis");
    // QDir::System is needed for QDir to list a dangling link. Taken once the link is there, the
    // list must be the same after the save.
    const QStringList linkFolder =
        QDir(QFileInfo(home.filePath(link)).path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString said = savedInAChild(home.filePath(saved), bytes, 0, saver);

    if (followed) {
        QCOMPARE(said, QStringLiteral("saved"));
        QCOMPARE(contents(thesis).toHex(' '), bytes.toHex(' '));
    } else {
        QCOMPARE(said,
            QStringLiteral("The path leads through a symbolic link that another user made in a "
                           "shared folder, such as the temporary folder; such a link is not "
                           "followed."));
        QCOMPARE(contents(thesis).toHex(' '), oldBytes.toHex(' '));
    }
    // Whether or not it was followed, the link must still be a link with the same text: a save
    // through it replaces the file it leads to and not the link.
    QCOMPARE(linkTargetOf(home.filePath(link)), target);
    // Neither a temporary file nor the new.tly of the dangling link may be here.
    QCOMPARE(QDir(home.filePath("own")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "thesis.tly" });
    QCOMPARE(QDir(QFileInfo(home.filePath(link)).path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        linkFolder);
}

void TestFileReplace::readOnlyFolderIsWrittenInPlace_data()
{
    QTest::addColumn<int>("folderMode"); // 0: root's folder as made, which the saver may not write
    QTest::addColumn<int>("fileOwner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<int>("links");
    QTest::addColumn<QString>("reason"); // empty: saved

    // The saver cannot create a file in the folder, so no new file can take the old one's name,
    // and writing over the old bytes is the way left.
    QTest::newRow("the saver's file is written in place")
        << 0 << int(saver) << 0644 << 100 << 0 << 1 << QString();
    // The file belongs to root here, so the right to write comes from its mode and not from owning
    // it.
    QTest::newRow("a file everyone may write is written in place")
        << 0 << 0 << 0666 << 100 << 0 << 1 << QString();
    // The write stops at 16 KiB of 64. The old file has 20 bytes, well under the limit, so putting
    // them back still works under the same limit.
    QTest::newRow("a write stopped part-way puts the old bytes back")
        << 0 << int(saver) << 0644 << 64 * 1024 << 16 * 1024 << 1 << "File too large";
    QTest::newRow("a small write stopped part-way puts the old bytes back")
        << 0 << int(saver) << 0644 << 256 << 64 << 1 << "File too large";
    // Owning the file does not help: the mode 0444 gives its owner no right to write either.
    QTest::newRow("a read-only file is refused with the system's reason")
        << 0 << int(saver) << 0444 << 100 << 0 << 1 << "Permission denied";
    const QString linked = QStringLiteral(
        "The file has other names (hard links), which writing it in place would change too; it "
        "is not written.");
    QTest::newRow("a file with another hard link is refused")
        << 0 << int(saver) << 0644 << 100 << 0 << 2 << linked;
    // There a file's name can be taken only by its owner, but it may be written.
    for (const int mode : { 01777, 01770 }) {
        // Either mode lets the saver create files in the folder, 01777 as anyone and 01770 through
        // the group the test sets. The sticky bit still keeps it from renaming a file over one
        // that belongs to another user. Printed to base 8, the mode gives "1777" or "1770" for the
        // row's name.
        const QByteArray folder = QByteArray::number(mode, 8);
        QTest::addRow(
            "sticky %s folder, another user's file is written in place", folder.constData())
            << mode << int(otherUser) << 0666 << 100 << 0 << 1 << QString();
        QTest::addRow("sticky %s folder, a large book written in place", folder.constData())
            << mode << int(otherUser) << 0666 << 256 * 1024 << 0 << 1 << QString();
        // The new bytes are written beside it first, and stop there.
        QTest::addRow(
            "sticky %s folder, a write past the limit keeps the old file", folder.constData())
            << mode << int(otherUser) << 0666 << 64 * 1024 << 16 * 1024 << 1 << "File too large";
        QTest::addRow(
            "sticky %s folder, a small write past the limit keeps the old file", folder.constData())
            << mode << int(otherUser) << 0666 << 256 << 64 << 1 << "File too large";
        QTest::addRow("sticky %s folder, another hard link is refused", folder.constData())
            << mode << int(otherUser) << 0666 << 100 << 0 << 2 << linked;
    }
}

void TestFileReplace::readOnlyFolderIsWrittenInPlace()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileOwner);
    QFETCH(int, fileMode);
    QFETCH(int, size);
    QFETCH(int, sizeLimit);
    QFETCH(int, links);
    QFETCH(QString, reason);
    if (const QString reason = whyNoOtherUsers(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir("locked"));
    const QByteArray folder = QFile::encodeName(home.filePath("locked"));
    if (folderMode != 0) {
        // Root keeps the folder, so the saver is not the owner whom the sticky bit would let
        // replace any file. The group is the saver's, which is what gives it write access under
        // 01770.
        QCOMPARE(::chown(folder.constData(), 0, saver), 0);
        QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
    }
    // Made by the test for the saver, so the save has a place for the old bytes although the
    // book's folder may be closed to it.
    const QString state = ownStateHome(home);
    const QString target = home.filePath("locked/book.tly");
    writeFile(target, oldBytes);
    const QByteArray encodedTarget = QFile::encodeName(target);
    QCOMPARE(::chown(encodedTarget.constData(), uid_t(fileOwner), gid_t(fileOwner)), 0);
    QCOMPARE(::chmod(encodedTarget.constData(), mode_t(fileMode)), 0);
    if (links > 1)
        QCOMPARE(::link(encodedTarget.constData(), (folder + "/backup.tly").constData()), 0);
    // Expected again after the save in all rows: refused, failed or written in place, the name
    // must still lead to the same file.
    const quint64 inode = inodeOf(target);
    // Long before the save, so that a time the save leaves cannot pass for it.
    const timespec longAgo[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, encodedTarget.constData(), longAgo, 0), 0);
    // Taken after the time is set back, this is the stamp that a window which loaded the file
    // would hold.
    const Tallyra::FileStamp loaded = Tallyra::fileStampOf(target);
    const QByteArray bytes(size, 'x');
    QVERIFY(sizeLimit == 0 || bytes.size() > 2 * sizeLimit);
    const QStringList before =
        QDir(home.filePath("locked"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    // Run as the saver, as root is not held back by permission bits or the sticky bit and would
    // replace the file in the usual way.
    const QString said = savedInAChild(target, bytes, sizeLimit, saver);

    QCOMPARE(said, reason.isEmpty() ? QStringLiteral("saved") : reason);
    QCOMPARE(contents(target).toHex(' '), (reason.isEmpty() ? bytes : oldBytes).toHex(' '));
    QCOMPARE(inodeOf(target), inode);
    // Put back with its time, the file is one the window that loaded it
    // saves again without asking whether someone else changed it.
    if (!reason.isEmpty())
        QVERIFY(Tallyra::fileStampOf(target) == loaded);
    // Catches new bytes left beside the book in the sticky folders, where they are written first,
    // as well as a lost hard link.
    QCOMPARE(QDir(home.filePath("locked"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        before);
    // The old bytes were kept before they were written over, and only then.
    const bool written = reason.isEmpty() || (reason == "File too large" && folderMode == 0);
    // Of the failed rows, only those cut off by the limit in root's folder have a copy: there the
    // write into the book had begun. In a sticky folder the new bytes hit the limit in the file
    // beside it, so the book was not touched, and a refusal comes before either step.
    QCOMPARE(
        keptFiles(state), written ? QStringList { "book=" + oldBytes.toHex() } : QStringList());
}

void TestFileReplace::killedInPlaceWriteLeavesNoMix_data()
{
    QTest::addColumn<int>("oldCourses");
    // A book takes 4 bytes and 40 for each course: 2 courses make 84 bytes, which fit under the
    // limit of 2048, and 200 make 8004, which do not. 600000 courses make about 24 MB, to give the
    // test time to stop the write part-way.
    QTest::addColumn<int>("newCourses");
    QTest::addColumn<int>("sizeLimit"); // 0: killed by a signal once the file is part-written
    // The kernel kills a write past the limit where SIGXFSZ is not ignored.
    QTest::newRow("a small book, killed at the file size limit") << 2 << 200 << 2048;
    // Courses of one size: without the old bytes gone first, the new ones
    // before the kill and the old ones after it would read as one book.
    QTest::newRow("a large book of the same size, killed part-way") << 600000 << 600000 << 0;
}

// The book format of the course book, written here as the files library
// knows no books: names of one length, so the old and new entries align.
static QByteArray sameSizeBook(int courses, int grade)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(courses);
    for (int i = courses - 1; i >= 0; --i) {
        // Padded with zeros to seven digits, so 5 gives "Course 0000005" and every name has 14
        // characters up to course 9999999.
        const QString name = QStringLiteral("Course %1").arg(i, 7, 10, QChar('0'));
        // The length counts bytes, two for each UTF-16 unit: 28 for 14 characters. gradesOf relies
        // on this to skip the name.
        out << quint32(2 * name.size());
        for (const QChar c : name)
            out << quint16(c.unicode());
        out << quint32(3) << quint32(grade);
    }
    return bytes;
}

// The grades of the book's entries, or nothing where it is no whole book.
static QList<quint32> gradesOf(const QByteArray &bytes)
{
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    QList<quint32> grades;
    // The status is asked on each round, so a cut file ends the loop at its first failed read,
    // however large a count stands at its beginning.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint32 length = 0, unit = 0, grade = 0;
        in >> length;
        in.skipRawData(int(length));
        in >> unit >> grade;
        // After a failed read this may add a grade that was not in the file, which does no harm,
        // as the whole list is then thrown away below.
        grades.append(grade);
    }
    // An empty list stands for no whole book: too few bytes, none at all, or a count of 0.
    return in.status() == QDataStream::Ok ? grades : QList<quint32>();
}

void TestFileReplace::killedInPlaceWriteLeavesNoMix()
{
    QFETCH(int, oldCourses);
    QFETCH(int, newCourses);
    QFETCH(int, sizeLimit);
    if (const QString reason = whyNoOtherUsers(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir("locked"));
    const QString state = ownStateHome(home);
    const QString target = home.filePath("locked/book.tly");
    // The grade marks where an entry came from, 1 for the old book and 5 for the new one, so a
    // file put together from both shows both grades.
    const QByteArray oldBook = sameSizeBook(oldCourses, 1);
    const QByteArray newBook = sameSizeBook(newCourses, 5);
    writeFile(target, oldBook);
    const QByteArray encodedTarget = QFile::encodeName(target);
    QCOMPARE(::chown(encodedTarget.constData(), saver, saver), 0);
    // The first write that reaches the file, however it begins, gives it a
    // new time; the rest of the write is still to come.
    const timespec longAgo[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, encodedTarget.constData(), longAgo, 0), 0);

    // startChild gives the process id while the save may still be running, so the test can watch
    // the file and kill the child. Unlike savedInAChild, the child is not told to ignore SIGXFSZ,
    // so passing the size limit ends it.
    const pid_t child = startChild(
        [&] {
            QString error;
            Tallyra::replaceFile(target, newBook, error);
        },
        sizeLimit, saver);
    QVERIFY(child > 0);
    int status = 0;
    if (sizeLimit == 0) {
        struct stat now = {};
        pid_t ended = 0;
        // waitpid with WNOHANG gives 0 as long as the child runs. The loop does not sleep between
        // its looks, as the time in which the file is part-written may be short.
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0) {
            // Either sign is enough: a time other than the old one set above, or another size, as
            // when the file is emptied first.
            if (::stat(encodedTarget.constData(), &now) == 0
                && (now.st_mtim.tv_sec != longAgo[1].tv_sec || now.st_size != oldBook.size())) {
                ::kill(child, SIGKILL);
                // ended is still 0 here, which tells the code below that the killed child has yet
                // to be waited for.
                break;
            }
        }
        // Left out where the child ended by itself: the loop has then collected its status
        // already, and a second wait would find no child.
        if (ended == 0)
            QCOMPARE(::waitpid(child, &status, 0), child);
        // Without a signal the save ran to its end, so there is no cut to judge and the row has
        // nothing to show.
        if (!WIFSIGNALED(status))
            QSKIP("The write ended before the test could stop it part-way.");
    } else {
        QCOMPARE(::waitpid(child, &status, 0), child);
    }
    QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));

    // Three outcomes pass: no whole book, the old one or the new one. A list with grades of both
    // is the mix the test is looking for, and the message counts them.
    const QList<quint32> left = gradesOf(contents(target));
    const QList<quint32> oldGrades(oldCourses, 1);
    // A kill after the last write leaves the new book whole.
    QVERIFY2(left.isEmpty() || left == oldGrades || left == QList<quint32>(newCourses, 5),
        qPrintable(QStringLiteral("%1 courses of grade 1 and %2 of grade 5")
                       .arg(left.count(1))
                       .arg(left.count(5))));
    const QStringList kept = keptFiles(state);
    // Whatever became of the book, exactly one copy of the old one must exist and read as whole,
    // as it is all the user has left after a cut.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().section('=', 0, 0), QStringLiteral("book"));
    // An entry is the name, "=" and the bytes in hex; hex has no "=", so the part after the first
    // one is the whole copy.
    QCOMPARE(gradesOf(QByteArray::fromHex(kept.first().section('=', 1).toLatin1())), oldGrades);
}

void TestFileReplace::replacesOnlyTheFileItExpects_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("replaced");
    // A small and a large file go through the same changes, so the check cannot depend on the size
    // being small enough to read at once.
    for (const int size : { 20, 1024 * 1024 }) {
        const char *which = size < 1024 ? "small" : "large";
        QTest::addRow("%s file, unchanged, is replaced", which) << "none" << size << true;
        // Another time alone does not count as a change: the bytes are still those that were read,
        // so the save goes on.
        QTest::addRow("%s file, only its time changed, is replaced", which)
            << "time" << size << true;
        // The size and the modification time are as before, so comparing these two would miss the
        // change and the save would destroy it.
        QTest::addRow("%s file, bytes changed and time put back, is kept", which)
            << "bytes" << size << false;
        QTest::addRow("%s file, replaced by another, is kept", which) << "inode" << size << false;
    }
}

// What was read is compared again just before the new file takes its place.
void TestFileReplace::replacesOnlyTheFileItExpects()
{
    QFETCH(QString, change);
    QFETCH(int, size);
    QFETCH(bool, replaced);
    const QString target = homeFile("book.tly");
    const QByteArray read(size, 'r');
    Tallyra::FileStamp expected;
    QString error;
    // This save makes the file and gives the stamp of it, which then stands for what a program
    // read earlier.
    QVERIFY2(Tallyra::replaceFile(target, read, error, &expected), qPrintable(error));
    struct stat old = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &old), 0);
    // Follows what is really on the disk through each change, as a refused save must leave exactly
    // these bytes.
    QByteArray now = read;
    if (change == "time") {
        const timespec later[2] = { { 2000000000, 0 }, { 2000000000, 0 } };
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), later, 0), 0);
    } else if (change == "bytes") {
        // One byte in the middle, at 10 of 20 or 524288 of 1048576, so neither the size nor a look
        // at the beginning and the end gives the change away.
        now[size / 2] = 'c';
        writeFile(target, now);
        // utimensat takes the access time first and the modification time second; both were noted
        // before the bytes were changed.
        const timespec times[2] = { old.st_atim, old.st_mtim };
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);
    } else if (change == "inode") {
        // The other file has the same size and is renamed over the book, as a program that saves
        // by replacing would do it, so the name now leads to another inode.
        now = QByteArray(size, 'i');
        writeFile(homeFile("other"), now);
        QCOMPARE(::rename(QFile::encodeName(homeFile("other")).constData(),
                     QFile::encodeName(target).constData()),
            0);
    }
    Tallyra::ReplaceOptions options;
    // The options hold a pointer and no copy, so expected has to live until the call is over.
    options.expected = &expected;

    const bool done = Tallyra::replaceFile(target, "new bytes", error, nullptr, options);

    QCOMPARE(done, replaced);
    QCOMPARE(contents(target), replaced ? QByteArray("new bytes") : now);
    if (!replaced)
        QCOMPARE(error, Tallyra::fileChangedReason());
    // The rename has used up "other", so any second name here would be a temporary file of the
    // save.
    QCOMPARE(QDir(home->path()).entryList(QDir::Files | QDir::Hidden), QStringList { "book.tly" });
}

// How a lock on the file stands, as another open of it sees it.
static QByteArray lockSeenOn(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct flock probe = {};
    // Asks whether a read lock could be set. Only a write lock stands in its way, so one found
    // comes back as F_WRLCK, and F_UNLCK means that nothing is in the way. The zeroed length
    // covers the file to its end, and the open file description commands require the zeroed
    // process id.
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    const bool asked = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    // "unknown" keeps a failed open or query from passing for a free lock.
    return !asked ? "unknown" : probe.l_type == F_WRLCK ? "held" : "free";
}

// Held from before the old bytes are read and kept until the new ones are
// on the disk, so a reader of ours waits for the whole file. The kernel holds
// the write where it keeps the old bytes, and another program looks then.
void TestFileReplace::inPlaceWriteHoldsTheLockUntilItIsDone()
{
    if (const QString reason = whyNoOtherUsers(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir("locked"));
    const QString state = ownStateHome(home);
    const QByteArray unsaved = QFile::encodeName(state + "/tallyra/unsaved");
    // Made beforehand, as the opens in this folder are to be watched before the save starts.
    QVERIFY(QDir().mkpath(QFile::decodeName(unsaved)));
    // ownStateHome gave the saver only the state folder itself; the two folders made below it
    // belong to the test's user until they are handed over here and on the next line.
    QCOMPARE(::chown(unsaved.constData(), saver, saver), 0);
    QCOMPARE(::chown(QFile::encodeName(state + "/tallyra").constData(), saver, saver), 0);
    const QString target = home.filePath("locked/book.tly");
    writeFile(target, oldBytes);
    const QByteArray encodedTarget = QFile::encodeName(target);
    QCOMPARE(::chown(encodedTarget.constData(), saver, saver), 0);
    // The answer goes through a file, so it reaches the test whichever process runs the callback.
    // It lies outside the locked and unsaved folders, whose files the save handles.
    const QByteArray seen = QFile::encodeName(home.filePath("seen"));
    // An open in the unsaved folder marks the moment at which the old bytes are being kept: the
    // book has been read by then and is not yet written. The paths are captured by value, encoded
    // beforehand.
    HeldOpen held(QFile::decodeName(unsaved), "", [encodedTarget, seen] {
        const QByteArray lock = lockSeenOn(encodedTarget);
        const int fd = ::open(seen.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        (void)!::write(fd, lock.constData(), size_t(lock.size()));
        ::close(fd);
    });
    if (!held.isWatching())
        QSKIP(qPrintable(held.error()));

    QCOMPARE(savedInAChild(target, "new bytes", 0, saver), QStringLiteral("saved"));

    // Shows that an open was really held during the save, so that the answer read next comes from
    // the middle of it.
    QVERIFY(held.wasHeld());
    QCOMPARE(contents(QFile::decodeName(seen)), QByteArray("held"));
    QCOMPARE(keptFiles(state), QStringList { "book=" + oldBytes.toHex() });
    QCOMPARE(contents(target), QByteArray("new bytes"));
    // Asked again once the save is over: the lock must be gone, or later readers of the book would
    // go on waiting.
    QCOMPARE(lockSeenOn(encodedTarget), QByteArray("free"));
}

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
