// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKBYTES_H
#define TALLYRA_BOOKBYTES_H

#include <QByteArray>

// Course entries as a .tly file holds them, in hex with spaces between
// fields; QByteArray::fromHex() skips the spaces.
inline const QByteArray mth = " 00000006 004D00540048 00000003 00000004";
inline const QByteArray bio = " 00000006 00420049004F 00000002 00000005";

// The file of the book MTH 3/4, BIO 2/5, as the window saves it.
inline const QByteArray twoCourses = QByteArray::fromHex("00000002" + mth + bio);

#endif // TALLYRA_BOOKBYTES_H
