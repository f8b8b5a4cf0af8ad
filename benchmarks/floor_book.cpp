// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of tallyra-book's commands, a plain QtCore program doing the work
// they show: "totals BOOK..." reads each book (a folder stands for its .tly
// files by name) and prints its totals and the running ones, as degree and
// plan read and print; "summary FOLDER..." prints one line of totals per
// folder; "import CSV OUT" turns "name;unit;letter grade" lines after a
// header into a course book file.
#include "floorbook.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int printTotals(const QStringList &arguments, bool perBook)
{
    QTextStream out(stdout);
    Totals all;
    for (const QString &argument : arguments) {
        Totals folder;
        for (const QString &path : booksOf(argument)) {
            const FloorBook read = readFloorBook(path);
            Totals book;
            book.add(read);
            folder.add(read);
            all.add(read);
            if (perBook)
                out << path << ' ' << book.text() << ' ' << all.text() << '\n';
        }
        if (!perBook)
            out << argument << ' ' << folder.text() << '\n';
    }
    return 0;
}

int import(const QString &csvPath, const QString &bookPath)
{
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(csvPath));
    FloorBook book;
    const QList<QByteArray> lines = csv.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).trimmed().split(';');
        if (fields.size() == 3)
            book.insert(QString::fromUtf8(fields.at(0)),
                qMakePair(fields.at(1).toInt(), 'F' - fields.at(2).at(0)));
    }
    const QByteArray bytes = floorBookBytes(book.cbegin(), book.cend(), book.size(),
        [](FloorBook::const_iterator it) { return it.value(); });
    writeWhole(bookPath, bytes);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QStringLiteral("totals"))
        return printTotals(arguments, true);
    if (command == QStringLiteral("summary"))
        return printTotals(arguments, false);
    if (command == QStringLiteral("import") && arguments.size() == 2)
        return import(arguments.at(0), arguments.at(1));
    qFatal("usage: floor_book totals BOOK... | summary FOLDER... | import CSV OUT");
}
