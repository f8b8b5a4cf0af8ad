// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints how long the course book takes to write, read, load, clear and
// export for books of growing size; each figure should grow linearly with the
// book. The start-up and the exports are also printed as ratios to floors.
#include "benchsupport.h"
#include "bookfile.h"
#include "floorbench.h"
#include "windowcommands.h"
#include "windowdriver.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    benchmarkStartup(dir);
    std::printf(
        "%9s %10s %10s %10s %10s  (milliseconds)\n", "courses", "write", "read", "load", "clear");
    for (int courses : { 1000, 10000, 100000 }) {
        const strPairMap_t book = numberedBook(courses);
        const QString path = dir.filePath(QStringLiteral("book%1.tly").arg(courses));

        const double write = millisecondsOf([&] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(Tallyra::encodeBook(book)) < 0)
                qFatal("cannot write %s", qPrintable(path));
        });
        strPairMap_t readBack;
        const double read = millisecondsOf([&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !Tallyra::decodeBook(file.readAll(), readBack))
                qFatal("cannot read %s", qPrintable(path));
        });

        WindowDriver driver;
        const double load = millisecondsOf([&] { driver.loadFile(path); });
        if (driver.book().size() != courses)
            qFatal("loaded %lld courses", qlonglong(driver.book().size()));
        const double clear = millisecondsOf([&] { driver.click(QStringLiteral("pbClear")); });
        std::printf("%9d %10.1f %10.1f %10.1f %10.1f\n", courses, write, read, load, clear);
    }
    benchmarkExports();
    benchmarkWindowCommands(dir);
    return 0;
}
