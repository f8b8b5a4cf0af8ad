// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "json.h"

#include "unicodetext.h"

#include <charconv>

namespace Tallyra {

namespace {

// Writes strings and doubles as JSON tokens. jsonString passes each UTF-16 unit through or hands
// it here, where the short escapes are tried before the numeric one.
QString escaped(char16_t unit)
{
    switch (unit) {
    case u'"':
        return QStringLiteral("\\\"");
    case u'\\':
        return QStringLiteral("\\\\");
    case u'\b':
        return QStringLiteral("\\b");
    case u'\f':
        return QStringLiteral("\\f");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        return unicodeEscape(unit);
    }
}

} // namespace

QString jsonString(const QString &text)
{
    QString json = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Both halves of a proper surrogate pair go through unchanged; a lone one is escaped
        // because UTF-8 cannot encode it.
        if (unit < 0x20 || unit == u'"' || unit == u'\\' || isLoneSurrogate(text, i))
            json += escaped(unit);
        else
            json += QChar(unit);
    }
    return json + QLatin1Char('"');
}

QString jsonNumber(double value)
{
    // Room for the longest fixed form, that of the smallest double.
    char digits[400];
    // Without a precision, to_chars gives the shortest digits that read back the same. It writes
    // no terminating null, so the length comes from result.ptr.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, int(result.ptr - digits));
}

} // namespace Tallyra
