// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The degree window on the folder given, started as tallyra-degree starts it
// and ended at the first frame that shows its figures.
#include "degreewindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class FiguresFrame : public QObject
{
public:
    bool shown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (shown && event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { std::_Exit(EXIT_SUCCESS); });
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    FiguresFrame frame;
    application.installEventFilter(&frame);
    DegreeWindow window;
    QObject::connect(&window, &DegreeWindow::degreeShown, [&] { frame.shown = true; });
    window.showOpening(application.arguments().mid(1));
    return application.exec();
}
