// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "csv.h"

#include "translation.h"

#include "bookfile.h"

#include <QIODevice>

#include <array>

namespace Tallyra {

namespace {

// Writes CSV records and reads them back from a device, one record at a time. readMore, over
// readPiece, fills m_buffer with text already decoded to UTF-8 and checked byte by byte. next and
// the methods below it look ahead in that buffer with peekAt and take bytes with advance, which
// counts lines, bytes and the size of the record. Trouble met while reading waits in m_pending
// until the good bytes before it are used up, and then becomes m_error through fail. Once m_error
// is set it stays, which is how later calls of next repeat the same failure.
const QChar quote = QLatin1Char('"');
const QChar comma = QLatin1Char(commaSeparator);
constexpr qint64 chunkSize = 64 * 1024;

// Takes an int because peekAt gives -1 past the end, which must not pass for a line end.
bool isLineEndByte(int byte)
{
    return byte == '\n' || byte == '\r';
}

// A line ends at LF, at CR LF and at a CR alone, so a CR LF counts once.
bool endsLine(int byte, int previous)
{
    return byte == '\r' || (byte == '\n' && previous != '\r');
}

bool isTrimmedBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool holdsSomething(const CsvRecord &record)
{
    for (const QByteArray &field : record.fields) {
        if (!field.isEmpty())
            return true;
    }
    return false;
}

bool isUtf16Mark(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool isSeparator(int byte)
{
    return byte == commaSeparator || byte == semicolonSeparator || byte == tabSeparator;
}

// U+00A0 and the narrow U+202F are what a spreadsheet's number format or a
// copied web page leaves.
const std::array<QByteArrayView, 4> blanks { " ", "\t", "\xC2\xA0", "\xE2\x80\xAF" };

// The length is in bytes, 2 for U+00A0 and 3 for U+202F; 0 means no blank and ends the loop in
// trimBlanks.
qsizetype blankAtStart(QByteArrayView text)
{
    for (const QByteArrayView blank : blanks) {
        if (text.startsWith(blank))
            return blank.size();
    }
    return 0;
}

qsizetype blankAtEnd(QByteArrayView text)
{
    for (const QByteArrayView blank : blanks) {
        if (text.endsWith(blank))
            return blank.size();
    }
    return 0;
}

} // namespace

QString largerThanABookFile()
{
    return translated("the course book would be larger than the %1 MiB a course book file can "
                      "have")
        .arg(maxBookFileSize / (1024 * 1024));
}

void trimBlanks(QByteArray &field)
{
    QByteArrayView kept(field);
    // The bytes C2 A0, a space, "3" and a tab lose 2 bytes, then 1, and then the tab at the end,
    // leaving "3". A field of blanks alone ends up empty.
    while (const qsizetype blank = blankAtStart(kept))
        kept = kept.sliced(blank);
    while (const qsizetype blank = blankAtEnd(kept))
        kept.chop(blank);
    // kept looks into field's own bytes, so they are copied out before the assignment replaces
    // them. A field with nothing to trim is not copied.
    if (kept.size() != field.size())
        field = kept.toByteArray();
}

QString csvStart(ByteOrderMark mark)
{
    return mark == ByteOrderMark::With ? QStringLiteral("\uFEFF") : QString();
}

QString csvField(const QString &text)
{
    // front and back need a text that is not empty, hence the test before them.
    const bool needsQuotes = text.contains(comma) || text.contains(quote)
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || (!text.isEmpty() && (isTrimmedBlank(text.front()) || isTrimmedBlank(text.back())));
    if (!needsQuotes)
        return text;
    QString doubled = text;
    // The quotes inside are doubled before the outer ones go on: Maths "A" becomes "Maths ""A""".
    doubled.replace(quote, QStringLiteral("\"\""));
    return quote + doubled + quote;
}

QString csvRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(comma) + QStringLiteral("\r\n");
}

CsvReader::CsvReader(QIODevice &input, char separator, const QByteArray &encoding)
    : m_input(input)
    , m_separator(separator)
    , m_encoding(encoding)
{
    // Without a name m_decoder stays null, which stands for UTF-8, unless takeUtf16Mark finds a
    // mark and makes one.
    if (!encoding.isEmpty())
        m_decoder = std::make_unique<TextDecoder>(encoding);
}

CsvReader::Result CsvReader::next(CsvRecord &record, CsvError &error)
{
    if (!m_started && !start()) {
        error = m_error;
        return Failed;
    }
    for (;;) {
        // m_heldEnd moves only when a record holds something, so the difference is the length of
        // the empty rows since then. Without this limit an endless run of ,, rows would keep the
        // loop going. An error already set is left as it is.
        if (m_error.reason.isEmpty() && m_taken - m_heldEnd > maxBookFileSize)
            fail({ m_recordLine, largerThanABookFile() });
        if (!m_error.reason.isEmpty()) {
            error = m_error;
            return Failed;
        }
        if (peek() < 0) {
            if (m_pending.reason.isEmpty())
                return End;
            fail(m_pending);
            continue;
        }
        // Blank lines have to go first: detectSeparator stops at a line end, so on an empty line
        // it would count nothing and settle for the comma.
        if (m_separator == 0 && skipLineEnds())
            detectSeparator();
        if (m_error.reason.isEmpty() && peek() >= 0 && readRecord(record)
            && holdsSomething(record)) {
            m_heldEnd = m_taken;
            return Record;
        }
    }
}

bool CsvReader::start()
{
    m_started = true;
    // The mark is passed over without advance, so it counts neither as bytes taken nor toward the
    // first record's size.
    if (peekAt(0) == 0xEF && peekAt(1) == 0xBB && peekAt(2) == 0xBF)
        m_position += 3;
    return takeSeparatorLine() && m_error.reason.isEmpty();
}

// Excel's own way of naming the separator, which it writes as the first line.
bool CsvReader::takeSeparatorLine()
{
    const QByteArray start = "sep=";
    for (qsizetype i = 0; i < start.size(); ++i) {
        const int byte = peekAt(i);
        // Bytes are only looked at until the whole line is recognised, so returning here leaves
        // them for the first record.
        if (byte < 0 || QChar::toLower(char32_t(byte)) != char32_t(start.at(i)))
            return true;
    }
    const int named = peekAt(start.size());
    const int after = peekAt(start.size() + 1);
    // "sep=" with nothing after it, or with more than one byte as in "sep=ab", is ordinary text.
    if (named < 0 || isLineEndByte(named) || (after >= 0 && !isLineEndByte(after)))
        return true;
    if (!isSeparator(named))
        return fail({ 1,
            translated("the first line names the separator \"%1\", and import takes , ; or tab")
                .arg(QChar(char16_t(named))) });
    // A separator the caller gave wins, but the line is still taken, or it would be read as a row.
    if (m_separator == 0)
        m_separator = char(named);
    // One step more than start has bytes, for the separator itself: five for "sep=;".
    for (qsizetype i = 0; i <= start.size(); ++i)
        advance();
    m_recordSize = 0;
    return skipLineEnds();
}

// Blank lines before the first record hold nothing, so none is kept for the
// separator's sake.
bool CsvReader::skipLineEnds()
{
    while (isLineEndByte(peek())) {
        // The limit on a record cannot stop this run, as m_recordSize goes back to 0 after each
        // byte, so the total is tested instead.
        if (m_taken - m_heldEnd >= maxBookFileSize)
            return fail({ m_line, largerThanABookFile() });
        advance();
        m_recordSize = 0;
    }
    return true;
}

void CsvReader::detectSeparator()
{
    // On a tie the earlier wins: a decimal comma is likelier than a semicolon in a
    // name, a tab after a comma likelier than a comma in a tab-separated line.
    const std::array<char, 3> candidates { semicolonSeparator, commaSeparator, tabSeparator };
    std::array<int, 3> counts {};
    bool quoted = false;
    // Works by looking ahead, so the line is still there for readRecord. "Algebra, linear;3,0;4"
    // has two semicolons and two commas; the semicolon is compared first and a later one must have
    // more, so it wins.
    for (qsizetype offset = 0; offset < longestCsvRecord; ++offset) {
        const int byte = peekAt(offset);
        if (byte < 0 || (!quoted && isLineEndByte(byte)))
            break;
        if (byte == '"')
            quoted = !quoted;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!quoted && byte == candidates.at(i))
                ++counts.at(i);
        }
    }
    m_separator = commaSeparator;
    int most = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (counts.at(i) > most) {
            most = counts.at(i);
            m_separator = candidates.at(i);
        }
    }
}

int CsvReader::peekAt(qsizetype offset)
{
    // readMore drops the used bytes and sets m_position to 0, so the test changes on both sides
    // while offset still means the same byte.
    while (m_position + offset >= m_buffer.size()) {
        if (m_inputEnded || !readMore())
            return -1;
    }
    return uchar(m_buffer.at(m_position + offset));
}

qint64 CsvReader::readInto(QByteArray &bytes)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + chunkSize);
    const qint64 count = m_input.read(bytes.data() + start, chunkSize);
    bytes.resize(start + qMax<qint64>(count, 0));
    if (count < 0)
        m_pending = { 0, m_input.errorString() };
    return count;
}

// UTF-16 says what it is by its mark; any other encoding has to be named.
// False when the input is empty.
bool CsvReader::takeUtf16Mark()
{
    // A device may give one byte at a time, and the mark needs two.
    while (m_buffer.size() < 2 && readInto(m_buffer) > 0) { }
    if (!isUtf16Mark(m_buffer))
        return !m_buffer.isEmpty();
    m_encoding = m_buffer.startsWith('\xFF') ? "UTF-16LE" : "UTF-16BE";
    m_decoder = std::make_unique<TextDecoder>(m_encoding);
    const QByteArray text = m_buffer.mid(2);
    m_buffer.clear();
    m_undecodable = !m_decoder->decode(text, m_buffer);
    return true;
}

// False at the end of the input or a read error.
bool CsvReader::readPiece()
{
    if (m_firstRead) {
        m_firstRead = false;
        if (!m_decoder)
            return takeUtf16Mark();
    }
    if (!m_decoder)
        return readInto(m_buffer) > 0;
    QByteArray raw;
    const qint64 count = readInto(raw);
    m_undecodable = count > 0 && !m_decoder->decode(raw, m_buffer);
    return count > 0;
}

CsvError CsvReader::notOfTheEncoding(qint64 line) const
{
    if (m_encoding.isEmpty())
        return { line,
            translated("the text is not UTF-8; if it is Windows-1252, as Excel and LibreOffice "
                       "write CSV by default, import it with --encoding windows-1252, or save "
                       "it as CSV UTF-8") };
    return { line, translated("the text is not %1").arg(QString::fromLatin1(m_encoding)) };
}

bool CsvReader::readMore()
{
    m_buffer.remove(0, m_position);
    m_position = 0;
    const qsizetype start = m_buffer.size();
    bool more = true;
    // A piece can decode to no text at all, such as half a UTF-16 character, so reading goes on
    // until text comes or something ends it.
    while (more && m_buffer.size() == start && !m_undecodable && m_pending.reason.isEmpty())
        more = readPiece();
    // When more is false this call has added no text, so m_utf8 has seen all there was, and a
    // character still open was cut short by the end of the input.
    const bool cutShort = m_decoder ? !m_decoder->atCharacterEnd() : !m_utf8.atCharacterEnd();
    if (!more && m_pending.reason.isEmpty() && cutShort)
        m_undecodable = true;
    for (qsizetype i = start; i < m_buffer.size(); ++i) {
        const auto byte = uchar(m_buffer.at(i));
        if (!m_utf8.add(byte)) {
            m_undecodable = true;
            // The text before the bad byte stays, so the records ahead of it are still given.
            m_buffer.truncate(i);
            break;
        }
        // m_crRead outlasts the call, so a CR LF split between two pieces counts as one line.
        if (endsLine(byte, m_crRead ? '\r' : 0))
            ++m_linesRead;
        m_crRead = byte == '\r';
    }
    // m_linesRead runs ahead of m_line and names the line of the bad byte, not the one being
    // parsed. A read error already waiting is kept.
    if (m_undecodable && m_pending.reason.isEmpty())
        m_pending = notOfTheEncoding(m_linesRead);
    m_inputEnded = !more || !m_pending.reason.isEmpty();
    return m_buffer.size() > start;
}

bool CsvReader::advance()
{
    const int byte = peek();
    ++m_position;
    ++m_taken;
    if (endsLine(byte, m_previous))
        ++m_line;
    m_previous = byte;
    // Separators, quotes and the line end count too; a record of exactly longestCsvRecord bytes
    // still passes.
    if (++m_recordSize <= longestCsvRecord)
        return true;
    return fail({ m_recordLine,
        translated("the record that starts here is longer than %1 MiB, more than any row of "
                   "courses")
            .arg(longestCsvRecord / (1024 * 1024)) });
}

bool CsvReader::readRecord(CsvRecord &record)
{
    record.line = m_recordLine = m_line;
    record.fields.clear();
    m_recordSize = 0;
    for (;;) {
        QByteArray field;
        if (!readField(field))
            return false;
        record.fields.append(field);
        const int byte = peek();
        // The end of what could be read is the end of the record only when
        // nothing is wrong after it.
        if (byte < 0)
            return m_pending.reason.isEmpty() || fail(m_pending);
        if (!advance())
            return false;
        // The LF goes with its CR, or it would be read as an empty record of its own.
        if (byte == '\r' && peek() == '\n')
            return advance();
        // After a separator another field is read even at the end of the line, so "a,b," has three
        // fields, the last one empty.
        if (byte != m_separator)
            return true;
    }
}

bool CsvReader::readField(QByteArray &field)
{
    if (!skipBlanks())
        return false;
    if (peek() == '"') {
        if (!readQuoted(field) || !skipBlanks() || !endsField())
            return false;
        trimBlanks(field);
        return true;
    }
    for (int byte = peek(); byte >= 0 && byte != m_separator && !isLineEndByte(byte);
         byte = peek()) {
        if (byte == '"')
            return fail({ m_line, translated("a quote inside a field that is not quoted") });
        field.append(char(byte));
        if (!advance())
            return false;
    }
    trimBlanks(field);
    return true;
}

bool CsvReader::readQuoted(QByteArray &field)
{
    // An open quote can swallow the rest of the input, so the error names the line where it began.
    const qint64 startLine = m_line;
    if (!advance())
        return false;
    for (;;) {
        const int byte = peek();
        if (byte < 0)
            return fail(m_pending.reason.isEmpty()
                    ? CsvError { startLine, translated("a quoted field is not closed") }
                    : m_pending);
        if (!advance())
            return false;
        // In "a""b" the second quote is followed by a third, so one of the two is taken as text
        // and the field is a"b; the last quote has none after it and closes the field.
        if (byte == '"') {
            if (peek() != '"')
                return true;
            if (!advance())
                return false;
        }
        field.append(char(byte));
    }
}

bool CsvReader::skipBlanks()
{
    while (isBlank(peek())) {
        if (!advance())
            return false;
    }
    return true;
}

bool CsvReader::endsField()
{
    const int byte = peek();
    if (byte < 0 || byte == m_separator || isLineEndByte(byte))
        return true;
    return fail({ m_line, translated("text after the closing quote of a field") });
}

// Returns false so that a caller can set the error and give up in one statement.
bool CsvReader::fail(const CsvError &error)
{
    m_error = error;
    return false;
}

} // namespace Tallyra
