// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "otheruser.h"
#include "pathwalk.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The folder a descriptor holds, as the system names it.
QString folderOf(const Tallyra::Descriptor &folder)
{
    // On Linux each entry in /proc/self/fd is a link to what that descriptor has open, so this
    // reads the folder from the descriptor itself and not from any path the walk reports.
    return QFile::symLinkTarget("/proc/self/fd/" + QString::number(folder.get()));
}

} // namespace

// Qt Test calls init() before every data row, so each row builds its files and links in an empty
// home and nothing carries over between rows.
class TestPathWalk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findPlace_data();
    void findPlace();
    void sharedFolderLinks_data();
    void sharedFolderLinks();

private:
    // QDir::filePath() joins without tidying, so "sub//inner.tly", "sub/../book.tly" and
    // "book.tly/" keep the slashes and dots that their rows are about.
    QString homeFile(const QString &name) const { return QDir(home->path()).filePath(name); }
    void link(const QString &name, const QString &target) const;

    std::unique_ptr<QTemporaryDir> home;
};

void TestPathWalk::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

void TestPathWalk::link(const QString &name, const QString &target) const
{
    // symlink() stores the target as plain text and doesn't check it, which is what lets a link
    // dangle or name itself. A relative target counts from the folder the link is in, not from
    // home.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                 QFile::encodeName(homeFile(name)).constData()),
        0);
}

void TestPathWalk::findPlace_data()
{
    QTest::addColumn<QString>("path"); // in home; "%h" stands for home's own path
    // "." is home itself. Rows that expect an error leave this and the name empty, as the test
    // returns before it reads them.
    QTest::addColumn<QString>("folder"); // in home, where the walk ends
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("error"); // empty: found

    QTest::newRow("a file in the folder") << "book.tly"
                                          << "."
                                          << "book.tly" << true << QString();
    QTest::newRow("a new name") << "new.tly"
                                << "."
                                << "new.tly" << false << QString();
    QTest::newRow("a file in a folder below") << "sub/inner.tly"
                                              << "sub"
                                              << "inner.tly" << true << QString();
    QTest::newRow("an absolute path") << "%h/sub/inner.tly"
                                      << "sub"
                                      << "inner.tly" << true << QString();
    QTest::newRow("dot-dot goes up") << "sub/../book.tly"
                                     << "."
                                     << "book.tly" << true << QString();
    QTest::newRow("doubled slashes are one") << "sub//inner.tly"
                                             << "sub"
                                             << "inner.tly" << true << QString();
    QTest::newRow("a link leads to its target's folder") << "link.tly"
                                                         << "sub"
                                                         << "inner.tly" << true << QString();
    QTest::newRow("a link with an absolute target") << "absolute.tly"
                                                    << "."
                                                    << "book.tly" << true << QString();
    QTest::newRow("a link to a folder on the way") << "sublink/inner.tly"
                                                   << "sub"
                                                   << "inner.tly" << true << QString();
    // The target sub/new.tly is never created, yet its folder exists, so the walk succeeds with
    // exists false, as it does for a plain new name.
    QTest::newRow("a dangling link names its target's new file") << "dangling.tly"
                                                                 << "sub"
                                                                 << "new.tly" << false << QString();
    // The slash is dropped and the last name kept: the walk ends in home with the name "sub", not
    // inside sub with no name.
    QTest::newRow("a folder's name with a slash is the folder") << "sub/"
                                                                << "."
                                                                << "sub" << true << QString();
    // The expected errors from here on are the C library's own English texts for ELOOP, ENOTDIR,
    // EISDIR and ENOENT, compared word for word.
    QTest::newRow("a link that leads to itself")
        << "loop.tly" << QString() << QString() << false << "Too many levels of symbolic links";
    QTest::newRow("a name under a file")
        << "book.tly/inner.tly" << QString() << QString() << false << "Not a directory";
    QTest::newRow("a file's name with a slash at the end")
        << "book.tly/" << QString() << QString() << false << "Not a directory";
    // Here the path has no slash at its end; the one in the link's target, "book.tly/", must count
    // just the same.
    QTest::newRow("a link whose target ends in a slash")
        << "slashed.tly" << QString() << QString() << false << "Not a directory";
    // A missing last name with a slash gives "Is a directory", while a missing folder on the way,
    // as in "missing/new.tly", gives "No such file or directory".
    QTest::newRow("a new name with a slash at the end")
        << "new.tly/" << QString() << QString() << false << "Is a directory";
    QTest::newRow("a folder that does not exist")
        << "missing/new.tly" << QString() << QString() << false << "No such file or directory";
    QTest::newRow("only slashes") << "/" << QString() << QString() << false << "Is a directory";
    QTest::newRow("an empty path")
        << "" << QString() << QString() << false << "No such file or directory";
}

void TestPathWalk::findPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, error);
    // The folder must come before the file written into it; the links could be made in any order.
    QVERIFY(QDir(home->path()).mkdir("sub"));
    writeFile(homeFile("book.tly"), "book");
    writeFile(homeFile("sub/inner.tly"), "inner");
    link("link.tly", "sub/inner.tly");
    link("absolute.tly", homeFile("book.tly"));
    link("sublink", "sub");
    link("dangling.tly", "sub/new.tly");
    link("loop.tly", "loop.tly");
    link("slashed.tly", "book.tly/");
    // The system names an open folder by its real path, so home is resolved too, or the comparison
    // would fail where the temporary folder is reached through a link. This local hides the member
    // of the same name, hence this->home.
    const QString home = QFileInfo(this->home->path()).canonicalFilePath();
    // An empty path goes in as it is, because joined to home it would name home itself.
    const QString walked =
        path.startsWith('/') || path.startsWith("%h") || path.isEmpty() ? path : homeFile(path);
    Tallyra::Place place;
    QString reason;

    const bool found = Tallyra::findPlace(QString(walked).replace("%h", home), place, reason);

    // Compared before the result, so that a failing row shows the reason's text. It also requires
    // the reason to stay empty when the place is found.
    QCOMPARE(reason, error);
    QCOMPARE(found, error.isEmpty());
    if (!found)
        return;
    // cleanPath() turns home + "/." into home, and leaves home + "/sub" as it is.
    QCOMPARE(folderOf(place.folder), QDir::cleanPath(home + '/' + folder));
    QCOMPARE(place.name, QFile::encodeName(name));
    QCOMPARE(place.exists, exists);
}

void TestPathWalk::sharedFolderLinks_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<bool>("followed");
    // In octal, 01000 is the sticky bit and 0002 lets everyone write. 01777 has both, 0777 lacks
    // the first and 01755 the second, so each later row changes one condition of this refusal.
    QTest::newRow("another user's link in a sticky folder everyone may write is refused")
        << 01777 << int(otherUser) << false;
    QTest::newRow("the folder owner's link there is followed") << 01777 << 0 << true;
    QTest::newRow("another user's link in a folder that is not sticky is followed")
        << 0777 << int(otherUser) << true;
    QTest::newRow("another user's link in a sticky folder only its owner writes is followed")
        << 01755 << int(otherUser) << true;
}

// As root, who owns the folder; the walker's own link is a child's, in the
// replacement's test.
void TestPathWalk::sharedFolderLinks()
{
    QFETCH(int, folderMode);
    QFETCH(int, linkOwner);
    QFETCH(bool, followed);
    if (geteuid() != 0)
        QSKIP("Only root may give a link to another user.");
    QVERIFY(QDir(home->path()).mkdir("shared"));
    // Set with chmod() because the process's umask doesn't mask it, so the folder gets exactly the
    // row's bits.
    QCOMPARE(::chmod(QFile::encodeName(homeFile("shared")).constData(), mode_t(folderMode)), 0);
    writeFile(homeFile("book.tly"), "book");
    link("shared/link.tly", "../book.tly");
    // lchown() changes the link's own owner, where chown() would follow it and give away book.tly.
    QCOMPARE(::lchown(QFile::encodeName(homeFile("shared/link.tly")).constData(), uid_t(linkOwner),
                 gid_t(linkOwner)),
        0);
    Tallyra::Place place;
    QString error;

    QCOMPARE(Tallyra::findPlace(homeFile("shared/link.tly"), place, error), followed);

    QCOMPARE(error,
        followed ? QString()
                 : QStringLiteral("The path leads through a symbolic link that another user made "
                                  "in a shared folder, such as the temporary folder; such a link "
                                  "is not followed."));
    // After a refusal the place must still have no name.
    QCOMPARE(place.name, followed ? QByteArray("book.tly") : QByteArray());
}

// The guiless main sets up a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPathWalk)
#include "tst_pathwalk.moc"
