// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_RATIONALTYPE_H
#define TALLYRA_RATIONALTYPE_H

#include "rational.h"

#include <QMetaType>

// Rational as a column of data-driven tests.
Q_DECLARE_METATYPE(Tallyra::Rational)

#endif // TALLYRA_RATIONALTYPE_H
