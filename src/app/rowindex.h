// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_ROWINDEX_H
#define TALLYRA_ROWINDEX_H

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// Where each name stands in the window's table, kept beside it so that no
// command reads the table row by row. The window only appends rows at the
// bottom and takes rows out, so every row keeps a slot in appending order and
// its place is the number of rows still standing in the slots before it.
class RowIndex
{
public:
    void clear();
    void append(const QString &name);
    // The row of the name's occurrence-th row from the top, or -1.
    int row(const QString &name, int occurrence) const;
    void removeRow(int row);
    int rowCount() const { return standing; }

private:
    void renumber();
    void add(int slot, int delta);
    int standingUpTo(int slot) const;
    int slotOfRow(int row) const;

    // Counts of standing rows over slot ranges (a Fenwick tree, one-based),
    // so a row's place and the slot of a place each take logarithmic time.
    std::vector<int> tree;
    std::vector<QString> slotNames;
    std::vector<bool> slotStands;
    QHash<QString, QList<int>> slotsByName; // each list rising, as the rows stand
    int standing = 0;
};

#endif // TALLYRA_ROWINDEX_H
