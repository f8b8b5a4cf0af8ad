// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing.h"

#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace Cli {

namespace {

// Always an absolute path: one relative to the current folder would open
// whatever library lies there. Without /proc the program cannot tell where
// it lies, and takes the folder it is installed in.
QString printingLibraryPath()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty())
        return QStringLiteral(TALLYRA_INSTALLED_PRINTING_LIBRARY);
    return QDir::cleanPath(
        QFileInfo(program).dir().filePath(QStringLiteral(TALLYRA_PRINTING_LIBRARY)));
}

} // namespace

const Printing *openPrinting(const QString &printed)
{
    QLibrary library(printingLibraryPath());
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
