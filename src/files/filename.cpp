// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filename.h"

#include <dirent.h>
#include <sys/stat.h>

namespace Tallyra {

namespace {

// Carries file names between bytes and QString so that bytes outside UTF-8 survive.
// decodedFileName goes character by character and turns a byte that begins none into this base
// plus the byte, 0xFF into U+DCFF; encodedFileName turns it back, and shownFileName spells it in
// hex. existingFileName uses both directions to find the file behind a name Qt has already
// altered.
constexpr char16_t escapeBase = 0xDC00;

// Only a lone one: the second half of a character past U+FFFF may lie in
// the same range.
bool isEscapedByte(const QString &name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF
        && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 character at from, or 0 where the bytes there
// are none: overlong forms, surrogates and values past U+10FFFF are none.
qsizetype characterLength(const QByteArray &bytes, qsizetype from)
{
    const auto at = [&](qsizetype i) { return uchar(bytes.at(i)); };
    const uchar lead = at(from);
    qsizetype length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could begin only overlong forms, and F5 and above only values past U+10FFFF, so
    // they get no length.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (from + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(at(from + i)))
            return 0;
        // Six bits from each further byte: C3 A9 starts with 3 and gives 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (at(from + i) & 0x3F);
    }
    // Indexed by length: E0 80 80 gives 0, less than the 0x800 that three bytes must reach, so it
    // is refused.
    const char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < smallest[length] || surrogate || value > 0x10FFFF ? 0 : length;
}

} // namespace

QString decodedFileName(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = characterLength(bytes, i);
        if (length == 0) {
            name.append(QChar(char16_t(escapeBase + uchar(bytes.at(i)))));
            // Only one byte is passed over, so a character right after it is still found: E2 41
            // gives U+DCE2, then A.
            ++i;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        }
    }
    return name;
}

QByteArray encodedFileName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    // Text between escaped bytes is converted in one piece, which keeps surrogate pairs whole.
    const auto endRun = [&](qsizetype end) {
        bytes.append(QStringView(name).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        endRun(i);
        bytes.append(char(name.at(i).unicode() - escapeBase));
        runStart = i + 1;
    }
    endRun(name.size());
    return bytes;
}

QStringList decodedArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodedFileName(argv[i]));
    return arguments;
}

QString existingFileName(const QString &qtName)
{
    struct stat status = {};
    const qsizetype slash = qtName.lastIndexOf(QLatin1Char('/'));
    // A file's real name may contain U+FFFD, so a name that exists as it stands is kept. lstat
    // lets a dangling link count as existing.
    if (!qtName.contains(QChar::ReplacementCharacter) || slash < 0
        || ::lstat(encodedFileName(qtName).constData(), &status) == 0)
        return qtName;
    const QString folder = qtName.left(slash + 1);
    const QString name = qtName.mid(slash + 1);
    DIR *directory = ::opendir(encodedFileName(folder).constData());
    if (!directory)
        return qtName;
    QStringList matches;
    while (const dirent *entry = ::readdir(directory)) {
        // Decoded with the same loss as Qt's name, so that the two can be equal; the match is then
        // kept in the form that encodes back to its bytes.
        if (QString::fromUtf8(entry->d_name) == name)
            matches.append(folder + decodedFileName(entry->d_name));
    }
    ::closedir(directory);
    // Names that differ only in such bytes, FE in one and FF in the other, look alike here, and
    // picking one could open the wrong file.
    return matches.size() == 1 ? matches.first() : qtName;
}

QString shownFileName(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapedByte(name, i))
            shown += QStringLiteral("\\x")
                + QString::number(name.at(i).unicode() - escapeBase, 16).toUpper();
        else
            shown += name.at(i);
    }
    return shown;
}

} // namespace Tallyra
