// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "csv.h"

#include "translation.h"

#include <QIODevice>

#include <array>

namespace Tallyra {

namespace {

// Writes CSV text from strings and reads CSV from a device one record at a time. On the reading
// side next() asks readRecord() for a record, which asks readField() for each field, and they look
// at bytes with peek() and take them with advance(), which keeps the line and size counts. Below
// them readMore() fills the buffer and checks UTF-8 ahead of the parser, with a line count of its
// own. What goes wrong there waits in m_pending until the parser has used the good bytes before
// it; fail() then moves it to m_error, which ends the reading for good.
const QChar quote = QLatin1Char('"');
const QChar comma = QLatin1Char(commaSeparator);
constexpr qint64 chunkSize = 64 * 1024;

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

// A field written as "" has also lost its quotes by now, so a row of those counts as empty too.
bool holdsSomething(const CsvRecord &record)
{
    for (const QByteArray &field : record.fields) {
        if (!field.isEmpty())
            return true;
    }
    return false;
}

// UTF-8 never has these bytes, and UTF-16 text, such as a spreadsheet's
// "Unicode text", begins with one of them.
CsvError utf16()
{
    return { 1, translated("the text is UTF-16, not UTF-8; save it as CSV UTF-8") };
}

CsvError notUtf8(qint64 line)
{
    return { line, translated("the text is not UTF-8") };
}

} // namespace

QString csvStart(ByteOrderMark mark)
{
    return mark == ByteOrderMark::With ? QStringLiteral("\uFEFF") : QString();
}

// Since csvRecord() joins with commas, a semicolon or an inner tab needs no quotes. The text a "b"
// becomes "a ""b""".
QString csvField(const QString &text)
{
    const bool needsQuotes = text.contains(comma) || text.contains(quote)
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || (!text.isEmpty() && (isTrimmedBlank(text.front()) || isTrimmedBlank(text.back())));
    if (!needsQuotes)
        return text;
    QString doubled = text;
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

CsvReader::CsvReader(QIODevice &input, char separator)
    : m_input(input)
    , m_separator(separator)
{ }

CsvReader::Result CsvReader::next(CsvRecord &record, CsvError &error)
{
    if (!m_started && !start()) {
        error = m_error;
        return Failed;
    }
    for (;;) {
        // readRecord() returns false on a failure but true for an empty row that is skipped, so
        // the loop comes back here to tell the two apart.
        if (!m_error.reason.isEmpty()) {
            error = m_error;
            return Failed;
        }
        // No byte is left. m_pending tells a plain end from input that broke off, and fail() makes
        // the latter the lasting error that the next pass returns.
        if (peek() < 0) {
            if (m_pending.reason.isEmpty())
                return End;
            fail(m_pending);
            continue;
        }
        if (readRecord(record) && holdsSomething(record))
            return Record;
    }
}

bool CsvReader::start()
{
    m_started = true;
    // The mark is stepped over without advance(), so it counts neither towards the record's size
    // nor as a previous byte.
    if (peekAt(0) == 0xEF && peekAt(1) == 0xBB && peekAt(2) == 0xBF)
        m_position += 3;
    if (m_separator == 0)
        detectSeparator();
    return m_error.reason.isEmpty();
}

// Looks ahead with peekAt() and takes nothing, so the line is still there to be read as the first
// record. With a;b;c,d the counts are 2 semicolons and 1 comma, and the semicolon is chosen. A
// doubled quote flips the quoted state twice and so leaves it as it was.
void CsvReader::detectSeparator()
{
    // On a tie the earlier wins: a decimal comma is likelier than a semicolon in a
    // name, a tab after a comma likelier than a comma in a tab-separated line.
    const std::array<char, 3> candidates { semicolonSeparator, commaSeparator, tabSeparator };
    std::array<int, 3> counts {};
    qsizetype offset = 0;
    while (isLineEndByte(peekAt(offset)))
        ++offset;
    bool quoted = false;
    for (; offset < longestCsvRecord; ++offset) {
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
        // Strictly greater, so an equal count later in the list does not replace an earlier
        // candidate.
        if (counts.at(i) > most) {
            most = counts.at(i);
            m_separator = candidates.at(i);
        }
    }
}

int CsvReader::peekAt(qsizetype offset)
{
    // readMore() moves the unread bytes to the front and sets m_position to 0, so the index is
    // worked out again on each pass.
    while (m_position + offset >= m_buffer.size()) {
        if (m_inputEnded || !readMore())
            return -1;
    }
    return uchar(m_buffer.at(m_position + offset));
}

// Drops the bytes already taken, appends up to one chunk and checks it. True means that good bytes
// were added, even when a bad one follows them; m_inputEnded then stops any further read.
bool CsvReader::readMore()
{
    m_buffer.remove(0, m_position);
    m_position = 0;
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + chunkSize);
    const qint64 count = m_input.read(m_buffer.data() + start, chunkSize);
    m_buffer.resize(start + qMax<qint64>(count, 0));
    if (count < 0) {
        m_pending = { 0, m_input.errorString() };
        m_inputEnded = true;
    } else if (count == 0) {
        // The checker keeps its state between chunks, so a character split over two reads is fine,
        // but one still incomplete at the end of the input is an error.
        if (!m_utf8.atCharacterEnd())
            m_pending = notUtf8(m_linesRead);
        m_inputEnded = true;
    }
    for (qsizetype i = start; i < m_buffer.size(); ++i) {
        const auto byte = uchar(m_buffer.at(i));
        if (!m_utf8.add(byte)) {
            // FF or FE points to UTF-16 only as the very first byte of the input; later it is just
            // a byte that UTF-8 cannot have.
            m_pending =
                m_checkedAny || (byte != 0xFF && byte != 0xFE) ? notUtf8(m_linesRead) : utf16();
            m_inputEnded = true;
            m_buffer.truncate(i);
            break;
        }
        // m_crRead outlives the call, so a CR that ends one chunk and the LF that begins the next
        // count as one line end.
        if (endsLine(byte, m_crRead ? '\r' : 0))
            ++m_linesRead;
        m_crRead = byte == '\r';
        m_checkedAny = true;
    }
    return m_buffer.size() > start;
}

bool CsvReader::advance()
{
    const int byte = peek();
    ++m_position;
    if (endsLine(byte, m_previous))
        ++m_line;
    m_previous = byte;
    // The size counts every byte taken, with quotes, separators and line ends. A record of 1048576
    // bytes passes and the next byte fails.
    if (++m_recordSize <= longestCsvRecord)
        return true;
    return fail({ m_recordLine,
        translated("the record that starts here is longer than %1 MiB, more than any row of "
                   "courses")
            .arg(longestCsvRecord / (1024 * 1024)) });
}

// After a separator the loop reads another field even when the line ends there, so "a," gives two
// fields, the second empty.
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
        // The LF is taken with its CR; left behind, it would be read as an empty record of its
        // own.
        if (byte == '\r' && peek() == '\n')
            return advance();
        if (byte != m_separator)
            return true;
    }
}

bool CsvReader::readField(QByteArray &field)
{
    if (!skipBlanks())
        return false;
    if (peek() == '"')
        return readQuoted(field) && skipBlanks() && endsField();
    for (int byte = peek(); byte >= 0 && byte != m_separator && !isLineEndByte(byte);
         byte = peek()) {
        if (byte == '"')
            return fail({ m_line, translated("a quote inside a field that is not quoted") });
        field.append(char(byte));
        if (!advance())
            return false;
    }
    // Only blanks at the end go, and only here: those inside quotes took the other path and are
    // kept.
    while (!field.isEmpty() && isBlank(uchar(field.back())))
        field.chop(1);
    return true;
}

// Expects the opening quote to be the next byte. The content a""b followed by a closing quote
// gives a"b: a quote is kept when another follows it, and ends the field otherwise.
bool CsvReader::readQuoted(QByteArray &field)
{
    const qint64 startLine = m_line;
    if (!advance())
        return false;
    for (;;) {
        const int byte = peek();
        // A field cut short by bad bytes or a failed read gets that error, as the missing quote
        // only follows from it. Otherwise the line of the opening quote is named, since the field
        // may have run over many lines.
        if (byte < 0)
            return fail(m_pending.reason.isEmpty()
                    ? CsvError { startLine, translated("a quoted field is not closed") }
                    : m_pending);
        if (!advance())
            return false;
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

// Leaves the separator or line end in place, because readRecord() decides by it whether another
// field follows.
bool CsvReader::endsField()
{
    const int byte = peek();
    if (byte < 0 || byte == m_separator || isLineEndByte(byte))
        return true;
    return fail({ m_line, translated("text after the closing quote of a field") });
}

bool CsvReader::fail(const CsvError &error)
{
    m_error = error;
    return false;
}

} // namespace Tallyra
