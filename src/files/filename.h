// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FILENAME_H
#define TALLYRA_FILENAME_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Tallyra {

// File names are bytes, and need not be UTF-8. Qt would turn the bytes of
// no character into U+FFFD, and the name would name no file; here each such
// byte is carried as a lone surrogate, U+DC80 plus the byte, which no
// UTF-8 name decodes to, so the name comes back as the same bytes.
QString decodedFileName(const QByteArray &bytes);
QByteArray encodedFileName(const QString &name);

// The program's arguments, each decoded as a file name.
QStringList decodedArguments(int argc, char **argv);

// The file a name given by Qt (a file dialog's) stands for: Qt gives a name
// that is not UTF-8 with U+FFFD in place of its bytes, which names no file.
// The one file of its folder that Qt names so, where there is exactly one;
// the name as it is otherwise.
QString existingFileName(const QString &qtName);

// A name as messages and tables show it: each byte of no character as \xNN.
QString shownFileName(const QString &name);

} // namespace Tallyra

#endif // TALLYRA_FILENAME_H
