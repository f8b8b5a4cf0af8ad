// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookjson.h"

#include "booktotals.h"
#include "json.h"

namespace Tallyra {

// Builds the JSON text by hand, one object per course in the map's order and then the totals of
// the whole book, with names quoted by jsonString.
QByteArray bookJson(const strPairMap_t &book)
{
    QString json = QStringLiteral("{\"courses\":[");
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        if (it != book.cbegin())
            json += QLatin1Char(',');
        json += QStringLiteral("{\"name\":") + jsonString(it.key()) + QStringLiteral(",\"unit\":")
            + QString::number(it.value().first) + QStringLiteral(",\"grade\":")
            + QString::number(it.value().second) + QLatin1Char('}');
    }
    const BookTotals totals = bookTotals(book);
    // The arg() calls fill this literal before it is appended, so a course name containing "%1"
    // stays as it is.
    json += QStringLiteral("],\"tnu\":%1,\"tcp\":%2,\"gpa\":%3,\"gpaText\":%4}\n")
                .arg(totals.tnu)
                .arg(totals.tcp)
                .arg(jsonNumber(totals.gpa), jsonString(totalsText(totals).gpa));
    return json.toUtf8();
}

} // namespace Tallyra
