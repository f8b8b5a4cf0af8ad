// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lineeditaccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

// Serves a QLineEdit to screen readers as editable text, covering its value, selection, cursor,
// character positions and edits. create makes the interface for a line edit and returns null for
// other objects. The widget holds the state, so queries read it through field and nothing is
// cached here. Characters are given out only in Normal echo mode, which showsText checks. Ranges
// stop before their end offset and are turned into the start and length that Qt's calls expect.
LineEditAccessible::LineEditAccessible(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QAccessibleInterface *LineEditAccessible::create(const QString &, QObject *object)
{
    auto *field = qobject_cast<QLineEdit *>(object);
    return field ? new LineEditAccessible(field) : nullptr;
}

QLineEdit *LineEditAccessible::field() const
{
    return static_cast<QLineEdit *>(widget());
}

// A password's characters are not read out.
bool LineEditAccessible::showsText() const
{
    return field()->echoMode() == QLineEdit::Normal;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString text;
    if (t == QAccessible::Value) {
        // A masked field gives one asterisk per character, so "abcd" reads as "****"; with NoEcho
        // the value stays empty here, as the field draws nothing.
        if (showsText())
            text = field()->text();
        else if (field()->echoMode() != QLineEdit::NoEcho)
            text = QString(field()->text().size(), u'*');
    }
    if (text.isEmpty())
        text = QAccessibleWidget::text(t);
    // The placeholder serves as description only when the base class has none to give.
    if (text.isEmpty() && t == QAccessible::Description)
        text = field()->placeholderText();
    return text;
}

// Only text the field's validator takes whole.
void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // A copy, since validate may rewrite the text it is given; what the field receives is the
    // validator's version.
    QString newText = text;
    int position = 0;
    if (const QValidator *validator = field()->validator();
        validator && validator->validate(newText, position) != QValidator::Acceptable)
        return;
    field()->setText(newText);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = !showsText();
    state.selectableText = true;
    return state;
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void pointer: each base sits at its own address
    // within the object, and the caller turns the pointer straight back into the interface it
    // asked for.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

// A field holds one selection, which a new one replaces.
void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The field wants a length, not an end: offsets 2 and 5 select three characters from 2.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    // Reversed offsets must stop here: 4 and 3 would give mid a length of -1, which means
    // everything up to the end.
    if (startOffset > endOffset || !showsText())
        return QString();
    return field()->text().mid(startOffset, endOffset - startOffset);
}

std::optional<QString> LineEditAccessible::readableText() const
{
    // No value at all for a masked field, as distinct from the empty string of an empty, readable
    // one.
    return showsText() ? std::optional(field()->text()) : std::nullopt;
}

int LineEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

// The cursor's place gives the scroll and alignment the field draws its
// text with; the characters lie at their widths from it.
QRect LineEditAccessible::characterRect(int offset) const
{
    // Empty at the end of the text and in a masked field, which then have no rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return QRect();
    const QString shown = field()->text();
    const QFontMetrics metrics(field()->font());
    const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the cursor at x 30 after three characters of 7 pixels each, the text starts at 30 - 21
    // = 9, and the character at offset 1 lies at 9 + 7 = 16. In a scrolled field the origin can be
    // negative.
    const int origin = cursor.x() - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const QRect rect(origin + metrics.horizontalAdvance(shown.left(offset)), cursor.y(),
        metrics.horizontalAdvance(character), cursor.height());
    return { field()->mapToGlobal(rect.topLeft()), rect.size() };
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

// Moving the cursor to the end first, then to the start, shows as much of
// the substring as the field has room for.
void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

// Unchecked, as the toolkit's interface does: the window's fields check
// what reaches them.
void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    // text() returns a copy, so the edited string has to be set back. setText also drops the
    // selection and undo history and moves the cursor to the end.
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    field()->setText(field()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Replacing 1 to 3 of "abcd" with "x" takes out two characters and gives "axd".
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}
