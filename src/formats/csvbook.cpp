#include "csvbook.h"

#include "translation.h"

#include "courserules.h"

#include <QHash>
#include <QStringDecoder>

namespace Tallyra {

namespace {

const QStringList header { QStringLiteral("name"), QStringLiteral("unit"),
    QStringLiteral("grade") };

bool isHeader(const CsvRecord &record)
{
    if (record.fields.size() != header.size())
        return false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (record.fields.at(i).compare(header.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The line of the first byte that is not UTF-8. A line feed byte never stands
// inside a multi-byte sequence, so each line can be decoded alone.
int firstLineNotUtf8(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringConverter::Utf8);
        const QString ignored = decoder.decode(lines.at(i));
        if (decoder.hasError())
            return int(i + 1);
    }
    return 0;
}

bool decodeUtf8(const QByteArray &bytes, QString &text, CsvError &error)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    text = decoder.decode(bytes);
    if (!decoder.hasError())
        return true;
    error = { firstLineNotUtf8(bytes), translated("the text is not UTF-8") };
    return false;
}

class BookBuilder
{
public:
    bool add(const CsvRecord &record, CsvError &error)
    {
        error.line = record.line;
        if (record.fields.size() != header.size()) {
            error.reason = translated("expected 3 fields (name,unit,grade), found %1")
                               .arg(record.fields.size());
            return false;
        }
        const QString &name = record.fields.at(0);
        error.reason = nameProblem(name);
        if (!error.reason.isEmpty())
            return false;
        if (const auto first = m_lines.constFind(name); first != m_lines.cend()) {
            error.reason = translated("the name \"%1\" is on line %2 already")
                               .arg(name, QString::number(*first));
            return false;
        }
        int unit = 0, grade = 0;
        if (!parseCourseValue(record.fields.at(1), translated("unit"), unit, error.reason)
            || !parseCourseValue(record.fields.at(2), translated("grade"), grade, error.reason))
            return false;
        m_lines.insert(name, record.line);
        m_book.insert(name, qMakePair(unit, grade));
        return true;
    }

    const strPairMap_t &book() const { return m_book; }

private:
    strPairMap_t m_book;
    QHash<QString, int> m_lines;
};

} // namespace

QByteArray bookCsv(const strPairMap_t &book)
{
    QString csv = csvRecord(header);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        csv += csvRecord(
            { it.key(), QString::number(it.value().first), QString::number(it.value().second) });
    }
    return csv.toUtf8();
}

bool importCsv(const QByteArray &bytes, strPairMap_t &book, CsvError &error)
{
    book.clear();
    QString text;
    QList<CsvRecord> records;
    if (!decodeUtf8(bytes, text, error) || !parseCsv(text, records, error))
        return false;
    BookBuilder builder;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i == 0 && isHeader(records.at(i)))
            continue;
        if (!builder.add(records.at(i), error))
            return false;
    }
    book = builder.book();
    return true;
}

} // namespace Tallyra
