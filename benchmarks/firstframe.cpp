// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into a window program, this ends the program as soon as a window has
// drawn its first frame, so that the time to run the program is its time to
// the first frame. Destructors are skipped: they are not part of starting.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void exitAtOnce()
{
    std::fflush(stdout);
    std::_Exit(EXIT_SUCCESS);
}

class FirstFrame : public QObject
{
protected:
    // A window paints itself before its children; the frame is flushed to
    // the screen before the event loop runs the next timer.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            QTimer::singleShot(0, exitAtOnce);
        return false;
    }
};

void endAtFirstFrame()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(endAtFirstFrame)
