// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the window's start-up with a book: a bare QTableWidget filled
// with the rows of the book named on the command line, shown.
#include "floorbook.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTableWidget table(0, 3);
    table.setHorizontalHeaderLabels(
        { QStringLiteral("Course Name"), QStringLiteral("Unit"), QStringLiteral("Grade") });
    if (argc > 1) {
        const FloorBook book = readFloorBook(QString::fromLocal8Bit(argv[1]));
        table.setRowCount(int(book.size()));
        int row = 0;
        for (auto it = book.cbegin(); it != book.cend(); ++it, ++row) {
            table.setItem(row, 0, new QTableWidgetItem(it.key()));
            table.setItem(row, 1, new QTableWidgetItem(QString::number(it.value().first)));
            table.setItem(row, 2, new QTableWidgetItem(QString::number(it.value().second)));
        }
    }
    table.show();
    return app.exec();
}
