// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_LCDNUMBERACCESSIBLE_H
#define TALLYRA_LCDNUMBERACCESSIBLE_H

#include <QAccessibleWidget>

class QLCDNumber;

// The toolkit gives an LCD number the number it shows as its name, and drops
// the number once it has a name of its own. This one keeps the name and
// gives the number as its value.
class LcdNumberAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit LcdNumberAccessible(QLCDNumber *number);

    static QAccessibleInterface *create(const QString &, QObject *object);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override { }
    // A display has no range.
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QLCDNumber *number() const;
};

#endif // TALLYRA_LCDNUMBERACCESSIBLE_H
