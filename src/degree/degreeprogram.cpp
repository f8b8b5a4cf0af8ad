// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreeprogram.h"

#include "degreewindow.h"
#include "detachedrun.h"

#include <QApplication>

namespace Tallyra {

int runDegreeWindow(const QStringList &paths)
{
    int status = 0;
    {
        DegreeWindow window;
        window.showOpening(paths);
        status = QApplication::exec();
    }
    // The window has kept its settings; a read it leaves may never end.
    return exitWithoutWaiting(status);
}

} // namespace Tallyra
