// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lcdnumberaccessible.h"

#include <QLCDNumber>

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

QString LcdNumberAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(number()->value());
    const QString text = QAccessibleWidget::text(t);
    return t == QAccessible::Name && text.isEmpty() ? this->text(QAccessible::Value) : text;
}

void *LcdNumberAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant LcdNumberAccessible::currentValue() const
{
    return number()->value();
}
