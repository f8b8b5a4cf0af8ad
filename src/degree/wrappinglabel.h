// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_WRAPPINGLABEL_H
#define TALLYRA_WRAPPINGLABEL_H

#include <QHash>
#include <QLabel>

namespace Tallyra {

// A word-wrapped label that remembers its height at each width for its text.
// QLabel lays its text out anew each time a layout asks, twice when the text
// can be selected, and the degree page's layouts ask each label at the same
// few widths again and again: before the first frame that took longer than
// the rest of the window's layout.
class WrappingLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QString m_measured; // the text the heights are of
    mutable QHash<int, int> m_heights;
};

} // namespace Tallyra

#endif // TALLYRA_WRAPPINGLABEL_H
