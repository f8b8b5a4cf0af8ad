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

// What is done with a book the tally would take, before it is added, knowing
// whether it is the last: Done, or the exit status to stop with.
using BeforeAdding = std::function<ExitCode(const QString &file, strPairMap_t &book, bool last)>;

// Reads the semesters the books, folders and "-" name into the tally, in
// their order, each folder standing for its books: one book at a time, none
// kept once added. A folder that cannot be read, a book that cannot, or one
// the tally refuses fails.
ExitCode readDegree(const QStringList &arguments, Tallyra::DegreeTally &tally,
    const ReadFailure &failed = {}, const BeforeAdding &beforeAdding = {});

// The same semesters kept whole, for what lists every course.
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
