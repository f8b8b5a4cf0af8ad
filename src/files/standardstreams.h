// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_STANDARDSTREAMS_H
#define TALLYRA_STANDARDSTREAMS_H

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Tallyra {

// The name that stands for standard input where a file is read and for
// standard output where one is written.
extern const QString standardStream;

// The output as it is written: /dev/stdout, as scripts name standard
// output, is "-", so it reaches a pipe or a terminal too; any other name as
// it is.
QString outputStreamName(const QString &output);

// Keeps a standard stream the program was started without from being taken
// by the next file opened, which would then receive its output; its use then
// fails as the system fails it. First thing, before anything is opened.
void holdStandardStreams();

// The system's reason why path names no file to read or write, or nothing:
// "Is a directory" for a folder (Qt words its open one way for reading and
// another for writing), "No such file or directory" for an empty name.
QString notAFileReason(const QString &path);

// Standard input to its end, or more than limit bytes once that many are
// read; false with the system's reason otherwise.
bool readStandardInput(qsizetype limit, QByteArray &bytes, QString &error);

// The file at path, or standard input for "-", opened to be read as it comes;
// nothing, with the reason, when it cannot be.
std::unique_ptr<QIODevice> openInput(const QString &path, QString &error);

// The bytes to standard output, straight to its descriptor so the failure is
// the system's and is seen here, however small the output; false with the
// system's reason.
bool writeStandardOutput(const QByteArray &bytes, QString &error);

// The first of the inputs that is the output's file (the same regular file,
// also through a link; "-" the standard streams), which writing would
// destroy; nothing when none is.
std::optional<QString> inputThatIsOutput(const QStringList &inputs, const QString &output);

} // namespace Tallyra

#endif // TALLYRA_STANDARDSTREAMS_H
