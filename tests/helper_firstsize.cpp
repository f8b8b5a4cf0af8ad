// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_accessibility: opens the window as the program does, on the
// screen its environment sets up, and prints the screen's available area,
// the window's frame and where Quit and the GPA lie in the window, one
// "what x y width height" a line.
#include "gp.h"
#include "startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>

namespace {

void print(QTextStream &out, const char *what, const QRect &rect)
{
    out << what << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height()
        << '\n';
}

QRect placeInWindow(const QWidget *widget)
{
    return { widget->mapTo(widget->window(), QPoint()), widget->size() };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    gp window;
    Tallyra::showWindow(window, std::nullopt);
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTextStream out(stdout);
    print(out, "available", window.screen()->availableGeometry());
    print(out, "frame", window.frameGeometry());
    print(out, "window", window.rect());
    print(out, "pbQuit", placeInWindow(window.findChild<QPushButton *>("pbQuit")));
    print(out, "gpaLineEdit", placeInWindow(window.findChild<QLineEdit *>("gpaLineEdit")));
    return 0;
}
