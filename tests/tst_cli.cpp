// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "bookrewriter.h"
#include "licencelines.h"
#include "modalanswerer.h"
#include "otheruser.h"
#include "reportexamples.h"
#include "runtool.h"
#include "testfiles.h"
#include "windowdriver.h"
#include "workbookbytes.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ReportExamples;

namespace {

// The path of the command under test, a string macro the build has to define. Tests that need the
// command elsewhere copy this file and pass the copy to run.
const QString program = QStringLiteral(TALLYRA_BOOK);
// What contents gives for a file it cannot read. As the expected bytes of a row it says that the
// file must not exist after the run, and runRow then does not expect its name in the folder
// either.
const QByteArray notWritten = unreadable;
// The same reason is expected for a book cut short by one byte and for text that was never a book,
// such as a CSV on standard input.
const QByteArray damagedReason = "The file is damaged or is not a course book.";
const QByteArray negativeUnitReason =
    "the course \"Physics\" has the unit -3, not a whole number from 0 to 5";
const QByteArray gradeOf9Reason =
    "the course \"Zoology\" has the grade 9, not a whole number from 0 to 5";

// The reason import gives after the number of the line with the bad bytes. The rows that use it
// put a file name and that line in front.
const QByteArray notUtf8 = "the text is not UTF-8; if it is Windows-1252, as Excel and "
                           "LibreOffice write CSV by default, import it with --encoding "
                           "windows-1252, or save it as CSV UTF-8";

// Builds a workbook that must import to the same bytes as twoCourses although it is laid out
// otherwise: a title in row 1, the header in row 2, Chemistry before Algebra, one grade as the
// letter A for 5, and a total row at the end. Texts come both as shared strings and inline.
QByteArray twoCoursesXlsx()
{
    // Cells of type s hold an index into the shared strings, counted from 0 in the order they are
    // joined below: 0 to 2 are the header and 3 is Chemistry. Reordering those calls changes what
    // the cells say.
    return xlsxOf(
        { { "Results",
            row(1, cell("A1", "RESULTS 2025/2026", "inlineStr"))
                + row(2, cell("A2", "0", "s") + cell("B2", "1", "s") + cell("C2", "2", "s"))
                + row(3, cell("A3", "3", "s") + cell("B3", "3") + cell("C3", "4"))
                + row(4,
                    cell("A4", "Algebra", "inlineStr") + cell("B4", "2")
                        + cell("C4", "A", "inlineStr"))
                + row(5, cell("A5", "Total:", "inlineStr") + cell("B5", "5")) } },
        sharedString("Course Title") + sharedString("Units") + sharedString("Grade")
            + sharedString("Chemistry"));
}

// What one run of the command left behind. An exit code of -1 means that it did not start, crashed
// or took too long; a program that ends by itself on Linux has a status from 0 to 255, so the two
// cannot be mixed up.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The book most rows use: 2 * 5 + 3 * 4 = 22 points over 5 units, a GPA of 4.4. Many expected
// texts hold these figures, so a change here has to be carried through all of them.
const strPairMap_t twoCourses = bookOf({ { "Algebra", 2, 5 }, { "Chemistry", 3, 4 } });

// GPA exactly 4.5: 18 points over 4 units.
const strPairMap_t firstClassExactly = bookOf({ { "A", 2, 5 }, { "B", 2, 4 } });

// 904 points over 201 units: 4.4975, shown as 4.5, a hair below First Class.
strPairMap_t hairBelowFirstClass()
{
    strPairMap_t book;
    // The twenty Top courses bring 25 points each and the twenty Good ones 20 each, 900 points
    // over 200 units. The Last course adds 4 points and 1 unit, which makes the 904 over 201.
    for (int i = 0; i < 20; ++i) {
        book.insert(QStringLiteral("Top %1").arg(i, 2, 10, QLatin1Char('0')), qMakePair(5, 5));
        book.insert(QStringLiteral("Good %1").arg(i, 2, 10, QLatin1Char('0')), qMakePair(5, 4));
    }
    book.insert(QStringLiteral("Last"), qMakePair(1, 4));
    return book;
}

// A book the window did not write: a unit of -3, which would make -15/-3
// and First Class of it.
const strPairMap_t negativeUnit = bookOf({ { "Algebra", 2, 5 }, { "Physics", -3, 5 } });

// 40,000 courses the window could give, and a grade of 9 after them in name order.
strPairMap_t largeWithAGradeOf9()
{
    strPairMap_t book;
    // Numbers padded to five digits keep the names in numeric order, and Course sorts before
    // Zoology. A check that looked at just the first part of a large book would miss the bad
    // grade.
    for (int i = 0; i < 40000; ++i)
        book.insert(QStringLiteral("Course %1").arg(i, 5, 10, QLatin1Char('0')), qMakePair(3, 4));
    book.insert(QStringLiteral("Zoology"), qMakePair(2, 9));
    return book;
}

// Joins lines the way the command prints them, with a line feed after the last one too, and
// encodes them as UTF-8, which the dash for no class needs.
QByteArray lines(const QStringList &lines)
{
    return (lines.join('\n') + '\n').toUtf8();
}

// The two lines printed on wrong usage: the message, then the command whose help to ask for. An
// empty command gives the general hint, and report gives 'tallyra-book report --help'. Inside
// TestCli the test slot of the same name hides this function, hence the :: in the calls there.
QByteArray usage(const QString &message, const QString &command)
{
    return lines({ "tallyra-book: " + message,
        "Try 'tallyra-book" + (command.isEmpty() ? QString() : ' ' + command)
            + " --help' for more information." });
}

// One student's semesters, in a folder whose natural order puts y1s10 last.
// Mathematics is taken three times: at grade 1, 2, then 5.
const strPairMap_t y1s1 = bookOf({ { "Mathematics", 3, 1 }, { "Art", 2, 5 }, { "Biology", 1, 3 } });
const strPairMap_t y1s2 = bookOf({ { "Mathematics", 3, 2 }, { "Chemistry", 2, 4 } });
const strPairMap_t y1s10 = bookOf({ { "Mathematics", 3, 5 }, { "Physics", 3, 4 } });

// Serves both ways: as the file two.csv that import reads and as the exact output expected of a
// CSV report. It therefore has to stay in name order, with CR LF line ends and no needless quotes.
const QByteArray twoCoursesCsv = "name,unit,grade\r\nAlgebra,2,5\r\nChemistry,3,4\r\n";

// A name a course book can hold and UTF-8 cannot.
const QString loneSurrogateName = QStringLiteral("Bio") + QChar(0xD800);

// What a format that cannot hold that name says of lone.tly.
const QByteArray loneSurrogateRefused =
    "tallyra-book: lone.tly: the course \"Bio\\ud800\" cannot be written exactly: its name "
    "holds a lone UTF-16 surrogate, which UTF-8 cannot hold (--format json keeps it)\n";

// Gives the path of a sample spreadsheet kept outside the temporary folder. The command runs in
// that folder, so a bare file name would not reach the samples.
QString spreadsheetFile(const QString &name)
{
    return QDir(QStringLiteral(TALLYRA_CSV_FILES)).filePath(name);
}

// Courses of eight-character names, one a line, more than a course book file holds.
QByteArray csvBeyondTheBookFileSize()
{
    QByteArray csv;
    // The quotient is how many courses of this name length fit into the size limit by themselves.
    // The loop below runs to and including it, so the CSV has one course more than that and must
    // go over.
    const qint64 courses = Tallyra::maxBookFileSize / Tallyra::BookWriter::courseSize(u"C0000000");
    // Counting from 10000000 and putting C in place of the first digit gives C0000000, C0000001
    // and so on. The names stay eight characters long, as the size worked out above assumes, and
    // no name comes twice.
    for (qint64 i = 0; i <= courses; ++i)
        csv += QByteArray::number(10000000 + i).replace(0, 1, "C") + ",1,1\n";
    return csv;
}

} // namespace

// Runs the tallyra-book command as a child process and checks what its caller sees: standard
// error, standard output, the exit status and the files left behind. init fills a new temporary
// folder, run starts the command there, and runRow checks one row of the seven columns that
// addColumns declares. The tables of usage, report, summary, plan, degree and importing all go
// through it. The other tests set up what a row cannot say, such as broken streams, a terminal,
// links or another user, and some compare the command's output with the window's own.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usage_data();
    void usage();
    void report_data();
    void report();
    void summary_data();
    void summary();
    void plan_data();
    void plan();
    void degree_data();
    void degree();
    void importing_data();
    void importing();
    void importWaitsForTheWriterOfAFifo();

    void outputOntoAnInputIsRefused_data();
    void outputOntoAnInputIsRefused();
    void closedOrBrokenStreamsGiveTheSystemsReason_data();
    void closedOrBrokenStreamsGiveTheSystemsReason();

    void textReportIsTheWindowsExport_data();
    void textReportIsTheWindowsExport();
    void pdfReportReadsAsTheWindowsPrint();
    void degreeTranscript();
    void manyBooksAddUpAsFew();
    void csvToBookToCsvThroughTheWindow();
    void progressBarOnlyOnATerminalWithManyFiles_data();
    void progressBarOnlyOnATerminalWithManyFiles();
    void onlyThePdfLoadsQtGui_data();
    void onlyThePdfLoadsQtGui();
    void withoutThePrintingLibraryOnlyThePdfFails();
    void outputPastAFileSizeLimitFailsWithTheReason_data();
    void outputPastAFileSizeLimitFailsWithTheReason();
    void outputsThroughTheKernelsLinks_data();
    void outputsThroughTheKernelsLinks();
    void withoutProc_data();
    void withoutProc();
    void outputInPlaceKeepsTheOldBytes_data();
    void outputInPlaceKeepsTheOldBytes();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void aBookRewrittenWhileReadIsReadAgainOrRefused_data();
    void aBookRewrittenWhileReadIsReadAgainOrRefused();

private:
    static void addColumns();
    void runRow();
    Run run(const QStringList &arguments, const QByteArray &input = QByteArray(),
        const QString &which = program,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const;
    // The full path of a file in the temporary folder, for the test's own reading and writing. The
    // command itself gets relative names, since it runs in that folder and repeats names in its
    // messages as they were given.
    QString path(const QString &name) const { return QDir(dir->path()).filePath(name); }

    // Owns the folder the command works in. Resetting the pointer deletes the folder with its
    // contents, so nothing may use path after cleanup.
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls this before each row of a data-driven test, not just once per function, so a row
// may overwrite or delete any of these files without a later row noticing.
void TestCli::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    writeFile(path("two.tly"), Tallyra::encodeBook(twoCourses));
    writeFile(path("first.tly"), Tallyra::encodeBook(firstClassExactly));
    writeFile(path("hair.tly"), Tallyra::encodeBook(hairBelowFirstClass()));
    // Four zero bytes are a whole course book of no courses, not a damaged one: the rows that read
    // it expect sums of 0 and exit status 0.
    writeFile(path("empty.tly"), QByteArray(4, '\0'));
    // The grade is 2147483646, one below the largest int, so a single course already takes the
    // points to the edge of 32 bits. Plan and degree must refuse the grade itself before any sum
    // is made.
    writeFile(path("near-the-limit.tly"), Tallyra::encodeBook(bookOf({ { "A", 1, 0x7FFFFFFE } })));
    // Without its last byte the book breaks off inside its last course, which has to be reported
    // rather than read as a shorter book.
    writeFile(path("damaged.tly"), Tallyra::encodeBook(twoCourses).chopped(1));
    writeFile(path("negative.tly"), Tallyra::encodeBook(negativeUnit));
    writeFile(path("grade9.tly"), Tallyra::encodeBook(largeWithAGradeOf9()));
    // A student's folder whose first book is good and whose second has a unit below 0, so an error
    // has to name y2.tly and spoil the line of the whole student.
    QVERIFY(QDir(dir->path()).mkdir("odd"));
    writeFile(path("odd/y1.tly"), Tallyra::encodeBook(twoCourses));
    writeFile(path("odd/y2.tly"), Tallyra::encodeBook(negativeUnit));
    writeFile(path("two.csv"), twoCoursesCsv);
    writeFile(path("two.xlsx"), twoCoursesXlsx());
    // The sheet of courses comes second, behind Notes. An import without --sheet takes the first
    // sheet, so the rows that want these courses have to ask for Y1S1.
    writeFile(path("two.ods"),
        odsOf({ { "Notes", odsRow({ "nothing" }) },
            { "Y1S1",
                odsRow({ "Course", "Unit", "GP" })
                    + odsRow({ "Chemistry", odsNumber("3", "3.00"), "4" })
                    + odsRow({ "Algebra", odsNumber("2", "2.00"), "A" }) } }));
    // The length is given because the text holds zero bytes: measured as a C string it would end
    // at the first of them, after eight bytes instead of twelve.
    writeFile(path("old.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
    writeFile(path("bad.csv"), "name,unit,grade\nAlgebra,2,5\nChemistry,3,7\n");
    // Stands for a file that was there before. A command that fails must leave these bytes as they
    // are, and one that succeeds must replace them all, whatever the extension says.
    writeFile(path("kept.tly"), "old bytes");
    // Names that would colour a terminal or break a line if they were printed raw. The two courses
    // make 4 + 3 = 7 points over 2 units.
    writeFile(path("controls.tly"),
        Tallyra::encodeBook(bookOf({ { "Red\x1b[31m", 1, 4 }, { "Two\nlines", 1, 3 } })));
    writeFile(path("lone.tly"),
        Tallyra::encodeBook(bookOf({ { "Algebra", 2, 5 }, { loneSurrogateName, 1, 2 } })));
    QVERIFY(QDir(dir->path()).mkdir("folder"));
    QVERIFY(QDir(dir->path()).mkpath("students/ada"));
    writeFile(path("students/ada/y1s1.tly"), Tallyra::encodeBook(twoCourses));
    QVERIFY(QDir(dir->path()).mkdir("ada"));
    writeFile(path("ada/y1s1.tly"), Tallyra::encodeBook(y1s1));
    // Sorted as plain text y1s10 comes before y1s2. The command has to put it last by reading the
    // digits as numbers, and the cumulative figures of the degree rows depend on that order.
    writeFile(path("ada/y1s10.tly"), Tallyra::encodeBook(y1s10));
    writeFile(path("ada/y1s2.tly"), Tallyra::encodeBook(y1s2));
    // A file without the .tly ending inside a student's folder. It must be passed over: read as a
    // book it would turn every result for ada into an error.
    writeFile(path("ada/notes.txt"), "not a book");
    QVERIFY(QDir(dir->path()).mkdir("broken"));
    writeFile(path("broken/y1.tly"), Tallyra::encodeBook(twoCourses));
    writeFile(path("broken/y2.tly"), Tallyra::encodeBook(twoCourses).chopped(1));
}

void TestCli::cleanup()
{
    dir.reset();
}

// Runs a program to its end in the temporary folder and collects what it wrote. The program is the
// command unless which names a copy of it or a shell. Failures to start or finish come back as
// exit code -1 with a text in err, so the caller's comparisons show them and no check is needed
// here.
Run TestCli::run(const QStringList &arguments, const QByteArray &input, const QString &which,
    const QProcessEnvironment &environment) const
{
    QProcess process;
    process.setWorkingDirectory(dir->path());
    process.setProcessEnvironment(environment);
    process.start(which, arguments);
    if (!process.waitForStarted())
        return { -1, QByteArray(), process.errorString().toUtf8() };
    process.write(input);
    // Closing the channel gives the command the end of its standard input. Without it a command
    // that reads from - would wait for more until the time below runs out.
    process.closeWriteChannel();
    // A command that is still running after 60 seconds counts as hung, and one ended by a signal
    // as crashed. Either way the output so far is kept, which helps to see how far it got.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return { -1, process.readAllStandardOutput(), "<crashed or hung>" };
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// Declares the columns shared by the tables that runRow checks. Rows fill them by position with
// <<, so their order here is the order in every row: arguments, input, exit status, output,
// errors, then the file and its bytes.
void TestCli::addColumns()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // A file the command writes, or must leave alone, and its bytes afterwards.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
}

// Checks one row: the command's messages, output and status, the bytes of the one file the row
// names, and that the folder otherwise lists the same names as before.
void TestCli::runRow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QDir folder(dir->path());
    // Hidden entries are listed too, since a temporary file whose name starts with a dot would
    // otherwise go unnoticed.
    const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    // Taken before the run, so it holds the files init made. The row's file is added below if the
    // command is to create it; a row that expects notWritten adds nothing, and the file's
    // appearance then fails the comparison at the end.
    QStringList expectedEntries = folder.entryList(entries);
    if (!file.isEmpty() && bytes != notWritten && !expectedEntries.contains(file))
        expectedEntries.append(file);
    // A new name was appended at the end, whereas the listing made after the run is sorted by
    // name. Both have to be in the same order to compare equal.
    expectedEntries.sort();

    const Run result = run(arguments, input);
    // A failed check ends the function, so the messages come first: an unexpected error text says
    // more about a failed row than the empty output or the status that goes with it.
    QTEST(result.err, "err");
    QTEST(result.out, "out");
    QTEST(result.exitCode, "exitCode");
    // With an empty name there is no file to look at, and the listing below is what shows that
    // nothing was written.
    if (!file.isEmpty())
        QCOMPARE(contents(path(file)), bytes);
    // Nothing else written, and no temporary file left behind.
    QCOMPARE(folder.entryList(entries), expectedEntries);
}

void TestCli::usage_data()
{
    addColumns();
    // Stands for empty input, output, messages or bytes in the rows below. It is a QByteArray
    // because the value streamed into a row must have the type of its column.
    const QByteArray none;

    // The whole text is compared, byte for byte, so a new option or a changed line break in the
    // command's help has to be repeated here. Neighbouring literals without a comma between them
    // are one line of the help.
    const QByteArray help = lines({ "Usage: tallyra-book COMMAND [options] ARGUMENTS",
        "Reports, summaries, planning and import for Tallyra course books (.tly).", "",
        "Commands:", "  report FILE [--format text|csv|json|pdf] [-o OUT]",
        "      The text or PDF report as the window exports it, or the book as CSV or JSON.",
        "  summary FILE... [--format table|csv|json] [-o OUT] [RULES]",
        "      One line per book, or per folder of one student's books: courses, TNU,",
        "      TCP, GPA and degree class.",
        "  plan FILE... [--target GPA] [--grade G] [--set NAME=UNIT,GRADE]... [--retakes]",
        "      [--remaining-units N] [--format text|json] [-o OUT] [RULES]",
        "      The degree's class and the next one, target GPA, what the remaining units",
        "      need, what-if and retakes.",
        "  degree BOOK... [--format text|csv|json|pdf] [-o OUT] [--student NAME]",
        "      [--programme TEXT] [--grades A=5,...] [RULES]",
        "      Each semester's and the cumulative totals, the CGPA and the class of",
        "      degree; as PDF, a transcript with charts.",
        "  import SHEET -o FILE.tly [--sheet NAME|N] [--encoding NAME]",
        "      A course book from a spreadsheet's CSV, .xlsx or .ods.", "",
        "A FILE, BOOK or SHEET of - is standard input, an OUT or FILE.tly of - standard",
        "output. An OUT is replaced all or nothing, and never when it is one of the",
        "inputs. A folder stands for its .tly books in natural name order (y1s2 before", "y1s10).",
        "RULES: --retake-rule all|latest (default all: every attempt counts; latest: a",
        "course taken again in a later book replaces its earlier attempts),",
        "--class-rule exact|round|cut (default exact: the class from the exact CGPA;",
        "round, cut: from the CGPA rounded half up, or cut, to 2 decimals), and",
        "--bands BANDS. GPAs are shown with 2 decimals by the class rule, cut under",
        "exact. Without units there is no class.", "", "Options:",
        "  -h, --help  Show this help; 'tallyra-book COMMAND --help' shows a command's.",
        "  --version   Show the version.", "",
        "Exit status: 0 done, 1 a file could not be read or written or a CSV line is bad, 2 "
        "wrong usage." });

    QTest::newRow("--help on stdout")
        << QStringList { "--help" } << none << 0 << help << none << QString() << none;
    QTest::newRow("-h is --help") << QStringList { "-h" } << none << 0 << help << none << QString()
                                  << none;
    // The version is a string macro that the compiler joins with the literals around it, so the
    // test and the command have to be built with the same version for this row to pass.
    QTest::newRow("--version: program, package and version, then the licence")
        << QStringList { "--version" } << none << 0
        << QByteArray("tallyra-book (Tallyra) " TALLYRA_VERSION "\n") + licenceLines << none
        << QString() << none;
    // Asking for help succeeds with status 0 although -o is not given, which import otherwise
    // refuses with status 2. The help therefore has to be dealt with before the arguments are
    // checked.
    QTest::newRow("a command's --help")
        << QStringList { "import", "--help" } << none << 0
        << lines({ "Usage: tallyra-book import [options] SHEET",
               "Makes a course book from a spreadsheet's CSV (UTF-8; comma, semicolon",
               "or tab) or an .xlsx or .ods workbook: columns by their header names,",
               "or the first three (name, unit, grade); the rows above the header",
               "and from a TOTAL or GPA row on are left out. All or nothing: a bad",
               "line is reported with its number and nothing is written.", "",
               "Options:", "  -h, --help                   Show this help.",
               "  -o, --output <FILE.tly>      Write to FILE.tly, replacing it all or nothing",
               "                               (- for standard output). Required.",
               "  --delimiter <D>              What separates the fields: , ; or tab. Default:",
               "                               the one a sep= first line names, or else the one",
               "                               the first line holds most of.",
               "  --encoding <NAME>            The text's encoding, as iconv names it (such as",
               "                               windows-1252). Default: UTF-8, or UTF-16 by its",
               "                               byte-order mark.",
               "  --sheet <NAME|N>             The sheet of an .xlsx or .ods workbook, by its",
               "                               name or number from 1. Default: the first.",
               "  --columns <NAME,UNIT,GRADE>  The header's names of the name, unit and grade",
               "                               columns, for a header that calls them what import",
               "                               does not know.",
               "  --grades <GRADES>            The letter grades as LETTER=GRADE,..., in place",
               "                               of A=5,B=4,C=3,D=2,E=1,F=0.", "", "Arguments:",
               "  SHEET                        The CSV file or workbook, - for standard input." })
        << none << QString() << none;
    QTest::newRow("no command") << QStringList() << none << 2 << none
                                << ::usage("missing command", QString()) << QString() << none;
    QTest::newRow("unknown command")
        << QStringList { "export", "two.tly" } << none << 2 << none
        << ::usage("unknown command 'export'", QString()) << QString() << none;
    // The option stands where the command's name belongs, so the hint is the general one, although
    // report follows as the next argument.
    QTest::newRow("unknown option before the command")
        << QStringList { "--colour", "report" } << none << 2 << none
        << ::usage("unknown option '--colour'", QString()) << QString() << none;
    QTest::newRow("unknown option of a command")
        << QStringList { "report", "two.tly", "-c" } << none << 2 << none
        << ::usage("unknown option '-c'", "report") << QString() << none;
    // Standard input can be read to its end once, so a second - would find nothing and look like a
    // damaged book. It is refused as wrong usage before a file is read, and nothing is printed for
    // two.tly.
    QTest::newRow("standard input named twice")
        << QStringList { "summary", "-", "two.tly", "-" } << none << 2 << none
        << ::usage("'-' (standard input) is given more than once", "summary") << QString() << none;
    QTest::newRow("option without its value")
        << QStringList { "report", "two.tly", "-o" } << none << 2 << none
        << ::usage("missing value after '-o'", "report") << QString() << none;
}

void TestCli::usage()
{
    runRow();
}

void TestCli::report_data()
{
    addColumns();
    const QByteArray none;
    // The text report of the same two courses, taken from the shared examples so that the command
    // and the other users of those examples are held to one text.
    const QByteArray text = twoCourseText().toUtf8();
    // The GPA comes twice: as a number, 22 / 5 = 4.4, and as the text the report shows. In this
    // format the number has no fixed count of decimals, unlike the text that summary gives.
    const QByteArray json = "{\"courses\":[{\"name\":\"Algebra\",\"unit\":2,\"grade\":5},"
                            "{\"name\":\"Chemistry\",\"unit\":3,\"grade\":4}],"
                            "\"tnu\":5,\"tcp\":22,\"gpa\":4.4,\"gpaText\":\"4.4\"}\n";

    QTest::newRow("text report by default, on stdout")
        << QStringList { "report", "two.tly" } << none << 0 << text << none << QString() << none;
    QTest::newRow("text report asked for")
        << QStringList { "report", "--format", "text", "two.tly" } << none << 0 << text << none
        << QString() << none;
    QTest::newRow("CSV") << QStringList { "report", "two.tly", "--format", "csv" } << none << 0
                         << twoCoursesCsv << none << QString() << none;
    QTest::newRow("JSON, -f=") << QStringList { "report", "two.tly", "--format=json" } << none << 0
                               << json << none << QString() << none;
    // The units are 2 - 3 = -1 and the points 10 - 15 = -5, which divide to a GPA of 5. A report
    // shows the book as it stands, whereas summary, plan and degree refuse the same file.
    QTest::newRow("a unit below 0 is shown as the window shows it")
        << QStringList { "report", "negative.tly", "-f", "json" } << none << 0
        << QByteArray("{\"courses\":[{\"name\":\"Algebra\",\"unit\":2,\"grade\":5},"
                      "{\"name\":\"Physics\",\"unit\":-3,\"grade\":5}],"
                      "\"tnu\":-1,\"tcp\":-5,\"gpa\":5,\"gpaText\":\"5\"}\n")
        << none << QString() << none;
    // The report keeps its two headings and prints zeros below them, so an empty book gives a full
    // report and no error. The lines are padded with spaces, which count in the comparison.
    QTest::newRow("an empty book's text report")
        << QStringList { "report", "empty.tly" } << none << 0
        << (QStringList { textHeading(), spaces(9), "", totalsHeading(), spaces(14),
                "0" + spaces(19) + "0" + spaces(14) + "0" + spaces(14), spaces(14) })
               .join('\n')
               .toUtf8()
        << none << QString() << none;
    QTest::newRow("-o writes the file, not stdout")
        << QStringList { "report", "two.tly", "-f", "csv", "-o", "out.csv" } << none << 0 << none
        << none << "out.csv" << twoCoursesCsv;
    // The file held other bytes before. Comparing the whole content shows that neither a part of
    // them nor anything after the new text is left over.
    QTest::newRow("-o replaces a file whole")
        << QStringList { "report", "two.tly", "-o", "kept.tly" } << none << 0 << none << none
        << "kept.tly" << text;
    QTest::newRow("-o - is stdout") << QStringList { "report", "two.tly", "-o", "-", "-f", "json" }
                                    << none << 0 << json << none << QString() << none;
    QTest::newRow("a course book on standard input")
        << QStringList { "report", "-", "-f", "csv" } << Tallyra::encodeBook(twoCourses) << 0
        << twoCoursesCsv << none << QString() << none;
    QTest::newRow("standard input that is no course book")
        << QStringList { "report", "-" } << QByteArray("name,unit,grade\n") << 1 << none
        << "tallyra-book: standard input: " + damagedReason + '\n'
        << QString() << none;
    // report takes one book, so a folder is an error here, given in the words of the system.
    // summary, plan and degree read the same kind of argument as one student's books.
    QTest::newRow("a folder read, in the system's words")
        << QStringList { "report", "folder" } << none << 1 << none
        << QByteArray("tallyra-book: folder: Is a directory\n") << QString() << none;
    // PDF is the one format that does not fall back to standard output. The command has to refuse
    // before it writes, so standard output stays empty.
    QTest::newRow("PDF without -o is wrong usage")
        << QStringList { "report", "two.tly", "--format", "pdf" } << none << 2 << none
        << ::usage("the PDF report needs -o OUT", "report") << QString() << none;
    QTest::newRow("unknown format")
        << QStringList { "report", "two.tly", "--format", "html" } << none << 2 << none
        << ::usage("unknown format 'html' (choose text, csv, json, pdf)", "report") << QString()
        << none;
    QTest::newRow("no FILE") << QStringList { "report" } << none << 2 << none
                             << ::usage("missing FILE", "report") << QString() << none;
    QTest::newRow("two FILEs") << QStringList { "report", "two.tly", "first.tly" } << none << 2
                               << none << ::usage("unexpected argument 'first.tly'", "report")
                               << QString() << none;
    QTest::newRow("missing book") << QStringList { "report", "gone.tly" } << none << 1 << none
                                  << QByteArray("tallyra-book: gone.tly: No such file or "
                                                "directory\n")
                                  << QString() << none;
    // The book is read and checked before the output is touched, so the old file survives a
    // failure to read.
    QTest::newRow("damaged book, nothing written")
        << QStringList { "report", "damaged.tly", "-o", "kept.tly" } << none << 1 << none
        << "tallyra-book: damaged.tly: " + damagedReason + '\n'
        << "kept.tly" << QByteArray("old bytes");
    // No file is named in this row because there is none to look for. The comparison of the
    // folder's entries shows that the command did not create the folder either.
    QTest::newRow("-o into a missing folder")
        << QStringList { "report", "two.tly", "-o", "nowhere/out.txt" } << none << 1 << none
        << QByteArray("tallyra-book: nowhere/out.txt: No such file or directory\n") << QString()
        << none;
    // An empty name is passed on to the system like any other. The message has nothing between its
    // two colons, as that is where the name goes.
    QTest::newRow("-o with an empty name")
        << QStringList { "report", "two.tly", "-o", "" } << none << 1 << none
        << QByteArray("tallyra-book: : No such file or directory\n") << QString() << none;
    QTest::newRow("-o onto a folder leaves it")
        << QStringList { "report", "two.tly", "-o", "folder" } << none << 1 << none
        << QByteArray("tallyra-book: folder: Is a directory\n") << QString() << none;
    // The three bytes are the byte-order mark in UTF-8, by which Excel tells the encoding. They
    // come once, before the header, and the rest is the same as without --excel.
    QTest::newRow("--excel: a byte-order mark first")
        << QStringList { "report", "two.tly", "-f", "csv", "--excel" } << none << 0
        << "\xEF\xBB\xBF" + twoCoursesCsv << none << QString() << none;
    QTest::newRow("--excel without CSV is wrong usage")
        << QStringList { "report", "two.tly", "--excel" } << none << 2 << none
        << ::usage("--excel needs --format csv", "report") << QString() << none;
    // A lone surrogate has no encoding in UTF-8, and a replacement character would change the name
    // without a word. The refusal comes before the output is opened, so kept.tly stays as it was.
    QTest::newRow("CSV refuses a lone surrogate, naming the course")
        << QStringList { "report", "lone.tly", "-f", "csv", "-o", "kept.tly" } << none << 1 << none
        << loneSurrogateRefused << "kept.tly" << QByteArray("old bytes");
    QTest::newRow("the text report refuses a lone surrogate")
        << QStringList { "report", "lone.tly" } << none << 1 << none << loneSurrogateRefused
        << QString() << none;
    QTest::newRow("JSON keeps a lone surrogate exactly")
        << QStringList { "report", "lone.tly", "-f", "json" } << none << 0
        << QByteArray("{\"courses\":[{\"name\":\"Algebra\",\"unit\":2,\"grade\":5},"
                      "{\"name\":\"Bio\\ud800\",\"unit\":1,\"grade\":2}],"
                      "\"tnu\":3,\"tcp\":12,\"gpa\":4,\"gpaText\":\"4\"}\n")
        << none << QString() << none;
}

void TestCli::report()
{
    runRow();
}

void TestCli::summary_data()
{
    addColumns();
    const QByteArray none;

    // Under the default rule the GPA is cut, not rounded: 904 / 201 is 4.4975 and shows as 4.49,
    // so it does not stand as 4.50 beside Second Class Upper. The empty book has a GPA of 0.00 and
    // a dash for its class.
    QTest::newRow("a table of books")
        << QStringList { "summary", "two.tly", "first.tly", "hair.tly", "empty.tly" } << none << 0
        << lines({ "FILE       COURSES  TNU  TCP   GPA  CLASS",
               "two.tly          2    5   22  4.40  Second Class Upper",
               "first.tly        2    4   18  4.50  First Class",
               "hair.tly        41  201  904  4.49  Second Class Upper",
               "empty.tly        0    0    0  0.00  \u2013" })
        << none << QString() << none;
    // One unreadable book does not stop the others. It gets a line of its own in the table and a
    // message on standard error, and the exit status is 1 although the good book was summarised.
    QTest::newRow("damaged and missing books listed, the others summarised")
        << QStringList { "summary", "damaged.tly", "two.tly", "gone.tly" } << none << 1
        << lines({ "FILE         COURSES  TNU  TCP   GPA  CLASS",
               "damaged.tly  error: " + damagedReason,
               "two.tly            2    5   22  4.40  Second Class Upper",
               "gone.tly     error: No such file or directory" })
        << lines({ "tallyra-book: damaged.tly: " + damagedReason,
               "tallyra-book: gone.tly: No such file or directory" })
        << QString() << none;
    // An error row keeps the number of columns: the five fields from courses to class are empty
    // and the reason goes into the last one, which is empty in the good rows.
    QTest::newRow("CSV; a folder without books is an error naming it")
        << QStringList { "summary", "--format", "csv", "two.tly", "folder" } << none << 1
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "two.tly,2,5,22,4.40,Second Class Upper,\r\n"
                      "folder,,,,,,the folder holds no course book (.tly)\r\n")
        << QByteArray("tallyra-book: folder: the folder holds no course book (.tly)\n") << QString()
        << none;
    // The hint repeats the folder as the user gave it and is added because a folder inside it does
    // hold a book. The plain folder of the row above gets the short message.
    QTest::newRow("a folder of students' folders: the message says FOLDER/*/")
        << QStringList { "summary", "students" } << none << 1
        << lines({ "FILE      COURSES  TNU  TCP  GPA  CLASS",
               "students  error: the folder holds no course book (.tly), but folders that do: "
               "give them as students/*/" })
        << QByteArray("tallyra-book: students: the folder holds no course book (.tly), but "
                      "folders that do: give them as students/*/\n")
        << QString() << none;
    // The degree's figures worked out by hand: all 57/17, 3.3529...; latest
    // counts Mathematics once, 48/11, 4.3636...
    QTest::newRow("a folder is one student, mixed with books")
        << QStringList { "summary", "ada", "two.tly", "ada/" } << none << 0
        << lines({ "FILE     COURSES  TNU  TCP   GPA  CLASS",
               "ada            7   17   57  3.35  Second Class Lower",
               "two.tly        2    5   22  4.40  Second Class Upper",
               "ada/           7   17   57  3.35  Second Class Lower" })
        << none << QString() << none;
    // Mathematics counts with its last grade: 15 + 10 + 3 + 8 + 12 = 48 points over 3 + 2 + 1 + 2
    // + 3 = 11 units. The seven attempts are five courses, and the class is taken from 48/11.
    QTest::newRow("a student under latest: a course taken again counts once")
        << QStringList { "summary", "ada", "--retake-rule", "latest", "-f", "json" } << none << 0
        << lines({ "[",
               "{\"file\":\"ada\",\"courses\":5,\"tnu\":11,\"tcp\":48,"
               "\"gpa\":4.363636363636363,\"gpaText\":\"4.36\",\"gpaFraction\":\"48/11\","
               "\"class\":\"Second Class Upper\"}",
               "]" })
        << none << QString() << none;
    // The first book of the folder is good, yet no partial figures are given for it: a total
    // without one of the semesters would pass for the student's result. The message names the
    // folder and then the book.
    QTest::newRow("a damaged book makes its student's line an error")
        << QStringList { "summary", "broken", "two.tly" } << none << 1
        << lines({ "FILE     COURSES  TNU  TCP   GPA  CLASS",
               "broken   error: y2.tly: " + damagedReason,
               "two.tly        2    5   22  4.40  Second Class Upper" })
        << "tallyra-book: broken: y2.tly: " + damagedReason + '\n'
        << QString() << none;
    // The negative unit would otherwise give -1 units and -5 points, a GPA of 5 and First Class.
    // The row also shows that both a book by itself and one inside a folder are checked.
    QTest::newRow("a unit below 0 or a grade above 5 is an error of its line, or its student's")
        << QStringList { "summary", "negative.tly", "grade9.tly", "odd", "two.tly" } << none << 1
        << lines({ "FILE          COURSES  TNU  TCP   GPA  CLASS",
               "negative.tly  error: " + negativeUnitReason,
               "grade9.tly    error: " + gradeOf9Reason,
               "odd           error: y2.tly: " + negativeUnitReason,
               "two.tly             2    5   22  4.40  Second Class Upper" })
        << lines({ "tallyra-book: negative.tly: " + negativeUnitReason,
               "tallyra-book: grade9.tly: " + gradeOf9Reason,
               "tallyra-book: odd: y2.tly: " + negativeUnitReason })
        << QString() << none;
    // The class follows the rounded figure here: 4.4975 becomes 4.50, which reaches the bound of
    // 4.50. Under the default rule the same book is Second Class Upper.
    QTest::newRow("4.4975 rounded is First Class")
        << QStringList { "summary", "hair.tly", "--class-rule", "round" } << none << 0
        << lines({ "FILE      COURSES  TNU  TCP   GPA  CLASS",
               "hair.tly       41  201  904  4.50  First Class" })
        << none << QString() << none;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows it: joined, the f of file would become part of the last escape.
    QTest::newRow("CSV for Excel: a byte-order mark first")
        << QStringList { "summary", "--excel", "-f", "csv", "two.tly" } << none << 0
        << QByteArray("\xEF\xBB\xBF"
                      "file,courses,tnu,tcp,gpa,class,error\r\n"
                      "two.tly,2,5,22,4.40,Second Class Upper,\r\n")
        << none << QString() << none;
    QTest::newRow("--excel with the table is wrong usage")
        << QStringList { "summary", "--excel", "two.tly" } << none << 2 << none
        << ::usage("--excel needs --format csv", "summary") << QString() << none;
    // The fraction gives points over units as they were summed, 18/4 and not 9/2, so a reader can
    // take both sums from it. The text has two decimals, while the number is a plain 4.5.
    QTest::newRow("JSON")
        << QStringList { "summary", "first.tly", "-f", "json" } << none << 0
        << lines({ "[",
               "{\"file\":\"first.tly\",\"courses\":2,\"tnu\":4,\"tcp\":18,\"gpa\":4.5,"
               "\"gpaText\":\"4.50\",\"gpaFraction\":\"18/4\",\"class\":\"First Class\"}",
               "]" })
        << none << QString() << none;
    // With own bands 4.40 lies between 4 and 4.49 and is a Merit, and the exact 4.4975 is above
    // 4.49 and a Distinction. The empty book has no class under these bands either.
    QTest::newRow("own bands, with none below them")
        << QStringList { "summary", "--bands", "Distinction=4.49,Merit=4", "two.tly", "hair.tly",
               "empty.tly" }
        << none << 0
        << lines({ "FILE       COURSES  TNU  TCP   GPA  CLASS",
               "two.tly          2    5   22  4.40  Merit",
               "hair.tly        41  201  904  4.49  Distinction",
               "empty.tly        0    0    0  0.00  \u2013" })
        << none << QString() << none;
    // The table is written to the file although the status is 1, as the error is part of the
    // table. That differs from degree, where one bad book leaves the old output in place.
    QTest::newRow("-o replaces a file whole with the table, even with an unread book")
        << QStringList { "summary", "gone.tly", "two.tly", "-o", "kept.tly" } << none << 1 << none
        << QByteArray("tallyra-book: gone.tly: No such file or directory\n") << "kept.tly"
        << lines({ "FILE      COURSES  TNU  TCP   GPA  CLASS",
               "gone.tly  error: No such file or directory",
               "two.tly         2    5   22  4.40  Second Class Upper" });
    QTest::newRow("a book on standard input among the files")
        << QStringList { "summary", "first.tly", "-", "-f", "csv" }
        << Tallyra::encodeBook(twoCourses) << 0
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "first.tly,2,4,18,4.50,First Class,\r\n"
                      "-,2,5,22,4.40,Second Class Upper,\r\n")
        << none << QString() << none;
    // In the table the book is called -, as it was given on the command line. The message on
    // standard error spells out standard input, where a bare dash would be hard to read.
    QTest::newRow("an unreadable standard input named as such")
        << QStringList { "summary", "-", "-f", "csv" } << QByteArray("x") << 1
        << QByteArray("file,courses,tnu,tcp,gpa,class,error\r\n"
                      "-,,,,,,"
               + damagedReason + "\r\n")
        << "tallyra-book: standard input: " + damagedReason + '\n'
        << QString() << none;
    QTest::newRow("bad bands")
        << QStringList { "summary", "--bands", "A=x", "two.tly" } << none << 2 << none
        << ::usage("--bands: the lower bound \"x\" of A is not a decimal from 0 to 1000 with at "
                   "most 6 decimals",
               "summary")
        << QString() << none;
    QTest::newRow("no FILE") << QStringList { "summary", "-f", "csv" } << none << 2 << none
                             << ::usage("missing FILE", "summary") << QString() << none;
    QTest::newRow("unknown format")
        << QStringList { "summary", "two.tly", "-f", "text" } << none << 2 << none
        << ::usage("unknown format 'text' (choose table, csv, json)", "summary") << QString()
        << none;
}

void TestCli::summary()
{
    runRow();
}

void TestCli::plan_data()
{
    addColumns();
    const QByteArray none;
    // Lines shared by the rows about two.tly. One more unit at grade 5 gives (22 + 5) / (5 + 1) =
    // 4.5, which is exactly the bound of First Class and so enough.
    const QStringList twoStanding { "Courses: 2", "TNU: 5", "TCP: 22", "GPA: 4.40",
        "Class: Second Class Upper",
        "Next class: First Class from 4.50, 0.10 to go, 1 more unit at grade 5" };
    // The exact distance to 4.50 is about 0.0025. It is shown as 0.01, which agrees with the 4.50
    // and 4.49 printed beside it; shown as 0.00 it would say that the class was reached.
    const QStringList hairStanding { "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.49",
        "Class: Second Class Upper",
        "Next class: First Class from 4.50, 0.01 to go, 1 more unit at grade 5" };

    QTest::newRow("exactly 4.5 is First Class, the top")
        << QStringList { "plan", "first.tly" } << none << 0
        << lines({ "Courses: 2", "TNU: 4", "TCP: 18", "GPA: 4.50", "Class: First Class",
               "Next class: none" })
        << none << QString() << none;
    QTest::newRow("a hair below shows 4.49 and is not First Class")
        << QStringList { "plan", "hair.tly" } << none << 0 << lines(hairStanding) << none
        << QString() << none;
    // One unit at grade 5 brings 909 points over 202 units, which is 4.5 exactly. Arithmetic that
    // lost a little on the way could ask for a second unit here.
    QTest::newRow("target 4.5 from a hair below: one unit")
        << QStringList { "plan", "hair.tly", "--target", "4.5" } << none << 0
        << lines(hairStanding + QStringList { "Target 4.5 at grade 5: 1 more unit, GPA then 4.50" })
        << none << QString() << none;
    // Even at grade 0 the target takes no units, because it is met already. The check for that has
    // to come before asking whether the grade can lift the GPA.
    QTest::newRow("target met exactly")
        << QStringList { "plan", "first.tly", "--target", "4.50", "--grade", "0" } << none << 0
        << lines({ "Courses: 2", "TNU: 4", "TCP: 18", "GPA: 4.50", "Class: First Class",
               "Next class: none", "Target 4.50 at grade 0: reached already" })
        << none << QString() << none;
    // Seven units at grade 5 give (22 + 35) / (5 + 7) = 57 / 12 = 4.75, and six give 52 / 11,
    // which is below it. The count is the smallest that reaches the target, including when it
    // lands right on it.
    QTest::newRow("target needing units to land exactly on it")
        << QStringList { "plan", "two.tly", "--target", "4.75" } << none << 0
        << lines(
               twoStanding + QStringList { "Target 4.75 at grade 5: 7 more units, GPA then 4.75" })
        << none << QString() << none;
    // Units at grade 4 pull a GPA of 4.40 down towards 4, so no number of them reaches 4.5. That
    // is a result and not a failure, hence status 0 and a line on standard output.
    QTest::newRow("unreachable target is an answer")
        << QStringList { "plan", "two.tly", "--target", "4.5", "--grade", "4" } << none << 0
        << lines(twoStanding + QStringList { "Target 4.5 at grade 4: cannot be reached" }) << none
        << QString() << none;
    QTest::newRow("target above the top grade")
        << QStringList { "plan", "two.tly", "--target", "5.01" } << none << 0
        << lines(twoStanding + QStringList { "Target 5.01 at grade 5: cannot be reached" }) << none
        << QString() << none;
    // After the changes there are 10 + 9 + 2 = 21 points over 6 units. Under latest a retake adds
    // no units: Chemistry at 5 gives 27 / 6 = 4.50 and Art, modern 24 / 6 = 4.00. The comma inside
    // a name is no trouble, as the values come after the equals sign. The changes stay in memory,
    // and two.tly must keep its bytes.
    QTest::newRow("what-if: a changed and a new course, then the retakes replacing them")
        << QStringList { "plan", "two.tly", "--set", "Chemistry=3,3", "--set", "Art, modern=1,2",
               "--retakes", "--retake-rule", "latest" }
        << none << 0
        << lines({ "Set Chemistry: unit 3, grade 3 (was unit 3, grade 4)",
               "Set Art, modern: unit 1, grade 2 (new course)", "Courses: 3", "TNU: 6", "TCP: 21",
               "GPA: 3.50", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 1.00 to go, 12 more units at grade 5",
               "Retakes at grade 5, largest rise first:",
               "  Chemistry (unit 3, grade 3): GPA 4.50, up 1.00",
               "  Art, modern (unit 1, grade 2): GPA 4.00, up 0.50" })
        << none << "two.tly" << Tallyra::encodeBook(twoCourses);
    // The change puts both courses at grade 5, so the list of retakes would be empty. A line says
    // so, where a bare heading would look like output cut short.
    QTest::newRow("retakes when none is below the top grade")
        << QStringList { "plan", "two.tly", "--retakes", "--set", "Chemistry=3,5" } << none << 0
        << lines({ "Set Chemistry: unit 3, grade 5 (was unit 3, grade 4)", "Courses: 2", "TNU: 5",
               "TCP: 25", "GPA: 5.00", "Class: First Class", "Next class: none",
               "Retakes at grade 5: no course is below grade 5" })
        << none << QString() << none;
    // Unclassified is given without a lower bound, yet a book without units does not fall into it:
    // there is no GPA to place, so both the class and the next class are left open.
    QTest::newRow("own bands; no units, no class and no next class")
        << QStringList { "plan", "empty.tly", "--bands", "Pass=2,Distinction=4,Unclassified" }
        << none << 0
        << lines({ "Courses: 0", "TNU: 0", "TCP: 0", "GPA: 0.00", "Class: \u2013",
               "Next class: none" })
        << none << QString() << none;
    // The bound of 6 lies above the top grade of 5, so the distance can be given but no count of
    // units. The bound is printed as it was typed, 6 and not 6.00.
    QTest::newRow("a class no grade reaches")
        << QStringList { "plan", "first.tly", "--bands", "Beyond=6,Fine=0" } << none << 0
        << lines({ "Courses: 2", "TNU: 4", "TCP: 18", "GPA: 4.50", "Class: Fine",
               "Next class: Beyond from 6, 1.50 to go, cannot be reached at grade 5" })
        << none << QString() << none;
    // The degree in ada/, worked out by hand. All: 57 points over 17 units,
    // 3.3529...; 3.50 needs (57 + 5u) / (17 + u) >= 3.5, u >= 5/3, so 2 units.
    // A retake adds u units at 5: Physics 72/20 = 3.6, Chemistry 67/19 =
    // 3.526..., Biology 62/18 = 3.444... With 30 units to go, 47 in all:
    // 4.50 needs 212 points, 155 more than 150 can be; 3.50 needs 165, 108
    // more (3.60 a unit); 2.40 needs 113, 56 more (1.866... rounded up to
    // 1.87); 1.50 needs 71, 14 more (0.466... to 0.47); 1.00 needs 47, had.
    QTest::newRow("several books: a retake under all adds an attempt; the remaining units")
        << QStringList { "plan", "ada", "--retakes", "--remaining-units", "30" } << none << 0
        << lines({ "Courses: 7", "TNU: 17", "TCP: 57", "GPA: 3.35", "Class: Second Class Lower",
               "Next class: Second Class Upper from 3.50, 0.15 to go, 2 more units at grade 5",
               "Retakes at grade 5, largest rise first:",
               "  Physics (unit 3, grade 4): GPA 3.60, up 0.25",
               "  Chemistry (unit 2, grade 4): GPA 3.52, up 0.17",
               "  Biology (unit 1, grade 3): GPA 3.44, up 0.09",
               "Remaining 30 units:", "  First Class from 4.50: out of reach",
               "  Second Class Upper from 3.50: 108 points, an average of 3.60 a unit",
               "  Second Class Lower from 2.40: 56 points, an average of 1.87 a unit",
               "  Third Class from 1.50: 14 points, an average of 0.47 a unit",
               "  Pass from 1.00: secured" })
        << none << QString() << none;
    // Latest: 48 points over 11 units, 4.3636...; 4.50 needs 48 + 5u >=
    // 4.5 (11 + u), u >= 3. A retake replaces: Physics gains 3, 51/11;
    // Biology and Chemistry 2 each, 50/11, a tie in name order. 10 units to
    // go, 21 in all: 4.50 needs 95 points, 47 more; 3.50 needs 74, 26 more;
    // 2.40 needs 51, 3 more; 1.50 needs 32, had.
    QTest::newRow("several books under latest, as JSON")
        << QStringList { "plan", "ada", "--retake-rule", "latest", "--retakes", "--remaining-units",
               "10", "--target", "4.4", "-f", "json" }
        << none << 0
        << lines({ "{\"changes\":[],\"courses\":5,\"tnu\":11,\"tcp\":48,"
                   "\"cgpa\":4.363636363636363,\"cgpaFraction\":\"48/11\",\"cgpaText\":\"4.36\","
                   "\"class\":\"Second Class Upper\",\"nextClass\":{\"class\":\"First Class\","
                   "\"bound\":\"4.50\",\"gap\":0.13636363636363635,\"unitsAtGrade5\":3},"
                   "\"target\":{\"gpa\":\"4.4\",\"grade\":5,\"units\":1,\"gpaThen\":4."
                   "416666666666667},"
                   "\"retakes\":[{\"name\":\"Physics\",\"unit\":3,\"grade\":4,"
                   "\"gpa\":4.636363636363637,\"rise\":0.2727272727272727},"
                   "{\"name\":\"Biology\",\"unit\":1,\"grade\":3,\"gpa\":4.545454545454546,"
                   "\"rise\":0.18181818181818182},{\"name\":\"Chemistry\",\"unit\":2,\"grade\":4,"
                   "\"gpa\":4.545454545454546,\"rise\":0.18181818181818182}],"
                   "\"remainingUnits\":{\"units\":10,\"classes\":["
                   "{\"class\":\"First Class\",\"bound\":\"4.50\",\"state\":\"needs\","
                   "\"points\":47,\"average\":4.7},"
                   "{\"class\":\"Second Class Upper\",\"bound\":\"3.50\",\"state\":\"needs\","
                   "\"points\":26,\"average\":2.6},"
                   "{\"class\":\"Second Class Lower\",\"bound\":\"2.40\",\"state\":\"needs\","
                   "\"points\":3,\"average\":0.3},"
                   "{\"class\":\"Third Class\",\"bound\":\"1.50\",\"state\":\"secured\"},"
                   "{\"class\":\"Pass\",\"bound\":\"1.00\",\"state\":\"secured\"}]}}" })
        << none << QString() << none;
    // Biology at 5 in the last book replaces its grade 3: 50/11 = 4.5454...
    QTest::newRow("--set goes to the last book; under latest it replaces earlier attempts")
        << QStringList { "plan", "ada", "--retake-rule", "latest", "--set", "Biology=1,5" } << none
        << 0
        << lines({ "Set Biology: unit 1, grade 5 (new course)", "Courses: 5", "TNU: 11", "TCP: 50",
               "GPA: 4.54", "Class: First Class", "Next class: none" })
        << none << QString() << none;
    // Rounded to 4.50 the book is in the top class, so the line about the next class changes as
    // well. Under the exact rule one more unit was needed.
    QTest::newRow("4.4975 rounded is First Class")
        << QStringList { "plan", "hair.tly", "--class-rule", "round" } << none << 0
        << lines({ "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.50", "Class: First Class",
               "Next class: none" })
        << none << QString() << none;
    // 4.4975 cut is 4.49: First Class needs 4.50, 1 unit at 5 gives 909/202.
    QTest::newRow("4.4975 cut is not First Class")
        << QStringList { "plan", "hair.tly", "--class-rule", "cut", "--remaining-units", "1" }
        << none << 0
        << lines({ "Courses: 41", "TNU: 201", "TCP: 904", "GPA: 4.49", "Class: Second Class Upper",
               "Next class: First Class from 4.50, 0.01 to go, 1 more unit at grade 5",
               "Remaining 1 unit:", "  First Class from 4.50: 5 points, an average of 5.00 a unit",
               "  Second Class Upper from 3.50: secured", "  Second Class Lower from 2.40: secured",
               "  Third Class from 1.50: secured", "  Pass from 1.00: secured" })
        << none << QString() << none;
    // 7 points over 2 units; a retake of either at grade 5 gives 12 over 3.
    QTest::newRow("control characters in names and bands escaped, one item a line")
        << QStringList { "plan", "controls.tly", "--retakes", "--remaining-units", "2", "--bands",
               "Top\tClass=4.5,Low" }
        << none << 0
        << lines({ "Courses: 2", "TNU: 2", "TCP: 7", "GPA: 3.50", "Class: Low",
               "Next class: Top\\tClass from 4.5, 1.00 to go, 4 more units at grade 5",
               "Retakes at grade 5, largest rise first:",
               "  Red\\u001b[31m (unit 1, grade 4): GPA 4.00, up 0.50",
               "  Two\\nlines (unit 1, grade 3): GPA 4.00, up 0.50",
               "Remaining 2 units:", "  Top\\tClass from 4.5: out of reach" })
        << none << QString() << none;
    // The books are added up together, but the message has to name lone.tly, where the course with
    // the bad name comes from. Nothing is printed before the refusal, not even the sums.
    QTest::newRow("the text refuses a retake's lone surrogate, naming its book")
        << QStringList { "plan", "two.tly", "lone.tly", "--retakes" } << none << 1 << none
        << loneSurrogateRefused << QString() << none;
    // A retake of the course at 5 under the default rule adds an attempt: (12 + 5) / (3 + 1) =
    // 4.25, a rise of 0.25. First Class needs 3 units, as (12 + 15) / (3 + 3) = 4.5.
    QTest::newRow("JSON keeps a retake's lone surrogate exactly")
        << QStringList { "plan", "lone.tly", "--retakes", "-f", "json" } << none << 0
        << lines({ "{\"changes\":[],\"courses\":2,\"tnu\":3,\"tcp\":12,\"cgpa\":4,"
                   "\"cgpaFraction\":\"12/3\",\"cgpaText\":\"4.00\",\"class\":\"Second Class "
                   "Upper\",\"nextClass\":{\"class\":\"First Class\",\"bound\":\"4.50\","
                   "\"gap\":0.5,\"unitsAtGrade5\":3},\"retakes\":[{\"name\":\"Bio\\ud800\","
                   "\"unit\":1,\"grade\":2,\"gpa\":4.25,\"rise\":0.25}]}" })
        << none << QString() << none;
    // The -1 is taken as the value of the option before it and not as an option of its own. The
    // message can then quote it and give the range.
    QTest::newRow("--remaining-units not a whole number")
        << QStringList { "plan", "two.tly", "--remaining-units", "-1" } << none << 2 << none
        << ::usage("--remaining-units: \"-1\" is not a whole number from 0 to 2147483647", "plan")
        << QString() << none;
    // A part that was not asked for, such as the target or the retakes, has no key at all. A next
    // class is part of each plan, so its absence is a null.
    QTest::newRow("JSON in the top class")
        << QStringList { "plan", "first.tly", "--format", "json" } << none << 0
        << lines({ "{\"changes\":[],\"courses\":2,\"tnu\":4,\"tcp\":18,\"cgpa\":4.5,"
                   "\"cgpaFraction\":\"18/4\",\"cgpaText\":\"4.50\",\"class\":\"First Class\","
                   "\"nextClass\":null}" })
        << none << QString() << none;
    // No units: no class, so none is next either.
    QTest::newRow("JSON: no units, no class and no next class are null")
        << QStringList { "plan", "empty.tly", "--format", "json" } << none << 0
        << lines({ "{\"changes\":[],\"courses\":0,\"tnu\":0,\"tcp\":0,\"cgpa\":0,"
                   "\"cgpaFraction\":\"0/0\",\"cgpaText\":\"0.00\",\"class\":null,"
                   "\"nextClass\":null}" })
        << none << QString() << none;
    // Under all a retake at 5 adds an attempt: Chemistry 36/9 = 4, up 0.5;
    // Art 26/7 = 3.714..., up 0.214...
    QTest::newRow("JSON of changes, target and retakes, the bound exact as given")
        << QStringList { "plan", "two.tly", "--set", "Chemistry=3,3", "--set", "Art, modern=1,2",
               "--target", "4.75", "--retakes", "-f", "json" }
        << none << 0
        << lines({ "{\"changes\":[{\"name\":\"Chemistry\",\"unit\":3,\"grade\":3,"
                   "\"was\":{\"unit\":3,\"grade\":4}},{\"name\":\"Art, modern\",\"unit\":1,"
                   "\"grade\":2,\"was\":null}],\"courses\":3,\"tnu\":6,\"tcp\":21,\"cgpa\":3.5,"
                   "\"cgpaFraction\":\"21/6\",\"cgpaText\":\"3.50\",\"class\":\"Second Class "
                   "Upper\",\"nextClass\":{\"class\":\"First Class\",\"bound\":\"4.50\","
                   "\"gap\":1,\"unitsAtGrade5\":12},\"target\":{\"gpa\":\"4.75\",\"grade\":5,"
                   "\"units\":30,\"gpaThen\":4.75},\"retakes\":[{\"name\":\"Chemistry\","
                   "\"unit\":3,\"grade\":3,\"gpa\":4,\"rise\":0.5},{\"name\":\"Art, modern\","
                   "\"unit\":1,\"grade\":2,\"gpa\":3.7142857142857144,"
                   "\"rise\":0.21428571428571427}]}" })
        << none << "two.tly" << Tallyra::encodeBook(twoCourses);
    // A target above 5 cannot be reached, so both its units and the GPA after them are null. The
    // grade is still given: it is 5 when --grade does not say otherwise.
    QTest::newRow("JSON: what cannot be reached is null")
        << QStringList { "plan", "first.tly", "--bands", "Beyond=6,Fine=0", "--target", "5.01",
               "-f", "json" }
        << none << 0
        << lines({ "{\"changes\":[],\"courses\":2,\"tnu\":4,\"tcp\":18,\"cgpa\":4.5,"
                   "\"cgpaFraction\":\"18/4\",\"cgpaText\":\"4.50\",\"class\":\"Fine\","
                   "\"nextClass\":{\"class\":\"Beyond\",\"bound\":\"6\",\"gap\":1.5,"
                   "\"unitsAtGrade5\":null},\"target\":{\"gpa\":\"5.01\",\"grade\":5,"
                   "\"units\":null,\"gpaThen\":null}}" })
        << none << QString() << none;
    QTest::newRow("-o replaces a file whole, a book from standard input")
        << QStringList { "plan", "-", "-o", "kept.tly" } << Tallyra::encodeBook(twoCourses) << 0
        << none << none << "kept.tly" << lines(twoStanding);
    QTest::newRow("unknown format")
        << QStringList { "plan", "two.tly", "-f", "csv" } << none << 2 << none
        << ::usage("unknown format 'csv' (choose text, json)", "plan") << QString() << none;
    QTest::newRow("--grade without --target")
        << QStringList { "plan", "two.tly", "--grade", "4" } << none << 2 << none
        << ::usage("--grade needs --target", "plan") << QString() << none;
    // A comma in place of the decimal point is refused. Reading just the part in front of it would
    // silently plan for a target of 4.
    QTest::newRow("target not a decimal")
        << QStringList { "plan", "two.tly", "--target", "4,5" } << none << 2 << none
        << ::usage(
               "--target: \"4,5\" is not a decimal from 0 to 1000 with at most 6 decimals", "plan")
        << QString() << none;
    QTest::newRow("grade above 5")
        << QStringList { "plan", "two.tly", "--target", "4", "--grade", "6" } << none << 2 << none
        << ::usage("--grade: the grade \"6\" is not a whole number from 0 to 5", "plan")
        << QString() << none;
    QTest::newRow("--set without values")
        << QStringList { "plan", "two.tly", "--set", "Physics" } << none << 2 << none
        << ::usage("--set: \"Physics\" is not NAME=UNIT,GRADE", "plan") << QString() << none;
    // The limit of 50 characters is that of the window's name field, so a what-if cannot name a
    // course that could not be entered there. The value 51 is the first one beyond it.
    QTest::newRow("--set with a name the window could not hold")
        << QStringList { "plan", "two.tly", "--set", QString(51, 'x') + "=1,1" } << none << 2
        << none
        << ::usage("--set: the name is 51 characters long, more than the 50 of the window's name "
                   "field",
               "plan")
        << QString() << none;
    // Books of units and grades from 0 to 5 reach the 32-bit range only past
    // 60 books of 16 MiB; tst_degree checks that range, here the value comes first.
    QTest::newRow("--set on a book with a grade the window cannot give: the book is refused")
        << QStringList { "plan", "near-the-limit.tly", "--set", "B=1,5" } << none << 1 << none
        << QByteArray("tallyra-book: near-the-limit.tly: the course \"A\" has the grade "
                      "2147483646, not a whole number from 0 to 5\n")
        << QString() << none;
    // The good book comes first, yet none of its figures are printed: the values of all books are
    // checked before the plan is written.
    QTest::newRow("a unit below 0 is refused, naming the book, the course and the value")
        << QStringList { "plan", "two.tly", "negative.tly", "--retakes" } << none << 1 << none
        << "tallyra-book: negative.tly: " + negativeUnitReason + '\n'
        << QString() << none;
    QTest::newRow("a grade above 5 after 40,000 good courses is refused")
        << QStringList { "plan", "grade9.tly", "-f", "json" } << none << 1 << none
        << "tallyra-book: grade9.tly: " + gradeOf9Reason + '\n'
        << QString() << none;
    // The bounds include 0, yet with no units there is no class to secure.
    QTest::newRow("no units and none to take: no class is secured")
        << QStringList { "plan", "empty.tly", "--bands", "A=3,Z=0", "--remaining-units", "0" }
        << none << 0
        << lines(
               { "Courses: 0", "TNU: 0", "TCP: 0", "GPA: 0.00", "Class: \u2013", "Next class: none",
                   "Remaining 0 units:", "  A from 3: out of reach", "  Z from 0: out of reach" })
        << none << QString() << none;
    // The same case as above in the other format: the states are spelled as in the text, and the
    // keys for points and average are present just for classes that still need some.
    QTest::newRow("no units and none to take, as JSON: no class is secured")
        << QStringList { "plan", "empty.tly", "--bands", "A=3,Z=0", "--remaining-units", "0", "-f",
               "json" }
        << none << 0
        << lines({ "{\"changes\":[],\"courses\":0,\"tnu\":0,\"tcp\":0,\"cgpa\":0,"
                   "\"cgpaFraction\":\"0/0\",\"cgpaText\":\"0.00\",\"class\":null,"
                   "\"nextClass\":null,\"remainingUnits\":{\"units\":0,\"classes\":["
                   "{\"class\":\"A\",\"bound\":\"3\",\"state\":\"out of reach\"},"
                   "{\"class\":\"Z\",\"bound\":\"0\",\"state\":\"out of reach\"}]}}" })
        << none << QString() << none;
    // With units to take, grade 0 on each gives a CGPA of 0, which Z holds.
    QTest::newRow("no units yet but some to take: a class from 0 is secured")
        << QStringList { "plan", "empty.tly", "--bands", "A=3,Z=0", "--remaining-units",
               "2147483647" }
        << none << 0
        << lines({ "Courses: 0", "TNU: 0", "TCP: 0", "GPA: 0.00", "Class: \u2013",
               "Next class: none", "Remaining 2147483647 units:",
               "  A from 3: 6442450941 points, an average of 3.00 a unit", "  Z from 0: secured" })
        << none << QString() << none;
    QTest::newRow("damaged book") << QStringList { "plan", "damaged.tly" } << none << 1 << none
                                  << "tallyra-book: damaged.tly: " + damagedReason + '\n'
                                  << QString() << none;
}

void TestCli::plan()
{
    runRow();
}

void TestCli::degree_data()
{
    addColumns();
    const QByteArray none;
    // Worked out by hand. y1s1: 3 + 10 + 3 = 16 points over 6 units, 2.666...;
    // y1s2: 6 + 8 = 14 over 5, 2.8; y1s10: 15 + 12 = 27 over 6, 4.5.
    // All: 30/11 = 2.7272..., then 57/17 = 3.3529...
    // Latest: Mathematics' 3 points give way to 6, then to 15: 27/8 = 3.375,
    // then 48/11 = 4.3636...
    const QByteArray allTable = lines({
        "FILE           COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
        "ada/y1s1.tly         3    6   16  2.66        6       16  2.66",
        "ada/y1s2.tly         2    5   14  2.80       11       30  2.72",
        "ada/y1s10.tly        2    6   27  4.50       17       57  3.35",
        "Total: TNU 17, TCP 57, CGPA 3.35, class Second Class Lower",
    });

    // The folder's name is put in front of each book, and y1s10 comes after y1s2. The row after
    // this one names the three books by hand in the same order and must give the very same table.
    QTest::newRow("a folder is its books in natural order; all attempts count")
        << QStringList { "degree", "ada" } << none << 0 << allTable << none << QString() << none;
    QTest::newRow("books named one by one, in the order given")
        << QStringList { "degree", "ada/y1s1.tly", "ada/y1s2.tly", "ada/y1s10.tly" } << none << 0
        << allTable << none << QString() << none;
    // After the second book Mathematics counts with 6 points: 10 + 3 + 8 + 6 = 27 over 8 units,
    // which is 3.375 and rounds up to 3.38. A semester's own figures still count what was taken in
    // it, so the first line keeps its 16 points although one of its courses is replaced later.
    QTest::newRow("latest: a course taken again replaces its earlier attempts, rounded")
        << QStringList { "degree", "ada", "--retake-rule", "latest", "--class-rule", "round" }
        << none << 0
        << lines({ "FILE           COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "ada/y1s1.tly         3    6   16  2.67        6       16  2.67",
               "ada/y1s2.tly         2    5   14  2.80        8       27  3.38",
               "ada/y1s10.tly        2    6   27  4.50       11       48  4.36",
               "Total: TNU 11, TCP 48, CGPA 4.36, class Second Class Upper" })
        << none << QString() << none;
    // The same file may be given twice, here as a first and a last semester without courses. The
    // cumulative figures start at zero, and the last line repeats those of the line before it.
    QTest::newRow("an empty semester adds a line and nothing else; no units, no class")
        << QStringList { "degree", "empty.tly", "ada/y1s2.tly", "empty.tly" } << none << 0
        << lines({ "FILE          COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "empty.tly           0    0    0  0.00        0        0  0.00",
               "ada/y1s2.tly        2    5   14  2.80        5       14  2.80",
               "empty.tly           0    0    0  0.00        5       14  2.80",
               "Total: TNU 5, TCP 14, CGPA 2.80, class Second Class Lower" })
        << none << QString() << none;
    QTest::newRow("no units: the class is a dash, not Fail")
        << QStringList { "degree", "empty.tly" } << none << 0
        << lines({ "FILE       COURSES  TNU  TCP   GPA  CUM TNU  CUM TCP  CGPA",
               "empty.tly        0    0    0  0.00        0        0  0.00",
               "Total: TNU 0, TCP 0, CGPA 0.00, class \u2013" })
        << none << QString() << none;
    // The CSV has the rows of the semesters but not the total line with the class, so that each
    // record has the same columns. The last record's cumulative figures are those of the degree.
    QTest::newRow("4.4975 shows 4.49 beside Second Class Upper")
        << QStringList { "degree", "hair.tly", "-f", "csv" } << none << 0
        << QByteArray("file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa\r\n"
                      "hair.tly,41,201,904,4.49,201,904,4.49\r\n")
        << none << QString() << none;
    // A semester without units has the fraction 0/0 and a GPA of 0, so the division must not be
    // carried out for it. The cumulative figures beside it stay at 14/5.
    QTest::newRow("JSON with the exact fractions, -o writes the file")
        << QStringList { "degree", "ada/y1s2.tly", "empty.tly", "-f", "json", "-o", "out.json" }
        << none << 0 << none << none << "out.json"
        << lines({ "{\"semesters\":[",
               "{\"file\":\"ada/y1s2.tly\",\"courses\":2,\"tnu\":5,\"tcp\":14,\"gpa\":2.8,"
               "\"gpaFraction\":\"14/5\",\"cumulativeTnu\":5,\"cumulativeTcp\":14,"
               "\"cgpa\":2.8,\"cgpaFraction\":\"14/5\"},",
               "{\"file\":\"empty.tly\",\"courses\":0,\"tnu\":0,\"tcp\":0,\"gpa\":0,"
               "\"gpaFraction\":\"0/0\",\"cumulativeTnu\":5,\"cumulativeTcp\":14,"
               "\"cgpa\":2.8,\"cgpaFraction\":\"14/5\"}",
               "],\"tnu\":5,\"tcp\":14,\"cgpa\":2.8,\"cgpaFraction\":\"14/5\","
               "\"class\":\"Second Class Lower\"}" });
    // y1s2: 14 points over 5 units; the two courses on standard input 22 over 5.
    QTest::newRow("a semester on standard input among the books")
        << QStringList { "degree", "ada/y1s2.tly", "-", "-f", "csv" }
        << Tallyra::encodeBook(twoCourses) << 0
        << QByteArray("file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa\r\n"
                      "ada/y1s2.tly,2,5,14,2.80,5,14,2.80\r\n"
                      "-,2,5,22,4.40,10,36,3.60\r\n")
        << none << QString() << none;
    QTest::newRow("CSV for Excel: a byte-order mark first")
        << QStringList { "degree", "hair.tly", "-f", "csv", "--excel" } << none << 0
        << QByteArray("\xEF\xBB\xBF"
                      "file,courses,tnu,tcp,gpa,cumulativeTnu,cumulativeTcp,cgpa\r\n"
                      "hair.tly,41,201,904,4.49,201,904,4.49\r\n")
        << none << QString() << none;
    QTest::newRow("--excel with the table is wrong usage")
        << QStringList { "degree", "ada", "--excel" } << none << 2 << none
        << ::usage("--excel needs --format csv", "degree") << QString() << none;
    // The bad name is in the second book, so the first one was fine to print. The refusal has to
    // come before the old file is replaced.
    QTest::newRow("the transcript refuses a lone surrogate, nothing written")
        << QStringList { "degree", "two.tly", "lone.tly", "-f", "pdf", "-o", "kept.tly" } << none
        << 1 << none << loneSurrogateRefused << "kept.tly" << QByteArray("old bytes");
    // Unlike summary, which lists a bad book and goes on, a degree is one result made of all its
    // books. Leaving one out would give a wrong class, so there is no output at all.
    QTest::newRow("a damaged book stops the degree, nothing written")
        << QStringList { "degree", "ada", "damaged.tly", "-o", "kept.tly" } << none << 1 << none
        << "tallyra-book: damaged.tly: " + damagedReason + '\n'
        << "kept.tly" << QByteArray("old bytes");
    // The slash at the end stays in the message. With nothing of that name on the disk the
    // system's reason is given, not the one about a folder without books.
    QTest::newRow("a folder that cannot be read")
        << QStringList { "degree", "two.tly", "gone/" } << none << 1 << none
        << QByteArray("tallyra-book: gone/: No such file or directory\n") << QString() << none;
    // Books of units and grades from 0 to 5 reach the 32-bit range only past
    // 60 books of 16 MiB; tst_degree checks that range, here the value comes first.
    QTest::newRow("a grade the window cannot give stops the degree before the range")
        << QStringList { "degree", "near-the-limit.tly", "two.tly" } << none << 1 << none
        << QByteArray("tallyra-book: near-the-limit.tly: the course \"A\" has the grade "
                      "2147483646, not a whole number from 0 to 5\n")
        << QString() << none;
    QTest::newRow("a unit below 0 stops the degree, naming the book, nothing written")
        << QStringList { "degree", "two.tly", "negative.tly", "-o", "kept.tly" } << none << 1
        << none << "tallyra-book: negative.tly: " + negativeUnitReason + '\n'
        << "kept.tly" << QByteArray("old bytes");
    QTest::newRow("a grade above 5 in a large book stops the degree")
        << QStringList { "degree", "grade9.tly", "-f", "csv" } << none << 1 << none
        << "tallyra-book: grade9.tly: " + gradeOf9Reason + '\n'
        << QString() << none;
    QTest::newRow("PDF without -o is wrong usage")
        << QStringList { "degree", "ada", "-f", "pdf" } << none << 2 << none
        << ::usage("the PDF transcript needs -o OUT", "degree") << QString() << none;
    // An option that has no effect on the chosen format is refused rather than ignored, so nobody
    // takes the plain table for one that holds the student's name.
    QTest::newRow("--student is for the PDF")
        << QStringList { "degree", "ada", "--student", "Ada" } << none << 2 << none
        << ::usage("--student, --programme and --grades are for the PDF transcript", "degree")
        << QString() << none;
    QTest::newRow("--grades is for the PDF")
        << QStringList { "degree", "ada", "-f", "csv", "--grades", "A=4" } << none << 2 << none
        << ::usage("--student, --programme and --grades are for the PDF transcript", "degree")
        << QString() << none;
    // The letters are checked while the options are read, before the PDF is begun, so this is
    // wrong usage with status 2 and the old file stays.
    QTest::newRow("--grades is read as import reads it, nothing written")
        << QStringList { "degree", "ada", "-f", "pdf", "--grades", "A=6", "-o", "kept.tly" } << none
        << 2 << none
        << ::usage("--grades: the grade \"6\" is not a whole number from 0 to 5", "degree")
        << "kept.tly" << QByteArray("old bytes");
    QTest::newRow("unknown retake rule")
        << QStringList { "degree", "ada", "--retake-rule", "best" } << none << 2 << none
        << ::usage("--retake-rule: unknown rule 'best' (choose all, latest)", "degree") << QString()
        << none;
    // The rule names are matched by exact case, so Round is not taken for round. The message lists
    // the three that are known.
    QTest::newRow("unknown class rule")
        << QStringList { "degree", "ada", "--class-rule", "Round" } << none << 2 << none
        << ::usage("--class-rule: unknown rule 'Round' (choose exact, round, cut)", "degree")
        << QString() << none;
    QTest::newRow("a folder without books: no transcript of nothing")
        << QStringList { "degree", "folder", "--format", "pdf", "-o", "transcript.pdf" } << none
        << 1 << none << QByteArray("tallyra-book: folder: the folder holds no course book (.tly)\n")
        << "transcript.pdf" << notWritten;
    // plan reads a folder by the same rules as degree, so the same message is expected, with the
    // name as it was typed, including its slash.
    QTest::newRow("plan of a folder without books")
        << QStringList { "plan", "folder/" } << none << 1 << none
        << QByteArray("tallyra-book: folder/: the folder holds no course book (.tly)\n")
        << QString() << none;
    QTest::newRow("no BOOK") << QStringList { "degree" } << none << 2 << none
                             << ::usage("missing BOOK", "degree") << QString() << none;
}

void TestCli::degree()
{
    runRow();
}

void TestCli::importing_data()
{
    addColumns();
    const QByteArray none;
    const QByteArray two = Tallyra::encodeBook(twoCourses);

    QTest::newRow("CSV to a course book") << QStringList { "import", "two.csv", "-o", "new.tly" }
                                          << none << 0 << none << none << "new.tly" << two;
    QTest::newRow("replaces a book whole")
        << QStringList { "import", "two.csv", "--output", "kept.tly" } << none << 0 << none << none
        << "kept.tly" << two;
    // The courses come in the other order than in two.csv, and there is no header. The book must
    // still have the same bytes, since it is written in the order of its names and not of the
    // lines.
    QTest::newRow("from standard input, no header")
        << QStringList { "import", "-", "-o", "new.tly" }
        << QByteArray("Chemistry,3,4\nAlgebra,2,5\n") << 0 << none << none << "new.tly" << two;
    // The book itself goes to standard output, so nothing else may be printed there. Remarks about
    // rows left out go to standard error for the same reason.
    QTest::newRow("to standard output") << QStringList { "import", "two.csv", "-o", "-" } << none
                                        << 0 << two << none << QString() << none;
    QTest::newRow("bad line: file, line and reason; nothing written")
        << QStringList { "import", "bad.csv", "-o", "kept.tly" } << none << 1 << none
        << QByteArray("tallyra-book: bad.csv:3: the grade \"7\" is not a whole number from 0 to "
                      "5\n")
        << "kept.tly" << QByteArray("old bytes");
    // A course book file can hold a name twice, but the window cannot add one, so import refuses
    // the second line and points back to the first.
    QTest::newRow("bad line from standard input")
        << QStringList { "import", "-", "-o", "new.tly" } << QByteArray("A,1,1\nA,2,2\n") << 1
        << none
        << QByteArray("tallyra-book: standard input:2: the name \"A\" is on line 1 already, and "
                      "the window holds each name once\n")
        << "new.tly" << notWritten;
    QTest::newRow("missing CSV") << QStringList { "import", "gone.csv", "-o", "new.tly" } << none
                                 << 1 << none
                                 << QByteArray("tallyra-book: gone.csv: No such file or "
                                               "directory\n")
                                 << "new.tly" << notWritten;
    QTest::newRow("a folder as the CSV")
        << QStringList { "import", "folder", "-o", "new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: folder: Is a directory\n") << "new.tly" << notWritten;
    QTest::newRow("without -o") << QStringList { "import", "two.csv" } << none << 2 << none
                                << ::usage("import needs -o FILE.tly", "import") << QString()
                                << none;
    QTest::newRow("-o into a missing folder")
        << QStringList { "import", "two.csv", "-o", "nowhere/new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: nowhere/new.tly: No such file or directory\n") << QString()
        << none;

    QTest::newRow("European Excel: mark, semicolons, a decimal comma, CR LF")
        << QStringList { "import", spreadsheetFile("excel-semicolon.csv"), "-o", "new.tly" } << none
        << 0 << none << none << "new.tly"
        << Tallyra::encodeBook(bookOf({ { QString::fromUtf8("Algèbre"), 3, 5 },
               { QString::fromUtf8("Ökonomie"), 2, 4 }, { "Physik; Teil 1", 1, 3 } }));
    QTest::newRow("a tab-separated file, letter grades, a column more")
        << QStringList { "import", spreadsheetFile("calc-tab.tsv"), "-o", "-" } << none << 0
        << Tallyra::encodeBook(bookOf(
               { { "Art History", 2, 4 }, { "Music, theory", 3, 5 }, { "Drama \"live\"", 1, 0 } }))
        << none << QString() << none;
    QTest::newRow("--columns and --grades for a header of its own")
        << QStringList { "import", spreadsheetFile("unusual-header.csv"), "--columns",
               "module,ects,MARK", "--grades", "A=4,B=3,C=2,D=1,F=0", "-o", "-" }
        << none << 0 << Tallyra::encodeBook(bookOf({ { "Databases", 5, 4 }, { "Networks", 4, 2 } }))
        << none << QString() << none;
    QTest::newRow("--delimiter over the one the first line holds most of")
        << QStringList { "import", "-", "--delimiter", ";", "-o", "-" }
        << QByteArray("Maths, applied, in parts;2;5\n") << 0
        << Tallyra::encodeBook(bookOf({ { "Maths, applied, in parts", 2, 5 } })) << none
        << QString() << none;
    QTest::newRow("--delimiter of another kind is wrong usage")
        << QStringList { "import", "two.csv", "--delimiter", "|", "-o", "new.tly" } << none << 2
        << none << ::usage("--delimiter: \"|\" is not one of , ; tab", "import") << "new.tly"
        << notWritten;
    QTest::newRow("--grades out of range is wrong usage")
        << QStringList { "import", "two.csv", "--grades", "A=6", "-o", "new.tly" } << none << 2
        << none << ::usage("--grades: the grade \"6\" is not a whole number from 0 to 5", "import")
        << "new.tly" << notWritten;
    QTest::newRow("--columns not three is wrong usage")
        << QStringList { "import", "two.csv", "--columns", "a,b", "-o", "new.tly" } << none << 2
        << none << ::usage("--columns: \"a,b\" is not three header names NAME,UNIT,GRADE", "import")
        << "new.tly" << notWritten;
    QTest::newRow("3.0 is 3, 3.5 is refused with its line")
        << QStringList { "import", "-", "-o", "new.tly" }
        << QByteArray("name,unit,grade\nA,3.0,4\nB,3.5,4\n") << 1 << none
        << QByteArray("tallyra-book: standard input:3: the unit \"3.5\" is not a whole number "
                      "from 0 to 5\n")
        << "new.tly" << notWritten;
    // A course book file can hold this number, as near-the-limit.tly does. The rule applied here
    // is the narrower one of the window, from 0 to 5.
    QTest::newRow("a value a book may hold and the window may not: the rule and the line")
        << QStringList { "import", "-", "-o", "new.tly" }
        << QByteArray("name,unit,grade\r\nA,1,2147483646\r\n") << 1 << none
        << QByteArray("tallyra-book: standard input:2: the grade \"2147483646\" is not a whole "
                      "number from 0 to 5\n")
        << "new.tly" << notWritten;
    QTest::newRow("a name longer than the window's field: the rule and the line")
        << QStringList { "import", "-", "-o", "new.tly" }
        << "name,unit,grade\r\n" + QByteArray(51, 'n') + ",1,1\r\n"
        << 1 << none
        << QByteArray("tallyra-book: standard input:2: the name is 51 characters long, more "
                      "than the 50 of the window's name field\n")
        << "new.tly" << notWritten;
    QTest::newRow("a sequence cut short at a line end: its line")
        << QStringList { "import", "-", "-o", "new.tly" } << QByteArray("A,1,1\nB\xC3\nC,1,1\n")
        << 1 << none << QByteArray("tallyra-book: standard input:2: " + notUtf8 + "\n") << "new.tly"
        << notWritten;
    // The input ends in the middle of a sequence. A decoder that waits for the next byte would
    // have nothing to complain of until it is told that the input is over, so the end needs a
    // check of its own.
    QTest::newRow("a sequence cut short at the end: no silent drop")
        << QStringList { "import", "-", "-o", "new.tly" } << QByteArray("A,1,1\nB,1,1\xC3") << 1
        << none << QByteArray("tallyra-book: standard input:2: " + notUtf8 + "\n") << "new.tly"
        << notWritten;
    // Printed raw, this grade would change the title of a terminal. It comes twice in the message,
    // in the quoted grade and in the suggested --grades, and has to be escaped in both places.
    QTest::newRow("control characters of a grade escaped in the message")
        << QStringList { "import", "-", "-o", "new.tly" } << QByteArray("A,1,\"B\x1b]0;x\x07\"\n")
        << 1 << none
        << QByteArray("tallyra-book: standard input:1: the grade \"B\\u001b]0;x\\u0007\" is "
                      "neither a whole number from 0 to 5 nor a letter of the grades "
                      "A=5,B=4,C=3,D=2,E=1,F=0; if it is a letter of your school's, add it with "
                      "its grade point N, as in --grades "
                      "'A=5,B=4,C=3,D=2,E=1,F=0,B\\u001b]0;x\\u0007=N'\n")
        << "new.tly" << notWritten;
    QTest::newRow("a name holding a line break: its line")
        << QStringList { "import", "-", "-o", "new.tly" } << QByteArray("A,1,1\n\"B\nC\",1,1\n")
        << 1 << none
        << QByteArray("tallyra-book: standard input:2: the name holds a control character, such "
                      "as a line break or a tab, which the window's name field does not take\n")
        << "new.tly" << notWritten;
    // A file's name is as free as a course's: this one would clear the screen if it were repeated
    // as it is. The name is escaped in the message, after the real one was passed to the system.
    QTest::newRow("control characters of a file name escaped in the message")
        << QStringList { "import", "gone\x1b[2J\r.csv", "-o", "new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: gone\\u001b[2J\\r.csv: No such file or directory\n")
        << "new.tly" << notWritten;
    // The device gives zero bytes without end and so no line end either. Without a limit on one
    // record the import would read until its memory or the test's time ran out.
    QTest::newRow("endless input stops at the longest record")
        << QStringList { "import", "/dev/zero", "-o", "new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: /dev/zero:1: the record that starts here is longer than "
                      "1 MiB, more than any row of courses\n")
        << "new.tly" << notWritten;
    QTest::newRow("title rows and a total row left out, each said on stderr")
        << QStringList { "import", "-", "-o", "-" }
        << QByteArray("FIRST SEMESTER RESULTS 2025/2026\nName:,Ada Obi\nCourse,Unit,Grade\n"
                      "Chemistry,3,B\nAlgebra,2,A\nTOTAL,5,\nGPA:,4.60\n")
        << 0 << two
        << QByteArray("tallyra-book: standard input:3: taken as the header; the rows above it "
                      "are left out\ntallyra-book: standard input:6: \"TOTAL\" ends the courses; "
                      "this row and those after it are left out\n")
        << QString() << none;
    // The three fields are words where a unit and a grade would be numbers, so the line is taken
    // for a header of unknown names. The suggested option is quoted for the shell, as the names
    // hold spaces.
    QTest::newRow("a header of unknown words: the --columns that takes it")
        << QStringList { "import", "-", "-o", "new.tly" }
        << QByteArray("Course Description,Credit Hours,Letter Grade\nAlgebra,2,A\n") << 1 << none
        << QByteArray("tallyra-book: standard input:1: this looks like a header, of the columns "
                      "\"Course Description\", \"Credit Hours\", \"Letter Grade\", but names no "
                      "name, unit and grade columns import knows; name them with --columns "
                      "'Course Description,Credit Hours,Letter Grade'\n")
        << "new.tly" << notWritten;
    // In Windows-1252 the one byte E8 is the letter that UTF-8 writes in two. The literal is split
    // behind it because b is a hex digit and would be read as part of the escape.
    QTest::newRow("Windows-1252 by --encoding")
        << QStringList { "import", "-", "--encoding", "windows-1252", "-o", "-" }
        << QByteArray("Alg\xE8"
                      "bre;2;5\r\n")
        << 0 << Tallyra::encodeBook(bookOf({ { QString::fromUtf8("Algèbre"), 2, 5 } })) << none
        << QString() << none;
    // The name is checked although two.csv is plain ASCII and would read the same in most
    // encodings, so a typing error does not pass unseen.
    QTest::newRow("--encoding iconv does not know is wrong usage")
        << QStringList { "import", "two.csv", "--encoding", "klingon", "-o", "new.tly" } << none
        << 2 << none
        << ::usage("--encoding: \"klingon\" is no encoding the C library's iconv knows (iconv "
                   "--list names them)",
               "import")
        << "new.tly" << notWritten;
    // The first line asks for semicolons, but the option wins, so the semicolon stays inside the
    // name. The sep= line is still recognised and is not taken for a course or a header.
    QTest::newRow("a sep= line, and --delimiter over it")
        << QStringList { "import", "-", "--delimiter", ",", "-o", "-" }
        << QByteArray("sep=;\nAlgebra; applied,2,5\n") << 0
        << Tallyra::encodeBook(bookOf({ { "Algebra; applied", 2, 5 } })) << none << QString()
        << none;
    // The length of 16 is given because every second byte is zero: 2 bytes of mark and 14 of text.
    // The literals are split so that a \0 is not followed by the digit 1, which would make it the
    // octal escape \01.
    QTest::newRow("UTF-16 by its mark, as Unicode text")
        << QStringList { "import", "-", "-o", "-" }
        << QByteArray("\xFF\xFE"
                      "A\0\t\0"
                      "1\0\t\0"
                      "1\0\r\0\n\0",
               16)
        << 0 << Tallyra::encodeBook(bookOf({ { "A", 1, 1 } })) << none << QString() << none;
    // The line numbers in the remarks are those of the sheet's rows. The result is the same book
    // as from two.csv, although the strings are stored in two ways and one grade is a letter.
    QTest::newRow("an .xlsx workbook, its title and total rows said on stderr")
        << QStringList { "import", "two.xlsx", "-o", "new.tly" } << none << 0 << none
        << QByteArray("tallyra-book: two.xlsx:2: taken as the header; the rows above it are left "
                      "out\ntallyra-book: two.xlsx:5: \"Total:\" ends the courses; this row and "
                      "those after it are left out\n")
        << "new.tly" << two;
    // Standard input has no file name, so the workbook must be known by its bytes and not by the
    // ending .xlsx.
    QTest::newRow("a workbook from standard input")
        << QStringList { "import", "-", "-o", "-" } << twoCoursesXlsx() << 0 << two
        << QByteArray("tallyra-book: standard input:2: taken as the header; the rows above it "
                      "are left out\ntallyra-book: standard input:5: \"Total:\" ends the "
                      "courses; this row and those after it are left out\n")
        << QString() << none;
    QTest::newRow("an .ods workbook's sheet by --sheet")
        << QStringList { "import", "two.ods", "--sheet", "Y1S1", "-o", "-" } << none << 0 << two
        << none << QString() << none;
    // The list of sheets with their range helps in two ways, as --sheet takes a name or a number
    // from 1. Falling back to the first sheet would import the wrong data without a word.
    QTest::newRow("a sheet the workbook has not")
        << QStringList { "import", "two.ods", "--sheet", "Y2S1", "-o", "new.tly" } << none << 1
        << none
        << QByteArray("tallyra-book: two.ods: the workbook has no sheet \"Y2S1\"; its sheets are "
                      "\"Notes\", \"Y1S1\", from 1 to 2\n")
        << "new.tly" << notWritten;
    QTest::newRow("an Excel 97-2003 workbook: what it is and what to do")
        << QStringList { "import", "old.xls", "-o", "new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: old.xls: this is an Excel 97-2003 workbook (.xls), which "
                      "import does not read: save it as .xlsx or as CSV UTF-8\n")
        << "new.tly" << notWritten;
    // The file is recognised for what it is, so the user does not get a complaint about its
    // encoding or its first line, which would be of no help here.
    QTest::newRow("a course book given to import")
        << QStringList { "import", "two.tly", "-o", "new.tly" } << none << 1 << none
        << QByteArray("tallyra-book: two.tly: this is a course book already, which report, "
                      "summary, plan and degree read as it is; import makes one from a sheet\n")
        << "new.tly" << notWritten;
    QTest::newRow("blank lines beyond a book's size stop there, then a course or not")
        << QStringList { "import", "-", "-o", "new.tly" }
        << QByteArray(Tallyra::maxBookFileSize + 1, '\n') + "Algebra,2,5\n"
        << 1 << none
        << "tallyra-book: standard input:" + QByteArray::number(Tallyra::maxBookFileSize + 1)
            + ": the course book would be larger than the 16 MiB a course book file can have\n"
        << "new.tly" << notWritten;
    // Each record ends in a line feed, so their count is the number of the last line. The refusal
    // is expected there and no earlier: the courses before it still fit.
    const QByteArray beyond = csvBeyondTheBookFileSize();
    QTest::newRow("no book larger than a course book file can be")
        << QStringList { "import", "-", "-o", "kept.tly" } << beyond << 1 << none
        << "tallyra-book: standard input:" + QByteArray::number(beyond.count('\n'))
            + ": the course book would be larger than the 16 MiB a course book file can have\n"
        << "kept.tly" << QByteArray("old bytes");
}

void TestCli::importing()
{
    runRow();
}

// A named pipe has no size and gives its data when a writer sends it. The import has to wait for
// that and read to the real end, which a look at the file's size beforehand would not do.
void TestCli::importWaitsForTheWriterOfAFifo()
{
    const QByteArray fifo = QFile::encodeName(path("fifo.csv"));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QProcess process;
    process.setWorkingDirectory(dir->path());
    process.start(program, { "import", "fifo.csv", "-o", "new.tly" });
    QVERIFY(process.waitForStarted());
    // Opening blocks until the program opens its end; the record comes in two writes.
    const int writer = open(fifo.constData(), O_WRONLY);
    QVERIFY(writer >= 0);
    // The first piece ends in the middle of the name Algebra. The command has to join the two, and
    // must not take a short read for the end of the file.
    for (const QByteArray &piece : { QByteArray("Chemistry,3,4\nAlge"), QByteArray("bra,2,5\n") })
        QCOMPARE(write(writer, piece.constData(), piece.size()), piece.size());
    // Closing the last write end is what gives the command the end of its input, so this has to
    // come before waiting for it to finish.
    close(writer);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(contents(path("new.tly")), Tallyra::encodeBook(twoCourses));
}

void TestCli::outputOntoAnInputIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Standard input read from this file, standard output appended to it.
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<QString>("stdoutFile");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("input");

    QTest::newRow("report onto its book") << QStringList { "report", "two.tly", "-o", "two.tly" }
                                          << QString() << QString() << "two.tly"
                                          << "the input 'two.tly'";
    // The path goes through a folder that init has made and back out of it. The message repeats
    // both names as they were given, so the user can recognise them.
    QTest::newRow("another path to the same book")
        << QStringList { "report", "two.tly", "-f", "json", "-o", "./folder/../two.tly" }
        << QString() << QString() << "./folder/../two.tly"
        << "the input 'two.tly'";
    QTest::newRow("a symbolic link to the book")
        << QStringList { "report", "two.tly", "-o", "symbolic.tly" } << QString() << QString()
        << "symbolic.tly"
        << "the input 'two.tly'";
    // A hard link has a path of its own that leads nowhere else, so comparing resolved paths would
    // not find this. The file's identity on its device has to be compared.
    QTest::newRow("a hard link to the book")
        << QStringList { "report", "hard.tly", "-f", "csv", "-o", "two.tly" } << QString()
        << QString() << "two.tly"
        << "the input 'hard.tly'";
    QTest::newRow("import onto its CSV") << QStringList { "import", "two.csv", "-o", "two.csv" }
                                         << QString() << QString() << "two.csv"
                                         << "the input 'two.csv'";
    QTest::newRow("summary onto one of its books")
        << QStringList { "summary", "first.tly", "two.tly", "-o", "two.tly" } << QString()
        << QString() << "two.tly"
        << "the input 'two.tly'";
    QTest::newRow("plan onto its book")
        << QStringList { "plan", "two.tly", "-f", "json", "-o", "symbolic.tly" } << QString()
        << QString() << "symbolic.tly"
        << "the input 'two.tly'";
    // Nothing on the command line names the input here. The open descriptor has to be compared
    // with the output, or the CSV would be replaced by the book made from it.
    QTest::newRow("standard input from the output")
        << QStringList { "import", "-", "-o", "two.csv" } << "two.csv" << QString() << "two.csv"
        << "standard input";
    // Here there is no -o at all: the shell's >> would lead to this. The report would be added to
    // the end of the book and damage it.
    QTest::newRow("standard output appended to the book")
        << QStringList { "report", "two.tly" } << QString() << "two.tly"
        << "standard output"
        << "the input 'two.tly'";
    // The book that would be overwritten is not on the command line but was found in the folder,
    // so the check has to run over the books read and not over the arguments.
    QTest::newRow("degree onto a book of its folder")
        << QStringList { "degree", "ada", "-o", "ada/y1s2.tly" } << QString() << QString()
        << "ada/y1s2.tly"
        << "the input 'ada/y1s2.tly'";
    QTest::newRow("summary onto a book of a student's folder")
        << QStringList { "summary", "two.tly", "ada/", "-f", "csv", "-o", "./ada/y1s10.tly" }
        << QString() << QString() << "./ada/y1s10.tly"
        << "the input 'ada/y1s10.tly'";
    QTest::newRow("plan onto one of its books")
        << QStringList { "plan", "ada", "two.tly", "-o", "hard.tly" } << QString() << QString()
        << "hard.tly"
        << "the input 'two.tly'";
}

void TestCli::outputOntoAnInputIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stdinFile);
    QFETCH(QString, stdoutFile);
    QFETCH(QString, refused);
    QFETCH(QString, input);
    // The link's target is relative, so it is looked up from the folder the link is in, the same
    // folder where the command runs.
    QVERIFY(QFile::link("two.tly", path("symbolic.tly")));
    QCOMPARE(::link(QFile::encodeName(path("two.tly")).constData(),
                 QFile::encodeName(path("hard.tly")).constData()),
        0);
    const QDir folder(dir->path());
    // With System the listing also has broken links and special files, so a link that lost its
    // target would still be seen as an entry.
    const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System;
    const QStringList before = folder.entryList(entries);
    const QByteArray book = contents(path("two.tly"));
    const QByteArray csv = contents(path("two.csv"));

    QProcess process;
    process.setWorkingDirectory(dir->path());
    if (!stdinFile.isEmpty())
        process.setStandardInputFile(path(stdinFile));
    // Append leaves the book's bytes alone when the file is opened. Opened for plain writing the
    // file would be emptied before the command had started, and the test could not tell who did
    // it.
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(path(stdoutFile), QIODevice::Append);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.readAllStandardError(),
        "tallyra-book: " + refused.toUtf8() + ": the output is the same file as " + input.toUtf8()
            + '\n');
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(contents(path("two.tly")), book);
    QCOMPARE(contents(path("two.csv")), csv);
    // Replacing a file by renaming another over it would turn the link into a plain file, even if
    // the bytes looked the same.
    QVERIFY(QFileInfo(path("symbolic.tly")).isSymLink());
    QCOMPARE(folder.entryList(entries), before);
}

void TestCli::closedOrBrokenStreamsGiveTheSystemsReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("reason");
    // The system's own words are looked up rather than written out, so the expected texts follow
    // the C library the test runs with.
    const QString badDescriptor = QString::fromLocal8Bit(strerror(EBADF));
    const QString brokenPipe = QString::fromLocal8Bit(strerror(EPIPE));
    // Far more than a pipe or a stdio buffer holds.
    const QStringList large { "report", "many.tly" };
    // So little output may wait in a buffer until the program ends. The error then shows when the
    // buffer is flushed, not when the text is printed, so the command has to check that last step
    // as well.
    const QStringList small { "--version" };

    QTest::newRow("closed stdout, small output") << small << "closed stdout"
                                                 << "standard output: " + badDescriptor;
    QTest::newRow("closed stdout, large output") << large << "closed stdout"
                                                 << "standard output: " + badDescriptor;
    QTest::newRow("closed stdout, -o -")
        << QStringList { "plan", "two.tly", "-o", "-" } << "closed stdout"
        << "standard output: " + badDescriptor;
    QTest::newRow("broken pipe, small output")
        << QStringList { "summary", "two.tly" } << "broken pipe"
        << "standard output: " + brokenPipe;
    QTest::newRow("broken pipe, large output") << large << "broken pipe"
                                               << "standard output: " + brokenPipe;
    // The device /dev/full accepts being opened and answers each write with the error for a full
    // disk, which tests this case without filling one.
    QTest::newRow("full device, small output")
        << small << "full device"
        << "standard output: " + QString::fromLocal8Bit(strerror(ENOSPC));
    QTest::newRow("closed stdin") << QStringList { "report", "-" } << "closed stdin"
                                  << "standard input: " + badDescriptor;
    // A closed input must not pass for an input without lines, as that would say that the CSV is
    // empty where in truth it could not be read.
    QTest::newRow("closed stdin is no empty CSV")
        << QStringList { "import", "-", "-o", "new.tly" } << "closed stdin"
        << "standard input: " + badDescriptor;
    // Four zero bytes would be a complete empty book, but here more follow without end. Reading
    // stops once the size limit is passed, and the limit is given as the reason.
    QTest::newRow("endless stdin, read no further than a book can be")
        << QStringList { "plan", "-" } << "endless stdin"
        << "standard input: The file is larger than the 16 MiB a course book file can have.";
    QTest::newRow("endless stdin, imported no further than the longest record")
        << QStringList { "import", "-", "-o", "new.tly" } << "endless stdin"
        << "standard input:1: the record that starts here is longer than 1 MiB, more than any "
           "row of courses";
}

void TestCli::closedOrBrokenStreamsGiveTheSystemsReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stream);
    QFETCH(QString, reason);
    strPairMap_t many;
    for (int i = 0; i < 5000; ++i)
        many.insert(QStringLiteral("Course %1").arg(i), qMakePair(3, 4));
    writeFile(path("many.tly"), Tallyra::encodeBook(many));
    int pipeEnds[2];
    // The flag closes both ends in the child when it starts the command, so no stray copy stays
    // open there. The copy made by dup2 further down does not have the flag and therefore lasts.
    QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
    // No reader is left: the first write breaks the pipe.
    ::close(pipeEnds[0]);
    const int writeEnd = pipeEnds[1];

    QProcess process;
    process.setWorkingDirectory(dir->path());
    if (stream == "full device")
        process.setStandardOutputFile("/dev/full");
    if (stream == "endless stdin")
        process.setStandardInputFile("/dev/zero");
    // This runs in the child after the fork and after Qt has set up its streams, just before the
    // command starts. What it closes is gone for the command alone, and the test's own streams are
    // not touched.
    process.setChildProcessModifier([stream, writeEnd] {
        if (stream == "closed stdout")
            ::close(STDOUT_FILENO);
        if (stream == "closed stdin")
            ::close(STDIN_FILENO);
        if (stream == "broken pipe") {
            // As a shell with SIGPIPE ignored passes it on.
            ::signal(SIGPIPE, SIG_IGN);
            ::dup2(writeEnd, STDOUT_FILENO);
        }
    });
    process.start(program, arguments);
    ::close(writeEnd);
    QVERIFY(process.waitForFinished(60000));
    // Being ended by a signal, as SIGPIPE does by default, would show as a crash here. The command
    // has to live on to print its reason and return 1.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(
        QString::fromLocal8Bit(process.readAllStandardError()), "tallyra-book: " + reason + '\n');
    QCOMPARE(process.exitCode(), 1);
}

void TestCli::textReportIsTheWindowsExport_data()
{
    QTest::addColumn<strPairMap_t>("book");

    QTest::newRow("two courses") << twoCourses;
    QTest::newRow("names longer than the column, non-ASCII, markup")
        << bookOf({ { QString::fromUtf8("Ökonomie für Anfänger und Fortgeschrittene ∑"), 3, 4 },
               { "<b>&amp;</b>", 0, 5 }, { QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 1 } });
    // A file can hold the same name twice, and both entries have to be printed in the same order
    // by the window and by the command.
    QTest::newRow("a name a file holds twice") << bookOf({ { "M", 1, 2 }, { "M", 3, 4 } });
    // Neither program may refuse or correct these values in a report, so both have to show them
    // alike. The other commands do refuse such a book.
    QTest::newRow("values outside the spin boxes' range")
        << bookOf({ { "Big", 70000, 3 }, { "Negative", -2, 5 } });
}

void TestCli::textReportIsTheWindowsExport()
{
    QFETCH(strPairMap_t, book);
    writeFile(path("book.tly"), Tallyra::encodeBook(book));
    WindowDriver driver;
    {
        // The answerers are set up before the click, because a modal dialog keeps click from
        // returning until it is closed. The block ends their lives before the export below opens
        // dialogs of its own.
        FileDialogAnswerer load(path("book.tly"));
        MessageBoxAnswerer noBox;
        driver.click("pbLoad");
        QVERIFY(load.answered());
        QVERIFY(!noBox.answered());
    }
    // This button stands for the text report, and radioButton1 in the next test for the PDF. The
    // second answerer then gives the file name to the dialog that follows the choice.
    ExportChoiceAnswerer choice({ "radioButton2" }, ExportChoiceAnswerer::Ok);
    FileDialogAnswerer save(path("window.txt"));
    driver.click("pbExport");
    QVERIFY(choice.answered() && save.answered());

    const Run result = run({ "report", "book.tly" });
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    // The two files are compared byte for byte, padding and line ends included, so the command can
    // stand in for the window's export.
    QCOMPARE(result.out, contents(path("window.txt")));
}

void TestCli::pdfReportReadsAsTheWindowsPrint()
{
    WindowDriver driver;
    {
        FileDialogAnswerer load(path("hair.tly"));
        driver.click("pbLoad");
    }
    ExportChoiceAnswerer choice({ "radioButton1" }, ExportChoiceAnswerer::Ok);
    FileDialogAnswerer save(path("window.pdf"));
    driver.click("pbExport");
    QVERIFY(choice.answered() && save.answered());

    // Two PDF files of the same pages can differ in their bytes, for one by the time they were
    // made. So the text and a few facts about the pages are compared instead.
    const Run result = run({ "report", "hair.tly", "--format", "pdf", "-o", "cli.pdf" });
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.exitCode, 0);
    const QString text = runTool("pdftotext", { path("cli.pdf"), "-" });
    // Two empty texts would be equal as well. Finding one of the course names first shows that the
    // tool did read the report.
    QVERIFY2(text.contains("Top 19"), qPrintable(text));
    QCOMPARE(text, runTool("pdftotext", { path("window.pdf"), "-" }));
    // Keeps the title, the number of pages and their size, and drops lines that may differ between
    // two runs, such as the dates.
    const auto info = [&](const QString &file) {
        QStringList kept;
        for (const QString &line : runTool("pdfinfo", { file }).split('\n')) {
            if (line.startsWith("Title:") || line.startsWith("Pages:")
                || line.startsWith("Page size:"))
                kept.append(line);
        }
        return kept;
    };
    // The count makes sure that all three lines were found. Without it a change in the tool's
    // wording would leave two empty lists, which compare equal.
    QCOMPARE(info(path("cli.pdf")).size(), 3);
    QCOMPARE(info(path("cli.pdf")), info(path("window.pdf")));
}

// 1,000 semesters, each retaking Physics and adding a course of its own: the
// books are read one at a time, and the totals are those of all of them.
void TestCli::manyBooksAddUpAsFew()
{
    QVERIFY(QDir(dir->path()).mkdir("many"));
    // The grades of Physics run 1, 2, 3, 4, 5, 0 and start again. 166 full rounds bring 30 points
    // each, 4980, and the last four semesters 2 * (1 + 2 + 3 + 4) = 20, which makes the 5000 used
    // below.
    for (int semester = 1; semester <= 1000; ++semester)
        writeFile(path(QStringLiteral("many/s%1.tly").arg(semester)),
            Tallyra::encodeBook(bookOf({ { "Physics", 2, semester % 6 },
                { QStringLiteral("Course %1").arg(semester), 1, 4 } })));
    // All: 3000 units; Physics brings 2 * (1 + 2 + ... + 5 + 0) every 6 semesters,
    // 5000 points over the 1000, and the courses of their own 4000.
    const Run all = run({ "degree", "many", "-f", "json" });
    QCOMPARE(all.exitCode, 0);
    QVERIFY2(all.out.endsWith("\"tnu\":3000,\"tcp\":9000,\"cgpa\":3,"
                              "\"cgpaFraction\":\"9000/3000\",\"class\":\"Second Class Lower\"}\n"),
        all.out.right(200).constData());
    QCOMPARE(all.out.count("\"file\":"), 1000);
    // Latest: Physics once, at 1000 % 6 = 4, beside the 1000 courses of 1 unit at 4.
    const Run latest = run({ "summary", "many", "--retake-rule", "latest", "-f", "csv" });
    QCOMPARE(latest.exitCode, 0);
    // Physics counts for 2 * 4 = 8 points, so the sum is 4008 over 1002 units, exactly 4. The 2000
    // course entries have become 1001 courses on one line for the student.
    QCOMPARE(latest.out,
        QByteArray("file,courses,tnu,tcp,gpa,class,error\r\nmany,1001,1002,4008,4.00,Second Class "
                   "Upper,\r\n"));
}

void TestCli::degreeTranscript()
{
    const Run result = run(
        { "degree", "ada", "--retake-rule", "latest", "--student", "Ada Lovelace", "--programme",
            "BSc Mathematics", "--grades", "Good=5,Fair=2", "-f", "pdf", "-o", "kept.tly" });
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.exitCode, 0);
    // The output was named kept.tly, and a file of that name was there with other bytes. That the
    // tool reads it as a PDF shows that it was replaced whole.
    const QString info = runTool("pdfinfo", { path("kept.tly") });
    QVERIFY2(info.contains("Title:           Transcript of Ada Lovelace\n"), qPrintable(info));
    QVERIFY2(info.contains("Pages:           2\n"), qPrintable(info));
    QStringList lines;
    // The layout option keeps a table row on one line, with runs of spaces between the columns.
    // Simplifying the lines reduces these to one space each, so column widths do not matter to the
    // comparison.
    for (const QString &line :
        runTool("pdftotext", { "-layout", path("kept.tly"), "-" }).split('\n'))
        lines.append(line.simplified());
    // Mathematics at 1, then 2, then 5: the last replaces both under latest, 48/11.
    for (const QString &expected : QStringList { "Student: Ada Lovelace",
             "Programme: BSc Mathematics", "Date: " + QDate::currentDate().toString(Qt::ISODate),
             "Semester 3: y1s10", QString("Mathematics (replaced by a later attempt) 3 2 Fair 6"),
             QString("Cumulative: TNU 11, TCP 48, CGPA 4.36"),
             QString("Class of degree: Second Class Upper"), QString("Page 1 of 2"),
             QString("GPA and CGPA per semester"), QString("Units per grade"),
             QString("Page 2 of 2") })
        QVERIFY2(lines.contains(expected), qPrintable(expected + " not in\n" + lines.join('\n')));
}

void TestCli::csvToBookToCsvThroughTheWindow()
{
    // Already as the CSV writer puts it: key order, quotes only where needed.
    const QByteArray csv = "name,unit,grade\r\n"
                           "Art  History,1,3\r\n"
                           "\"Maths, \"\"applied\"\"\",2,5\r\n"
        + QByteArray(50, 'n') + ",4,4\r\n" + "\"two\"\"lines\",0,0\r\n"
        + QString::fromUtf8("Ökonomie,3,4\r\n").toUtf8();
    // Each name tries something that could get lost on the way: two spaces in a row, a comma with
    // quotes, the full 50 characters, a lone quote and a letter beyond ASCII. The values reach
    // from 0 to 5.
    writeFile(path("courses.csv"), csv);
    const Run imported = run({ "import", "courses.csv", "-o", "courses.tly" });
    QCOMPARE(imported.err, QByteArray());
    QCOMPARE(imported.exitCode, 0);

    WindowDriver driver;
    FileDialogAnswerer load(path("courses.tly"));
    MessageBoxAnswerer noBox;
    driver.click("pbLoad");
    QVERIFY(load.answered() && !noBox.answered());
    // The window has to hold the names without the quotes of the CSV, as they are. Checking this
    // in the middle shows that two errors did not cancel each other out between import and report.
    QCOMPARE(driver.book(),
        bookOf({ { "Art  History", 1, 3 }, { "Maths, \"applied\"", 2, 5 }, { "two\"lines", 0, 0 },
            { QString(50, 'n'), 4, 4 }, { QString::fromUtf8("Ökonomie"), 3, 4 } }));
    driver.verifyBookInvariants();

    const Run back = run({ "report", "courses.tly", "--format", "csv" });
    QCOMPARE(back.err, QByteArray());
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(back.out, csv);
}

void TestCli::progressBarOnlyOnATerminalWithManyFiles_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("bar");

    // The two rows stand on either side of the limit, so a change of the limit by one in either
    // direction fails one of them.
    QTest::newRow("49 files: no bar") << 49 << false;
    QTest::newRow("50 files: a bar") << 50 << true;
}

void TestCli::progressBarOnlyOnATerminalWithManyFiles()
{
    QFETCH(int, files);
    QFETCH(bool, bar);
    QStringList arguments { "summary", "-f", "csv" };
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("copy%1.tly").arg(i);
        QVERIFY(QFile::copy(path("two.tly"), path(name)));
        arguments.append(name);
    }
    int terminal = -1, terminalSide = -1;
    // A pseudo-terminal gives the command a real terminal to write to: it gets one side as its
    // standard error, and the test reads the other like a screen.
    QCOMPARE(openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
    QByteArray drawn;
    // Reads while the command runs. The terminal holds a limited amount, and a command that writes
    // more than that would wait for a reader until the test gave up.
    QSocketNotifier readable(terminal, QSocketNotifier::Read);
    connect(&readable, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        // A read gives no more bytes once the other side is closed, and the descriptor may keep
        // reporting that it is ready. Switching the notifier off stops it from firing over and
        // over.
        if (count > 0)
            drawn.append(buffer, count);
        else
            readable.setEnabled(false);
    });

    QProcess process;
    process.setWorkingDirectory(dir->path());
    // Just standard error becomes the terminal, while standard output stays a pipe. The bar
    // therefore has to depend on the stream it is drawn on.
    process.setChildProcessModifier([terminalSide] { ::dup2(terminalSide, STDERR_FILENO); });
    // The spy waits by running the event loop, which the notifier above needs to be called. Set up
    // before the start, it also cannot miss the signal of a quick command.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(program, arguments);
    ::close(terminalSide);
    QVERIFY(finished.wait(60000));
    // What is still on its way: the child is gone, so a read ends rather than waits.
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    for (char buffer[4096];;) {
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count <= 0)
            break;
        drawn.append(buffer, count);
    }
    ::close(terminal);

    QCOMPARE(process.exitCode(), 0);
    // One line for the header and one for each book. The bar must not have put anything among
    // them.
    QCOMPARE(process.readAllStandardOutput().count('\n'), files + 1);
    if (!bar) {
        QCOMPARE(drawn, QByteArray());
        return;
    }
    // A bar is a return, 40 cells in brackets and the percentage set to the right in five
    // characters, such as three spaces and 0%. That makes 1 + 40 + 1 + 5 = 47 characters.
    const QByteArray start = "\r[" + QByteArray(40, ' ') + "]   0%";
    const QByteArray full = "\r[" + QByteArray(40, '#') + "] 100%";
    // At the end the 47 characters are overwritten with spaces and the cursor goes back to the
    // start, so the line is empty for the shell's prompt.
    const QByteArray wiped = '\r' + QByteArray(47, ' ') + '\r';
    QVERIFY2(drawn.startsWith(start), drawn.left(60).constData());
    QVERIFY2(drawn.endsWith(full + wiped), drawn.right(120).constData());
    QVERIFY(!drawn.contains('\n'));
    int last = -1;
    // Each drawing begins with a return, so splitting there gives one piece per drawing. The empty
    // first piece and the spaces of the wiping are passed over.
    for (const QByteArray &step : drawn.split('\r')) {
        if (step.trimmed().isEmpty())
            continue;
        const int percent = step.right(4).chopped(1).trimmed().toInt();
        // The percentage has to grow from one drawing to the next, so drawing the same figure
        // again fails too. Starting from -1 lets the first drawing be 0.
        QVERIFY2(percent > last, step.constData());
        last = percent;
    }
}

void TestCli::onlyThePdfLoadsQtGui_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("loadsQtGui");

    QTest::newRow("--version") << QStringList { "--version" } << false;
    QTest::newRow("summary") << QStringList { "summary", "two.tly" } << false;
    QTest::newRow("text report") << QStringList { "report", "two.tly" } << false;
    QTest::newRow("plan") << QStringList { "plan", "two.tly", "--retakes" } << false;
    QTest::newRow("import") << QStringList { "import", "two.csv", "-o", "new.tly" } << false;
    QTest::newRow("the PDF report")
        << QStringList { "report", "two.tly", "-f", "pdf", "-o", "out.pdf" } << true;
    QTest::newRow("degree") << QStringList { "degree", "ada", "-f", "json" } << false;
    QTest::newRow("the PDF transcript")
        << QStringList { "degree", "ada", "-f", "pdf", "-o", "out.pdf" } << true;
}

void TestCli::onlyThePdfLoadsQtGui()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loadsQtGui);
    // The dynamic linker names on stderr every library it loads.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "libs");
    const Run result = run(arguments, QByteArray(), program, environment);
    QCOMPARE(result.exitCode, 0);
    // This library is loaded in each case, so its name shows that the linker did report. Otherwise
    // an empty report would pass for proof that QtGui was not loaded.
    QVERIFY2(result.err.contains("libQt6Core.so"), result.err.left(2000).constData());
    QCOMPARE(result.err.contains("libQt6Gui.so"), loadsQtGui);
}

void TestCli::withoutThePrintingLibraryOnlyThePdfFails()
{
    QVERIFY(QDir(dir->path()).mkdir("alone"));
    const QString copy = path("alone/tallyra-book");
    // Copied by itself, the command no longer has the printing library where it lies in the build.
    // The text report has to work all the same, so the library may be loaded only when a PDF is
    // asked for.
    QVERIFY(QFile::copy(program, copy));

    const Run text = run({ "report", "two.tly" }, QByteArray(), copy);
    QCOMPARE(text.err, QByteArray());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, twoCourseText().toUtf8());

    const Run pdf = run({ "report", "two.tly", "-f", "pdf", "-o", "kept.tly" }, QByteArray(), copy);
    QVERIFY2(pdf.err.startsWith("tallyra-book: the PDF report needs the printing library: "),
        pdf.err.constData());
    QVERIFY2(pdf.err.contains("tallyra-book-pdf.so"), pdf.err.constData());
    // One line alone: the reason from the dynamic linker is part of the message and must not bring
    // line breaks of its own.
    QCOMPARE(pdf.err.count('\n'), 1);
    QCOMPARE(pdf.exitCode, 1);
    QCOMPARE(contents(path("kept.tly")), QByteArray("old bytes"));

    const Run transcript =
        run({ "degree", "ada", "-f", "pdf", "-o", "kept.tly" }, QByteArray(), copy);
    QVERIFY2(
        transcript.err.startsWith("tallyra-book: the PDF transcript needs the printing library: "),
        transcript.err.constData());
    QCOMPARE(transcript.exitCode, 1);
    QCOMPARE(contents(path("kept.tly")), QByteArray("old bytes"));
}

void TestCli::outputPastAFileSizeLimitFailsWithTheReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("-o FILE") << QStringList { "report", "hair.tly", "-o", "out.txt" }
                             << QByteArray("tallyra-book: out.txt: File too large\n");
}

// A file size limit binds root too; SIGXFSZ would end the command unseen.
void TestCli::outputPastAFileSizeLimitFailsWithTheReason()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setWorkingDirectory(dir->path());
    process.setStandardOutputFile(path("stdout"));
    process.setChildProcessModifier([] {
        // 64 bytes are less than the report of 41 courses, so the write fails on the way and not
        // when the file is opened. Both the soft and the hard limit are set.
        const rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QTEST(process.readAllStandardError(), "err");
    QCOMPARE(process.exitCode(), 1);
    // The report was cut off, so no part of it may be left under the output's name.
    QVERIFY(!QFile::exists(path("out.txt")));
}

void TestCli::outputsThroughTheKernelsLinks_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("toStandardOutput"); // else refused
    // On Linux this path is itself a link into /proc, so it has to be recognised by its name
    // before the rule that refuses such links. The other rows have no such exception.
    QTest::newRow("/dev/stdout is standard output, also a pipe") << "/dev/stdout" << true;
    QTest::newRow("a descriptor's link in /proc is refused") << "/proc/self/fd/1" << false;
    // The path leads back to an ordinary folder through the kernel's link. It is refused all the
    // same, and the last check of the test looks at the place where the file would have appeared.
    QTest::newRow("another process's root in /proc is refused")
        << "/proc/self/root/tmp/tallyra-out.txt" << false;
    QTest::newRow("/dev/fd, a link into /proc, is refused") << "/dev/fd/1" << false;
}

void TestCli::outputsThroughTheKernelsLinks()
{
    QFETCH(QString, output);
    QFETCH(bool, toStandardOutput);
    const Run result = run({ "report", "two.tly", "-o", output });

    if (toStandardOutput) {
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.out, twoCourseText().toUtf8());
        QCOMPARE(result.exitCode, 0);
    } else {
        QCOMPARE(result.err,
            "tallyra-book: " + output.toUtf8()
                + ": The path leads into /proc, whose entries are the kernel's, not files to "
                  "write; standard output is -.\n");
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.exitCode, 1);
    }
    QVERIFY(!QFile::exists("/tmp/tallyra-out.txt"));
}

void TestCli::withoutProc_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("printing");
    QTest::newRow("a new output file is written")
        << QStringList { "report", "two.tly", "-o", "new.txt" } << false;
    QTest::newRow("an output file is replaced")
        << QStringList { "report", "two.tly", "-o", "kept.tly" } << false;
    QTest::newRow("the PDF never opens a library of the current folder")
        << QStringList { "report", "two.tly", "-f", "pdf", "-o", "out.pdf" } << true;
}

// In a chroot or a small container there may be no /proc.
void TestCli::withoutProc()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, printing);
    // Mounting over /proc takes the rights of root. Without them the test is skipped and not
    // failed, as nothing was learnt about the command.
    if (::geteuid() != 0)
        QSKIP("Only root can hide /proc from a child.");
#ifdef __SANITIZE_ADDRESS__
    QSKIP("The sanitizer's leak check needs /proc, and ends the program without it.");
#endif
    // Where the program would look from the current folder, a library that
    // says so when it is opened.
    const QString relative =
        QDir(QFileInfo(program).path()).relativeFilePath(QStringLiteral(TALLYRA_PRINTING_MODULE));
    const QString work = path("work");
    // The planted file lies as far from the work folder as the real library lies from the program.
    // If the command cannot find its own folder without /proc and falls back to the current one,
    // this is the file it would open.
    const QString planted = QDir::cleanPath(QDir(work).filePath(relative));
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(QFileInfo(planted).path()));
    // The file is no library, so opening it fails with a message that names it. That trace is
    // looked for below.
    writeFile(planted, "not a library: planted");
    for (const char *name : { "two.tly", "kept.tly" })
        QVERIFY(QFile::copy(path(name), QDir(work).filePath(name)));
    QProcess process;
    process.setWorkingDirectory(work);
    process.setChildProcessModifier([] {
        // The child gets its own set of mounts first. Making them private then keeps the next step
        // from spreading to the rest of the system, and at last an empty file system covers /proc.
        // The order matters: without the first two steps the machine itself would lose its /proc.
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0)
            ::_exit(99);
    });
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    // The status 99 is set by the code above when a step fails, and is none of those the command
    // uses, 0 to 2. So it tells a child that could not be prepared from a command that failed.
    if (process.exitCode() == 99)
        QSKIP("No mount namespace for the child here.");

    if (!printing) {
        QCOMPARE(err, QByteArray());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(contents(QDir(work).filePath(arguments.last())), twoCourseText().toUtf8());
        return;
    }
    QVERIFY2(
        !err.contains("planted") && !err.contains(QFile::encodeName(planted)), err.constData());
    // Installed, it prints; else it names the folder it is installed in.
    if (process.exitCode() != 0) {
        QVERIFY2(err.contains(QFile::encodeName(QStringLiteral(TALLYRA_INSTALLED_PRINTING))),
            err.constData());
        QCOMPARE(process.exitCode(), 1);
    }
}

void TestCli::outputInPlaceKeepsTheOldBytes_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("arguments"); // before -o
    QTest::addColumn<int>("oldCourses");
    QTest::addColumn<QString>("kept"); // the kept file's name, its time left out
    QTest::newRow("a small book is kept as a book")
        << "book.tly" << QStringList { "import", "two.csv" } << 2 << "book.tly";
    // With 20000 courses the old bytes are far more than a few buffers hold, so a copy that
    // stopped after the first piece would show.
    QTest::newRow("a large book is kept as a book")
        << "book.tly" << QStringList { "import", "two.csv" } << 20000 << "book.tly";
    QTest::newRow("a report keeps its extension, so it passes for no book")
        << "report.txt" << QStringList { "report", "two.tly" } << 2 << "report.txt";
}

// A folder the user may not write: the file is written in place.
void TestCli::outputInPlaceKeepsTheOldBytes()
{
    QFETCH(QString, output);
    QFETCH(QStringList, arguments);
    QFETCH(int, oldCourses);
    QFETCH(QString, kept);
    // The test has to act as another user, and the helper gives a reason where that cannot be
    // done. An empty text means that it can.
    if (const QString reason = whyNoOtherUsers(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SharedFolder home;
    QVERIFY(home.isValid());
    const QDir shared(home.path());
    // The locked folder stays with the user who runs the test, so the other one cannot create or
    // rename files in it. The state folder is handed over below, as that is where the old bytes
    // have to go.
    QVERIFY(shared.mkdir("locked") && shared.mkdir("state") && shared.mkdir("inputs"));
    QCOMPARE(::chown(QFile::encodeName(home.filePath("state")).constData(), saver, saver), 0);
    // The usual temporary folder is open to its owner alone, so the inputs are copied to a place
    // the other user can reach.
    for (const char *name : { "two.csv", "two.tly" })
        QVERIFY(QFile::copy(path(name), home.filePath(QStringLiteral("inputs/") + name)));
    strPairMap_t old;
    for (int i = 0; i < oldCourses; ++i)
        old.insert(QStringLiteral("Old %1").arg(i), qMakePair(1, 1));
    const QByteArray oldBytes = Tallyra::encodeBook(old);
    const QString target = home.filePath("locked/" + output);
    writeFile(target, oldBytes);
    // The user owns the file but not the folder around it. It can be written, but not replaced by
    // a new file under the same name, which forces the command to write in place.
    QCOMPARE(::chown(QFile::encodeName(target).constData(), saver, saver), 0);
    QProcess process;
    process.setWorkingDirectory(home.filePath("inputs"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the command's store for old bytes into the test's folder, where it can be looked at
    // and is removed afterwards.
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        // The groups and the group id have to go before the user id, since a process that has
        // given up root may no longer change them. All three ids are set, so there is no way back
        // to root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(saver, saver, saver) != 0
            || ::setresuid(saver, saver, saver) != 0)
            ::_exit(99);
    });

    // The build tree may lie where that user cannot go.
    const QString copy = home.filePath("inputs/tallyra-book");
    QVERIFY(QFile::copy(program, copy));

    process.start(copy, arguments + QStringList { "-o", target });

    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    // Shows that the file was in fact rewritten. Without this, a command that did nothing but make
    // a copy would pass.
    QVERIFY(contents(target) != oldBytes);
    const QDir keptFolder(home.filePath("state/tallyra/unsaved"));
    const QStringList keptFiles = keptFolder.entryList(QDir::Files);
    QCOMPARE(keptFiles.size(), 1);
    // The kept name holds the time of the save, which differs between runs, so that part is cut
    // out before comparing. What is left must be the name with its own extension.
    QCOMPARE(
        QString(keptFiles.first()).remove(QRegularExpression(R"(-\d{4}-\d\d-\d\d-\d{6}-\d{3})")),
        kept);
    // Compared as hex digits, so that a difference between two binary files can be read in the
    // test's output.
    QCOMPARE(contents(keptFolder.filePath(keptFiles.first())).toHex(), oldBytes.toHex());
}

void TestCli::namesThatAreNotUtf8_data()
{
    // $latin is "café.tly" in Latin-1, as an old system or a USB stick names it.
    QTest::addColumn<QString>("command"); // the arguments, as sh reads them
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // each line must be in the output
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("written"); // a file it must write, by its bytes
    // The byte that is not UTF-8 is shown as \xE9. The book adds 2 units at grade 0 to the 10
    // points over 2 units of y1.tly, so the total of 2.50 shows that it was counted and not passed
    // over.
    QTest::newRow("degree counts a folder's book of such a name")
        << "degree latin" << 0
        << QByteArray("latin/caf\\xE9.tly        1    2    0  0.00        2        0  0.00\n"
                      "Total: TNU 4, TCP 10, CGPA 2.50, class Second Class Lower\n")
        << QByteArray() << QByteArray();
    QTest::newRow("summary counts it")
        << "summary latin --format csv" << 0
        << QByteArray("latin,2,4,10,2.50,Second Class Lower,\n") << QByteArray() << QByteArray();
    QTest::newRow("plan counts it")
        << "plan latin" << 0 << QByteArray("GPA: 2.50\n") << QByteArray() << QByteArray();
    QTest::newRow("a book given by such a name is read")
        << "report \"latin/$latin\"" << 0 << QByteArray("Calculus") << QByteArray() << QByteArray();
    // No file has this name, so just the message is tested: it has to name the bytes that were
    // tried, in a form that any terminal can show.
    QTest::newRow("a missing one is named escaped")
        << "report \"latin/missing-$latin\"" << 1 << QByteArray()
        << QByteArray("tallyra-book: latin/missing-caf\\xE9.tly: No such file or directory\n")
        << QByteArray();
    QTest::newRow("-o writes the name's own bytes")
        << "report latin/y1.tly -o \"latin/out-$latin\"" << 0 << QByteArray() << QByteArray()
        << QByteArray("latin/out-caf\xe9.tly");
}

void TestCli::namesThatAreNotUtf8()
{
    // A piece of shell script. The shell runs it with the program as $0 and sets $latin by printf,
    // where octal 351 is the byte E9. Through exec the program takes the shell's place, so the
    // exit status is its own.
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, written);
    QVERIFY(QDir(dir->path()).mkdir("latin"));
    writeFile(path("latin/y1.tly"), Tallyra::encodeBook(bookOf({ { "Algebra", 2, 5 } })));
    const QByteArray latin = QFile::encodeName(path("latin/")) + "caf\xe9.tly";
    // The file is made by the system call, because the name goes there as bytes. QFile would
    // encode a QString, and no QString encodes to this single byte in UTF-8.
    const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const QByteArray book = Tallyra::encodeBook(bookOf({ { "Calculus", 2, 0 } }));
    QCOMPARE(::write(fd, book.constData(), size_t(book.size())), book.size());
    ::close(fd);
    // These names have to be removed by their bytes as well, and also when a check fails and
    // leaves the function early, which the guard takes care of. It runs before cleanup deletes the
    // folder.
    const auto removeByBytes = qScopeGuard([&] {
        ::unlink(latin.constData());
        if (!written.isEmpty())
            ::unlink((QFile::encodeName(dir->path()) + '/' + written).constData());
    });

    // QProcess would encode the arguments as UTF-8; the shell gives the bytes.
    const Run result =
        run({ "-c", "latin=$(printf 'caf\\351.tly'); exec \"$0\" " + command, program },
            QByteArray(), "/bin/sh");

    QCOMPARE(result.err, err);
    QCOMPARE(result.exitCode, exitCode);
    // The rows give just the lines that matter, so each is looked for by itself. An empty text
    // asks for nothing and the loop passes over it.
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            QVERIFY2(result.out.contains(line), result.out.constData());
    }
    if (!written.isEmpty()) {
        struct stat status = {};
        QCOMPARE(::stat((QFile::encodeName(dir->path()) + '/' + written).constData(), &status), 0);
    }
}

void TestCli::aBookRewrittenWhileReadIsReadAgainOrRefused_data()
{
    QTest::addColumn<int>("courses");
    QTest::newRow("a small book") << 2;
    QTest::newRow("a large book") << 100000;
}

// Another program writes the book over and over in place, one whole book of
// grade 1 and one of grade 5 in turn: each read is one of them, or refused.
void TestCli::aBookRewrittenWhileReadIsReadAgainOrRefused()
{
    QFETCH(int, courses);
    // Keeps a second program writing the file for as long as this object lives, so the reads below
    // meet the book in any state. Its low and high are the two books being written in turn.
    const BookRewriter writer(path("book.tly"), courses);
    QVERIFY(writer.isRunning());
    // Each book's summary, of a copy no one writes.
    QVERIFY(QDir(dir->path()).mkdir("still"));
    // Gives the summary of a book at rest. The copy has the same file name in another folder, and
    // taking the folder out of the text makes the row equal to that of the file being rewritten.
    const auto summaryOf = [&](const strPairMap_t &book) {
        writeFile(path("still/book.tly"), Tallyra::encodeBook(book));
        return run({ "summary", "still/book.tly", "--format", "csv" }).out.replace("still/", "");
    };
    const QByteArray lowSummary = summaryOf(writer.low);
    const QByteArray highSummary = summaryOf(writer.high);
    // If both books had the same summary, a read that mixed them could not be told from a good
    // one, and the test would prove nothing.
    QVERIFY(lowSummary != highSummary);
    QStringList seen;
    // Whether a read meets a write is a matter of chance, so one run says little. Thirty runs give
    // the two programs many chances to meet.
    for (int i = 0; i < 30; ++i) {
        const Run result = run({ "summary", "book.tly", "--format", "csv" });
        if (result.exitCode == 0 && (result.out == lowSummary || result.out == highSummary))
            continue;
        // summary also gives the refusal in its row.
        if (result.exitCode == 1 && !result.out.contains(lowSummary.split('\n').value(1))
            && result.err == "tallyra-book: book.tly: The file kept changing while it was read.\n")
            continue;
        // What comes here is neither of the two books nor a clean refusal, for example figures of
        // a book made of both halves. They are collected, so a failure shows how often and in what
        // ways it went wrong.
        seen << QString::number(result.exitCode) + ": " + result.out + result.err;
    }
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join("\n")));
}

// Some of the tests open the real window beside the command, so the program needs an application
// object for widgets and not just the core one.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
