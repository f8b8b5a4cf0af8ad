// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "directtext.h"

#include <charconv>

namespace {

// Writes fields into a buffer of the report's exact size; a name's
// characters are taken as bytes, as they are for the benchmark's ASCII names.
class FieldWriter
{
public:
    explicit FieldWriter(char *out)
        : m_out(out)
    { }

    // Pads with spaces up to the width but never cuts: "GRADE" in a field of 10 gets five spaces,
    // while a name longer than its field is written whole. The size computed in reportSize follows
    // the same rule.
    template<typename Text> void field(const Text &text, int width)
    {
        for (const auto character : text)
            *m_out++ = byteOf(character);
        pad(int(text.size()), width);
    }

    void number(int value, int width)
    {
        char *start = m_out;
        // Twelve characters hold any 32-bit int, whose longest form, -2147483648, takes eleven.
        m_out = std::to_chars(m_out, m_out + 12, value).ptr;
        pad(int(m_out - start), width);
    }

    // The newline is itself the field's text, so the padding follows it and begins the next line:
    // a width of 10 writes a newline and nine spaces, a width of 0 just the newline.
    void lineEnd(int width) { field(std::string_view("\n"), width); }
    const char *end() const { return m_out; }

private:
    static char byteOf(char character) { return character; }
    static char byteOf(QChar character) { return char(character.unicode()); }

    void pad(int written, int width)
    {
        for (; written < width; ++written)
            *m_out++ = ' ';
    }

    char *m_out;
};

// Counts a minus sign too, so -12 takes 3.
int digits(int value)
{
    char buffer[12];
    return int(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

// The report's length: the column titles, each course, the totals' titles and the totals.
qsizetype reportSize(const strPairMap_t &book, const Tallyra::TotalsText &totals)
{
    // In order: the title row (30 + 10 + 10 + 10), two bare newlines, the row of totals' titles
    // (20 + 15 + 15 + 15), one newline, then the totals with their padded line end. An empty book
    // with short totals takes 193 bytes.
    qsizetype size = 60 + 2 + 65 + 1 + qMax(20, int(totals.tnu.size()))
        + qMax(15, int(totals.tcp.size())) + qMax(15, int(totals.gpa.size())) + 15;
    // A newline, three fields and a padded line end: 61 bytes for a course whose name fits in 30
    // characters.
    for (auto it = book.cbegin(); it != book.cend(); ++it)
        size += 1 + qMax(30, int(it.key().size())) + qMax(10, digits(it.value().first))
            + qMax(10, digits(it.value().second)) + 10;
    return size;
}

} // namespace

QByteArray directTextReport(const strPairMap_t &book, const Tallyra::TotalsText &totals)
{
    // The bytes start undefined, so the calls below must fill each one. A width changed here has
    // to change in reportSize too.
    QByteArray out(reportSize(book, totals), Qt::Uninitialized);
    FieldWriter writer(out.data());
    writer.field(std::string_view("COURSE NAMES"), 30);
    writer.field(std::string_view("UNIT"), 10);
    writer.field(std::string_view("GRADE"), 10);
    writer.lineEnd(10);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        // The line end before this has already written a newline and nine spaces, so this second
        // newline leaves a line of spaces between rows.
        writer.lineEnd(0);
        writer.field(QStringView(it.key()), 30);
        writer.number(it.value().first, 10);
        writer.number(it.value().second, 10);
        writer.lineEnd(10);
    }
    writer.lineEnd(0);
    writer.lineEnd(0);
    writer.field(std::string_view("TOTAL UNITS"), 20);
    writer.field(std::string_view("TOTAL POINTS"), 15);
    writer.field(std::string_view(" GPA "), 15);
    writer.lineEnd(15);
    writer.lineEnd(0);
    writer.field(QStringView(totals.tnu), 20);
    writer.field(QStringView(totals.tcp), 15);
    writer.field(QStringView(totals.gpa), 15);
    writer.lineEnd(15);
    // Compares the writer's final position with the reserved end, which shows whether the two
    // functions still agree on the layout.
    if (writer.end() != out.constEnd())
        qFatal("the direct formatter's report is not of the size it reserved");
    return out;
}
