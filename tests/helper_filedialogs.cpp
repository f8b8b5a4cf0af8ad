// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_files, run under a file size limit: starts as the program
// does, loads argv[1] through Load's dialog, saves it as argv[2] through
// Save As and exports the text report to argv[3], then prints each command's
// box ("-" for none) and the window's title, one per line.
#include "filereplace.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QApplication>
#include <QTextStream>

namespace {

QString boxAfter(WindowDriver &driver, const QString &button, const QString &path,
    const QStringList &exportChoice = {})
{
    std::unique_ptr<ExportChoiceAnswerer> choice;
    if (!exportChoice.isEmpty())
        choice = std::make_unique<ExportChoiceAnswerer>(exportChoice, ExportChoiceAnswerer::Ok);
    FileDialogAnswerer dialog(path);
    MessageBoxAnswerer box;
    driver.click(button);
    if (!dialog.answered())
        return QStringLiteral("no dialog");
    return box.answered() ? box.title + ": " + box.text : QStringLiteral("-");
}

} // namespace

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    WindowDriver driver;
    QTextStream out(stdout);
    out << boxAfter(driver, QStringLiteral("pbLoad"), QString::fromLocal8Bit(argv[1])) << '\n';
    out << boxAfter(driver, QStringLiteral("pbSaveAs"), QString::fromLocal8Bit(argv[2])) << '\n';
    out << boxAfter(driver, QStringLiteral("pbExport"), QString::fromLocal8Bit(argv[3]),
        { QStringLiteral("radioButton2") })
        << '\n';
    out << driver.window()->windowTitle() << '\n';
    return 0;
}
