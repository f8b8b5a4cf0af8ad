// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_UNSAVEDBOOKS_H
#define TALLYRA_UNSAVEDBOOKS_H

#include <QByteArray>
#include <QString>

namespace Tallyra {

// How many kept files stay, and for how long; older ones go as new ones come.
constexpr int mostKeptFiles = 50;
constexpr int keptFileDays = 90;

// $XDG_STATE_HOME/tallyra/unsaved (by default ~/.local/state/tallyra/unsaved),
// where bytes that would otherwise be lost are kept: a book the window
// discards unsaved, and a file's old bytes before it is written in place.
QByteArray unsavedBooksFolder();

// Keeps the bytes as a new file of mode 0600 in the unsaved-books folder
// (made with mode 0700), on the disk before this returns. It is named after
// fileName, the time put before its extension ("y1s1-2026-03-01-101500-123.tly"),
// so a book stays a book and a report does not pass for one. The oldest
// kept files go beyond the newest mostKeptFiles or after keptFileDays.
// keptPath gets the kept file's path; false with the reason otherwise.
bool keepInUnsavedBooks(
    const QByteArray &fileName, const QByteArray &bytes, QByteArray &keptPath, QString &error);

} // namespace Tallyra

#endif // TALLYRA_UNSAVEDBOOKS_H
