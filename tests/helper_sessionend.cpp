// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_files, run on an X display in a session whose manager the test
// plays: starts as the program does, which registers it with the session
// manager, keeps unsaved books in the state home argv[1], adds a course CHE to
// a new book, says "ready" and runs until the session ends it.
#include "filereplace.h"
#include "startup.h"
#include "windowdriver.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    Tallyra::describeApplication();
    if (argc != 2)
        return 2;
    WindowDriver driver;
    // The driver's own state home would go with it.
    qputenv("XDG_STATE_HOME", argv[1]);
    driver.typeCourse({ QStringLiteral("CHE"), 1, 1 });
    driver.click(QStringLiteral("pbAdd"));
    QTextStream(stdout) << (driver.book().size() == 1 ? "ready" : "no course") << Qt::endl;
    return app.exec();
}
