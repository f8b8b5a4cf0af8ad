// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filename.h"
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
    // As the system has them, after the toolkit took its own: a book's name
    // need not be UTF-8.
    const std::optional<QString> book =
        Tallyra::bookFromCommandLine(Tallyra::decodedArguments(argc, argv));
    if (withoutDisplay)
        return Tallyra::refuseWindowWithoutDisplay();
    gp window;
    Tallyra::showWindow(window, book);
    return app.exec();
}
