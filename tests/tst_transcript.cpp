// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "runtool.h"
#include "testfiles.h"
#include "transcript.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Tallyra::ClassRule;
using Tallyra::DegreeRules;
using Tallyra::RetakeRule;
using Tallyra::Semester;

namespace {

// 16 points over 6 units, then 14 over 5, then nothing. Mathematics is
// retaken: 27 points over 8 units under latest, 3.375.
const QList<Semester> threeSemesters {
    { "year1/y1s1.tly", bookOf({ { "Mathematics", 3, 1 }, { "Art", 2, 5 }, { "Biology", 1, 3 } }) },
    { "year1/y1s2.tly", bookOf({ { "Mathematics", 3, 2 }, { "Chemistry", 2, 4 } }) },
    { "y2s1.tly", strPairMap_t() }
};

// The tests look for these values as printed text, in the first page's labelled lines, the PDF's
// title and the running header, so a change here needs the same change in those strings.
const Tallyra::TranscriptHeading adasHeading { "Ada Lovelace", "BSc Mathematics",
    QDate(2024, 6, 30) };

DegreeRules rulesOf(RetakeRule retakes, ClassRule classes)
{
    DegreeRules rules;
    rules.retakes = retakes;
    rules.classes = classes;
    return rules;
}

// Words w1, w2... that pdftotext gives back one by one.
QString words(const QString &prefix, int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << prefix + QString::number(i);
    return words.join(' ');
}

// Semesters s1.tly... of courses "S1 course 01"..., each of 2 units at its
// number modulo 6.
QList<Semester> numberedSemesters(int semesters, int courses)
{
    // The semester's number in each name keeps the names apart across semesters, so none counts as
    // a retake. Course 7 is "S1 course 07", 2 units at grade 1; courses 6 and 12 have grade 0.
    QList<Semester> degree;
    for (int s = 1; s <= semesters; ++s) {
        strPairMap_t book;
        for (int c = 1; c <= courses; ++c)
            book.insert(QString("S%1 course %2").arg(s).arg(c, 2, 10, QChar('0')), { 2, c % 6 });
        degree.append({ QString("s%1.tly").arg(s), book });
    }
    return degree;
}

const QRegularExpression courseRow("^S\\d+ course ");

// The page's lines as pdftotext lays them out, each with its blanks simplified.
QStringList pageLines(const QString &pdf, int page)
{
    // The same number for -f and -l limits the output to one page, and "-" sends it to standard
    // output. Simplifying turns the gaps between columns into single blanks, so a row reads "Art 2
    // 5 A 10". The form feed that ends a page counts as a blank too, which leaves the page number
    // as the last line.
    QStringList lines;
    const QString text = runTool("pdftotext",
        { "-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
    for (const QString &line : text.split('\n')) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

// Where the first line the expression finds is, or -1.
qsizetype firstLine(const QStringList &lines, const QRegularExpression &expression)
{
    const auto found = std::find_if(lines.cbegin(), lines.cend(),
        [&](const QString &line) { return line.contains(expression); });
    return found == lines.cend() ? -1 : found - lines.cbegin();
}

struct Word
{
    QString text;
    QRectF box; // in points from the page's top left
};

// The page's words where pdftotext finds them.
QList<Word> pageWords(const QString &pdf, int page)
{
    const QString xhtml = runTool("pdftotext",
        { "-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
    // Captures 1 and 2 are the left and top edges, 3 and 4 the right and bottom ones, 5 the text.
    // Static, so the expression is compiled once for all calls.
    static const QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                         "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<Word> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(xhtml)) {
        words.append({ match.captured(5),
            QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())) });
    }
    return words;
}

Word firstWord(const QList<Word> &words, const QString &text)
{
    for (const Word &word : words) {
        if (word.text == text)
            return word;
    }
    // A missing word comes back with a null box, whose height is 0 and which is empty. Callers
    // must check the one or the other before they use the box.
    return { text, QRectF() };
}

// Whether the page, drawn by pdftoppm at 72 dpi, has anything dark in the box.
bool inkIn(const QString &pdf, int page, const QRectF &box)
{
    // At 72 dpi a pixel is a point, so a box from pageWords serves as pixel coordinates without
    // scaling. With -singlefile pdftoppm adds no page number to the name, only .png.
    const QString picture = pdf + "-page";
    runTool("pdftoppm",
        { "-r", "72", "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
            "-png", pdf, picture });
    const QImage image(picture + ".png");
    // Growing the box to whole pixels keeps strokes at its edges, and the intersection keeps
    // image.pixel in range. An image that did not load has an empty rectangle, so the loops do not
    // run and the answer is false.
    const QRect pixels = box.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

} // namespace

// The tests write a transcript as a PDF with write and read it back with command line tools, so
// they check what a reader gets and not how the page was drawn. Qt Test calls init before and
// cleanup after each test and each row of its _data slot, so no PDF in m_dir outlives its row.
class TestTranscript : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheDegree();
    void documentInformation();
    void runningHeaderOnEveryPage_data();
    void runningHeaderOnEveryPage();
    void rowsStayWholeAcrossPages();
    void totalsKeepTheirLastRows();
    void nameLongerThanAPageIsCutToFitItsRow();
    void letterGrades_data();
    void letterGrades();
    void chartsFillTheRoomTheyStandIn_data();
    void chartsFillTheRoomTheyStandIn();
    void chartLabelsPrintLegibly();

private:
    QString write(const QList<Semester> &semesters, const DegreeRules &rules,
        const Tallyra::TranscriptHeading &heading, const QString &name = "transcript.pdf",
        const Tallyra::LetterGrades &grades = Tallyra::defaultLetterGrades());

    // Holds the PDFs and pictures of the running test; paths that write returned are good until
    // cleanup resets it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTranscript::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTranscript::cleanup()
{
    m_dir.reset();
}

QString TestTranscript::write(const QList<Semester> &semesters, const DegreeRules &rules,
    const Tallyra::TranscriptHeading &heading, const QString &name,
    const Tallyra::LetterGrades &grades)
{
    const QString path = m_dir->filePath(name);
    writeFile(path, Tallyra::transcriptPdf(semesters, rules, grades, heading));
    // With this variable set to a folder, copies stay there after cleanup. QFile::copy does not
    // replace a file, so a name already there keeps the PDF it has.
    if (qEnvironmentVariableIsSet("TALLYRA_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("TALLYRA_KEEP_PDF") + '/' + name);
    return path;
}

void TestTranscript::showsTheDegree()
{
    const QString pdf =
        write(threeSemesters, rulesOf(RetakeRule::Latest, ClassRule::Round), adasHeading);
    // contains compares whole lines here, so a figure or word too many fails as well. The first
    // cumulative line still counts the early Mathematics, 16 over 6; after the second semester it
    // is 16 - 3 + 14 = 27 points over 6 - 3 + 5 = 8 units.
    const QStringList first = pageLines(pdf, 1);
    // Worked out by hand: 16/6 = 2.666..., 14/5 = 2.8; under latest the first
    // Mathematics (3 units, grade 1) gives way, 27/8 = 3.375, rounded 3.38;
    // four courses count.
    for (const char *line :
        { "Student: Ada Lovelace", "Programme: BSc Mathematics", "Date: 2024-06-30", "CGPA: 3.38",
            "Exact CGPA (TCP/TNU): 27/8", "Class of degree: Second Class Lower",
            "TNU: 8 TCP: 27 Semesters: 3 Courses counted: 4", "Semester 1: y1s1",
            "Course Units Grade Letter Points", "Art 2 5 A 10",
            "Mathematics (replaced by a later attempt) 3 1 E 3",
            "Semester: TNU 6, TCP 16, GPA 2.67", "Cumulative: TNU 6, TCP 16, CGPA 2.67",
            "Mathematics 3 2 D 6", "Semester: TNU 5, TCP 14, GPA 2.80",
            "Cumulative: TNU 8, TCP 27, CGPA 3.38", "Semester 3: y2s1", "No courses",
            "Semester: TNU 0, TCP 0, GPA 0.00" })
        QVERIFY2(first.contains(line), qPrintable(QString(line) + " not in\n" + first.join('\n')));
    // The result under the heading, before any semester.
    QVERIFY(
        first.indexOf("Class of degree: Second Class Lower") < first.indexOf("Semester 1: y1s1"));
    // indexOf gives -1 for a missing line, which would pass as earlier; the loop above has shown
    // that these lines are there.
    QVERIFY(first.indexOf("Date: 2024-06-30") < first.indexOf("CGPA: 3.38"));
    QVERIFY(first.join('\n').contains("Retakes: latest"));
    QVERIFY(first.join('\n').contains("Class: round"));
    QVERIFY(first.join('\n').contains("Classes: First Class from 4.50, Second Class Upper"));
    QVERIFY(first.contains("Letter grades: A=5, B=4, C=3, D=2, E=1, F=0"));
    QCOMPARE(first.constLast(), QString("Page 1 of 2"));
    const QStringList second = pageLines(pdf, 2);
    QVERIFY(second.contains("GPA and CGPA per semester"));
    QVERIFY(second.contains("Units per grade"));
    QCOMPARE(second.constLast(), QString("Page 2 of 2"));
}

void TestTranscript::documentInformation()
{
    const QString pdf = write(threeSemesters, DegreeRules(), adasHeading);
    QCOMPARE(pdfInfoField(pdf, "Title"), QString("Transcript of Ada Lovelace"));
    QCOMPARE(pdfInfoField(pdf, "Creator"), QString("Tallyra"));
    QCOMPARE(pdfInfoField(pdf, "Page size"), QString("595 x 842 pts (A4)"));
    // Every font embedded, so the transcript prints as it shows anywhere.
    const QStringList fonts = runTool("pdffonts", { pdf }).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    // The list's first two lines, its titles and a rule, are dropped above. A type of two words,
    // as in "CID TrueType", makes name, type and encoding fill fields 0 to 3, so field 4 is the
    // emb column.
    for (const QString &font : fonts)
        QVERIFY2(font.simplified().split(' ').at(4) == "yes", qPrintable(font));
}

void TestTranscript::runningHeaderOnEveryPage_data()
{
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("the student and programme")
        << adasHeading.student << QString::fromUtf8("Ada Lovelace \u00b7 BSc Mathematics")
        << "Transcript, 2024-06-30";
    QTest::newRow("a name longer than the header's line is cut") << words(
        "Name", 100) << "Name1 Name2 " << QString::fromUtf8("\u2026 Transcript, 2024-06-30");
}

// Eight semesters over several pages: each says whose transcript it is, on
// one line above the page.
void TestTranscript::runningHeaderOnEveryPage()
{
    QFETCH(QString, student);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Tallyra::TranscriptHeading heading = adasHeading;
    heading.student = student;
    const QString pdf = write(numberedSemesters(8, 20), DegreeRules(), heading);
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = pageLines(pdf, page);
        QVERIFY2(lines.constFirst().startsWith(start) && lines.constFirst().endsWith(end),
            qPrintable(lines.constFirst()));
        QVERIFY2(!lines.at(1).startsWith(start), qPrintable(lines.at(1)));
        QCOMPARE(lines.constLast(), QString("Page %1 of %2").arg(page).arg(pages));
    }
}

void TestTranscript::rowsStayWholeAcrossPages()
{
    // 160 rows to count. The long name goes into the third semester and starts with "Word1", so
    // courseRow does not match it and the count stays 160.
    QList<Semester> semesters = numberedSemesters(4, 40);
    const QString longName = words("Word", 40);
    semesters[2].book.insert(longName, { 1, 5 });
    const QString pdf = write(semesters, DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

    const QRegularExpression semesterTitle("^Semester \\d+: s\\d+$");
    QStringList rowsSeen;
    int pagesGoingOn = 0;
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = pageLines(pdf, page);
        QCOMPARE(lines.constLast(), QString("Page %1 of %2").arg(page).arg(pages));
        // A page that goes on with a semester names it, continued, above the
        // column titles.
        const qsizetype firstRow = firstLine(lines, courseRow);
        const qsizetype firstTitle = firstLine(lines, semesterTitle);
        // True when a course row stands above the first new title, or when the page has rows but
        // no title at all. The page then goes on with a semester begun before it.
        if (page > 1 && firstRow >= 0 && (firstTitle < 0 || firstRow < firstTitle)) {
            const QString semester = lines.at(firstRow).section(' ', 0, 0).mid(1);
            QCOMPARE(lines.mid(1, 2),
                QStringList({ QString("Semester %1: s%1 (continued)").arg(semester),
                    "Course Units Grade Letter Points" }));
            ++pagesGoingOn;
        }
        const QString text = lines.join(' ');
        // The blank after Word1 keeps Word10 from matching. The page that has the name's first
        // word must have its last one too, however many lines the name takes.
        if (text.contains("Word1 "))
            QVERIFY2(text.contains("Word40"), "the long row is cut by the page end");
        for (const QString &line : lines) {
            if (line.contains(courseRow))
                rowsSeen.append(line);
        }
    }
    // Without this the check of continued titles could pass by not running at all.
    QVERIFY(pagesGoingOn > 0);
    // Every row whole, once: its name beside its units, grade, letter and points.
    QCOMPARE(rowsSeen.size(), 160);
    for (int s = 1; s <= 4; ++s) {
        for (int c = 1; c <= 40; ++c) {
            // For course 7 the row is "S1 course 07 2 1 E 2": grade 7 % 6 = 1, the letter at index
            // 1 of FEDCBA, points 2 * 1. A whole line must match, so a row split over two pages
            // fails. With 160 rows seen and 160 different rows found, none occurs twice.
            const QString row = QString("S%1 course %2 2 %3 %4 %5")
                                    .arg(s)
                                    .arg(c, 2, 10, QChar('0'))
                                    .arg(c % 6)
                                    .arg(QChar("FEDCBA"[c % 6]))
                                    .arg(2 * (c % 6));
            QVERIFY2(rowsSeen.contains(row), qPrintable(row));
        }
    }
}

// However many rows a semester has, where its page ends falls, its totals
// never start a page: its last two rows stand above them.
void TestTranscript::totalsKeepTheirLastRows()
{
    for (int courses = 12; courses <= 40; ++courses) {
        const QString pdf = write(numberedSemesters(1, courses), DegreeRules(), adasHeading);
        const int pages = pdfInfoField(pdf, "Pages").toInt();
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = pageLines(pdf, page);
            const qsizetype totals = firstLine(lines, QRegularExpression("^Semester: TNU "));
            if (totals < 0)
                continue;
            const QString where =
                QString("%1 courses, page %2:\n").arg(courses).arg(page) + lines.join('\n');
            // totals >= 2 comes first, as lines.at must not get a negative index. Both lines above
            // must be course rows, so a continued title or the column titles right above the
            // totals fail.
            QVERIFY2(totals >= 2 && lines.at(totals - 1).contains(courseRow)
                    && lines.at(totals - 2).contains(courseRow),
                qPrintable(where));
            QVERIFY2(lines.at(totals + 1).startsWith("Cumulative: "), qPrintable(where));
        }
    }
}

// A name a file may hold, far longer than a page of lines, would make a row
// that no page holds whole: it shows as its start and an ellipsis, never
// half a character, here an emoji the cut falls in.
void TestTranscript::nameLongerThanAPageIsCutToFitItsRow()
{
    // The emoji takes two UTF-16 units, the 299th and 300th of the name. A cut between them would
    // leave a lone surrogate, which is no character.
    const QString name = QString(298, 'Q') + QString::fromUtf8("\U0001F600") + QString(100000, 'Q');
    const QList<Semester> semesters { { "y1s1.tly", bookOf({ { "Art", 2, 5 }, { name, 1, 4 } }) } };
    const QString pdf = write(semesters, DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    QCOMPARE(pages, 2);

    QString text;
    for (int page = 1; page <= pages; ++page)
        text += pageLines(pdf, page).join('\n') + '\n';
    // The letters before the emoji are there and none of the 100000 after it. The ellipsis must
    // come right after the last Q, with no rest of the emoji between them.
    QCOMPARE(text.count('Q'), 298);
    QVERIFY2(text.contains(QStringLiteral("Q\u2026")), qPrintable(text));
    QVERIFY2(text.contains("Art 2 5 A 10"), qPrintable(text));
    // (2 * 5 + 1 * 4) / 3 = 4.666..., shown as 4.66 under the default rules, which cut the figure
    // where rounding would give 4.67. The course with the cut name still counts.
    QVERIFY2(text.contains("Semester: TNU 3, TCP 14, GPA 4.66"), qPrintable(text));
}

void TestTranscript::letterGrades_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tableLine");
    const QString defaultLine = "Letter grades: A=5, B=4, C=3, D=2, E=1, F=0";
    const QString fourPoint = "A=4,B=3,C=2,D=1,F=0";
    const QString fourPointLine = "Letter grades: A=4, B=3, C=2, D=1, F=0";
    QTest::newRow("the default table gives A to 5")
        << QString() << 5 << "Art 2 5 A 10" << defaultLine;
    QTest::newRow("the default table gives F to 0")
        << QString() << 0 << "Art 2 0 F 0" << defaultLine;
    QTest::newRow("a table of its own gives its letters")
        << fourPoint << 4 << "Art 2 4 A 8" << fourPointLine;
    // The grade has no letter but still counts: 2 units at 5 make 10 points.
    QTest::newRow("a point the table gives no letter shows a dash")
        << fourPoint << 5 << QString::fromUtf8("Art 2 5 \u2013 10") << fourPointLine;
    QTest::newRow("of two letters for a point, the first") << "Pass=1,P=1" << 1 << "Art 2 1 Pass 2"
                                                           << "Letter grades: Pass=1, P=1";
}

void TestTranscript::letterGrades()
{
    QFETCH(QString, table);
    QFETCH(int, grade);
    Tallyra::LetterGrades grades = Tallyra::defaultLetterGrades();
    QString error;
    // An empty table skips the parser, so grades keeps the defaults it was given above; a table
    // that does not parse shows its error.
    QVERIFY2(
        table.isEmpty() || Tallyra::parseLetterGrades(table, grades, error), qPrintable(error));
    const QList<Semester> semesters { { "y1s1.tly", bookOf({ { "Art", 2, grade } }) } };
    const QStringList first = pageLines(
        write(semesters, DegreeRules(), Tallyra::TranscriptHeading(), "letters.pdf", grades), 1);
    QFETCH(QString, row);
    QFETCH(QString, tableLine);
    QVERIFY2(first.contains(row), qPrintable(first.join('\n')));
    QVERIFY2(first.contains(tableLine), qPrintable(first.join('\n')));
}

void TestTranscript::chartsFillTheRoomTheyStandIn_data()
{
    QTest::addColumn<int>("semesters");
    QTest::addColumn<int>("courses");
    QTest::addColumn<bool>("pageOfTheirOwn");
    QTest::newRow("a short degree has its charts under its last table") << 1 << 1 << false;
    // Two semesters of 36 courses end where too little of the page is left for the charts. A
    // change of row height or margins may need another count here.
    QTest::newRow("charts that do not fit under it start a page of their own") << 2 << 36 << true;
}

void TestTranscript::chartsFillTheRoomTheyStandIn()
{
    QFETCH(int, semesters);
    QFETCH(int, courses);
    QFETCH(bool, pageOfTheirOwn);
    const QString pdf =
        write(numberedSemesters(semesters, courses), DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    const QStringList last = pageLines(pdf, pages);
    QVERIFY(last.contains("GPA and CGPA per semester"));
    QVERIFY(last.contains("Units per grade"));
    const bool withATable = firstLine(last, QRegularExpression("^Cumulative: ")) >= 0;
    QCOMPARE(withATable, !pageOfTheirOwn);
    if (pageOfTheirOwn)
        QVERIFY(!pageLines(pdf, pages - 1).contains("Units per grade"));
    // The units chart's axis title near the foot of the page, not half way down.
    const QList<Word> words = pageWords(pdf, pages);
    // Searched from the end, as a table on the same page has a column titled Grade as well and the
    // charts come after it.
    const auto grade = std::find_if(
        words.crbegin(), words.crend(), [](const Word &word) { return word.text == "Grade"; });
    QVERIFY(grade != words.crend());
    // A4 is 842 points high and the box is measured from the top, so the title must end below
    // 673.6 points.
    QVERIFY2(grade->box.bottom() > 0.8 * 842, qPrintable(QString::number(grade->box.bottom())));
}

// The class bounds' labels at 8 points or more, as big as the 9-point page
// number less a little; the units on the bars printed, not only in the text.
void TestTranscript::chartLabelsPrintLegibly()
{
    QList<Semester> semesters = numberedSemesters(2, 36);
    semesters[1].book.insert("Extra", { 3, 5 });
    const QString pdf = write(semesters, DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    // The charts must have the page to themselves: a table on it could supply a 27 of its own.
    QVERIFY(firstLine(pageLines(pdf, pages), QRegularExpression("^Cumulative: ")) < 0);
    const QList<Word> words = pageWords(pdf, pages);
    const qreal pageNumberHeight = firstWord(words, "Page").box.height();
    QVERIFY(pageNumberHeight > 0);
    // Both heights come from pdftotext, so their ratio stands for that of the font sizes, here at
    // least 8 to 9. A bound that is missing has height 0 and fails too.
    for (const char *bound : { "First", "Upper", "Lower", "Third", "Pass" }) {
        const qreal height = firstWord(words, bound).box.height();
        QVERIFY2(height >= pageNumberHeight * 8 / 9,
            qPrintable(QString("%1: %2 against %3").arg(bound).arg(height).arg(pageNumberHeight)));
    }
    // 24 units at every grade, 27 at 5.
    const Word label = firstWord(words, "27");
    // Each grade has 6 of a semester's 36 courses: 6 * 2 units * 2 semesters = 24, and Extra adds
    // 3 at grade 5. So 27 names one bar.
    QVERIFY(!label.box.isEmpty());
    // pdftotext also finds text that is in the file but not visible, so the drawn page is looked
    // at.
    QVERIFY2(inkIn(pdf, pages, label.box), "the bar's label is not drawn");
}

QTEST_MAIN(TestTranscript)
#include "tst_transcript.moc"
