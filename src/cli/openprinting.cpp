// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing.h"

#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace Cli {

const Printing *openPrinting(const QString &printed)
{
    // The program's folder, before there is an application to tell it.
    const QDir programFolder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir();
    QLibrary library(
        QDir::cleanPath(programFolder.filePath(QStringLiteral(TALLYRA_PRINTING_LIBRARY))));
    // Never unloaded: the application it makes lives until the program ends.
    const auto entry = reinterpret_cast<PrintingEntry>(library.resolve(printingEntryName));
    if (!entry) {
        printError(
            printed + QStringLiteral(" needs the printing library: ") + library.errorString());
        return nullptr;
    }
    return entry();
}

} // namespace Cli
