// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "workbook.h"

#include "translation.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <optional>

namespace Tallyra {

namespace {

constexpr qint64 chunkSize = 64 * 1024;
// Excel's widest sheet; more columns than this hold nothing import reads.
constexpr qsizetype widestRow = 16384;

const QString odsMimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

QString mebibytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// Whether an element's or attribute's name is the one wanted, compared in
// line: a sheet's names are one to three letters, millions of them.
bool isNamed(QStringView name, QLatin1String wanted)
{
    if (name.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) != wanted.at(i))
            return false;
    }
    return true;
}

// A cell's or row's number as toLongLong reads it; the plain digits a sheet
// writes are read in line, as they are millions.
qint64 numberOf(QStringView text, bool *isNumber = nullptr)
{
    constexpr qsizetype longestPlain = 18; // less than qint64 overflows
    if (!text.isEmpty() && text.size() <= longestPlain) {
        qint64 value = 0;
        qsizetype i = 0;
        for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
             ++i)
            value = value * 10 + (text.at(i).unicode() - '0');
        if (i == text.size()) {
            if (isNumber)
                *isNumber = true;
            return value;
        }
    }
    return text.toLongLong(isNumber);
}

// One part of the workbook as XML, read a piece at a time up to a limit, so
// that neither a zip bomb nor a huge sheet is held.
class XmlPart
{
public:
    XmlPart(QuaZip &zip, const QString &name, qint64 limit)
        : m_name(name)
        , m_limit(limit)
    {
        if (zip.setCurrentFile(name)) {
            m_file = std::make_unique<QuaZipFile>(&zip);
            m_open = m_file->open(QIODevice::ReadOnly);
        }
    }

    bool isOpen() const { return m_open; }
    const QString &name() const { return m_name; }

    // The next token; Invalid with failure() at an error, EndDocument at the end.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token != QXmlStreamReader::Invalid
                || m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed())
                return token;
        }
    }

    QXmlStreamReader &xml() { return m_xml; }

    // Every token to the end, each handed to take; false with the failure in
    // error at the first fault. A template rather than a std::function, as a
    // part of shared strings has millions of tokens.
    template<typename Take> bool readToEnd(QString &error, Take &&take)
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid) {
                error = failure();
                return false;
            }
            if (token == QXmlStreamReader::EndDocument)
                return true;
            take(token);
        }
    }

    QString failure() const
    {
        if (!m_failure.isEmpty())
            return m_failure;
        return translated("the workbook's %1 is damaged: %2").arg(m_name, m_xml.errorString());
    }

    enum Child { Started, Ended, Broken };

    // The next element within the one open, or the end of that one.
    Child nextChild()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return Broken;
            if (token == QXmlStreamReader::EndElement)
                return Ended;
            if (token == QXmlStreamReader::StartElement)
                return Started;
        }
    }

    // The next element of that name within the one open, the others passed
    // over with all they hold; or the end of the one open.
    Child nextChildNamed(QLatin1String wanted)
    {
        for (;;) {
            const Child child = nextChild();
            if (child != Started || isNamed(m_xml.name(), wanted))
                return child;
            if (!skipElement())
                return Broken;
        }
    }

    // Reads past the element just started, with all it holds.
    bool skipElement()
    {
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return false;
            depth += token == QXmlStreamReader::StartElement ? 1
                : token == QXmlStreamReader::EndElement      ? -1
                                                             : 0;
        }
        return true;
    }

private:
    bool feed()
    {
        // At the end, or where the packed bytes are damaged, the XML reader
        // tells what is missing.
        const QByteArray chunk = m_file->read(chunkSize);
        if (chunk.isEmpty())
            return false;
        m_read += chunk.size();
        if (m_read > m_limit) {
            m_failure = translated("the workbook's %1 holds more than the %2 MiB import reads of "
                                   "it, more than any sheet of courses")
                            .arg(m_name, mebibytes(m_limit));
            return false;
        }
        m_xml.addData(chunk);
        return true;
    }

    QString m_name;
    qint64 m_limit;
    std::unique_ptr<QuaZipFile> m_file;
    bool m_open = false;
    qint64 m_read = 0;
    QXmlStreamReader m_xml;
    QString m_failure;
};

QString missingPart(const QString &name)
{
    return translated("the workbook has no %1, so it is damaged or no workbook import reads")
        .arg(name);
}

bool isWholeNumber(QStringView value)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), isDigit);
}

// A number as a spreadsheet shows it at most: 15 significant digits, so
// 2.9999999999999996 is the 3 it stands for.
QString numberText(QStringView value)
{
    if (isWholeNumber(value))
        return value.toString();
    bool number = false;
    const double parsed = value.toDouble(&number);
    return number ? QString::number(parsed, 'g', 15) : value.toString();
}

// The same as a field: UTF-8, trimmed. A unit or a grade is one digit,
// which is shared rather than made anew for each cell.
QByteArray numberField(QStringView value)
{
    static const std::array<QByteArray, 10> digits = [] {
        std::array<QByteArray, 10> made;
        for (char digit = '0'; digit <= '9'; ++digit)
            made.at(digit - '0') = QByteArray(1, digit);
        return made;
    }();
    if (!isWholeNumber(value)) {
        QByteArray field = numberText(value).toUtf8();
        trimBlanks(field);
        return field;
    }
    if (value.size() == 1)
        return digits.at(value.front().unicode() - '0');
    return value.toLatin1();
}

struct Sheet
{
    QString name;
    QString part;
};

// The sheet named, or the one of that number from 1.
std::optional<Sheet> chosenSheet(const QList<Sheet> &sheets, const QString &wanted, QString &error)
{
    if (sheets.isEmpty()) {
        error = translated("the workbook has no sheet");
        return std::nullopt;
    }
    if (wanted.isEmpty())
        return sheets.first();
    for (const Sheet &sheet : sheets) {
        if (sheet.name == wanted)
            return sheet;
    }
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= sheets.size())
        return sheets.at(number - 1);
    QStringList names;
    for (const Sheet &sheet : sheets)
        names.append(QLatin1Char('"') + sheet.name + QLatin1Char('"'));
    error = translated("the workbook has no sheet \"%1\"; its sheets are %2, from 1 to %3")
                .arg(wanted, names.join(QStringLiteral(", ")))
                .arg(sheets.size());
    return std::nullopt;
}

// A row as it comes from a sheet: its cells by column, empty ones between.
class RowFields
{
public:
    void clear()
    {
        m_fields.clear();
        m_size = 0;
    }

    // The field, trimmed of blanks already (trimBlanks); false when the row
    // grows longer than any record import takes.
    bool set(qsizetype column, const QByteArray &field)
    {
        if (column >= widestRow)
            return true;
        if (field.isEmpty())
            return true;
        m_size += field.size();
        if (m_size > longestCsvRecord)
            return false;
        while (m_fields.size() <= column)
            m_fields.append(QByteArray());
        m_fields[column] = field;
        return true;
    }

    qsizetype size() const { return m_fields.size(); }
    bool isEmpty() const { return m_fields.isEmpty(); }
    const QList<QByteArray> &fields() const { return m_fields; }

    // The fields handed over whole; the row is to be cleared next, and then
    // keeps the list it got back, so that no row allocates one.
    void moveInto(QList<QByteArray> &fields) { fields.swap(m_fields); }

private:
    QList<QByteArray> m_fields;
    qsizetype m_size = 0;
};

QString rowTooLong()
{
    return translated("the row is longer than %1 MiB, more than any row of courses")
        .arg(mebibytes(longestCsvRecord));
}

// "B12" as column 1.
qsizetype columnOf(QStringView reference)
{
    qsizetype column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > widestRow)
            return widestRow;
    }
    return column - 1;
}

// An .xlsx workbook's shared strings, each as the field it gives a cell
// (UTF-8, trimmed), kept end to end in one array rather than in an
// allocation each.
class SharedStrings
{
public:
    void append(const QString &text)
    {
        QByteArray field = text.toUtf8();
        trimBlanks(field);
        m_bytes += field;
        m_ends.append(m_bytes.size());
    }

    // The field of the string of that index, or nothing when there is no
    // such string. It points into the array, so it lasts only as long as the
    // strings do.
    QByteArray field(qsizetype index) const
    {
        if (index < 0 || index >= m_ends.size())
            return QByteArray();
        const qsizetype start = index == 0 ? 0 : m_ends.at(index - 1);
        return QByteArray::fromRawData(m_bytes.constData() + start, m_ends.at(index) - start);
    }

private:
    QByteArray m_bytes;
    QList<qsizetype> m_ends;
};

// The rows of an .xlsx sheet, the <row>s of its <sheetData>; what comes
// after that holds no cell and is not read. A shared string's field points
// into strings, which must outlive the records.
class XlsxSheet
{
public:
    XlsxSheet(XmlPart &part, const SharedStrings &strings)
        : m_part(part)
        , m_strings(strings)
    { }

    CsvReader::Result next(CsvRecord &record, CsvError &error)
    {
        if (m_state == Before) {
            const CsvReader::Result found = findRows(error);
            if (found != CsvReader::Record)
                return found;
        }
        if (m_state == After)
            return CsvReader::End;
        for (;;) {
            const XmlPart::Child child = m_part.nextChildNamed(QLatin1String("row"));
            if (child == XmlPart::Broken)
                return failed(error, m_part.failure());
            if (child == XmlPart::Ended) {
                m_state = After;
                return CsvReader::End;
            }
            const CsvReader::Result row = readRow(error);
            if (row != CsvReader::Record)
                return row;
            if (!m_row.isEmpty()) {
                record.line = m_line;
                m_row.moveInto(record.fields);
                return CsvReader::Record;
            }
        }
    }

private:
    enum State { Before, Rows, After };
    // What a cell's t attribute makes of its value.
    enum CellType { Number, SharedString, Boolean, Text };

    CsvReader::Result failed(CsvError &error, const QString &reason) const
    {
        error = { m_line, reason };
        return CsvReader::Failed;
    }

    // Reads up to the start of <sheetData>: Record there, End for a sheet
    // that has none.
    CsvReader::Result findRows(CsvError &error)
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return failed(error, m_part.failure());
            if (token == QXmlStreamReader::EndDocument) {
                m_state = After;
                return CsvReader::End;
            }
            if (token == QXmlStreamReader::StartElement
                && isNamed(m_part.xml().name(), QLatin1String("sheetData"))) {
                m_state = Rows;
                return CsvReader::Record;
            }
        }
    }

    CsvReader::Result readRow(CsvError &error)
    {
        const QStringView number = m_part.xml().attributes().value(QLatin1String("r"));
        m_line = number.isEmpty() ? m_line + 1 : numberOf(number);
        m_row.clear();
        qsizetype column = -1;
        for (;;) {
            const XmlPart::Child child = m_part.nextChildNamed(QLatin1String("c"));
            if (child != XmlPart::Started)
                return child == XmlPart::Ended ? CsvReader::Record
                                               : failed(error, m_part.failure());
            const CellType cellType = startCell(column);
            if (!readCell())
                return failed(error, m_part.failure());
            if (!m_row.set(column, cellField(cellType)))
                return failed(error, rowTooLong());
        }
    }

    // The column and type of the <c> just started, by its r and t. The
    // attributes are read before the next token, which would find them
    // shared and copy them and the text they point into.
    CellType startCell(qsizetype &column) const
    {
        QStringView reference;
        QStringView type;
        const QXmlStreamAttributes attributes = m_part.xml().attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (isNamed(attribute.qualifiedName(), QLatin1String("r")))
                reference = attribute.value();
            else if (isNamed(attribute.qualifiedName(), QLatin1String("t")))
                type = attribute.value();
        }
        column = reference.isEmpty() ? column + 1 : columnOf(reference);
        return cellTypeOf(type);
    }

    static CellType cellTypeOf(QStringView type)
    {
        if (type.isEmpty() || isNamed(type, QLatin1String("n")))
            return Number;
        if (isNamed(type, QLatin1String("s")))
            return SharedString;
        if (isNamed(type, QLatin1String("b")))
            return Boolean;
        return Text;
    }

    // The text of the cell's value, <v> or an inline string's <t>s, into
    // m_text, whose room is kept from cell to cell.
    bool readCell()
    {
        m_text.resize(0);
        bool inText = false;
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = m_part.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return false;
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                const QStringView name = m_part.xml().name();
                inText = isNamed(name, QLatin1String("v")) || isNamed(name, QLatin1String("t"));
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
                inText = false;
            } else if (token == QXmlStreamReader::Characters && inText) {
                m_text += m_part.xml().text();
            }
        }
        return true;
    }

    // The cell's value as a field, trimmed; shared strings were trimmed as
    // they were read.
    QByteArray cellField(CellType type) const
    {
        switch (type) {
        case SharedString: {
            bool isIndex = false;
            const qsizetype index = numberOf(m_text, &isIndex);
            return isIndex ? m_strings.field(index) : QByteArray();
        }
        case Boolean:
            return m_text == QLatin1String("1") ? QByteArrayLiteral("TRUE")
                                                : QByteArrayLiteral("FALSE");
        case Number:
            return numberField(m_text);
        case Text:
            break;
        }
        QByteArray field = m_text.toUtf8();
        trimBlanks(field);
        return field;
    }

    XmlPart &m_part;
    const SharedStrings &m_strings;
    State m_state = Before;
    RowFields m_row;
    QString m_text;
    qint64 m_line = 0;
};

// The texts of <si> entries, runs joined; phonetic runs left out.
bool readSharedStrings(QuaZip &zip, SharedStrings &strings, QString &error)
{
    XmlPart part(zip, QStringLiteral("xl/sharedStrings.xml"), largestSharedStrings);
    if (!part.isOpen())
        return true;
    QString current;
    int skipping = 0;
    bool inText = false;
    return part.readToEnd(error, [&](QXmlStreamReader::TokenType token) {
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = part.xml().name();
            if (isNamed(name, QLatin1String("rPh")))
                ++skipping;
            inText = isNamed(name, QLatin1String("t"));
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = part.xml().name();
            if (isNamed(name, QLatin1String("rPh")))
                --skipping;
            if (isNamed(name, QLatin1String("si"))) {
                strings.append(current);
                current.resize(0);
            }
            inText = false;
        } else if (token == QXmlStreamReader::Characters && inText && skipping == 0) {
            current += part.xml().text();
        }
    });
}

// The elements of a small part, each with its attributes.
bool readElements(QuaZip &zip, const QString &name, const QString &element,
    QList<QXmlStreamAttributes> &found, QString &error)
{
    XmlPart part(zip, name, largestSharedStrings);
    if (!part.isOpen()) {
        error = missingPart(name);
        return false;
    }
    return part.readToEnd(error, [&](QXmlStreamReader::TokenType token) {
        if (token == QXmlStreamReader::StartElement && part.xml().name() == element)
            found.append(part.xml().attributes());
    });
}

QStringView attributeNamed(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == name)
            return attribute.value();
    }
    return QStringView();
}

bool xlsxSheets(QuaZip &zip, QList<Sheet> &sheets, QString &error)
{
    QList<QXmlStreamAttributes> listed;
    QList<QXmlStreamAttributes> relations;
    if (!readElements(
            zip, QStringLiteral("xl/workbook.xml"), QStringLiteral("sheet"), listed, error)
        || !readElements(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
            QStringLiteral("Relationship"), relations, error))
        return false;
    QHash<QString, QString> targets;
    for (const QXmlStreamAttributes &relation : relations) {
        QString target = relation.value(QLatin1String("Target")).toString();
        target =
            target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        targets.insert(relation.value(QLatin1String("Id")).toString(), target);
    }
    for (const QXmlStreamAttributes &sheet : listed) {
        sheets.append({ sheet.value(QLatin1String("name")).toString(),
            targets.value(attributeNamed(sheet, QLatin1String("id")).toString()) });
    }
    return true;
}

bool importXlsx(QuaZip &zip, const QString &wanted, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes)
{
    QList<Sheet> sheets;
    SharedStrings strings;
    if (!xlsxSheets(zip, sheets, error.reason))
        return false;
    const std::optional<Sheet> sheet = chosenSheet(sheets, wanted, error.reason);
    if (!sheet || !readSharedStrings(zip, strings, error.reason))
        return false;
    XmlPart part(zip, sheet->part, largestWorkbookPart);
    if (!part.isOpen()) {
        error.reason = missingPart(sheet->part);
        return false;
    }
    XlsxSheet rows(part, strings);
    return importRecords(
        [&rows](CsvRecord &record, CsvError &failure) { return rows.next(record, failure); }, how,
        book, error, notes);
}

// The rows of one table:table of an OpenDocument spreadsheet's content.xml.
class OdsSheet
{
public:
    explicit OdsSheet(XmlPart &part)
        : m_part(part)
    { }

    // Reads up to the table wanted, listing the tables passed in names.
    bool findTable(const QString &wanted, QStringList &names, QString &error)
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_part.next();
            if (token == QXmlStreamReader::Invalid) {
                error = m_part.failure();
                return false;
            }
            if (token == QXmlStreamReader::EndDocument) {
                QList<Sheet> sheets;
                for (const QString &name : names)
                    sheets.append({ name, QString() });
                chosenSheet(sheets, wanted.isEmpty() ? QStringLiteral("1") : wanted, error);
                return false;
            }
            if (token != QXmlStreamReader::StartElement
                || m_part.xml().name() != QLatin1String("table"))
                continue;
            const QString name =
                m_part.xml().attributes().value(QLatin1String("table:name")).toString();
            names.append(name);
            bool isNumber = false;
            const bool numbered = wanted.toInt(&isNumber) == names.size() && isNumber;
            if (wanted.isEmpty() || name == wanted || numbered)
                return true;
            if (!m_part.skipElement()) {
                error = m_part.failure();
                return false;
            }
        }
    }

    CsvReader::Result next(CsvRecord &record, CsvError &error)
    {
        if (m_copies > 0) {
            --m_copies;
            record.line = ++m_line;
            m_line += m_linesAfterCopy;
            record.fields = m_row.fields();
            return CsvReader::Record;
        }
        for (;;) {
            const QXmlStreamReader::TokenType token = m_part.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return failed(error, m_part.failure());
            if (token == QXmlStreamReader::EndElement
                && m_part.xml().name() == QLatin1String("table"))
                return CsvReader::End;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (m_part.xml().name() != QLatin1String("table-row"))
                continue;
            const qint64 repeated = repeats(QLatin1String("table:number-rows-repeated"));
            const CsvReader::Result row = readRow(error);
            if (row != CsvReader::Record)
                return row;
            if (m_row.isEmpty()) {
                m_line += repeated;
                continue;
            }
            // A row given again holds the same name again, which the second
            // copy already refuses; more copies would only take time.
            m_copies = repeated > 1 ? 1 : 0;
            m_linesAfterCopy = repeated - 1 - m_copies;
            record.line = ++m_line;
            record.fields = m_row.fields();
            return CsvReader::Record;
        }
    }

private:
    CsvReader::Result failed(CsvError &error, const QString &reason) const
    {
        error = { m_line + 1, reason };
        return CsvReader::Failed;
    }

    qint64 repeats(QLatin1String attribute) const
    {
        const qint64 count = m_part.xml().attributes().value(attribute).toLongLong();
        return qMax<qint64>(count, 1);
    }

    CsvReader::Result readRow(CsvError &error)
    {
        m_row.clear();
        qsizetype column = 0;
        for (;;) {
            const XmlPart::Child child = m_part.nextChild();
            if (child != XmlPart::Started)
                return child == XmlPart::Ended ? CsvReader::Record
                                               : failed(error, m_part.failure());
            const qint64 repeated = repeats(QLatin1String("table:number-columns-repeated"));
            const QString text = cellText();
            if (text.isNull() && m_part.xml().hasError())
                return failed(error, m_part.failure());
            QByteArray field = text.toUtf8();
            trimBlanks(field);
            for (qint64 i = 0; i < repeated && column < widestRow && !text.isEmpty(); ++i) {
                if (!m_row.set(column + i, field))
                    return failed(error, rowTooLong());
            }
            column += qMin<qint64>(repeated, widestRow);
        }
    }

    // The cell's value: a number, boolean or date by its attribute, else its
    // paragraphs' text; a null string when the XML is damaged.
    QString cellText()
    {
        const QXmlStreamAttributes attributes = m_part.xml().attributes();
        const QStringView type = attributes.value(QLatin1String("office:value-type"));
        QString value;
        if (type == QLatin1String("float") || type == QLatin1String("percentage")
            || type == QLatin1String("currency"))
            value = numberText(attributes.value(QLatin1String("office:value")));
        else if (type == QLatin1String("boolean"))
            value = attributes.value(QLatin1String("office:boolean-value")).toString().toUpper();
        else if (type == QLatin1String("date"))
            value = attributes.value(QLatin1String("office:date-value")).toString();
        else if (type == QLatin1String("time"))
            value = attributes.value(QLatin1String("office:time-value")).toString();
        QString text = QStringLiteral("");
        if (!readParagraphs(text))
            return QString();
        return value.isEmpty() ? text : value;
    }

    bool readParagraphs(QString &text)
    {
        int paragraphs = 0;
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = m_part.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return false;
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token == QXmlStreamReader::Characters && depth > 1) {
                text += m_part.xml().text();
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_part.xml().name();
            if (name == QLatin1String("annotation")) {
                if (!m_part.skipElement())
                    return false;
                continue;
            }
            ++depth;
            if (name == QLatin1String("p") && paragraphs++ > 0)
                text += QLatin1Char('\n');
            else if (name == QLatin1String("s"))
                text += QString(
                    qMax<qint64>(1,
                        qMin<qint64>(
                            m_part.xml().attributes().value(QLatin1String("text:c")).toLongLong(),
                            longestCsvRecord)),
                    QLatin1Char(' '));
            else if (name == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (name == QLatin1String("line-break"))
                text += QLatin1Char('\n');
        }
        return true;
    }

    XmlPart &m_part;
    RowFields m_row;
    qint64 m_line = 0;
    qint64 m_copies = 0;
    qint64 m_linesAfterCopy = 0;
};

bool importOds(QuaZip &zip, const QString &wanted, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes)
{
    XmlPart part(zip, QStringLiteral("content.xml"), largestWorkbookPart);
    if (!part.isOpen()) {
        error.reason = missingPart(part.name());
        return false;
    }
    OdsSheet rows(part);
    QStringList names;
    if (!rows.findTable(wanted, names, error.reason))
        return false;
    return importRecords(
        [&rows](CsvRecord &record, CsvError &failure) { return rows.next(record, failure); }, how,
        book, error, notes);
}

// The first bytes, left to be read again.
QByteArray peekStart(QIODevice &input)
{
    input.startTransaction();
    QByteArray start;
    while (start.size() < inputKindBytes) {
        const QByteArray more = input.read(inputKindBytes - start.size());
        if (more.isEmpty())
            break;
        start += more;
    }
    input.rollbackTransaction();
    return start;
}

// A workbook from a pipe, which the zip's directory at its end needs whole.
bool readWhole(QIODevice &input, QBuffer &whole, QString &error)
{
    QByteArray bytes;
    for (;;) {
        const QByteArray more = input.read(chunkSize);
        if (more.isEmpty())
            break;
        bytes += more;
        if (bytes.size() > largestWorkbookPart) {
            error = translated("the workbook is larger than the %1 MiB import reads of it")
                        .arg(mebibytes(largestWorkbookPart));
            return false;
        }
    }
    whole.setData(bytes);
    return whole.open(QIODevice::ReadOnly);
}

QString zipEntryStart(QuaZip &zip, const QString &name)
{
    if (!zip.setCurrentFile(name))
        return QString();
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(odsMimeType.size()));
}

} // namespace

InputKind inputKindOf(const QByteArray &start, QIODevice &input)
{
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return InputKind::Excel97;
    if (start.startsWith("%PDF"))
        return InputKind::Pdf;
    if (!start.startsWith("PK\x03\x04"))
        return InputKind::Text;
    QuaZip zip(&input);
    // The device is the caller's, opened once: it may name no file to open again.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdUnzip))
        return InputKind::OtherZip;
    if (zipEntryStart(zip, QStringLiteral("mimetype")) == odsMimeType)
        return InputKind::Ods;
    return zip.setCurrentFile(QStringLiteral("xl/workbook.xml")) ? InputKind::Xlsx
                                                                 : InputKind::OtherZip;
}

QString notImportedReason(InputKind kind)
{
    switch (kind) {
    case InputKind::Excel97:
        return translated("this is an Excel 97-2003 workbook (.xls), which import does not read: "
                          "save it as .xlsx or as CSV UTF-8");
    case InputKind::Pdf:
        return translated("this is a PDF document, not a sheet: import reads CSV, .xlsx and .ods");
    case InputKind::OtherZip:
        return translated("this is a zip archive but no .xlsx or .ods workbook: import reads CSV, "
                          ".xlsx and .ods");
    default:
        return QString();
    }
}

bool importWorkbook(QIODevice &input, InputKind kind, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes)
{
    book.clear();
    error = {};
    QuaZip zip(&input);
    // The device is the caller's, opened once: it may name no file to open again.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdUnzip)) {
        error.reason = translated("the workbook cannot be read: it is damaged");
        return false;
    }
    return kind == InputKind::Ods ? importOds(zip, how.sheet, how, book, error, notes)
                                  : importXlsx(zip, how.sheet, how, book, error, notes);
}

bool importSpreadsheet(QIODevice &input, const CsvImport &how, QByteArray &book, CsvError &error,
    QList<CsvError> *notes)
{
    book.clear();
    error = {};
    const QByteArray start = peekStart(input);
    if (!start.startsWith("PK\x03\x04")) {
        error.reason = notImportedReason(inputKindOf(start, input));
        if (!error.reason.isEmpty())
            return false;
        if (!how.sheet.isEmpty()) {
            error.reason = translated("this is CSV, a sheet of its own; --sheet is for .xlsx and "
                                      ".ods workbooks");
            return false;
        }
        return importCsv(input, how, book, error, notes);
    }
    QBuffer whole;
    QIODevice *workbook = &input;
    if (input.isSequential()) {
        if (!readWhole(input, whole, error.reason))
            return false;
        workbook = &whole;
    }
    const InputKind kind = inputKindOf(start, *workbook);
    error.reason = notImportedReason(kind);
    return error.reason.isEmpty() && importWorkbook(*workbook, kind, how, book, error, notes);
}

} // namespace Tallyra
