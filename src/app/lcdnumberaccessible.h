// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_LCDNUMBERACCESSIBLE_H
#define TALLYRA_LCDNUMBERACCESSIBLE_H

#include "textsegments.h"

#include <QAccessibleWidget>

class QLCDNumber;

// The toolkit gives an LCD number the number it shows as its name, and drops
// the number once it has a name of its own. This one keeps the name and
// gives the number as its value and its text. A count shown is read, not
// set: no range, and no actions that would step it.
class LcdNumberAccessible : public QAccessibleWidget, public Tallyra::SegmentedText
{
public:
    explicit LcdNumberAccessible(QLCDNumber *number);

    static QAccessibleInterface *create(const QString &, QObject *object);

    // Shows the count, and tells screen readers of the text it replaces.
    static void display(QLCDNumber *number, int count);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface, read-only and without a cursor.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }

protected:
    std::optional<QString> readableText() const override { return shown(); }

private:
    QLCDNumber *number() const;
    static QString shown(const QLCDNumber *number);
    QString shown() const { return shown(number()); }
};

#endif // TALLYRA_LCDNUMBERACCESSIBLE_H
