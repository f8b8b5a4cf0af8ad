// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TRANSLATION_H
#define TALLYRA_TRANSLATION_H

#include <QCoreApplication>
#include <QString>

namespace Tallyra {

// The library's own messages, translatable under one context.
inline QString translated(const char *text)
{
    return QCoreApplication::translate("Tallyra", text);
}

} // namespace Tallyra

#endif // TALLYRA_TRANSLATION_H
