// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textdecoder.h"

#include "translation.h"

#include <cerrno>

namespace Tallyra {

namespace {

// iconv_open reports failure as -1 cast to iconv_t, not as null, so each handle is compared with
// this before use or closing.
const iconv_t noIconv = reinterpret_cast<iconv_t>(-1);

iconv_t openToUtf8(const QByteArray &encoding)
{
    return iconv_open("UTF-8", encoding.constData());
}

} // namespace

bool parseEncoding(const QString &text, QByteArray &encoding, QString &error)
{
    const QByteArray name = text.trimmed().toLatin1();
    // Blank text is refused before iconv_open, since glibc takes an empty name for the locale's
    // own encoding.
    const iconv_t probe = text.trimmed().isEmpty() ? noIconv : openToUtf8(name);
    if (probe == noIconv) {
        error = translated("\"%1\" is no encoding the C library's iconv knows (iconv --list "
                           "names them)")
                    .arg(text);
        return false;
    }
    iconv_close(probe);
    encoding = name;
    return true;
}

TextDecoder::TextDecoder(const QByteArray &encoding)
    : m_iconv(openToUtf8(encoding))
{ }

TextDecoder::~TextDecoder()
{
    if (m_iconv != noIconv)
        iconv_close(m_iconv);
}

bool TextDecoder::decode(const QByteArray &bytes, QByteArray &out)
{
    if (m_iconv == noIconv)
        return false;
    m_pending += bytes;
    char *in = m_pending.data();
    size_t inLeft = size_t(m_pending.size());
    bool done = false;
    // Starts as E2BIG so that the loop runs at least once; after that, only a full output buffer
    // repeats it.
    int reason = E2BIG;
    while (!done && reason == E2BIG) {
        const qsizetype start = out.size();
        // Ten bytes left get 56 bytes of room; should that run out, the next round goes on from
        // where in stopped.
        out.resize(start + qsizetype(inLeft) * 4 + 16);
        char *written = out.data() + start;
        size_t outLeft = size_t(out.size() - start);
        done = iconv(m_iconv, &in, &inLeft, &written, &outLeft) != size_t(-1);
        reason = errno;
        out.truncate(written - out.constData());
    }
    // iconv moved in past what it converted, so only the unconverted tail stays, to go before the
    // next piece.
    m_pending.remove(0, in - m_pending.constData());
    // EINVAL: a character cut short at the end, which the next piece completes.
    return done || reason == EINVAL;
}

} // namespace Tallyra
