// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SURROGATES_H
#define TALLYRA_SURROGATES_H

#include <QStringView>

namespace Tallyra {

// Whether the code unit at index is a surrogate without its partner, which
// no UTF-8 text can hold.
bool isLoneSurrogate(QStringView text, qsizetype index);

} // namespace Tallyra

#endif // TALLYRA_SURROGATES_H
