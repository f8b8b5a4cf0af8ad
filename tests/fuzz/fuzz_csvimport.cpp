// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for import: any bytes, CSV or a workbook, either give a
// course book that the book reader takes back whole and that its own CSV
// imports again as the same book, or give nothing and a reason; read whole
// or in two pieces alike.
#include "bookfile.h"
#include "csvbook.h"
#include "workbook.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Hands out the bytes in two reads, split at the given byte.
class TwoPieces : public QIODevice
{
public:
    TwoPieces(const QByteArray &bytes, qsizetype split)
        : m_bytes(bytes)
        , m_split(split)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        const qsizetype end = m_position < m_split ? m_split : m_bytes.size();
        const qint64 count = qMin<qint64>(most, end - m_position);
        std::copy_n(m_bytes.constData() + m_position, count, data);
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_split;
    qsizetype m_position = 0;
};

struct Outcome
{
    bool done = false;
    QByteArray book;
    Tallyra::CsvError error;
};

Outcome importFrom(QIODevice &input)
{
    Outcome outcome;
    outcome.done =
        Tallyra::importSpreadsheet(input, Tallyra::CsvImport(), outcome.book, outcome.error);
    return outcome;
}

Outcome importBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return importFrom(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Outcome whole = importBytes(bytes);
    TwoPieces pieces(bytes, bytes.size() / 2);
    const Outcome split = importFrom(pieces);
    if (split.done != whole.done || split.book != whole.book || split.error.line != whole.error.line
        || split.error.reason != whole.error.reason)
        std::abort();
    if (!whole.done) {
        if (!whole.book.isEmpty() || whole.error.reason.isEmpty())
            std::abort();
        return 0;
    }
    strPairMap_t book;
    if (whole.book.size() > Tallyra::maxBookFileSize || !Tallyra::decodeBook(whole.book, book)
        || Tallyra::encodeBook(book) != whole.book)
        std::abort();
    QByteArray csv;
    QString error;
    if (!Tallyra::bookCsv(book, csv, error))
        std::abort();
    const Outcome again = importBytes(csv);
    if (!again.done || again.book != whole.book)
        std::abort();
    return 0;
}
