#ifndef TALLYRA_CSVBOOK_H
#define TALLYRA_CSVBOOK_H

#include "coursebook.h"
#include "csv.h"

#include <QByteArray>

namespace Tallyra {

// The book as CSV in UTF-8: the header name,unit,grade, then one record per
// course in key order, CR LF after each.
QByteArray bookCsv(const strPairMap_t &book);

// A book from a spreadsheet's CSV in UTF-8: records of name, unit and grade,
// with or without that header (in any letter case) first. All or nothing:
// false, an empty book and the first bad line with the reason otherwise;
// every name must suit the window's name field and be new, every unit and
// grade a whole number from 0 to 5.
bool importCsv(const QByteArray &bytes, strPairMap_t &book, CsvError &error);

} // namespace Tallyra

#endif // TALLYRA_CSVBOOK_H
