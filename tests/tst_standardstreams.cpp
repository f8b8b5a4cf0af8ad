// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "otheruser.h"
#include "standardstreams.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard stream led to a file for as long as the object lives.
class Redirected
{
public:
    // The duplicate in m_saved is taken in the initialiser list, before the body overwrites the
    // stream, so it still refers to the original target.
    Redirected(int stream, const QString &path)
        : m_stream(stream)
        , m_saved(::dup(stream))
    {
        // Text still buffered for stdout goes to the old target here; flushed later, it would land
        // in the file.
        std::fflush(stdout);
        // O_RDWR lets one constructor serve both standard input and standard output. There is no
        // O_CREAT, so the file has to exist beforehand. Once dup2 has copied the descriptor onto
        // the stream, the extra one is closed.
        const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ::dup2(file, stream);
        ::close(file);
    }
    // dup2 closes the file on the stream and puts the original back in one step, after which the
    // saved duplicate is surplus.
    ~Redirected()
    {
        ::dup2(m_saved, m_stream);
        ::close(m_saved);
    }
    // A copy would restore the stream twice and close m_saved twice, by which time that number
    // could belong to another file.
    Redirected(const Redirected &) = delete;
    Redirected &operator=(const Redirected &) = delete;

private:
    int m_stream;
    int m_saved;
};

} // namespace

// Each test, and each data row of it, starts with init() and so has its own home folder holding
// a.tly, b.tly and an empty folder. Rows name files relative to that home.
class TestStandardStreams : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void notAFileReason_data();
    void notAFileReason();
    void readStandardInput_data();
    void readStandardInput();
    void openInput_data();
    void openInput();
    void writeStandardOutput();
    void inputThatIsOutput_data();
    void inputThatIsOutput();
    void closedStreamsAreHeld_data();
    void closedStreamsAreHeld();

private:
    QString homeFile(const QString &name) const { return QDir(home->path()).filePath(name); }

    // Held by pointer so that init() can replace it; dropping the old object removes its folder
    // and whatever the last row left there.
    std::unique_ptr<QTemporaryDir> home;
};

// Qt Test calls this before every row, so tests may create links and files under fixed names
// without meeting those of an earlier row.
void TestStandardStreams::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    QVERIFY(QDir(home->path()).mkdir("folder"));
    writeFile(homeFile("a.tly"), "the book a");
    writeFile(homeFile("b.tly"), "the book b");
}

void TestStandardStreams::notAFileReason_data()
{
    QTest::addColumn<QString>("path"); // in home
    // An empty reason means that the path is not objected to.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file is one") << "a.tly" << QString();
    QTest::newRow("a missing file is left to the open") << "missing.tly" << QString();
    QTest::newRow("- is the standard stream") << "-" << QString();
    QTest::newRow("a folder is none") << "folder"
                                      << "Is a directory";
    QTest::newRow("an empty name is none") << ""
                                           << "No such file or directory";
}

void TestStandardStreams::notAFileReason()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // "-" is the stream wherever the working folder holds a folder of that name.
    QVERIFY(QDir(home->path()).mkdir("-"));
    const QString before = QDir::currentPath();
    // The rows hand over bare names such as "-" and "folder", which only resolve inside home when
    // home is the working folder.
    QVERIFY(QDir::setCurrent(home->path()));
    const QString given = Tallyra::notAFileReason(path);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the process in a folder that is about to be removed.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(given, reason);
}

void TestStandardStreams::readStandardInput_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // True when the bytes must equal the input. False when reading must stop somewhere past the
    // limit but before the end: with 300000 bytes and a limit of 100, between 101 and 299999 bytes
    // come back.
    QTest::addColumn<bool>("whole");
    QTest::newRow("to its end") << 10 << 100 << true;
    QTest::newRow("nothing") << 0 << 100 << true;
    QTest::newRow("exactly the limit, whole") << 100 << 100 << true;
    QTest::newRow("past the limit, stopped once more is read") << 300000 << 100 << false;
}

void TestStandardStreams::readStandardInput()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, whole);
    const QByteArray input(size, 'x');
    writeFile(homeFile("input"), input);
    // Filled beforehand so that the row with no input shows whether old contents are cleared: the
    // result must be empty, not "left over".
    QByteArray bytes("left over");
    QString error;
    // Declared outside the block so that the result outlives the redirection and is checked with
    // standard input back in place.
    bool read = false;
    {
        const Redirected stdinFromFile(STDIN_FILENO, homeFile("input"));
        read = Tallyra::readStandardInput(limit, bytes, error);
    }
    QVERIFY2(read, qPrintable(error));
    if (whole) {
        QCOMPARE(bytes, input);
    } else {
        QVERIFY(bytes.size() > limit);
        QVERIFY(bytes.size() < input.size());
    }
}

void TestStandardStreams::openInput_data()
{
    QTest::addColumn<QString>("path"); // in home
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("a file") << "a.tly" << QByteArray("the book a") << QString();
    QTest::newRow("- is standard input") << "-" << QByteArray("the book b") << QString();
    QTest::newRow("a folder is refused") << "folder" << QByteArray() << "Is a directory";
    QTest::newRow("a missing file is refused in QFile's words")
        << "missing.tly" << QByteArray() << "No such file or directory";
    QTest::newRow("an empty name is refused") << "" << QByteArray() << "No such file or directory";
}

void TestStandardStreams::openInput()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // Standard input holds b.tly while the plain file row opens a.tly, so the bytes read tell
    // which of the two was opened.
    const Redirected stdinFromFile(STDIN_FILENO, homeFile("b.tly"));
    // "-" and the empty name are passed as they are, since joining them to home would make
    // ordinary paths of them.
    const QString opened = path.isEmpty() || path == "-" ? path : homeFile(path);
    QString reason;

    // Declared after the redirection and therefore destroyed before it, so the device is gone when
    // the stream is put back.
    const std::unique_ptr<QIODevice> input = Tallyra::openInput(opened, reason);

    QCOMPARE(reason, error);
    // A device and a reason exclude each other: exactly one of them is expected.
    QCOMPARE(bool(input), error.isEmpty());
    if (input)
        QCOMPARE(input->readAll(), bytes);
}

void TestStandardStreams::writeStandardOutput()
{
    // Redirected does not create files, so the output has to exist first.
    writeFile(homeFile("output"), "");
    QString error;
    bool written = false;
    {
        // The block ends the redirection before any check, as the test log itself goes to standard
        // output and a failure would otherwise be written into the file.
        const Redirected stdoutToFile(STDOUT_FILENO, homeFile("output"));
        written = Tallyra::writeStandardOutput("the bytes\n", error);
    }
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(contents(homeFile("output")), QByteArray("the bytes\n"));
}

void TestStandardStreams::inputThatIsOutput_data()
{
    QTest::addColumn<QStringList>("inputs"); // in home, "-" standard input (a.tly)
    QTest::addColumn<QString>("output"); // in home, "-" standard output (a.tly)
    QTest::addColumn<QString>("input"); // empty: none
    QTest::newRow("the same file") << QStringList { "a.tly" } << "a.tly"
                                   << "a.tly";
    QTest::newRow("through a symbolic link") << QStringList { "link.tly" } << "a.tly"
                                             << "link.tly";
    QTest::newRow("by another name of the same file") << QStringList { "hard.tly" } << "a.tly"
                                                      << "hard.tly";
    // Both link.tly and a.tly are the output's file; the earlier one in the list is expected, by
    // the name it was given.
    QTest::newRow("the first of the inputs that is")
        << QStringList { "b.tly", "link.tly", "a.tly" } << "a.tly"
        << "link.tly";
    QTest::newRow("another file") << QStringList { "b.tly" } << "a.tly" << QString();
    // Nothing creates new.tly, so no input can be the same file.
    QTest::newRow("a new output") << QStringList { "a.tly" } << "new.tly" << QString();
    QTest::newRow("standard input that is the output's file") << QStringList { "-" } << "a.tly"
                                                              << "-";
    QTest::newRow("standard output that is an input's file") << QStringList { "a.tly" } << "-"
                                                             << "a.tly";
    // A terminal or /dev/null may well be both.
    QTest::newRow("a device is no file to destroy")
        << QStringList { "/dev/null" } << "/dev/null" << QString();
}

void TestStandardStreams::inputThatIsOutput()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, output);
    QFETCH(QString, input);
    // Made for every row, used or not: link.tly is a symbolic link with its own inode, hard.tly a
    // second directory entry for the inode of a.tly.
    QVERIFY(QFile::link(homeFile("a.tly"), homeFile("link.tly")));
    QCOMPARE(::link(QFile::encodeName(homeFile("a.tly")).constData(),
                 QFile::encodeName(homeFile("hard.tly")).constData()),
        0);
    const auto inHome = [&](const QString &name) {
        return name == "-" || name.startsWith('/') ? name : homeFile(name);
    };
    QStringList paths;
    for (const QString &name : inputs)
        paths.append(inHome(name));
    std::optional<QString> found;
    {
        // Both streams lead to a.tly in every row. The row with b.tly as input still expects none,
        // so the streams must count only where "-" names them.
        const Redirected stdinFromFile(STDIN_FILENO, homeFile("a.tly"));
        const Redirected stdoutToFile(STDOUT_FILENO, homeFile("a.tly"));
        found = Tallyra::inputThatIsOutput(paths, inHome(output));
    }
    QCOMPARE(found.value_or(QString()), input.isEmpty() ? QString() : inHome(input));
    // The comparison above cannot tell no result from an empty name; this one can.
    QCOMPARE(found.has_value(), !input.isEmpty());
}

void TestStandardStreams::closedStreamsAreHeld_data()
{
    QTest::addColumn<int>("stream");
    // The word before the colon is added by the test's own lambda, the rest is the error text from
    // the call.
    QTest::addColumn<QString>("said");
    QTest::newRow("a closed standard input reads as the system fails it")
        << int(STDIN_FILENO) << "read: Bad file descriptor";
    QTest::newRow("a closed standard output is written as the system fails it")
        << int(STDOUT_FILENO) << "write: Bad file descriptor";
}

// Closed in a child, so this process keeps its own streams.
void TestStandardStreams::closedStreamsAreHeld()
{
    QFETCH(int, stream);
    QFETCH(QString, said);
    const QString file = homeFile("a.tly");
    const QString answer = inChild([&] {
        // Done while the descriptor is still open, since buffered text could not be written after
        // the close.
        std::fflush(stdout);
        ::close(stream);
        Tallyra::holdStandardStreams();
        // The next file opened does not take the stream's place.
        const int opened = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        // open() returns the lowest free descriptor. With standard input closed and its place not
        // held, that would be 0, and the answer would be "the file took descriptor 0" instead of a
        // read error.
        if (opened <= STDERR_FILENO)
            return QStringLiteral("the file took descriptor %1").arg(opened);
        QByteArray bytes;
        QString error;
        if (stream == STDIN_FILENO)
            return Tallyra::readStandardInput(100, bytes, error) ? QStringLiteral("read")
                                                                 : "read: " + error;
        return Tallyra::writeStandardOutput("bytes", error) ? QStringLiteral("written")
                                                            : "write: " + error;
    });
    QCOMPARE(answer, said);
}

// No window is involved, so the tests run on a core application and need no display.
QTEST_GUILESS_MAIN(TestStandardStreams)
#include "tst_standardstreams.moc"
