// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_degreewindow, in one of two ways:
//   layout PATH...  opens the degree window on the paths as the program
//                   does, on the screen its environment sets up, and prints
//                   one "what x y width height" a line: the screen's
//                   available area, the window's frame, the page's viewport
//                   and the page; the GPA chart's view, the chart and its
//                   plot area in the view; then each class name beside a
//                   bound line as "name" and its rect in the view, followed
//                   by its text.
//   close PATH...   runs the program's window on the paths and closes it,
//                   as a user does, once its standard input ends; the
//                   program must then leave, whatever it is still reading.
#include "degreeprogram.h"
#include "degreewindow.h"

#include <QApplication>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

void print(QTextStream &out, const QString &what, const QRectF &rect, const QString &text = {})
{
    const QRect whole = rect.toAlignedRect();
    out << what << ' ' << whole.x() << ' ' << whole.y() << ' ' << whole.width() << ' '
        << whole.height() << (text.isEmpty() ? QString() : ' ' + text) << '\n';
}

int printLayout(const QStringList &paths)
{
    DegreeWindow window;
    QSignalSpy shown(&window, &DegreeWindow::degreeShown);
    window.showOpening(paths);
    if ((shown.isEmpty() && !shown.wait(30000)) || !QTest::qWaitForWindowExposed(&window))
        return 1;
    // Layouts settle through posted events.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QTextStream out(stdout);
    print(out, "available", window.screen()->availableGeometry());
    print(out, "frame", window.frameGeometry());
    const auto *scroll = window.findChild<QScrollArea *>("degreeScroll");
    print(out, "viewport", scroll->viewport()->rect());
    print(out, "page", scroll->widget()->rect());
    const auto *view = window.findChild<QChartView *>("gpaChartView");
    QChart *chart = view->chart();
    const auto inView = [view, chart](const QRectF &rect) {
        return view->mapFromScene(chart->mapToScene(rect)).boundingRect();
    };
    print(out, "view", view->rect());
    print(out, "chart", inView(chart->rect()));
    print(out, "plot", inView(chart->plotArea()));
    for (QGraphicsItem *item : chart->childItems()) {
        if (const auto *name = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item);
            name && name->isVisible())
            print(out, "name", inView(name->mapRectToParent(name->boundingRect())), name->text());
    }
    return 0;
}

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
    if (arguments.value(1) == QLatin1String("layout"))
        return printLayout(paths);
    if (arguments.value(1) != QLatin1String("close"))
        return 2;
    closeWhenInputEnds(&application);
    return Tallyra::runDegreeWindow(paths);
}
