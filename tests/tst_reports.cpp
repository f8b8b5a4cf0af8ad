// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookof.h"
#include "reportexamples.h"
#include "reports.h"

#include <QStringEncoder>
#include <QTest>

using namespace ReportExamples;

namespace {

// The text report as characters; the test locale's encoding is UTF-8.
QString textReport(const strPairMap_t &book, const Tallyra::TotalsText &totals)
{
    return QString::fromUtf8(Tallyra::textReportBytes(book, totals));
}

// The totals block of a text report whose totals are 0, 0 and 0.
QStringList zeroTotalsLines()
{
    // Six lines, which with the heading line make the seven of an empty book. The zeros stand in
    // fields of 20, 15 and 15 characters.
    return { spaces(9), "", totalsHeading(), spaces(14),
        "0" + spaces(19) + "0" + spaces(14) + "0" + spaces(14), spaces(14) };
}

// The expected line for one course: the name padded to 30, then unit and grade with nine spaces
// after each. The width counts QString characters, not encoded bytes. qMax keeps the padding at
// zero for a longer name, so the unit then follows the name directly.
QString courseLine(const QString &name, int unit, int grade)
{
    return name + spaces(qMax(0, 30 - int(name.size()))) + QString::number(unit) + spaces(9)
        + QString::number(grade) + spaces(9);
}

// The fragments keep the report's exact spacing, since the tests compare the whole string and a
// single changed space fails them.
const QString htmlHead = QStringLiteral(
    " <table border=\"1\" cellpadding=\"10\"  > <tr align=\"center\">     <th>COURSE NAME</th>"
    "      <th>UNIT</th>      <th>GRADE</th>     </tr>");
const QString htmlTotalsHeading =
    QStringLiteral("<tr > <td align=\"center\" >TOTAL UNITS</td><td align=\"center\">TOTAL "
                   "POINTS</td><td align=\"center\">GP</td> </tr>");
const QString htmlClosing = QStringLiteral(" </table>\n<br>\n ");

// The name goes in as given, so the caller passes it already escaped; escaping here as well would
// hide a mistake in the report's own escaping.
QString htmlRow(bool shaded, const QString &escapedName, int unit, int grade)
{
    return (shaded ? QStringLiteral("<tr bgcolor=\"lightgray\" > <td align=\"left\" >")
                   : QStringLiteral("<tr> <td align=\"left\" >"))
        + escapedName + "</td><td align=\"center\">" + QString::number(unit)
        + "</td><td align=\"center\">" + QString::number(grade) + "</td> </tr>";
}

// Takes units before points, the order of the columns in the table. The totals passed to the
// report are points, units, GPA, so the first two change places between a row's list and this
// call.
QString htmlTotals(const QString &tnu, const QString &tcp, const QString &gpa)
{
    return "<tr > <td align=\"center\" >" + tnu + "</td><td align=\"center\">" + tcp
        + "</td><td align=\"center\">" + gpa + "</td> </tr>";
}

} // namespace

// Compares whole reports with expected ones, built from the helpers above or from the shared
// two-course examples, so a change in layout shows up as well as a wrong value. The text report is
// checked twice: as characters, where widths and line counts are easy to reason about, and as the
// encoded bytes.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void reportFileName_data();
    void reportFileName();
    void textReport_data();
    void textReport();
    void textReportBytes_data();
    void textReportBytes();
    void htmlReport_data();
    void htmlReport();
};

void TestReports::reportFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare name gets the extension") << "report"
                                                  << ".txt"
                                                  << "report.txt";
    QTest::newRow("name with the extension stays") << "report.txt"
                                                   << ".txt"
                                                   << "report.txt";
    // ".TXT" does not count as ".txt", so the extension is added after it instead of replacing it.
    QTest::newRow("the comparison is case-sensitive") << "report.TXT"
                                                      << ".txt"
                                                      << "report.TXT.txt";
    // The name has three characters and the extension four, so comparing the ends must cope with a
    // name too short to hold the extension.
    QTest::newRow("a name shorter than the extension never matches") << "txt"
                                                                     << ".txt"
                                                                     << "txt.txt";
    QTest::newRow("pdf bare name") << "/home/me/report"
                                   << ".pdf"
                                   << "/home/me/report.pdf";
    QTest::newRow("pdf name stays") << "report.pdf"
                                    << ".pdf"
                                    << "report.pdf";
    QTest::newRow("pdf in capitals") << "report.PDF"
                                     << ".pdf"
                                     << "report.PDF.pdf";
}

void TestReports::reportFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QTEST(Tallyra::reportFileName(chosen, extension), "expected");
}

void TestReports::textReport_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("expected");

    const QString thirty = QStringLiteral("Introduction to Computing 101");
    const QString longer = QStringLiteral("A course name of well over thirty letters");
    const QString accented = QString::fromUtf8("Ökonomie für Anfänger ∑");
    // The base name has 29 characters and the row adds an X to reach exactly 30. If the name is
    // edited and this no longer holds, the slot returns before adding a row.
    QCOMPARE(thirty.size() + 1, 30);

    QTest::newRow("two courses") << bookOf({ { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } })
                                 << QStringList { "22", "5", "4.4" } << twoCourseText();
    QTest::newRow("empty book") << strPairMap_t() << QStringList { "0", "0", "0" }
                                << (QStringList { textHeading() } + zeroTotalsLines()).join('\n');
    // A name that fills its field gets no padding, so the unit's 0 follows the X with no space
    // between.
    QTest::newRow("name of exactly 30 characters touches the unit")
        << bookOf({ { thirty + "X", 0, 0 } }) << QStringList { "0", "0", "0" }
        << (QStringList { textHeading(), spaces(9), thirty + "X0" + spaces(9) + "0" + spaces(9) }
               + zeroTotalsLines())
               .join('\n');
    QTest::newRow("longer name pushes unit and grade right")
        << bookOf({ { longer, 0, 0 } }) << QStringList { "0", "0", "0" }
        << (QStringList { textHeading(), spaces(9), courseLine(longer, 0, 0) } + zeroTotalsLines())
               .join('\n');
    QTest::newRow("non-ASCII name is padded by characters")
        << bookOf({ { accented, 0, 0 } }) << QStringList { "0", "0", "0" }
        << (QStringList { textHeading(), spaces(9), courseLine(accented, 0, 0) }
               + zeroTotalsLines())
               .join('\n');
}

void TestReports::textReport()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QStringList, totals);
    QFETCH(QString, expected);
    // The leading :: is needed: inside this member the plain name finds the slot textReport, which
    // hides the helper. The totals go in as points, units, GPA.
    const QString report = ::textReport(book, { totals.at(0), totals.at(1), totals.at(2) });
    QCOMPARE(report, expected);
    // Each course adds two lines, a spacer and its own, to the seven fixed ones: two courses make
    // 11 lines, joined by 10 newlines.
    QCOMPARE(report.count('\n') + 1, 2 * int(book.size()) + 7);
    if (book.isEmpty())
        QCOMPARE(report.size(), 193);
    // A course adds 9 spaces, a 50-character line and 2 newlines, 61 in all, so 193 + 2 * 61 =
    // 315. The totals do not change the length while they fit their fields.
    if (book.size() == 2)
        QCOMPARE(report.size(), 315);
}

void TestReports::textReportBytes_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QByteArray>("bytes");

    const QString accented = QString::fromUtf8("Algèbre");
    QTest::newRow("two courses") << bookOf({ { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } })
                                 << twoCourseText().toUtf8();
    // Both names have seven characters, so the 23 spaces after them stay the same although the
    // accented letter takes two bytes in UTF-8. Padding counted in bytes would fail here.
    QTest::newRow("non-ASCII in the locale's UTF-8, no byte-order mark")
        << bookOf({ { "Chemistry", 3, 4 }, { accented, 2, 5 } })
        << twoCourseText().replace("Algebra", accented).toUtf8();
    // Surrogates and long non-ASCII names come out as in the text encoded whole.
    const QList<std::pair<const char *, QString>> names {
        { "lone high surrogate at a name's end", QStringLiteral("Algebra") + QChar(0xD800) },
        { "lone low surrogate in a name",
            QStringLiteral("Alg") + QChar(0xDC00) + QStringLiteral("ebra") },
        { "surrogate pair at a name's end",
            QStringLiteral("Algebra ") + QChar(0xD835) + QChar(0xDD38) },
        { "non-ASCII name longer than its field",
            QString::fromUtf8("Algèbre ∑ für alle, Teil zwei und drei") },
    };
    // "Algebra" and 23 spaces fill the 30-character field, which is swapped for the new name
    // padded to 30. leftJustified does not cut a longer name, so that one pushes the rest of its
    // line to the right.
    for (const auto &[rule, name] : names) {
        const QString text =
            twoCourseText().replace("Algebra" + spaces(23), name.leftJustified(30));
        // The expected bytes come from encoding the whole text in one go, where a lone high
        // surrogate meets the padding after it and cannot pair. A report encoded piece by piece
        // must give the same. The conversion to QByteArray happens while the temporary encoder
        // still exists.
        QTest::newRow(rule) << bookOf({ { "Chemistry", 3, 4 }, { name, 2, 5 } })
                            << QByteArray(QStringEncoder(QStringConverter::System).encode(text));
    }
}

void TestReports::textReportBytes()
{
    QFETCH(strPairMap_t, book);
    // The rows all use units 3 and 2 with grades 4 and 5, so the same totals fit each: 12 + 10 =
    // 22 points over 5 units is 4.4.
    QTEST(Tallyra::textReportBytes(book, { "22", "5", "4.4" }), "bytes");
}

void TestReports::htmlReport_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two courses") << bookOf({ { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } })
                                 << QStringList { "22", "5", "4.4" } << twoCourseHtml();
    QTest::newRow("empty book") << strPairMap_t() << QStringList { "0", "0", "0" }
                                << htmlHead + htmlTotalsHeading + htmlTotals("0", "0", "0")
            + htmlClosing;
    QTest::newRow("one course is shaded")
        << bookOf({ { "A", 1, 2 } }) << QStringList { "2", "1", "2" }
        << htmlHead + htmlRow(true, "A", 1, 2) + htmlTotalsHeading + htmlTotals("1", "2", "2")
            + htmlClosing;
    // The courses are given as C, A, B and expected as A, B, C: rows follow the names, not the
    // order of adding. Shading goes by position after that, starting with the first row.
    QTest::newRow("three courses: first and third shaded")
        << bookOf({ { "C", 3, 3 }, { "A", 1, 1 }, { "B", 2, 2 } })
        << QStringList { "14", "6", "2.33" }
        << htmlHead + htmlRow(true, "A", 1, 1) + htmlRow(false, "B", 2, 2)
            + htmlRow(true, "C", 3, 3) + htmlTotalsHeading + htmlTotals("6", "14", "2.33")
            + htmlClosing;
    QTest::newRow("markup in a name is escaped")
        << bookOf({ { "<img src=\"/etc/hostname\"> & co", 1, 2 } }) << QStringList { "2", "1", "2" }
        << htmlHead + htmlRow(true, "&lt;img src=&quot;/etc/hostname&quot;&gt; &amp; co", 1, 2)
            + htmlTotalsHeading + htmlTotals("1", "2", "2") + htmlClosing;
}

void TestReports::htmlReport()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QStringList, totals);
    QTEST(Tallyra::htmlReport(book, { totals.at(0), totals.at(1), totals.at(2) }), "expected");
}

// Makes a QCoreApplication and no GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
