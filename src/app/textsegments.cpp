// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textsegments.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace Tallyra {

namespace {

// A field holds one line, so a line or paragraph is the whole text.
std::optional<QTextBoundaryFinder::BoundaryType> finderType(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return QTextBoundaryFinder::Grapheme;
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return std::nullopt;
    }
}

// Both ends of the text and every place where a piece begins or ends.
QList<int> divisions(const QString &text, QAccessible::TextBoundaryType boundary)
{
    QList<int> places { 0 };
    if (const auto type = finderType(boundary)) {
        QTextBoundaryFinder finder(*type, text);
        // Every word break, not only where words begin or end, would split
        // a gap such as ", " in two.
        const auto itemEnds = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        while (finder.toNextBoundary() > 0) {
            if (finder.boundaryReasons() & itemEnds)
                places << int(finder.position());
        }
    }
    if (places.last() != text.size())
        places << int(text.size());
    return places;
}

QString piece(const QString &text, int start, int end, int *startOffset, int *endOffset)
{
    *startOffset = start;
    *endOffset = end;
    return text.mid(start, end - start);
}

} // namespace

QString textSegment(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
    SegmentSide side, int *startOffset, int *endOffset)
{
    const int length = int(text.size());
    if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return piece(text, -1, -1, startOffset, endOffset);
    if (length == 0)
        return piece(text, 0, 0, startOffset, endOffset);
    const QList<int> places = divisions(text, boundary);
    const qsizetype last = places.size() - 1;
    // The piece at the offset ends at the first division after it; at the end
    // offset there is no character, but there is a last word or line.
    qsizetype end = std::upper_bound(places.cbegin(), places.cend(), offset) - places.cbegin();
    end = std::min(end, last);
    qsizetype start = offset == length && boundary == QAccessible::CharBoundary ? end : end - 1;
    if (side == SegmentSide::Before) {
        if (start == 0)
            return piece(text, 0, 0, startOffset, endOffset);
        end = start--;
    } else if (side == SegmentSide::After) {
        if (end == last)
            return piece(text, length, length, startOffset, endOffset);
        start = end++;
    }
    return piece(text, int(places.at(start)), int(places.at(end)), startOffset, endOffset);
}

QString SegmentedText::segment(int offset, QAccessible::TextBoundaryType boundaryType,
    SegmentSide side, int *startOffset, int *endOffset) const
{
    const std::optional<QString> text = readableText();
    if (!text) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    if (offset == -2)
        offset = cursorPosition();
    return textSegment(*text, offset, boundaryType, side, startOffset, endOffset);
}

QString SegmentedText::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return segment(offset, boundaryType, SegmentSide::Before, startOffset, endOffset);
}

QString SegmentedText::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return segment(offset, boundaryType, SegmentSide::After, startOffset, endOffset);
}

QString SegmentedText::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return segment(offset, boundaryType, SegmentSide::At, startOffset, endOffset);
}

// A text drawn all alike is one run of attributes from its start to its end.
// A run that ends where it starts makes Orca drop the last character of
// every text it reads.
QString SegmentedText::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int length = characterCount();
    const bool inside = offset >= 0 && offset <= length;
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? length : -1;
    return QString();
}

} // namespace Tallyra
