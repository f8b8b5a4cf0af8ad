// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_JSON_H
#define TALLYRA_JSON_H

#include <QString>

namespace Tallyra {

// A JSON string: quotes, backslashes, control characters and unpaired
// surrogates escaped, all else as it is.
QString jsonString(const QString &text);

// The shortest JSON number that reads back as the same double, never in
// exponent notation.
QString jsonNumber(double value);

} // namespace Tallyra

#endif // TALLYRA_JSON_H
