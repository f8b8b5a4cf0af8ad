// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookfile.h"
#include "bookof.h"
#include "workbook.h"
#include "workbookbytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// What one import gave, in a form two imports can be compared by. Notes can stand beside a
// failure, so they are filled in either case.
struct Imported
{
    strPairMap_t book;
    QString failure; // "LINE: reason", or nothing when done
    QStringList notes;
};

Imported importedFrom(QIODevice &input, const QString &sheet)
{
    // An empty sheet name leaves the choice to the import, which takes the first sheet.
    Tallyra::CsvImport how;
    how.sheet = sheet;
    QByteArray bytes;
    Tallyra::CsvError error;
    QList<Tallyra::CsvError> notes;
    Imported result;
    if (!Tallyra::importSpreadsheet(input, how, bytes, error, &notes))
        result.failure = QString::number(error.line) + ": " + error.reason;
    else if (!Tallyra::decodeBook(bytes, result.book))
        result.failure = "<the bytes are no course book>";
    for (const Tallyra::CsvError &note : notes)
        result.notes.append(QString::number(note.line) + ": " + note.reason);
    return result;
}

// A sequential device, as a pipe is, which the workbook must be read whole from.
class Pipe : public QIODevice
{
public:
    explicit Pipe(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }

    // QIODevice does not seek in a sequential device, while a zip's directory stands at its end,
    // so a reader must first gather the whole of it.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        // A pipe hands out at most what its buffer holds.
        const qint64 count = qMin<qint64>(qMin<qint64>(most, 4096), m_bytes.size() - m_position);
        // 10000 bytes go out as 4096, 4096 and 1808, then 0, so a single read is not enough for a
        // large workbook.
        std::copy_n(m_bytes.constData() + m_position, count, data);
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// The import from a file and from a pipe, which must agree.
Imported imported(const QByteArray &workbook, const QString &sheet = QString())
{
    QBuffer file;
    file.setData(workbook);
    file.open(QIODevice::ReadOnly);
    const Imported fromFile = importedFrom(file, sheet);
    // A second device, as the first one has been read already. A difference becomes a failure text
    // in angle brackets, which no row expects, so the calling test reports it.
    Pipe pipe(workbook);
    const Imported fromPipe = importedFrom(pipe, sheet);
    if (fromPipe.book != fromFile.book || fromPipe.failure != fromFile.failure
        || fromPipe.notes != fromFile.notes)
        return { {}, "<from a pipe: " + fromPipe.failure + ">", {} };
    return fromFile;
}

// A part far larger when unpacked than packed, written a piece at a time.
QByteArray zipBomb(const QString &name, const QByteArray &start, qint64 blanks,
    const QByteArray &end, const ZipParts &others)
{
    // QuaZip writes into the buffer in memory. Each of the other parts is closed by its destructor
    // at the end of its turn, before the next one opens, as a zip takes one part at a time.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto &[otherName, bytes] : others) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(otherName));
        file.write(bytes);
    }
    QuaZipFile file(&zip);
    file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
    file.write(start);
    const QByteArray piece(1024 * 1024, ' ');
    // Whole pieces of 1 MiB, so blanks is rounded up: 1024 writes one piece, 256 MiB writes 256.
    // start and end come on top, which takes a part with as many blanks as the limit over it.
    for (qint64 written = 0; written < blanks; written += piece.size())
        file.write(piece);
    file.write(end);
    // The part first, then the zip, which writes its directory when it closes; data taken before
    // that would be no complete zip.
    file.close();
    zip.close();
    return buffer.data();
}

// Cells of type s hold an index into the shared strings, so this row needs headerStrings first in
// its workbook. Strings added after those three start at index 3.
const QByteArray header =
    row(1, cell("A1", "0", "s") + cell("B1", "1", "s") + cell("C1", "2", "s"));
const QByteArray headerStrings =
    sharedString("Course Title") + sharedString("Units") + sharedString("Grade");

const QByteArray mainNamespace = "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A workbook of the one sheet S, each part's XML given whole, for what
// xlsxOf does not write.
QByteArray xlsxOfParts(
    const QByteArray &workbook, const QByteArray &sheet, const QByteArray &sharedStrings)
{
    // The workbook given must name its sheet by r:id rId1, which the relationships lead to
    // worksheets/sheet1.xml, a path from the xl folder.
    return zipOf({ { "xl/workbook.xml", workbook },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>" },
        { "xl/sharedStrings.xml", sharedStrings }, { "xl/worksheets/sheet1.xml", sheet } });
}

// The elements of the XML with the prefix x:, as some libraries write a
// workbook's parts.
QByteArray prefixed(QByteArray xml)
{
    // The start of a closing tag is parked as the byte 1, or the second step would put the prefix
    // before its slash. The last step brings it back with the prefix after the slash.
    return xml.replace("</", "\x01").replace("<", "<x:").replace("\x01", "</x:");
}

} // namespace

// Workbooks are built in memory or read from kept files and go through importedFrom; imported
// calls it twice, for a buffer and a pipe. The _data slots give the failure, book or notes that
// each workbook must lead to. Failures and notes are compared to the letter, so a changed message
// needs a change here.
class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();
    void partsAreReadToALimit_data();
    void partsAreReadToALimit();
    void keptWorkbooks_data();
    void keptWorkbooks();
    void otherKindsSayWhatTheyAre_data();
    void otherKindsSayWhatTheyAre();
};

void TestWorkbook::sheets_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("notes");

    const strPairMap_t two = bookOf({ { "Algebra", 3, 5 }, { "Chemistry", 2, 4 } });
    const QString none;
    const QStringList noNotes;
    QTest::newRow("xlsx: a workbook of no sheet")
        << xlsxOf({}) << none << strPairMap_t() << "0: the workbook has no sheet" << noNotes;
    // Index 3 is Algebra and index 4 the letter A with blanks around it, read as 5.
    // 2.0000000000000004 is the double next after 2, as a calculation may leave it, and counts as
    // 2.
    QTest::newRow("xlsx: numbers as numbers, shared and inline strings")
        << xlsxOf({ { "Results",
                      header + row(2, cell("A2", "3", "s") + cell("B2", "3") + cell("C2", "4", "s"))
                          + row(3,
                              cell("A3", "Chemistry", "inlineStr")
                                  + cell("B3", "2.0000000000000004") + cell("C3", "4")) } },
               headerStrings + sharedString("Algebra") + sharedString(" A "))
        << none << two << none << noNotes;
    // The columns are B, D and F, known by the cells' references and not by their order. A rich
    // string's runs are joined; the x in rPh is a reading aid and no part of the name. Rows 3 to 6
    // and 8 are missing without a note.
    QTest::newRow("xlsx: sparse cells by their reference, rows missing, a rich string")
        << xlsxOf({ { "Sheet1",
                      row(2,
                          cell("B2", "Course", "inlineStr") + cell("D2", "CU", "inlineStr")
                              + cell("F2", "GP", "inlineStr"))
                          + row(7, cell("B7", "0", "s") + cell("D7", "3") + cell("F7", "5"))
                          + "<row r=\"9\"><c r=\"B9\" t=\"inlineStr\"><is><r><t>Chem</t></r><r><t>"
                            "istry</t></r></is></c>"
                          + cell("D9", "2") + cell("F9", "4") + "</row>" } },
               "<si><r><t>Alg</t></r><r><t>ebra</t></r><rPh><t>x</t></rPh></si>")
        << none << two << none << noNotes;
    // The prefix x stands for the spreadsheet namespace, so x:row must be read like row. The
    // relationship attribute keeps its own prefix r.
    QTest::newRow("xlsx: element names with a prefix, a namespace's") << xlsxOfParts(
        "<x:workbook xmlns:x=" + mainNamespace
            + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "relationships\"><x:sheets><x:sheet name=\"S\" sheetId=\"1\" "
              "r:id=\"rId1\"/></x:sheets></x:workbook>",
        "<x:worksheet xmlns:x=" + mainNamespace + "><x:sheetData>"
            + prefixed(header + row(2, cell("A2", "3", "s") + cell("B2", "3") + cell("C2", "5"))
                + row(3, cell("A3", "Chemistry", "inlineStr") + cell("B3", "2") + cell("C3", "4")))
            + "</x:sheetData></x:worksheet>",
        "<x:sst xmlns:x=" + mainNamespace + ">"
            + prefixed(headerStrings + "<si><r><t>Alg</t></r><r><t>ebra</t></r></si>")
            + "</x:sst>") << none << two << none << noNotes;
    // Physics stands in row 9 of an extension after the sheet's data; were it read, the book would
    // hold a second course.
    QTest::newRow("xlsx: rows after the <sheetData>, in an extension, are none of the sheet's")
        << xlsxOfParts("<workbook xmlns=" + mainNamespace
                   + " xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                     "</sheets></workbook>",
               "<worksheet xmlns=" + mainNamespace + "><sheetData>" + header
                   + row(2, cell("A2", "Algebra", "inlineStr") + cell("B2", "3") + cell("C2", "5"))
                   + "</sheetData><extLst><ext uri=\"{0}\">"
                   + row(9, cell("A9", "Physics", "inlineStr") + cell("B9", "1") + cell("C9", "1"))
                   + "</ext></extLst></worksheet>",
               "<sst xmlns=" + mainNamespace + ">" + headerStrings + "</sst>")
        << none << bookOf({ { "Algebra", 3, 5 } }) << none << noNotes;
    // The notes give the rows' own numbers: the title is row 1, row 2 is missing and the header is
    // row 3. The letters A and B count as 5 and 4.
    QTest::newRow("xlsx: a merged title above the header, a TOTAL row below the courses")
        << xlsxOf(
               { { "Results",
                   row(1, cell("A1", "FIRST SEMESTER RESULTS 2025/2026", "inlineStr"))
                       + row(3, cell("A3", "0", "s") + cell("B3", "1", "s") + cell("C3", "2", "s"))
                       + row(4,
                           cell("A4", "Algebra", "inlineStr") + cell("B4", "3")
                               + cell("C4", "A", "inlineStr"))
                       + row(5,
                           cell("A5", "Chemistry", "inlineStr") + cell("B5", "2")
                               + cell("C5", "B", "inlineStr"))
                       + row(6, cell("A6", "TOTAL", "inlineStr") + cell("B6", "5")) } },
               headerStrings)
        << none << two << none
        << QStringList { "3: taken as the header; the rows above it are left out",
               "6: \"TOTAL\" ends the courses; this row and those after it are left out" };
    const QByteArray first =
        header + row(2, cell("A2", "First", "inlineStr") + cell("B2", "1") + cell("C2", "1"));
    const QByteArray second =
        header + row(2, cell("A2", "Second", "inlineStr") + cell("B2", "2") + cell("C2", "2"));
    const QByteArray both = xlsxOf({ { "Y1S1", first }, { "Y1S2", second } }, headerStrings);
    QTest::newRow("xlsx: the first sheet")
        << both << none << bookOf({ { "First", 1, 1 } }) << none << noNotes;
    QTest::newRow("xlsx: --sheet by name")
        << both << "Y1S2" << bookOf({ { "Second", 2, 2 } }) << none << noNotes;
    QTest::newRow("xlsx: --sheet by number")
        << both << "2" << bookOf({ { "Second", 2, 2 } }) << none << noNotes;
    QTest::newRow("xlsx: no such sheet")
        << both << "y1s3" << strPairMap_t()
        << "0: the workbook has no sheet \"y1s3\"; its sheets are \"Y1S1\", \"Y1S2\", from 1 to 2"
        << noNotes;
    // The header is row 1 and the course row 4, so the failure must give the row's own number, not
    // its place, 2.
    QTest::newRow("xlsx: a unit that is not whole, on its row")
        << xlsxOf({ { "S",
                      header
                          + row(4,
                              cell("A4", "Algebra", "inlineStr") + cell("B4", "3.5")
                                  + cell("C4", "5")) } },
               headerStrings)
        << none << strPairMap_t() << "4: the unit \"3.5\" is not a whole number from 0 to 5"
        << noNotes;
    // The character reference becomes a real line break once the XML is read. There is no header,
    // so the course is row 1.
    QTest::newRow("xlsx: a name with a line break in its cell")
        << xlsxOf({ { "S",
               row(1,
                   cell("A1", "Two&#10;lines", "inlineStr") + cell("B1", "1")
                       + cell("C1", "1")) } })
        << none << strPairMap_t()
        << "1: the name holds a control character, such as a line break or a tab, which the "
           "window's name field does not take"
        << noNotes;
    // What follows the part's name is QXmlStreamReader's own wording, which the comparison also
    // covers.
    QTest::newRow("xlsx: a damaged sheet")
        << xlsxOf({ { "S", "<row r=\"1\"><c r=\"A1\" <" } }) << none << strPairMap_t()
        << "1: the workbook's xl/worksheets/sheet1.xml is damaged: Expected '>' or '/', but got "
           "'<'."
        << noNotes;
    // The target starts with a slash, so it counts from the zip's root and not from xl; the
    // failure names the part that was found by it.
    QTest::newRow("xlsx: a sheet cut short")
        << zipOf({ { "xl/workbook.xml",
                       "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                       "</sheets></workbook>" },
               { "xl/_rels/workbook.xml.rels",
                   "<Relationships><Relationship Id=\"rId1\" Target=\"/xl/s.xml\"/>"
                   "</Relationships>" },
               { "xl/s.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>" } })
        << none << strPairMap_t()
        << "1: the workbook's xl/s.xml is damaged: Premature end of document." << noNotes;
    QTest::newRow("xlsx: no workbook part")
        << zipOf({ { "xl/workbook.xml", "<workbook/>" } }) << none << strPairMap_t()
        << "0: the workbook has no xl/_rels/workbook.xml.rels, so it is damaged or no workbook "
           "import reads"
        << noNotes;

    const QByteArray odsHeader = odsRow({ "Course Title", "Units", "Grade" });
    QTest::newRow("ods: a workbook of no sheet")
        << odsOf({}) << none << strPairMap_t() << "0: the workbook has no sheet" << noNotes;
    // odsNumber takes the value and then the text shown: 3 and 3.00. The value counts. Blanks
    // around Algebra go, and the span inside Chemistry is joined to the text before it.
    QTest::newRow("ods: numbers by their value, strings by their paragraphs") << odsOf({ { "Sheet1",
        odsHeader + odsRow({ " Algebra ", odsNumber("3", "3.00"), "A" })
            + odsRow({ "Chem<text:span>istry</text:span>", odsNumber("2", "2.00"),
                odsNumber("4", "4.00") }) } }) << none << two << none << noNotes;
    // Made one by one, the last row would give 1048570 * 1024 cells, over a thousand million. The
    // empty rows above the header bring no note, unlike a title there.
    QTest::newRow("ods: repeated empty rows and cells are not made, covered cells are empty")
        << odsOf({ { "Sheet1",
               odsRow({ "<table:table-cell table:number-columns-repeated=\"3\"/>",
                          "<table:covered-table-cell table:number-columns-repeated=\"2\"/>" },
                   " table:number-rows-repeated=\"5\"")
                   + odsHeader
                   + odsRow({ "Algebra", odsNumber("3", "3"), "A",
                       "<table:table-cell table:number-columns-repeated=\"16000\"/>" })
                   + odsRow({ "Chemistry", odsNumber("2", "2"), "B" })
                   + odsRow({ "<table:table-cell table:number-columns-repeated=\"1024\"/>" },
                       " table:number-rows-repeated=\"1048570\"") } })
        << none << two << none << noNotes;
    // The note's paragraph comes before the cell's own; taken along, it would put "retaken" into
    // the name.
    QTest::newRow("ods: a note on a cell is no part of its text") << odsOf({ { "Sheet1",
        odsRow({ "<table:table-cell office:value-type=\"string\"><office:annotation>"
                 "<text:p>retaken</text:p></office:annotation><text:p>Algebra</text:p>"
                 "</table:table-cell>",
            odsNumber("3", "3"), "A" }) } }) << none << bookOf({ { "Algebra", 3, 5 } })
                                                                  << none << noNotes;
    QTest::newRow("ods: a row repeated is a name repeated")
        << odsOf({ { "Sheet1",
               odsRow({ "Algebra", "3", "A" }, " table:number-rows-repeated=\"9\"") } })
        << none << strPairMap_t()
        << "2: the name \"Algebra\" is on line 1 already, and the window holds each name once"
        << noNotes;
    QTest::newRow("ods: --sheet by name, after a title above the header")
        << odsOf({ { "Y1S1", odsHeader + odsRow({ "First", "1", "1" }) },
               { "Y1S2", odsRow({ "RESULTS" }) + odsHeader + odsRow({ "Second", "2", "2" }) } })
        << "Y1S2" << bookOf({ { "Second", 2, 2 } }) << none
        << QStringList { "2: taken as the header; the rows above it are left out" };
    QTest::newRow("ods: no such sheet")
        << odsOf({ { "Y1S1", odsHeader } }) << "3" << strPairMap_t()
        << "0: the workbook has no sheet \"3\"; its sheets are \"Y1S1\", from 1 to 1" << noNotes;
}

void TestWorkbook::sheets()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, sheet);
    const Imported result = imported(workbook, sheet);
    // The failure comes first: when an import fails by surprise, its reason is reported and not an
    // empty book.
    QTEST(result.failure, "failure");
    QTEST(result.book, "book");
    QTEST(result.notes, "notes");
}

void TestWorkbook::partsAreReadToALimit_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("failure");

    const QByteArray sheetStart = "<worksheet><sheetData>";
    const QByteArray sheetEnd = "</sheetData></worksheet>";
    const ZipParts listing { { "xl/workbook.xml",
                                 "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\" "
                                 "xmlns:r=\"r\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>" } };
    QTest::newRow("a zip bomb of a sheet")
        << zipBomb("xl/worksheets/sheet1.xml", sheetStart, Tallyra::largestWorkbookPart, sheetEnd,
               listing)
        << "0: the workbook's xl/worksheets/sheet1.xml holds more than the 256 MiB import reads "
           "of it, more than any sheet of courses";
    // Here the sheet itself is small, so the limit that is met is that of the shared strings, 32
    // MiB and not 256.
    ZipParts withSheet = listing;
    withSheet.append({ "xl/worksheets/sheet1.xml", sheetStart + sheetEnd });
    QTest::newRow("a zip bomb of shared strings")
        << zipBomb("xl/sharedStrings.xml", "<sst><si><t>", Tallyra::largestSharedStrings,
               "</t></si></sst>", withSheet)
        << "0: the workbook's xl/sharedStrings.xml holds more than the 32 MiB import reads of "
           "it, more than any sheet of courses";
    QTest::newRow("just under the limit, small")
        << zipBomb("xl/worksheets/sheet1.xml", sheetStart, 1024, sheetEnd, listing) << QString();
}

void TestWorkbook::partsAreReadToALimit()
{
    QFETCH(QByteArray, workbook);
    // Packed, the workbook stays under 4 MiB, so its own size does not give it away: the limit
    // must be on the unpacked bytes.
    QVERIFY(workbook.size() < 4 * 1024 * 1024);
    QBuffer input(&workbook);
    input.open(QIODevice::ReadOnly);
    QTEST(importedFrom(input, QString()).failure, "failure");
}

void TestWorkbook::keptWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("xlsx: shared strings, a merged title, a TOTAL row")
        << "registry-title-total.xlsx"
        << QStringList { "3: taken as the header; the rows above it are left out",
               "6: \"TOTAL\" ends the courses; this row and those after it are left out" };
    // The same courses as in the .xlsx file, with the header and the TOTAL one row higher, hence 2
    // and 5 in place of 3 and 6.
    QTest::newRow("ods: a spanned title, a TOTAL row, a million empty rows after it")
        << "registry-title-total.ods"
        << QStringList { "2: taken as the header; the rows above it are left out",
               "5: \"TOTAL\" ends the courses; this row and those after it are left out" };
}

void TestWorkbook::keptWorkbooks()
{
    QFETCH(QString, file);
    // TALLYRA_CSV_FILES is a macro the build must set to the folder of the kept files.
    QFile workbook(QDir(QStringLiteral(TALLYRA_CSV_FILES)).filePath(file));
    QVERIFY2(workbook.open(QIODevice::ReadOnly), qPrintable(workbook.errorString()));
    const Imported result = importedFrom(workbook, QString());
    QCOMPARE(result.failure, QString());
    QCOMPARE(result.book, bookOf({ { "Algebra", 3, 5 }, { "Chemistry", 2, 4 } }));
    QTEST(result.notes, "notes");
}

void TestWorkbook::otherKindsSayWhatTheyAre_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");

    // The length is given, as the bytes end in zeros and a QByteArray made from the text alone
    // would stop at the first.
    QTest::newRow("Excel 97-2003")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)
        << "0: this is an Excel 97-2003 workbook (.xls), which import does not read: save it as "
           ".xlsx or as CSV UTF-8";
    QTest::newRow("PDF") << QByteArray("%PDF-1.7\n")
                         << "0: this is a PDF document, not a sheet: import reads CSV, .xlsx "
                            "and .ods";
    QTest::newRow("a zip of something else")
        << zipOf({ { "word/document.xml", "<w/>" } })
        << "0: this is a zip archive but no .xlsx or .ods workbook: import reads CSV, .xlsx and "
           ".ods";
    // 30 bytes are the fixed part of a zip's first header. The directory at the end is gone, so
    // the archive cannot be listed.
    QTest::newRow("a zip cut short") << zipOf({ { "mimetype", "x" } }).left(30)
                                     << "0: this is a zip archive but no .xlsx or .ods workbook: "
                                        "import reads CSV, .xlsx and .ods";
    QTest::newRow("--sheet for CSV") << QByteArray("A,1,1\n")
                                     << "0: this is CSV, a sheet of its own; --sheet is for .xlsx "
                                        "and .ods workbooks";
}

void TestWorkbook::otherKindsSayWhatTheyAre()
{
    QFETCH(QByteArray, bytes);
    // The CSV row alone passes a sheet, since the sheet is what makes it fail; the others must be
    // refused without one.
    const bool isCsv = bytes.startsWith("A,");
    QTEST(imported(bytes, isCsv ? "2" : QString()).failure, "failure");
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
