// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CSV_H
#define TALLYRA_CSV_H

#include "textdecoder.h"
#include "unicodetext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace Tallyra {

// The separators spreadsheets write between fields.
constexpr char commaSeparator = ',';
constexpr char semicolonSeparator = ';';
constexpr char tabSeparator = '\t';

// Whether a CSV begins with the UTF-8 byte-order mark, for spreadsheets that
// take text without one for their own code page.
enum class ByteOrderMark { Without, With };

// What a CSV begins with: the byte-order mark, or nothing.
QString csvStart(ByteOrderMark mark);

// A field as RFC 4180 writes it: in quotes, its quotes doubled, when it holds
// a comma, a quote, a carriage return or a line feed, or begins or ends with
// a blank the reader would trim; as it is otherwise.
QString csvField(const QString &text);

// The fields joined with commas into one record, ended with CR LF.
QString csvRecord(const QStringList &fields);

struct CsvRecord
{
    qint64 line = 0; // where the record starts, from 1
    QList<QByteArray> fields; // UTF-8, as the reader gives them
};

// Where and why text is not CSV.
struct CsvError
{
    qint64 line = 0; // 0 when the reason is on no line, as a failed read is
    QString reason;
};

// No spreadsheet row of courses comes near it; it keeps an endless line from
// being held.
constexpr qsizetype longestCsvRecord = 1024 * 1024;

// Why an input stops that would give a larger book than a course book file
// can be, or holds as much and no course.
QString largerThanABookFile();

// The field without the blanks a spreadsheet or a typist leaves around it:
// spaces, tabs and no-break spaces, in UTF-8.
void trimBlanks(QByteArray &field);

// Reads CSV from a device a piece at a time, so only the record at hand is
// held: fields split at the separator, records at LF, CR LF or CR; a field in
// quotes may hold anything, a doubled quote standing for one; every field,
// quoted or not, is trimmed of blanks. The text is UTF-8, or UTF-16 by its
// byte-order mark, or of the encoding named; a UTF-8 byte-order mark at its
// start is skipped, and a first line sep=X names the separator.
class CsvReader
{
public:
    // separator 0: the one the sep= line names, or else the one of comma,
    // semicolon and tab that the first line that is not empty holds most of
    // outside quotes (semicolon, then comma, on a tie; comma when it holds
    // none). encoding as parseEncoding takes it; empty for UTF-8.
    explicit CsvReader(QIODevice &input, char separator = 0, const QByteArray &encoding = {});

    enum Result { Record, End, Failed };

    // The next record that holds something (rows of empty fields, such as
    // the ,, a spreadsheet writes for an empty row, are skipped), the end,
    // or the first failure: text that is not of its encoding or not CSV, a
    // record longer than longestCsvRecord, more than a course book file's
    // size of empty rows, or the device's read error. After a failure every
    // call fails the same way.
    Result next(CsvRecord &record, CsvError &error);

private:
    bool start();
    bool takeUtf16Mark();
    bool readPiece();
    bool takeSeparatorLine();
    bool skipLineEnds();
    void detectSeparator();
    qint64 readInto(QByteArray &bytes);
    CsvError notOfTheEncoding(qint64 line) const;
    // The byte offset bytes ahead, reading as needed; -1 past the end.
    int peekAt(qsizetype offset);
    int peek() { return m_position < m_buffer.size() ? uchar(m_buffer.at(m_position)) : peekAt(0); }
    bool readMore();
    // Takes the byte peeked; false when the record grows too long.
    bool advance();
    bool readRecord(CsvRecord &record);
    bool readField(QByteArray &field);
    bool readQuoted(QByteArray &field);
    bool skipBlanks();
    bool endsField();
    bool isBlank(int byte) const { return byte == ' ' || (byte == '\t' && m_separator != '\t'); }
    bool fail(const CsvError &error);

    QIODevice &m_input;
    char m_separator;
    QByteArray m_encoding;
    std::unique_ptr<TextDecoder> m_decoder;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qint64 m_line = 1;
    int m_previous = -1;
    qint64 m_recordLine = 1;
    qsizetype m_recordSize = 0;
    // Bytes taken in all, and when the last record that held something ended.
    qint64 m_taken = 0;
    qint64 m_heldEnd = 0;
    bool m_started = false;
    bool m_firstRead = true;
    // Bytes are checked as they arrive; the buffer stops before a bad one,
    // whose error waits there.
    Utf8Checker m_utf8;
    qint64 m_linesRead = 1;
    bool m_crRead = false;
    bool m_inputEnded = false;
    bool m_undecodable = false;
    CsvError m_pending;
    CsvError m_error;
};

} // namespace Tallyra

#endif // TALLYRA_CSV_H
