// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_files: loads the book in argv[1], makes argv[2] the current
// file and clicks Save, then prints the box it saw, the title and the current
// file, one per line. It starts as the program does; the parent runs it under
// a file size limit.
#include "filereplace.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    WindowDriver driver;
    driver.loadFile(QString::fromLocal8Bit(argv[1]));
    driver.setCurrFile(QString::fromLocal8Bit(argv[2]));
    MessageBoxAnswerer box;
    driver.click(QStringLiteral("saveBtn"));
    QTextStream(stdout) << box.title << '\n'
                        << box.text << '\n'
                        << driver.window()->windowTitle() << '\n'
                        << driver.currFile() << '\n';
    return 0;
}
