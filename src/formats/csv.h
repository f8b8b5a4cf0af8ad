#ifndef TALLYRA_CSV_H
#define TALLYRA_CSV_H

#include <QList>
#include <QString>
#include <QStringList>

namespace Tallyra {

// A field as RFC 4180 writes it: in quotes, its quotes doubled, when it holds
// a comma, a quote, a carriage return or a line feed; as it is otherwise.
QString csvField(const QString &text);

// The fields joined into one record, ended with CR LF.
QString csvRecord(const QStringList &fields);

struct CsvRecord
{
    int line = 0; // where the record starts, from 1
    QStringList fields;
};

// Where and why text is not CSV.
struct CsvError
{
    int line = 0;
    QString reason;
};

// The records of RFC 4180 text: fields split at commas, records at LF or
// CR LF; quoted fields may hold anything, a doubled quote standing for one.
// Empty lines are skipped and the last line end is optional.
bool parseCsv(const QString &text, QList<CsvRecord> &records, CsvError &error);

} // namespace Tallyra

#endif // TALLYRA_CSV_H
