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

ExitCode failure(const ReadFailure &failed, const QString &file, const QString &reason)
{
    return failed ? failed(file, reason) : fileError(inputName(file), reason);
}

} // namespace

Result<strPairMap_t> readBook(const QString &path, const ReadFailure &failed)
{
    strPairMap_t book;
    QString error = Tallyra::notAFileReason(path);
    if (error.isEmpty()) {
        QByteArray bytes;
        const bool read = path == standardStream
            ? Tallyra::readStandardInput(Tallyra::maxBookFileSize, bytes, error)
                && Tallyra::readBookBytes(bytes, book, error)
            : Tallyra::readBookFile(path, book, error);
        if (read)
            return book;
    }
    return failure(failed, path, error);
}

Result<QList<Tallyra::Semester>> readSemesters(
    const QStringList &arguments, const ReadFailure &failed)
{
    Tallyra::FolderFailure folder;
    const QStringList files = Tallyra::bookFiles(arguments, &folder);
    if (!folder.folder.isEmpty())
        return failure(failed, folder.folder, folder.reason);
    QList<Tallyra::Semester> semesters;
    for (const QString &file : files) {
        const Result<strPairMap_t> book = readBook(file, failed);
        if (!book)
            return book.status();
        // As tables and messages show it; the book is read.
        semesters.append({ Tallyra::shownFileName(file), *book });
    }
    if (const auto refused = Tallyra::semesterOutOfRange(semesters))
        return failure(failed, refused->file, refused->reason);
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
