// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of `degree --format pdf` as a process: "OUT BOOK..." reads the
// books and draws the transcript floor's rows and charts into OUT.
#include "floorbook.h"
#include "transcriptfloor.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // As tallyra-book prints.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2)
        qFatal("usage: floor_transcript OUT BOOK...");
    const QString out = arguments.takeFirst();
    QList<strPairMap_t> semesters;
    for (const QString &argument : arguments) {
        for (const QString &path : booksOf(argument))
            semesters.append(strPairMap_t(readFloorBook(path)));
    }
    writeWhole(out, transcriptFloor(semesters));
    return 0;
}
