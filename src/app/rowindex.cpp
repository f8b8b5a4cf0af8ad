// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rowindex.h"

#include <algorithm>

void RowIndex::clear()
{
    tree.clear();
    slotNames.clear();
    slotStands.clear();
    slotsByName.clear();
    standing = 0;
}

void RowIndex::append(const QString &name)
{
    if (slotNames.size() + 1 >= tree.size())
        renumber();
    const int slot = int(slotNames.size());
    slotNames.push_back(name);
    slotStands.push_back(true);
    slotsByName[name].append(slot);
    add(slot, 1);
    ++standing;
}

int RowIndex::row(const QString &name, int occurrence) const
{
    const auto named = slotsByName.constFind(name);
    if (named == slotsByName.cend() || occurrence < 0 || occurrence >= named->size())
        return -1;
    return standingUpTo(named->at(occurrence)) - 1;
}

void RowIndex::removeRow(int row)
{
    if (row < 0 || row >= standing)
        return;
    const int slot = slotOfRow(row);
    const auto named = slotsByName.find(slotNames[size_t(slot)]);
    named->erase(std::lower_bound(named->begin(), named->end(), slot));
    if (named->isEmpty())
        slotsByName.erase(named);
    slotNames[size_t(slot)].clear();
    slotStands[size_t(slot)] = false;
    add(slot, -1);
    --standing;
}

// Gives the standing rows the first named again, with room for as many more.
void RowIndex::renumber()
{
    std::vector<QString> names;
    names.reserve(size_t(standing));
    for (size_t slot = 0; slot < slotNames.size(); ++slot) {
        if (slotStands[slot])
            names.push_back(std::move(slotNames[slot]));
    }
    size_t capacity = 16;
    while (capacity < 2 * names.size() + 2)
        capacity *= 2;
    tree.assign(capacity + 1, 0);
    slotNames.clear();
    slotNames.reserve(capacity);
    slotStands.assign(names.size(), true);
    slotStands.reserve(capacity);
    slotsByName.clear();
    standing = 0;
    for (QString &name : names) {
        const int slot = int(slotNames.size());
        slotsByName[name].append(slot);
        slotNames.push_back(std::move(name));
        ++standing;
        tree[size_t(slot) + 1] += 1;
    }
    // Built in linear time: each node passes its count on to its parent once.
    for (size_t node = 1; node < tree.size(); ++node) {
        const size_t parent = node + (node & (~node + 1));
        if (parent < tree.size())
            tree[parent] += tree[node];
    }
}

void RowIndex::add(int slot, int delta)
{
    for (size_t node = size_t(slot) + 1; node < tree.size(); node += node & (~node + 1))
        tree[node] += delta;
}

int RowIndex::standingUpTo(int slot) const
{
    int sum = 0;
    for (size_t node = size_t(slot) + 1; node > 0; node &= node - 1)
        sum += tree[node];
    return sum;
}

// The slot whose row has row rows standing above it: a descent from the top
// of the tree, whose size is a power of two plus one.
int RowIndex::slotOfRow(int row) const
{
    size_t node = 0;
    int before = row;
    for (size_t step = (tree.size() - 1); step > 0; step /= 2) {
        if (node + step < tree.size() && tree[node + step] <= before) {
            node += step;
            before -= tree[node];
        }
    }
    return int(node);
}
