// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for what Load does with a file before the window shows
// it: any bytes are refused with a reason, or give a book whose totals the
// window can sum, take any course out of, and add to any course the spin
// boxes allow, all within its 32-bit arithmetic.
#include "bookfile.h"
#include "booktotals.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

QString bookPath;

void requireInt(qint64 total)
{
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        std::abort();
}

void checkTotalsTheWindowForms(const strPairMap_t &book)
{
    qint64 tnu = 0;
    qint64 tcp = 0;
    for (const QPair<int, int> &course : book) {
        requireInt(tnu += course.first);
        requireInt(tcp += qint64(course.first) * course.second);
    }
    for (const QPair<int, int> &course : book) {
        requireInt(tnu - course.first);
        requireInt(tcp - qint64(course.first) * course.second);
    }
    for (int unit = 0; unit <= 5; ++unit) {
        for (int grade = 0; grade <= 5; ++grade) {
            if (Tallyra::totalsStayInRange(book, qMakePair(unit, grade))) {
                requireInt(tnu + unit);
                requireInt(tcp + unit * grade);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    bookPath = dir.filePath(QStringLiteral("input.tly"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(bookPath);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    strPairMap_t book;
    QString error;
    if (Tallyra::readBookFile(bookPath, book, error))
        checkTotalsTheWindowForms(book);
    else if (!book.isEmpty() || error.isEmpty())
        std::abort();
    return 0;
}
