// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereplace.h"
#include "gp.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    const bool withoutDisplay = Tallyra::chooseOffscreenWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    Tallyra::describeApplication();
    const std::optional<QString> book = Tallyra::bookFromCommandLine(QApplication::arguments());
    if (withoutDisplay)
        return Tallyra::refuseWindowWithoutDisplay();
    gp window;
    Tallyra::showWindow(window, book);
    return app.exec();
}
