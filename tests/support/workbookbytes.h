// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_WORKBOOKBYTES_H
#define TALLYRA_WORKBOOKBYTES_H

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>

// The parts of a zip, each its name and its bytes.
using ZipParts = QList<QPair<QString, QByteArray>>;

// A zip of the parts, in their order, as a spreadsheet program writes one.
inline QByteArray zipOf(const ZipParts &parts)
{
    // The archive is built in memory. The buffer is declared before the QuaZip that writes to it
    // and so outlives it.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto &[name, bytes] : parts) {
        // A zip is written one entry at a time, so each file is closed before the next is opened.
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(bytes);
        file.close();
    }
    // Closing writes the central directory, without which a reader finds no entries; the bytes are
    // taken only after it.
    zip.close();
    return buffer.data();
}

// The smallest .xlsx that Excel writes around a sheet's <sheetData>: every
// sheet named in the workbook, each with its rows' XML, and shared strings.
inline QByteArray xlsxOf(
    const QList<QPair<QString, QByteArray>> &sheets, const QByteArray &sharedStrings = QByteArray())
{
    QByteArray listed;
    QByteArray relations;
    ZipParts parts;
    // The three lists are kept in step by the number, counted from one: the second sheet gets
    // sheetId 2, the relationship rId2 and the part sheet2.xml.
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        // Names and row XML go in as given, with no escaping, so a caller writes an ampersand in
        // its XML form.
        listed += "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + number
            + "\" r:id=\"rId" + number + "\"/>";
        relations += "<Relationship Id=\"rId" + number
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "worksheet\" Target=\"worksheets/sheet"
            + number + ".xml\"/>";
        parts.append({ "xl/worksheets/sheet" + QString::number(i + 1) + ".xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                + sheets.at(i).second + "</sheetData></worksheet>" });
    }
    // Each prepend goes before the last, so the zip ends up with the content types, the workbook,
    // its relationships, the sheets and then any shared strings.
    parts.prepend({ "xl/_rels/workbook.xml.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            + relations + "</Relationships>" });
    parts.prepend({ "xl/workbook.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            + listed + "</sheets></workbook>" });
    // With no strings the part is left out altogether, not written empty.
    if (!sharedStrings.isEmpty())
        parts.append({ "xl/sharedStrings.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                + sharedStrings + "</sst>" });
    parts.prepend({ "[Content_Types].xml", "<Types/>" });
    return zipOf(parts);
}

// The smallest .ods: the mimetype first, then content.xml with the tables'
// rows' XML.
inline QByteArray odsOf(const QList<QPair<QString, QByteArray>> &tables)
{
    // Every table declares three columns, whatever its rows hold. Names and rows are put in
    // unescaped here as well.
    QByteArray body;
    for (const auto &[name, rows] : tables)
        body += "<table:table table:name=\"" + name.toUtf8()
            + "\"><table:table-column table:number-columns-repeated=\"3\"/>" + rows
            + "</table:table>";
    return zipOf({ { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" },
        { "content.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
            "<office:spreadsheet>"
                + body + "</office:spreadsheet></office:body></office:document-content>" } });
}

// An .xlsx sheet's cells and rows: a string, number or inline string by
// its reference.
inline QByteArray sharedString(const QByteArray &text)
{
    // Preserving space keeps blanks at either end of the text. Entries are joined into xlsxOf()'s
    // sharedStrings, and a cell of type "s" names one by its position, counted from zero.
    return "<si><t xml:space=\"preserve\">" + text + "</t></si>";
}

inline QByteArray cell(
    const QByteArray &reference, const QByteArray &value, const QByteArray &type = {})
{
    // Without a type the attribute is left out, and the format then reads the value as a number.
    const QByteArray typed = type.isEmpty() ? QByteArray() : " t=\"" + type + "\"";
    // An inline string carries its text in an element of its own, not in the value element other
    // cells use.
    if (type == "inlineStr")
        return "<c r=\"" + reference + "\"" + typed + "><is><t>" + value + "</t></is></c>";
    return "<c r=\"" + reference + "\"" + typed + "><v>" + value + "</v></c>";
}

inline QByteArray row(int number, const QByteArray &cells)
{
    // The number is written as given, so rows can skip numbers, say from 1 to 3.
    return "<row r=\"" + QByteArray::number(number) + "\">" + cells + "</row>";
}

// A row of ODS cells: strings, or cells written out in XML.
inline QByteArray odsRow(const QByteArrayList &cells, const QByteArray &attributes = {})
{
    // Attributes follow the element name directly, so they must bring their own leading space.
    QByteArray row = "<table:table-row" + attributes + ">";
    // A cell starting with a less-than sign is taken as ready XML, so a plain string must not
    // begin with one.
    for (const QByteArray &cell : cells)
        row += cell.startsWith("<") ? cell
                                    : "<table:table-cell office:value-type=\"string\"><text:p>"
                + cell + "</text:p></table:table-cell>";
    return row + "</table:table-row>";
}

// The stored value and the shown text are separate, so they may differ, such as 3 shown as "3.00",
// and a test can tell which one is read.
inline QByteArray odsNumber(const QByteArray &value, const QByteArray &shown)
{
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>"
        + shown + "</text:p></table:table-cell>";
}

#endif // TALLYRA_WORKBOOKBYTES_H
