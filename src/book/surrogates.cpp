// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "surrogates.h"

namespace Tallyra {

// Judges a code unit by one neighbour, the next for a high surrogate and the previous for a low
// one; index must lie within the text.
bool isLoneSurrogate(QStringView text, qsizetype index)
{
    const QChar unit = text.at(index);
    if (unit.isHighSurrogate())
        return index + 1 >= text.size() || !text.at(index + 1).isLowSurrogate();
    if (unit.isLowSurrogate())
        return index == 0 || !text.at(index - 1).isHighSurrogate();
    return false;
}

} // namespace Tallyra
