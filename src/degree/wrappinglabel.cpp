// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wrappinglabel.h"

#include <QEvent>

namespace Tallyra {

// Answers a layout's requests for a height from a cache keyed by width, which holds for one text
// and is emptied when the font, style, contents rectangle or layout direction changes.
int WrappingLabel::heightForWidth(int width) const
{
    if (!wordWrap() || !pixmap().isNull())
        return QLabel::heightForWidth(width);
    // Compared here, as none of the events handled below tells of a new text.
    if (text() != m_measured) {
        m_heights.clear();
        m_measured = text();
    }
    auto height = m_heights.constFind(width);
    if (height == m_heights.cend())
        height = m_heights.insert(width, QLabel::heightForWidth(width));
    return *height;
}

void WrappingLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        m_heights.clear();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

} // namespace Tallyra
