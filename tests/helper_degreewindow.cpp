// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_degreewindow:
//   close PATH...   runs the program's window on the paths and closes it,
//                   as a user does, once its standard input ends; the
//                   program must then leave, whatever it is still reading.
#include "degreeprogram.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace {

// Closes every window once standard input ends; until then the window,
// shown after a moment when the books take long, may not be there to close.
void closeWhenInputEnds(QObject *owner)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    QObject::connect(input, &QSocketNotifier::activated, owner, [input, owner] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) > 0)
            return;
        input->setEnabled(false);
        auto *closing = new QTimer(owner);
        QObject::connect(closing, &QTimer::timeout, &QApplication::closeAllWindows);
        closing->start(20);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("Tallyra"));
    application.setApplicationName(QStringLiteral("Tallyra Degree"));
    const QStringList arguments = application.arguments();
    const QStringList paths = arguments.mid(2);
    if (arguments.value(1) != QLatin1String("close"))
        return 2;
    closeWhenInputEnds(&application);
    return Tallyra::runDegreeWindow(paths);
}
