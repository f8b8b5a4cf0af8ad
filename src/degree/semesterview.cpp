// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "semesterview.h"

#include "semestermodel.h"

#include <QEvent>

namespace Tallyra {

// Fits a column to its widest cell, taking text widths from m_widths and asking the delegate only
// for texts not measured yet. A change of font or style empties the cache, as the widths depend on
// both.
int SemesterView::sizeHintForColumn(int column) const
{
    const auto *semesters = qobject_cast<const SemesterModel *>(model());
    // The cache is keyed by text alone, so a column with its own delegate is left to Qt.
    if (!semesters || itemDelegateForColumn(column))
        return QTableView::sizeHintForColumn(column);
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (int row = 0; row < semesters->rowCount(); ++row) {
        const QModelIndex index = semesters->index(row, column);
        const QString text = index.data().toString();
        auto width = m_widths.constFind(text);
        if (width == m_widths.cend())
            width = m_widths.insert(text, itemDelegate()->sizeHint(option, index).width());
        hint = std::max(hint, *width);
    }
    return showGrid() ? hint + 1 : hint;
}

void SemesterView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_widths.clear();
    QTableView::changeEvent(event);
}

} // namespace Tallyra
