// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_REPEATEDNAMES_H
#define TALLYRA_REPEATEDNAMES_H

#include "bookof.h"

#include <QString>

// Books in which the name field's text alone does not tell the entries apart.

// A name as long as the name field holds, and a longer one it shows cut to it.
inline const QString longName = QString(50, 'A');
inline const QString longerName = longName + 'B';

// Inserted last first, as a file lists them: MTH 2/4 is the first MTH.
inline strPairMap_t bookNamingMthTwice()
{
    return bookOf({ { "MTH", 1, 4 }, { "MTH", 2, 4 }, { "BIO", 2, 5 } });
}

inline strPairMap_t bookWithANameCutToAnother()
{
    return bookOf({ { longName, 1, 1 }, { longerName, 2, 2 }, { "C", 3, 3 } });
}

#endif // TALLYRA_REPEATEDNAMES_H
