// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_UNICODETEXT_H
#define TALLYRA_UNICODETEXT_H

#include "coursebook.h"
#include "surrogates.h"

#include <QString>
#include <QStringView>

namespace Tallyra {

// The code unit as \uXXXX, in small hex digits, as JSON and C write it.
QString unicodeEscape(char16_t unit);

// The text with what a terminal would act on or hide escaped: control
// characters (\t, \n, \r, the others as \uXXXX), the bidirectional
// controls and lone surrogates. For messages, so that a name cannot move the
// cursor, recolour the terminal or reorder what is shown.
QString escapedForTerminal(QStringView text);

// Why UTF-8 text cannot hold the course's name exactly, a lone surrogate in
// it, or nothing when it can.
QString nameUtf8CannotHold(const QString &name);

// The same for the first of the book's names that it cannot hold.
QString namesUtf8CannotHold(const strPairMap_t &book);

// Checks UTF-8 a byte at a time, so the bytes may come in pieces: shortest
// forms only, no surrogates, nothing above U+10FFFF.
class Utf8Checker
{
public:
    // False at the first byte that cannot follow those before it.
    bool add(uchar byte)
    {
        if (m_needed == 0)
            return byte < 0x80 || start(byte);
        if (byte < m_low || byte > m_high)
            return false;
        m_low = 0x80;
        m_high = 0xBF;
        --m_needed;
        return true;
    }

    // Whether the bytes so far end where a character ends.
    bool atCharacterEnd() const { return m_needed == 0; }

private:
    bool start(uchar byte);

    int m_needed = 0;
    uchar m_low = 0x80;
    uchar m_high = 0xBF;
};

} // namespace Tallyra

#endif // TALLYRA_UNICODETEXT_H
