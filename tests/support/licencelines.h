// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_LICENCELINES_H
#define TALLYRA_LICENCELINES_H

// What --version prints after its first line, in the GNU form, for each program.
inline constexpr char licenceLines[] =
    "Copyright (C) 2026 The Tallyra developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

#endif // TALLYRA_LICENCELINES_H
