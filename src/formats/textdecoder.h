// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TEXTDECODER_H
#define TALLYRA_TEXTDECODER_H

#include <QByteArray>
#include <QString>

#include <iconv.h>

namespace Tallyra {

// Whether the C library's iconv knows the encoding; error says why not.
bool parseEncoding(const QString &text, QByteArray &encoding, QString &error);

// Turns text of another encoding into UTF-8 a piece at a time, through
// iconv, so a character may be split between two pieces.
class TextDecoder
{
public:
    // encoding as parseEncoding took it.
    explicit TextDecoder(const QByteArray &encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    // Appends the UTF-8 of the bytes to out, keeping a character cut short
    // at their end for the next piece; false at the first byte that is not
    // of the encoding, after appending what came before it.
    bool decode(const QByteArray &bytes, QByteArray &out);

    // Whether the bytes so far end where a character ends.
    bool atCharacterEnd() const { return m_pending.isEmpty(); }

private:
    iconv_t m_iconv;
    QByteArray m_pending;
};

} // namespace Tallyra

#endif // TALLYRA_TEXTDECODER_H
