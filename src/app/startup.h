// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_STARTUP_H
#define TALLYRA_STARTUP_H

#include <QIcon>
#include <QString>
#include <QStringList>

#include <optional>

class gp;

namespace Tallyra {

// The toolkit needs a display before it reads any option, even --version.
// With none at all (no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, -platform or
// -display), this picks the offscreen platform so that the options that only
// print still answer, and says so; the window is then refused.
bool chooseOffscreenWithoutDisplay(int argc, char **argv);

// Says on standard error that no window can be shown without a display.
int refuseWindowWithoutDisplay();

// Names the program to the toolkit and the desktop: its name, version,
// desktop entry and icon, at every installed size, each read when first drawn.
void describeApplication();

// The program's icon at the sizes window managers draw a window's icon at.
QIcon windowManagerIcon();

// The course book the command line names, as an absolute path like the Load
// dialog gives, or none. --help, --version and wrong use print and exit, as
// the toolkit's parser does.
std::optional<QString> bookFromCommandLine(const QStringList &arguments);

// Shows the window first, so the boxes of a refused book have it as parent,
// then opens the book as Load does.
void showWindow(gp &window, const std::optional<QString> &book);

} // namespace Tallyra

#endif // TALLYRA_STARTUP_H
