// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "versiontext.h"

#include "translation.h"

namespace Tallyra {

// Puts the program's name and the version, which stay untranslated, before the translated notice.
// TALLYRA_VERSION must be a string literal, since it is joined to the literals around it at
// compile time.
QString versionText(const QString &program)
{
    return program + QStringLiteral(" (Tallyra) " TALLYRA_VERSION "\n")
        + translated("Copyright (C) 2026 The Tallyra developers\n"
                     "License GPLv3+: GNU GPL version 3 or later "
                     "<https://gnu.org/licenses/gpl.html>.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace Tallyra
