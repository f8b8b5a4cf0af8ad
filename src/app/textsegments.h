// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TEXTSEGMENTS_H
#define TALLYRA_TEXTSEGMENTS_H

#include <QAccessible>
#include <QString>

#include <optional>

namespace Tallyra {

enum class SegmentSide { Before, At, After };

// The piece of a one-line text a screen reader asks for by offset and
// boundary: the character (grapheme), the word or the gap between words,
// the sentence, or the whole line. At the end offset there is no character,
// but the last word, sentence and line are still there. Nothing before the
// first piece or after the last is an empty piece at that end; an offset
// outside the text (-1 is its end) has no piece, from -1 to -1. Gives the
// piece's text, and its offsets through startOffset and endOffset.
QString textSegment(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
    SegmentSide side, int *startOffset, int *endOffset);

// The pieces a screen reader asks for, answered from the whole text a
// widget shows: before, at and after an offset (-2 is the cursor's), and its
// one run of attributes.
class SegmentedText : public QAccessibleTextInterface
{
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    // Nothing where the text is not read out, as a password's is not.
    virtual std::optional<QString> readableText() const = 0;

private:
    QString segment(int offset, QAccessible::TextBoundaryType boundaryType, SegmentSide side,
        int *startOffset, int *endOffset) const;
};

} // namespace Tallyra

#endif // TALLYRA_TEXTSEGMENTS_H
