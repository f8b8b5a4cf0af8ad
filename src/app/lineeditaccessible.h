// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_LINEEDITACCESSIBLE_H
#define TALLYRA_LINEEDITACCESSIBLE_H

#include "textsegments.h"

#include <QAccessibleWidget>

class QLineEdit;

// Every line edit as screen readers meet it, the toolkit's own fields and
// dialogs' too. The toolkit's interface loops for ever when asked for the
// word or sentence at the end of a field, and cuts the last character off
// what it reads; this one answers every offset and boundary at once, and
// otherwise behaves as the toolkit's does.
class LineEditAccessible : public QAccessibleWidget,
                           public Tallyra::SegmentedText,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *field);

    static QAccessibleInterface *create(const QString &, QObject *object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    std::optional<QString> readableText() const override;

private:
    QLineEdit *field() const;
    bool showsText() const;
};

#endif // TALLYRA_LINEEDITACCESSIBLE_H
