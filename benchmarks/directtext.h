// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DIRECTTEXT_H
#define TALLYRA_DIRECTTEXT_H

#include "coursebook.h"
#include "totalstext.h"

#include <QByteArray>

// The floor of the text export: the same bytes as the text report, appended
// field by field to one reserved byte array.
QByteArray directTextReport(const strPairMap_t &book, const Tallyra::TotalsText &totals);

#endif // TALLYRA_DIRECTTEXT_H
