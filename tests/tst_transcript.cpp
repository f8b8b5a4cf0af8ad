// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "runtool.h"
#include "testfiles.h"
#include "transcript.h"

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

// The page's lines as pdftotext lays them out, each with its blanks simplified.
QStringList pageLines(const QString &pdf, int page)
{
    QStringList lines;
    const QString text = runTool("pdftotext",
        { "-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
    for (const QString &line : text.split('\n')) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

} // namespace

class TestTranscript : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheDegree();
    void documentInformation();
    void rowsStayWholeAcrossPages();
    void nameLongerThanAPageIsCutToFitItsRow();

private:
    QString write(const QList<Semester> &semesters, const DegreeRules &rules,
        const Tallyra::TranscriptHeading &heading, const QString &name = "transcript.pdf");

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
    const Tallyra::TranscriptHeading &heading, const QString &name)
{
    const QString path = m_dir->filePath(name);
    writeFile(path, Tallyra::transcriptPdf(semesters, rules, heading));
    if (qEnvironmentVariableIsSet("TALLYRA_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("TALLYRA_KEEP_PDF") + '/' + name);
    return path;
}

void TestTranscript::showsTheDegree()
{
    const QString pdf =
        write(threeSemesters, rulesOf(RetakeRule::Latest, ClassRule::Round), adasHeading);
    const QStringList first = pageLines(pdf, 1);
    // Worked out by hand: 16/6 = 2.666..., 14/5 = 2.8; under latest the first
    // Mathematics (3 units, grade 1) gives way, 27/8 = 3.375, rounded 3.38.
    for (const char *line : { "Student: Ada Lovelace", "Programme: BSc Mathematics",
             "Date: 2024-06-30", "Semester 1: y1s1.tly", "Course Units Grade Points", "Art 2 5 10",
             "Mathematics (replaced by a later attempt) 3 1 3", "Semester: TNU 6, TCP 16, GPA 2.67",
             "Cumulative: TNU 6, TCP 16, CGPA 2.67", "Mathematics 3 2 6",
             "Semester: TNU 5, TCP 14, GPA 2.80", "Cumulative: TNU 8, TCP 27, CGPA 3.38",
             "Semester 3: y2s1.tly", "No courses", "Semester: TNU 0, TCP 0, GPA 0.00",
             "Degree: TNU 8, TCP 27, CGPA 3.38", "Class of degree: Second Class Lower" })
        QVERIFY2(first.contains(line), qPrintable(QString(line) + " not in\n" + first.join('\n')));
    QVERIFY(first.join('\n').contains("Retakes: latest"));
    QVERIFY(first.join('\n').contains("Class: round"));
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
}

// Four semesters of 40 courses: the tables run over several pages. One name
// is long enough to take three lines, so its row is taller than the others.
void TestTranscript::rowsStayWholeAcrossPages()
{
    QList<Semester> semesters;
    const QString longName = words("Word", 40);
    for (int s = 1; s <= 4; ++s) {
        strPairMap_t book;
        for (int c = 1; c <= 40; ++c)
            book.insert(QString("S%1 course %2").arg(s).arg(c, 2, 10, QChar('0')), { 2, c % 6 });
        if (s == 3)
            book.insert(longName, { 1, 5 });
        semesters.append({ QString("s%1.tly").arg(s), book });
    }
    const QString pdf = write(semesters, DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

    const QRegularExpression courseRow("^S\\d course ");
    QStringList rowsSeen;
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = pageLines(pdf, page);
        QCOMPARE(lines.constLast(), QString("Page %1 of %2").arg(page).arg(pages));
        // A page that goes on with a table has its column titles first.
        if (page > 1 && lines.constFirst().contains(courseRow))
            QFAIL(qPrintable(QString("page %1 starts with a row, not the titles").arg(page)));
        const QString text = lines.join(' ');
        if (text.contains("Word1 "))
            QVERIFY2(text.contains("Word40"), "the long row is cut by the page end");
        for (const QString &line : lines) {
            if (line.contains(courseRow))
                rowsSeen.append(line);
        }
    }
    // Every row whole, once: its name beside its units, grade and points.
    QCOMPARE(rowsSeen.size(), 160);
    for (int s = 1; s <= 4; ++s) {
        for (int c = 1; c <= 40; ++c) {
            const QString row = QString("S%1 course %2 2 %3 %4")
                                    .arg(s)
                                    .arg(c, 2, 10, QChar('0'))
                                    .arg(c % 6)
                                    .arg(2 * (c % 6));
            QVERIFY2(rowsSeen.contains(row), qPrintable(row));
        }
    }
}

// A name a file may hold, far longer than a page of lines, would make a row
// that no page holds whole: it shows as its start and an ellipsis, never
// half a character, here an emoji the cut falls in.
void TestTranscript::nameLongerThanAPageIsCutToFitItsRow()
{
    const QString name = QString(298, 'Q') + QString::fromUtf8("\U0001F600") + QString(100000, 'Q');
    const QList<Semester> semesters { { "y1s1.tly", bookOf({ { "Art", 2, 5 }, { name, 1, 4 } }) } };
    const QString pdf = write(semesters, DegreeRules(), Tallyra::TranscriptHeading());
    const int pages = pdfInfoField(pdf, "Pages").toInt();
    QCOMPARE(pages, 2);

    QString text;
    for (int page = 1; page <= pages; ++page)
        text += pageLines(pdf, page).join('\n') + '\n';
    QCOMPARE(text.count('Q'), 298);
    QVERIFY2(text.contains(QStringLiteral("Q\u2026")), qPrintable(text));
    QVERIFY2(text.contains("Art 2 5 10"), qPrintable(text));
    QVERIFY2(text.contains("Semester: TNU 3, TCP 14, GPA 4.66"), qPrintable(text));
}

QTEST_MAIN(TestTranscript)
#include "tst_transcript.moc"
