// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKOF_H
#define TALLYRA_BOOKOF_H

#include "coursebook.h"

#include <tuple>

// A book from (name, unit, grade) entries, inserted in the order given.
inline strPairMap_t bookOf(const QList<std::tuple<QString, int, int>> &entries)
{
    strPairMap_t book;
    for (const auto &[name, unit, grade] : entries)
        book.insert(name, qMakePair(unit, grade));
    return book;
}

#endif // TALLYRA_BOOKOF_H
