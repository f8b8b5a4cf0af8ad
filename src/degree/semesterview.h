// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SEMESTERVIEW_H
#define TALLYRA_SEMESTERVIEW_H

#include <QHash>
#include <QTableView>

namespace Tallyra {

// The semesters' table, its columns fitted to their contents as
// QHeaderView::ResizeToContents fits them, but measuring each text once
// rather than every cell on each refresh, which took longer than reading a
// thousand books. Every text is looked at, as digits need not be alike in
// width.
class SemesterView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    int sizeHintForColumn(int column) const override;
    void changeEvent(QEvent *event) override;

private:
    // The widths of texts measured before, which a refresh mostly shows again.
    mutable QHash<QString, int> m_widths;
};

} // namespace Tallyra

#endif // TALLYRA_SEMESTERVIEW_H
