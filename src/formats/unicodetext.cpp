// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicodetext.h"

#include "translation.h"

namespace Tallyra {

namespace {

// Finds what a terminal or UTF-8 cannot take as it is. escapedForTerminal asks needsEscape about
// each unit and takes the replacement from terminalEscape, which falls back on unicodeEscape. The
// two name checks return the reason as a message, empty when there is none. Utf8Checker::start
// handles a character's first byte and sets the count and range by which add judges the bytes that
// follow.
bool isBidiControl(char16_t unit)
{
    return unit == 0x061C || (unit >= 0x200E && unit <= 0x200F)
        || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

bool needsEscape(QStringView text, qsizetype index)
{
    const char16_t unit = text.at(index).unicode();
    // 0x7F to 0x9F are DEL and the C1 controls; some terminals take 0x9B for ESC [.
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || isBidiControl(unit)
        || isLoneSurrogate(text, index);
}

QString terminalEscape(char16_t unit)
{
    switch (unit) {
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    default:
        return unicodeEscape(unit);
    }
}

} // namespace

QString unicodeEscape(char16_t unit)
{
    return QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

QString escapedForTerminal(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (needsEscape(text, i))
            escaped += terminalEscape(text.at(i).unicode());
        else
            escaped += text.at(i);
    }
    return escaped;
}

QString nameUtf8CannotHold(const QString &name)
{
    if (QStringView(name).isValidUtf16())
        return QString();
    return translated("the course \"%1\" cannot be written exactly: its name holds a lone "
                      "UTF-16 surrogate, which UTF-8 cannot hold (--format json keeps it)")
        .arg(name);
}

QString namesUtf8CannotHold(const strPairMap_t &book)
{
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        if (const QString reason = nameUtf8CannotHold(it.key()); !reason.isEmpty())
            return reason;
    }
    return QString();
}

bool Utf8Checker::start(uchar byte)
{
    // The range of an ordinary continuation byte. Only a second byte may have a narrower one, so
    // add restores this range after it.
    m_low = 0x80;
    m_high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin longer forms of ASCII.
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_needed = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_needed = 2;
        if (byte == 0xE0)
            m_low = 0xA0; // shorter forms
        else if (byte == 0xED)
            m_high = 0x9F; // surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_needed = 3;
        if (byte == 0xF0)
            m_low = 0x90;
        else if (byte == 0xF4)
            m_high = 0x8F; // beyond U+10FFFF
    } else {
        // add accepts bytes below 0x80 itself, so what ends here is a stray continuation byte,
        // 0xC0, 0xC1 or 0xF5 and above.
        return false;
    }
    return true;
}

} // namespace Tallyra
