// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for the course book reader: any bytes either read whole
// into a book that writes back to the same book, or read as nothing at all.
#include "bookfile.h"
#include "booktotals.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    strPairMap_t book;
    if (Tallyra::decodeBook(bytes, book)) {
        strPairMap_t again;
        if (!Tallyra::decodeBook(Tallyra::encodeBook(book), again) || again != book)
            std::abort();
        Tallyra::totalsStayInRange(book);
    } else if (!book.isEmpty()) {
        std::abort();
    }
    return 0;
}
