// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_files, run as another user: starts as the program does, loads
// the book argv[1] through Load's dialog, adds a course CHE and clicks Save,
// keeping unsaved books in the state home argv[2]. Prints each box it saw as
// "title: text" (a line break as "\n"), then the window's title and current
// file, one per line.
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
    // The driver's own state home would go with it.
    qputenv("XDG_STATE_HOME", argv[2]);
    QTextStream out(stdout);
    MessageBoxAnswerer boxes(QList<QMessageBox::StandardButton>(3, QMessageBox::Ok));
    const auto sayBoxes = [&] {
        for (qsizetype i = 0; i < boxes.titles.size(); ++i)
            out << boxes.titles.at(i) << ": " << QString(boxes.texts.at(i)).replace('\n', "\\n")
                << '\n';
        boxes.titles.clear();
        boxes.texts.clear();
    };
    {
        FileDialogAnswerer dialog(QString::fromLocal8Bit(argv[1]));
        driver.click(QStringLiteral("pbLoad"));
        if (!dialog.answered())
            out << "no dialog\n";
    }
    sayBoxes();
    driver.typeCourse({ QStringLiteral("CHE"), 1, 1 });
    driver.click(QStringLiteral("pbAdd"));
    sayBoxes();
    driver.click(QStringLiteral("saveBtn"));
    sayBoxes();
    out << "title=" << driver.window()->windowTitle() << '\n'
        << "file=" << driver.currFile() << '\n';
    return 0;
}
