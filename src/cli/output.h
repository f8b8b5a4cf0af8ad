// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_OUTPUT_H
#define TALLYRA_CLI_OUTPUT_H

#include "result.h"

#include "coursebook.h"
#include "degree.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

namespace Cli {

// The program's name as its messages and help texts give it.
extern const QString programName;

// The name that stands for standard input where a file is read and for
// standard output where one is written.
extern const QString standardStream;

// How messages name the file at path: "standard input" for "-".
QString inputName(const QString &path);

// Keeps a standard stream the program was started without from being taken
// by the next file opened, which would then receive its output; its use then
// fails as the system fails it. First thing, before anything is opened.
void holdStandardStreams();

// The system's reason why path names no file to read or write, or nothing:
// "Is a directory" for a folder (Qt words its open one way for reading and
// another for writing), "No such file or directory" for an empty name.
QString notAFileReason(const QString &path);

// "tallyra-book: message" on stderr, what a terminal would act on escaped.
void printError(const QString &message);

// "tallyra-book: where: reason" on stderr; returns Failed.
ExitCode fileError(const QString &where, const QString &reason);

// The message and where help is, on stderr; returns WrongUsage.
ExitCode usageError(const QString &message, const QString &command = QString());

// The usage errors more than one place gives.
QString unknownOption(const QString &option);
QString unknownCommand(const QString &command);
QString missingArgument(const QString &argument);

// Standard input to its end, or more than limit bytes once that many are
// read; false with the system's reason otherwise.
bool readStandardInput(qsizetype limit, QByteArray &bytes, QString &error);

// The file at path, or standard input for "-", opened to be read as it comes;
// nothing, with the reason, when it cannot be.
std::unique_ptr<QIODevice> openInput(const QString &path, QString &error);

// The book in the file or on standard input ("-"), read as Load reads a
// file; false with the reason otherwise.
bool readBookInto(const QString &path, strPairMap_t &book, QString &error);

// The same, or Failed once the reason is on stderr.
Result<strPairMap_t> readBook(const QString &path);

// Done, or Failed once stderr says why: an output file that is one of the
// inputs (the same file, also through a link), which writing would destroy.
ExitCode refuseOutputOntoInput(const QStringList &inputs, const QString &output);

// The files the arguments name, each folder replaced by its books in natural
// name order, "-" kept as it is. False, with the folder and why, when a
// folder cannot be read.
bool bookFiles(const QStringList &arguments, QStringList &files, QString &failed, QString &error);

// The same, a folder that cannot be read kept as it is: what a job reads,
// for the refusal of an output onto an input.
QStringList inputFiles(const QStringList &arguments);

// The semesters the books, folders and "-" name, in their order; false with
// the file that failed and why.
bool readSemestersInto(const QStringList &arguments, QList<Tallyra::Semester> &semesters,
    QString &failed, QString &error);

// The same, or Failed once the reason is on stderr.
Result<QList<Tallyra::Semester>> readSemesters(const QStringList &arguments);

// The bytes to the file at path, replacing it all or nothing, or to stdout
// when path is "-": Done, or Failed once stderr says why.
ExitCode writeOutput(const QString &path, const QByteArray &bytes);

} // namespace Cli

#endif // TALLYRA_CLI_OUTPUT_H
