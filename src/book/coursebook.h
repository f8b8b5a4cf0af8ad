// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_COURSEBOOK_H
#define TALLYRA_COURSEBOOK_H

#include <QMultiMap>
#include <QPair>
#include <QString>

// Course name to (unit, grade), in QString order. A multi-map because a
// loaded file may name a course twice; the Add command keeps names unique.
using strPairMap_t = QMultiMap<QString, QPair<int, int>>;

#endif // TALLYRA_COURSEBOOK_H
