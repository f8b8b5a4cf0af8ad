// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_COMMANDFILES_H
#define TALLYRA_CLI_COMMANDFILES_H

#include "result.h"

#include "coursebook.h"
#include "degree.h"
#include "standardstreams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace Cli {

using Tallyra::standardStream;

// What a read that failed does with the file and the reason: by default
// fileError, which puts them on stderr and gives Failed.
using ReadFailure = std::function<ExitCode(const QString &file, const QString &reason)>;

// The book in the file or on standard input ("-"), read as Load reads a file.
Result<strPairMap_t> readBook(const QString &path, const ReadFailure &failed = {});

// The semesters the books, folders and "-" name, in their order, each folder
// standing for its books; a folder that cannot be read, a book that cannot,
// or books whose totals together leave the range fail.
Result<QList<Tallyra::Semester>> readSemesters(
    const QStringList &arguments, const ReadFailure &failed = {});

// Done, or Failed once stderr says why: an output file that is one of the
// inputs (the same file, also through a link), which writing would destroy.
ExitCode refuseOutputOntoInput(const QStringList &inputs, const QString &output);

// The bytes to the file at path, replacing it all or nothing, or to stdout
// when path is "-": Done, or Failed once stderr says why.
ExitCode writeOutput(const QString &path, const QByteArray &bytes);

} // namespace Cli

#endif // TALLYRA_CLI_COMMANDFILES_H
