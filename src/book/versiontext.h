// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_VERSIONTEXT_H
#define TALLYRA_VERSIONTEXT_H

#include <QString>

namespace Tallyra {

// What --version prints for each of the package's programs, in the GNU form:
// the program, the package and its version, then the copyright and licence.
QString versionText(const QString &program);

} // namespace Tallyra

#endif // TALLYRA_VERSIONTEXT_H
