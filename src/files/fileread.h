// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_FILEREAD_H
#define TALLYRA_FILEREAD_H

#include <QString>

namespace Tallyra {

// Why the path must not be opened at all, or nothing: a FIFO or a device
// would block the open or never end. A folder is left to the open, which
// names the fault.
QString specialFileRefusal(const QString &path);

// Opens the path for reading without blocking, whatever was put there since
// it was looked at: -1 and the reason in error unless it is a regular file
// now (the system's words where the open fails, QFile's for a folder).
// notRegular tells the refusal of anything else from a failed open.
int openRegularFileForReading(const QString &path, QString &error, bool *notRegular = nullptr);

// Why a FIFO, a device or a socket is neither read nor replaced.
QString notRegularFileReason();

// The system's words for an errno value, as Qt gives them for a failed open.
QString systemReason(int error);

} // namespace Tallyra

#endif // TALLYRA_FILEREAD_H
