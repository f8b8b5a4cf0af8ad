// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREEPROGRAM_H
#define TALLYRA_DEGREEPROGRAM_H

#include <QStringList>

namespace Tallyra {

// What tallyra-degree does once its application is made: shows the window
// on the paths (the folder shown last when there are none) until it is
// closed, and gives the exit status. A read still going then, as on a hung
// mount, is not waited for: the process ends without it (exitWithoutWaiting).
int runDegreeWindow(const QStringList &paths);

} // namespace Tallyra

#endif // TALLYRA_DEGREEPROGRAM_H
