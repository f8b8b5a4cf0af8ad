#include "csv.h"

#include "translation.h"

namespace Tallyra {

namespace {

const QChar quote = QLatin1Char('"');
const QChar comma = QLatin1Char(',');
const QChar lineFeed = QLatin1Char('\n');
const QChar carriageReturn = QLatin1Char('\r');

// Reads the text field by field, counting lines.
class CsvReader
{
public:
    explicit CsvReader(const QString &text)
        : m_text(text)
    { }

    bool atEnd() const { return m_position >= m_text.size(); }
    int line() const { return m_line; }

    bool readRecord(CsvRecord &record, bool &blank, CsvError &error)
    {
        record = { m_line, {} };
        blank = lineEndLength() > 0;
        for (;;) {
            QString field;
            if (!readField(field, error))
                return false;
            record.fields.append(field);
            if (atEnd())
                return true;
            if (const int length = lineEndLength()) {
                m_position += length;
                ++m_line;
                return true;
            }
            if (m_text.at(m_position) != comma) {
                error = { m_line, translated("text after the closing quote of a field") };
                return false;
            }
            ++m_position;
            blank = false;
        }
    }

private:
    // 2 at CR LF, 1 at LF, 0 elsewhere.
    int lineEndLength() const
    {
        if (atEnd())
            return 0;
        if (m_text.at(m_position) == lineFeed)
            return 1;
        const bool crlf = m_text.at(m_position) == carriageReturn && m_position + 1 < m_text.size()
            && m_text.at(m_position + 1) == lineFeed;
        return crlf ? 2 : 0;
    }

    bool readField(QString &field, CsvError &error)
    {
        if (!atEnd() && m_text.at(m_position) == quote)
            return readQuoted(field, error);
        const qsizetype start = m_position;
        while (!atEnd() && m_text.at(m_position) != comma && lineEndLength() == 0) {
            if (m_text.at(m_position) == quote) {
                error = { m_line, translated("a quote inside a field that is not quoted") };
                return false;
            }
            ++m_position;
        }
        field = m_text.mid(start, m_position - start);
        return true;
    }

    bool readQuoted(QString &field, CsvError &error)
    {
        const int startLine = m_line;
        ++m_position;
        for (;;) {
            if (atEnd()) {
                error = { startLine, translated("a quoted field is not closed") };
                return false;
            }
            const QChar c = m_text.at(m_position++);
            if (c == quote) {
                if (atEnd() || m_text.at(m_position) != quote)
                    return true;
                ++m_position;
            } else if (c == lineFeed) {
                ++m_line;
            }
            field += c;
        }
    }

    const QString &m_text;
    qsizetype m_position = 0;
    int m_line = 1;
};

} // namespace

QString csvField(const QString &text)
{
    const bool needsQuotes = text.contains(comma) || text.contains(quote)
        || text.contains(carriageReturn) || text.contains(lineFeed);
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

bool parseCsv(const QString &text, QList<CsvRecord> &records, CsvError &error)
{
    records.clear();
    CsvReader reader(text);
    while (!reader.atEnd()) {
        CsvRecord record;
        bool blank = false;
        if (!reader.readRecord(record, blank, error))
            return false;
        if (!blank)
            records.append(record);
    }
    return true;
}

} // namespace Tallyra
