// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rowindex.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

// Drives the index and a plain list of names through the same appends and removals and compares
// them. The list is the reference: a row's number is its position, and equal names are told apart
// by how many came before.
class TestRowIndex : public QObject
{
    Q_OBJECT

private slots:
    void followsAppendsAndRemovals_data();
    void followsAppendsAndRemovals();
    void clearForgetsEveryRow();
};

namespace {

// Every name's rows, as a table read from the top finds them.
void compareWithRows(const RowIndex &index, const QStringList &rows)
{
    QCOMPARE(index.rowCount(), rows.size());
    QHash<QString, int> seen;
    // The counter is passed and then raised, so for B, A, B the look-ups are B 0, A 0 and B 1,
    // expecting rows 0, 1 and 2. Afterwards it holds the number of times the name occurs, the
    // first occurrence that must not be found.
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(index.row(rows.at(row), seen[rows.at(row)]++), row);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QCOMPARE(index.row(it.key(), it.value()), -1);
    QCOMPARE(index.row(QStringLiteral("no such name"), 0), -1);
}

} // namespace

void TestRowIndex::followsAppendsAndRemovals_data()
{
    QTest::addColumn<int>("names"); // how many different names the rows draw from
    QTest::addColumn<int>("rowsAtMost");
    QTest::addColumn<int>("steps");
    QTest::newRow("unique names, growing and shrinking past every capacity")
        << 100000 << 300 << 3000;
    QTest::newRow("names repeated many times") << 3 << 60 << 2000;
    QTest::newRow("a single row that comes and goes") << 1 << 1 << 200;
}

void TestRowIndex::followsAppendsAndRemovals()
{
    QFETCH(int, names);
    QFETCH(int, rowsAtMost);
    QFETCH(int, steps);
    // The seed depends on the row's data alone, so a failure repeats at the same step.
    QRandomGenerator random(names + rowsAtMost);
    RowIndex index;
    QStringList rows;
    for (int step = 0; step < steps; ++step) {
        // Rising, then falling, then rising again: the index renumbers its
        // rows on the way up and after many removals.
        const bool filling = (step / (steps / 3 + 1)) % 2 == 0;
        // An empty list has no row to remove. Otherwise three of four steps append while filling
        // and one of four while emptying; with 3000 steps the direction changes at 1001 and 2002.
        const bool append =
            rows.isEmpty() || (rows.size() < rowsAtMost && random.bounded(4) < (filling ? 3 : 1));
        if (append) {
            const QString name = QString::number(random.bounded(names));
            rows.append(name);
            index.append(name);
        } else {
            const int row = int(random.bounded(rows.size()));
            rows.removeAt(row);
            index.removeRow(row);
        }
        // A full comparison looks up each row, so it is made now and then, but at each step near
        // empty.
        if (step % 97 == 0 || rows.size() <= 2)
            compareWithRows(index, rows);
        // A failed QCOMPARE returns just from the helper, so the loop has to ask.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("wrong after step %1").arg(step)));
    }
    compareWithRows(index, rows);
}

void TestRowIndex::clearForgetsEveryRow()
{
    RowIndex index;
    for (const char *name : { "B", "A", "B" })
        index.append(QString::fromLatin1(name));
    index.clear();
    compareWithRows(index, {});
    // Counts left over from before the clearing would make this B a later occurrence or give it a
    // row other than 0.
    index.append(QStringLiteral("B"));
    compareWithRows(index, { QStringLiteral("B") });
}

QTEST_APPLESS_MAIN(TestRowIndex)
#include "tst_rowindex.moc"
