// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lcdnumberaccessible.h"

#include <QLCDNumber>

// Presents a QLCDNumber to screen readers as static text built from the number on show. create
// makes the interface for such a widget and returns null for other objects. The value, character
// count and substrings all derive from shown, so they agree, while display changes the number and
// reports the change.
LcdNumberAccessible::LcdNumberAccessible(QLCDNumber *number)
    : QAccessibleWidget(number, QAccessible::StaticText)
{ }

QAccessibleInterface *LcdNumberAccessible::create(const QString &, QObject *object)
{
    auto *number = qobject_cast<QLCDNumber *>(object);
    return number ? new LcdNumberAccessible(number) : nullptr;
}

QLCDNumber *LcdNumberAccessible::number() const
{
    return static_cast<QLCDNumber *>(widget());
}

QString LcdNumberAccessible::shown(const QLCDNumber *number)
{
    return QString::number(number->value());
}

void LcdNumberAccessible::display(QLCDNumber *number, int count)
{
    // Taken before the widget changes, because the event carries both texts: going from 9 to 12
    // reports "9" replaced by "12" at offset 0.
    const QString before = shown(number);
    number->display(count);
    QAccessibleTextUpdateEvent changed(number, 0, before, shown(number));
    QAccessible::updateAccessibility(&changed);
}

QString LcdNumberAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return shown();
    const QString text = QAccessibleWidget::text(t);
    // Only an unnamed number falls back to its digits for a name.
    return t == QAccessible::Name && text.isEmpty() ? shown() : text;
}

void *LcdNumberAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LcdNumberAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString LcdNumberAccessible::text(int startOffset, int endOffset) const
{
    return startOffset > endOffset ? QString() : shown().mid(startOffset, endOffset - startOffset);
}

int LcdNumberAccessible::characterCount() const
{
    return int(shown().size());
}
