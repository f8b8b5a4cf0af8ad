// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandfiles.h"

#include "messages.h"

#include "bookfile.h"
#include "bookfolder.h"
#include "filename.h"
#include "filereplace.h"

namespace Cli {

namespace {

// Carries books between the command line's paths and the rest of the program, turning each failure
// into an exit status. Degree reading expands folders into a list of files, then takes each book
// through reading, the tally's refusal check, an optional callback and the addition, stopping at
// the first failure. Keeping whole semesters is the same walk with a callback that stores each
// book. Read failures go to the caller's handler when there is one, otherwise to stderr.
ExitCode failure(const ReadFailure &failed, const QString &file, const QString &reason)
{
    return failed ? failed(file, reason) : fileError(inputName(file), reason);
}

} // namespace

Result<strPairMap_t> readBook(const QString &path, const ReadFailure &failed)
{
    strPairMap_t book;
    // An empty reason means the path may be read; otherwise the reason goes straight to the
    // failure below without opening anything.
    QString error = Tallyra::notAFileReason(path);
    if (error.isEmpty()) {
        QByteArray bytes;
        // Standard input is read into memory up to the size limit and then parsed, while a path
        // goes to the file reader. Either way error holds the reason on failure.
        const bool read = path == standardStream
            ? Tallyra::readStandardInput(Tallyra::maxBookFileSize, bytes, error)
                && Tallyra::readBookBytes(bytes, book, error)
            : Tallyra::readBookFile(path, book, error);
        if (read)
            return book;
    }
    return failure(failed, path, error);
}

ExitCode readDegree(const QStringList &arguments, Tallyra::DegreeTally &tally,
    const ReadFailure &failed, const BeforeAdding &beforeAdding)
{
    Tallyra::FolderFailure folder;
    // Folders are expanded before the first book is read, so an unreadable folder stops the
    // command before anything is tallied.
    const QStringList files = Tallyra::bookFiles(arguments, &folder);
    if (!folder.folder.isEmpty())
        return failure(failed, folder.folder, folder.reason);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        Result<strPairMap_t> book = readBook(file, failed);
        if (!book)
            return book.status();
        if (const QString reason = tally.refusal(*book); !reason.isEmpty())
            return failure(failed, file, reason);
        // As tables and messages show it; the book is read.
        const QString shown = Tallyra::shownFileName(file);
        if (beforeAdding) {
            // The callback gets the book by non-const reference and before the addition, so a
            // change it makes is what the tally adds. Of three files, the one at index 2 is the
            // last, as 2 + 1 == 3.
            if (const ExitCode status = beforeAdding(shown, *book, i + 1 == files.size()))
                return status;
        }
        tally.add(shown, *book);
    }
    return Done;
}

Result<QList<Tallyra::Semester>> readSemesters(
    const QStringList &arguments, const ReadFailure &failed)
{
    // This tally serves for its refusals alone; its sums are dropped, so the retake rule given
    // here does not reach the caller.
    Tallyra::DegreeTally tally(Tallyra::RetakeRule::All);
    QList<Tallyra::Semester> semesters;
    const auto keep = [&semesters](const QString &file, const strPairMap_t &book, bool) {
        // The book is copied, since readDegree still adds its own to the tally after this returns.
        semesters.append({ file, book });
        return Done;
    };
    if (const ExitCode status = readDegree(arguments, tally, failed, keep))
        return status;
    return semesters;
}

ExitCode refuseOutputOntoInput(const QStringList &inputs, const QString &output)
{
    if (const auto input = Tallyra::inputThatIsOutput(inputs, output))
        return fileError(outputName(output), outputIsInput(*input));
    return Done;
}

ExitCode writeOutput(const QString &path, const QByteArray &bytes)
{
    QString error = Tallyra::notAFileReason(path);
    if (error.isEmpty()
        && (path == standardStream ? Tallyra::writeStandardOutput(bytes, error)
                                   : Tallyra::replaceFile(path, bytes, error)))
        return Done;
    return fileError(outputName(path), error);
}

} // namespace Cli
